/*
 * Sends events through a real pipe and checks what can be read back from it. A writer collects
 * records with add and puts them in the pipe with send; the fixture drains the pipe into a string,
 * and read_event takes records from that string one at a time, moving a shared offset along. The
 * cases cover whole and cut records, a forked copy of the writer, and a descriptor that stops
 * being the pipe. The last tests pack lists of texts into one string and unpack them, without a
 * pipe.
 */
#include "run/detail/event_channel.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <stdlib.h>
#include <unistd.h>

namespace {

using namespace quort::unit_test;
using ut_detail::event;
using ut_detail::event_kind;

// Both ends of a pipe, closed when the test ends.
class event_channel : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(pipe(m_fds), 0);
        // The write end stays open while a test drains the pipe, so no end of file ever comes; a
        // blocking read would hang once the pipe is empty.
        ASSERT_EQ(fcntl(m_fds[0], F_SETFL, O_NONBLOCK), 0);
    }
    void TearDown() override
    {
        // If pipe() failed in SetUp, both entries are still -1 and are skipped; TearDown runs even
        // then.
        for (int const fd : m_fds)
            if (fd >= 0)
                close(fd);
    }

    int write_end() const { return m_fds[1]; }

    // Takes out whatever is in the pipe now, so a second call returns only what was written since.
    // The loop ends on the -1 that read gives for an empty non-blocking pipe.
    std::string drained() const
    {
        std::string bytes;
        char buffer[4096];
        ssize_t got;
        while ((got = read(m_fds[0], buffer, sizeof(buffer))) > 0)
            bytes.append(buffer, static_cast<std::size_t>(got));
        return bytes;
    }

private:
    int m_fds[2] = {-1, -1};
};

event make_event(event_kind kind, std::uint8_t small, std::uint32_t number, std::uint64_t wide, const_string text)
{
    event e(kind);
    e.flag = small;
    // Level differs from flag on purpose: 6 gives flag 6 and level 7, so a mix-up of the two
    // fields would show.
    e.level = static_cast<std::uint8_t>(small + 1);
    e.code = number;
    e.amount = wide;
    e.text = text;
    return e;
}

TEST_F(event_channel, records_come_back_whole_and_in_order)
{
    // A text larger than the writer's buffer goes on its own; all of it fits
    // in the pipe.
    std::string const large(40000, 'x');
    std::vector<event> const sent = {
        make_event(event_kind::unit_start, 0, 0x10001, 0, const_string()),
        make_event(event_kind::passes, 0, 42, 0xFFFFFFFFull, "file.cpp"),
        make_event(event_kind::log_operation, 6, 0, 0, const_string(large.data(), large.data() + large.size())),
        make_event(event_kind::exception, 0, 205, 0, "std::runtime_error: \n\0 bytes"),
        make_event(event_kind::done, 1, 0, 0, const_string()),
    };
    {
        // Writing and reading happen in the same thread, one after the other, so nothing empties
        // the pipe during send and all the records must fit in it.
        ut_detail::event_writer writer(write_end());
        for (event const& e : sent)
            writer.add(e);
        writer.send();
    }
    std::string const bytes = drained();
    std::size_t offset = 0;
    for (event const& expected : sent) {
        event got;
        ASSERT_TRUE(ut_detail::read_event(bytes, offset, got));
        EXPECT_EQ(got.kind, expected.kind);
        EXPECT_EQ(got.flag, expected.flag);
        EXPECT_EQ(got.level, expected.level);
        EXPECT_EQ(got.code, expected.code);
        EXPECT_EQ(got.amount, expected.amount);
        // Building both strings from pointer and size compares every byte, without stopping at a
        // NUL.
        EXPECT_EQ(std::string(got.text.begin(), got.text.size()),
                  std::string(expected.text.begin(), expected.text.size()));
    }
    event none;
    EXPECT_FALSE(ut_detail::read_event(bytes, offset, none));
    EXPECT_EQ(offset, bytes.size());
}

TEST_F(event_channel, a_record_cut_short_is_not_read_until_it_is_whole)
{
    {
        ut_detail::event_writer writer(write_end());
        writer.add(make_event(event_kind::output, 1, 0, 0, "written"));
        writer.send();
    }
    std::string const bytes = drained();
    // Every proper prefix is tried, the empty one included. The offset must stay at 0, so that a
    // reader can add the missing bytes and try again from the same place.
    for (std::size_t cut = 0; cut < bytes.size(); ++cut) {
        std::size_t offset = 0;
        event got;
        EXPECT_FALSE(ut_detail::read_event(bytes.substr(0, cut), offset, got)) << cut;
        EXPECT_EQ(offset, 0u);
    }
}

TEST_F(event_channel, nothing_is_written_before_send_or_by_a_forked_process)
{
    ut_detail::event_writer writer(write_end());
    writer.add(make_event(event_kind::test_aborted, 0, 0, 0, const_string()));
    EXPECT_EQ(drained(), "");

    // The child inherits a copy of the writer with its unsent record, and the same pipe. If its
    // send wrote anything, test_aborted would arrive from the child and again from the parent.
    pid_t const pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        writer.add(make_event(event_kind::output, 2, 0, 0, "from the forked process"));
        writer.send();
        // Leaves at once, so the child neither runs the rest of the test nor the exit handlers of
        // the parent's program.
        _exit(0);
    }
    int status = 0;
    // Once the child has ended, anything it wrote is already in the pipe, so finding it empty
    // proves something.
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_EQ(drained(), "");

    writer.send();
    std::string const bytes = drained();
    std::size_t offset = 0;
    event got;
    ASSERT_TRUE(ut_detail::read_event(bytes, offset, got));
    EXPECT_EQ(got.kind, event_kind::test_aborted);
    EXPECT_FALSE(ut_detail::read_event(bytes, offset, got));
}

// A descriptor that is no longer the writer's pipe, whether closed or taken
// over by a file of the test case's own, gets nothing, and the writer says
// its channel is closed; the pipe it had stays as it was.
TEST_F(event_channel, a_descriptor_taken_over_or_closed_gets_no_records)
{
    for (bool const reused : {true, false}) {
        // A duplicate is replaced or closed in place of the fixture's own write end, which keeps
        // the pipe open for the final check.
        int const fd = dup(write_end());
        ASSERT_GE(fd, 0);
        std::atomic<bool> closed{false};
        ut_detail::event_writer writer(fd, &closed);
        writer.add(make_event(event_kind::test_aborted, 0, 0, 0, const_string()));
        writer.send();
        EXPECT_FALSE(closed.load());

        char name[] = "/tmp/event-channel-XXXXXX";
        // The file is opened while fd is still in use. After a close(fd) it could be given that
        // same number, and the closed case would become the reused one.
        int const file = mkstemp(name);
        ASSERT_GE(file, 0);
        unlink(name);
        if (reused)
            ASSERT_EQ(dup2(file, fd), fd);
        else
            close(fd);
        writer.add(make_event(event_kind::output, 1, 0, 0, "after the channel went"));
        writer.send();
        EXPECT_TRUE(closed.load()) << reused;
        // In the reused case fd and file share one open file, so a stray record would make its
        // size more than 0.
        struct stat st {};
        ASSERT_EQ(fstat(file, &st), 0);
        EXPECT_EQ(st.st_size, 0) << reused;
        close(file);
        if (reused)
            close(fd);

        std::string const bytes = drained();
        std::size_t offset = 0;
        event got;
        ASSERT_TRUE(ut_detail::read_event(bytes, offset, got));
        EXPECT_EQ(got.kind, event_kind::test_aborted);
        EXPECT_FALSE(ut_detail::read_event(bytes, offset, got)) << reused;
    }
}

TEST(packed_texts, come_back_as_they_went_empty_ones_and_nul_bytes_included)
{
    // A list with no texts and a list with one empty text must stay distinct. The length of 14
    // takes in the literal's final NUL besides the inner one, and 70000 is more than a 16-bit
    // length could hold.
    std::vector<std::vector<std::string>> const lists = {
        {},
        {""},
        {"sample: 3", "", std::string("with \0 inside", 14), std::string(70000, 'c')},
    };
    for (std::vector<std::string> const& texts : lists) {
        std::string const packed = ut_detail::packed_texts(texts);
        EXPECT_EQ(ut_detail::unpacked_texts(const_string(packed.data(), packed.data() + packed.size())), texts);
    }
}

TEST(packed_texts, a_text_cut_short_is_left_out)
{
    std::string const packed = ut_detail::packed_texts({"whole", "cut short"});
    // With its last byte missing, "cut short" is dropped whole and not returned as "cut shor"; the
    // text before it is kept.
    std::vector<std::string> const got =
        ut_detail::unpacked_texts(const_string(packed.data(), packed.data() + packed.size() - 1));
    EXPECT_EQ(got, std::vector<std::string>{"whole"});
}

} // namespace
