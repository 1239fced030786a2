/*
 * Checks how the JUnit document reaches its path: leftovers are cleared when the path is set, a
 * provisional document holds the place until the results come, a regular file is replaced whole,
 * and other nodes are written in place. A junit_file needs set_path before the other calls.
 * Temporary files carry the name of the target, ".tmp" and a process id, which several tests build
 * by hand to stage leftovers or a failure.
 */
#include "junit/detail/file.hpp"

#include "junit/detail/error_kinds.hpp"
#include "../support/string_sink.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace quort::unit_test::ut_detail;

// A folder of its own for each test, removed with what is left in it.
class junit_file_test : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp writes the final name over the X characters, so this must be a writable array
        // and not a pointer to a literal.
        char name[] = "/tmp/junit_file_test.XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        m_folder = name;
    }
    void TearDown() override { ASSERT_EQ(std::system(("rm -rf '" + m_folder + "'").c_str()), 0); }

    std::string at(char const* name) const { return m_folder + "/" + name; }

    std::string m_folder;
};

std::string contents(std::string const& path)
{
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The unnamed stream is closed at the end of the statement, so the text is in the file when the
// function returns.
void put(std::string const& path, char const* text) { std::ofstream(path) << text; }

bool exists(std::string const& path)
{
    struct stat st;
    // lstat does not follow symbolic links, so a dangling link also counts as existing.
    return lstat(path.c_str(), &st) == 0;
}

// The pid of a process that has ended and been reaped.
pid_t ended_process()
{
    pid_t const child = fork();
    // The child leaves through _exit so that it neither runs the exit handlers nor flushes the
    // buffers it inherited from the test program.
    if (child == 0)
        _exit(0);
    int status = 0;
    // Until it is reaped, an ended child keeps its pid as a zombie and would still look like a
    // living process.
    waitpid(child, &status, 0);
    return child;
}

std::string document_of(junit_run const& run)
{
    quort_tests::string_sink out;
    write_junit_document(out, run, nullptr);
    return out.text();
}

TEST_F(junit_file_test, setting_the_path_removes_only_what_ended_writers_left)
{
    std::string const dead = at("junit.xml.tmp") + std::to_string(ended_process());
    // The parent of the test program is running, so its pid stands for a writer still at work,
    // whose file must be left alone.
    std::string const alive = at("junit.xml.tmp") + std::to_string(getppid());
    // Each name misses the pattern in one way: the target itself, letters for the pid, no pid,
    // another target, and no dot before "tmp".
    char const* const kept[] = {"junit.xml", "junit.xml.tmpabc", "junit.xml.tmp", "other.xml.tmp1", "junit.xmltmp1"};
    put(dead, "<?xml");
    put(alive, "<?xml");
    for (char const* name : kept)
        put(at(name), "kept");

    junit_file file;
    file.set_path(at("junit.xml"));

    EXPECT_FALSE(exists(dead));
    EXPECT_TRUE(exists(alive));
    for (char const* name : kept)
        EXPECT_TRUE(exists(at(name))) << name;
}

TEST_F(junit_file_test, a_regular_file_is_replaced_whole_and_no_temporary_stays)
{
    put(at("junit.xml"), "earlier results");
    junit_file file;
    file.set_path(at("junit.xml"));
    junit_run const run = provisional_run("Master");

    ASSERT_TRUE(file.write(run, nullptr));
    EXPECT_EQ(contents(at("junit.xml")), document_of(run));
    // ls -A counts hidden files too, so the one entry left can only be junit.xml.
    EXPECT_EQ(std::system(("test $(ls -A '" + m_folder + "' | wc -l) -eq 1").c_str()), 0);
}

TEST(provisional_run, is_one_case_run_in_error_in_the_master_suite)
{
    junit_run const run = provisional_run("Master");
    EXPECT_EQ(run.name, "Master");
    ASSERT_EQ(run.suites.size(), 1u);
    EXPECT_EQ(run.suites[0].name, "Master");
    EXPECT_EQ(run.suites[0].classname, "Master");
    ASSERT_EQ(run.suites[0].cases.size(), 1u);
    junit_case const& tc = run.suites[0].cases[0];
    EXPECT_EQ(tc.name, "run");
    EXPECT_EQ(tc.result, junit_case::error);
    EXPECT_EQ(tc.type, "incomplete_run");
    EXPECT_EQ(tc.message, "the test program ended before writing its results");
    EXPECT_NE(document_of(run).find("<testsuites name=\"Master\" tests=\"1\" failures=\"0\" errors=\"1\""),
              std::string::npos);
}

TEST_F(junit_file_test, the_provisional_document_takes_the_master_suites_name_later)
{
    junit_file file;
    file.set_path(at("junit.xml"));
    file.rename_provisional("Master");
    EXPECT_FALSE(exists(at("junit.xml"))) << "no provisional document yet, so nothing to rename";

    file.write_provisional("program");
    EXPECT_NE(contents(at("junit.xml")).find("classname=\"program\""), std::string::npos);
    // Now that a provisional document exists, the same call changes its class name from "program"
    // to "Master".
    file.rename_provisional("Master");
    EXPECT_NE(contents(at("junit.xml")).find("classname=\"Master\""), std::string::npos);
}

TEST_F(junit_file_test, a_provisional_document_that_cannot_be_written_removes_the_earlier_file)
{
    put(at("junit.xml"), "earlier results");
    // A folder where the temporary file would go makes its creation fail.
    ASSERT_EQ(mkdir((at("junit.xml.tmp") + std::to_string(getpid())).c_str(), 0777), 0);
    junit_file file;
    file.set_path(at("junit.xml"));

    // Results of an earlier run could be taken for those of this one, so the old file must go even
    // though nothing takes its place.
    file.write_provisional("Master");
    EXPECT_FALSE(exists(at("junit.xml")));
}

TEST_F(junit_file_test, a_node_that_is_no_regular_file_takes_the_document_in_place)
{
    std::string const fifo = at("junit.fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0666), 0);
    junit_file file;
    file.set_path(fifo);
    // The fifo has no reader, and a plain blocking open for writing would wait for one forever.
    // The call must return and leave the node a fifo.
    file.write_provisional("Master");

    struct stat st;
    ASSERT_EQ(lstat(fifo.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode)) << "the provisional document went nowhere";

    junit_file null_device;
    null_device.set_path("/dev/null");
    null_device.write_provisional("Master");
    // Putting a new file in place of the device would destroy it for the whole system where
    // permissions allow, hence the check of the node type below.
    EXPECT_TRUE(null_device.write(provisional_run("Master"), nullptr));
    ASSERT_EQ(lstat("/dev/null", &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode));
    EXPECT_EQ(null_device.shared_standard_stream(), nullptr) << "a character device is shared harmlessly";
}

} // namespace
