/*
 * Tests the steps that turn the addresses of a crashed call stack into text, first one by one and
 * then together. Mangled names are sorted and made readable, frames become lines, and a symbolizer
 * program is found, run and read, or the ELF symbol table is used in its place. Made-up frames and
 * small shell scripts stand in for real crashes and tools, while the lookup tests use functions of
 * this program and of the C library. The last test catches a real fault and reads the stack
 * written to standard error.
 */
#include "monitor/crash_stack.hpp"
#include "monitor/detail/elf_symbols.hpp"
#include "monitor/detail/frame_lookup.hpp"
#include "monitor/detail/stack_text.hpp"
#include "monitor/detail/symbolizer.hpp"

#include "../support/monitor_fixture.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

using quort::detail::elf_function_names;
using quort::detail::find_symbolizer;
using quort::detail::frame_line;
using quort::detail::library_function;
using quort::detail::look_up_frames;
using quort::detail::max_written_frames;
using quort::detail::read_symbolizer_output;
using quort::detail::readable_name;
using quort::detail::stack_frame;
using quort::detail::stack_text;
using quort::detail::symbolize;
using quort::detail::symbolized_address;

// Looked up by its own address below; on one line, so that every
// instruction of it is on the line recorded.
int const marker_line = __LINE__ + 1;
__attribute__((noinline)) int crash_stack_test_marker(int n) { return n * 3 + 1; }

namespace {

// A directory of its own, removed with what was put in it.
class scratch_dir {
public:
    scratch_dir()
    {
        // mkdtemp puts the generated name into this array, so it has to be writable and cannot be
        // a string literal.
        char name[] = "/tmp/quort_crash_stack_XXXXXX";
        m_path = mkdtemp(name) ? name : "";
    }
    // rmdir removes only an empty directory, so each file must be listed in m_files and go first,
    // including those that a script wrote.
    ~scratch_dir()
    {
        for (std::string const& file : m_files)
            unlink(file.c_str());
        rmdir(m_path.c_str());
    }
    // A copy would remove the directory and its files while the original still uses them.
    scratch_dir(scratch_dir const&) = delete;
    scratch_dir& operator=(scratch_dir const&) = delete;

    std::string const& path() const { return m_path; }

    // A file with this text; a script when mode says so.
    std::string add(std::string const& name, std::string const& text, mode_t mode = 0755)
    {
        std::string const file = m_path + '/' + name;
        // The temporary stream is closed at the end of this statement, so the text is on file
        // before the mode is set and before a test runs the file as a program.
        std::ofstream(file) << text;
        chmod(file.c_str(), mode);
        m_files.push_back(file);
        return file;
    }
    std::string read(std::string const& name) const
    {
        // A file that is missing reads as an empty text, so a script that never ran shows up as a
        // failed comparison.
        std::ifstream in(m_path + '/' + name);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // Lists for removal a file that the test does not write itself, such as the output of a
    // script. It may be called before the file exists.
    void forget(std::string const& name) { m_files.push_back(m_path + '/' + name); }

private:
    std::string m_path;
    std::vector<std::string> m_files;
};

// Module and address base are fixed, so a frame without a function reads /bin/prog+0x10 unless the
// offset is changed.
stack_frame frame(std::string function, std::string file = "", unsigned line = 0, std::uintptr_t offset = 0x10)
{
    stack_frame f;
    f.address = 0x7f0000 + offset;
    f.function = std::move(function);
    f.module = "/bin/prog";
    f.offset = offset;
    f.file = std::move(file);
    f.line = line;
    return f;
}

// A deadline that tools which answer at once should never reach; only the deadline test sets a
// short one.
auto soon() { return std::chrono::steady_clock::now() + std::chrono::seconds(20); }

} // namespace

TEST(crash_stack_names, tell_the_library_functions_by_their_outermost_scope)
{
    struct row {
        char const* name;
        bool library;
    };
    // What counts is the outermost scope with its length, 5quort, so 11quort_tests and 6quortx are
    // not the library. Lambdas inside its functions and thunks do belong to it. A type of the
    // library among the parameters, as in _Z4main, or a std::function does not.
    row const rows[] = {
        {"_ZN5quort6detail16take_crash_stackEi", true},
        {"_ZNK5quort9unit_test9callback0IiEclEv", true},
        {"_ZZN5quort6detail3runEvENKUlvE_clEv", true},
        {"_ZThn8_N5quort9unit_test8observerD1Ev", true},
        {"_ZN5quort9unit_test9ut_detail16callback0_impl_tINS1_6unusedEPFvvEE6invokeEv", true},
        {"_ZN11quort_tests18write_through_nullEv", false},
        {"_ZN6quortx3runEv", false},
        {"_Z4mainRN5quort9unit_test9test_caseE", false},
        {"_ZNSt8functionIFvvEEclEv", false},
        {"main", false},
        {"", false},
    };
    for (row const& r : rows)
        EXPECT_EQ(r.library, library_function(r.name)) << r.name;
}

TEST(crash_stack_names, are_demangled_and_other_names_kept)
{
    EXPECT_EQ("crash_site::third(int volatile*)", readable_name("_ZN10crash_site5thirdEPVi"));
    EXPECT_EQ("main", readable_name("main"));
    // It begins like a mangled name but does not demangle, so it has to come back unchanged.
    EXPECT_EQ("_Znot_a_name", readable_name("_Znot_a_name"));
}

TEST(crash_stack_lines, say_what_is_known_of_a_frame)
{
    stack_frame bare;
    bare.address = 0x7f12;
    stack_frame unnamed = frame("");
    EXPECT_EQ("0x7f12", frame_line(bare));
    EXPECT_EQ("/bin/prog+0x10", frame_line(unnamed));
    EXPECT_EQ("f(int) in /bin/prog+0x10", frame_line(frame("_Z1fi")));
    EXPECT_EQ("f(int) in /bin/prog+0x10", frame_line(frame("_Z1fi", "a.cpp", 0)));
    EXPECT_EQ("f(int) at /src/a.cpp:12", frame_line(frame("_Z1fi", "/src/a.cpp", 12)));
}

TEST(crash_stack_text, leaves_the_library_out_and_folds_repeats)
{
    // The two library frames are left out. The three equal frames in a row become one line and a
    // note whose number counts them all, the written one included.
    std::vector<stack_frame> const frames = {
        frame("_Z4leafv", "a.cpp", 3),         frame("_ZN5quort9unit_test5checkEv", "check.hpp", 9),
        frame("_Z7recursei", "a.cpp", 5),      frame("_Z7recursei", "a.cpp", 5),
        frame("_Z7recursei", "a.cpp", 5),      frame("_Z4bodyv", "a.cpp", 8),
        frame("_ZN5quort9unit_test6invokeEv"),
    };
    EXPECT_EQ("leaf() at a.cpp:3\n"
              "recurse(int) at a.cpp:5\n"
              "... repeated 3 times\n"
              "body() at a.cpp:8\n",
              stack_text(frames, false));
    // The flag says that the stack was cut before it got here, which adds only the closing line.
    EXPECT_EQ("leaf() at a.cpp:3\n"
              "recurse(int) at a.cpp:5\n"
              "... repeated 3 times\n"
              "body() at a.cpp:8\n"
              "... deeper frames left out\n",
              stack_text(frames, true));
}

TEST(crash_stack_text, keeps_the_library_frames_when_there_is_nothing_else)
{
    // Leaving out the library would empty this stack, so its frame is written after all.
    std::vector<stack_frame> const frames = {frame("_ZN5quort6detail3runEv", "run.cpp", 4)};
    EXPECT_EQ("quort::detail::run() at run.cpp:4\n", stack_text(frames, false));
}

TEST(crash_stack_text, writes_at_most_its_limit_of_frames)
{
    std::vector<stack_frame> frames;
    for (std::uintptr_t i = 0; i < 2 * max_written_frames; ++i)
        frames.push_back(frame("", "", 0, i));
    std::string const text = stack_text(frames, false);
    std::size_t lines = 0;
    for (char const c : text)
        lines += c == '\n';
    // One line more than the limit, for the closing note. The flag is false, so the note comes
    // from the limit alone.
    EXPECT_EQ(max_written_frames + 1, lines);
    EXPECT_EQ(0u, text.find("/bin/prog+0x0\n"));
    // 0x3f is 63, the last frame written when counting from 0, so the limit is 64 frames.
    EXPECT_NE(std::string::npos, text.find("/bin/prog+0x3f\n... deeper frames left out\n"));
}

TEST(symbolizer_output, is_read_as_either_tool_writes_it)
{
    // Each answer is three lines: the address, the function, then file and line. The address may
    // be padded with zeros or not. The discriminator is dropped, question marks for a name or file
    // become an empty text, and one for the line becomes 0.
    std::vector<symbolized_address> const answers = read_symbolizer_output("0x000000000001df9e\n"
                                                                           "_ZN11quort_tests18write_through_nullEv\n"
                                                                           "/src/faults.cpp:40 (discriminator 2)\n"
                                                                           "0x1ec03\n"
                                                                           "??\n"
                                                                           "??:0\n"
                                                                           "0x3c050\n"
                                                                           "__restore_rt\n"
                                                                           "libc_sigaction.c:?\n");
    ASSERT_EQ(3u, answers.size());
    EXPECT_EQ("_ZN11quort_tests18write_through_nullEv", answers[0].function);
    EXPECT_EQ("/src/faults.cpp", answers[0].file);
    EXPECT_EQ(40u, answers[0].line);
    EXPECT_EQ("", answers[1].function);
    EXPECT_EQ("", answers[1].file);
    EXPECT_EQ(0u, answers[1].line);
    EXPECT_EQ("__restore_rt", answers[2].function);
    EXPECT_EQ("libc_sigaction.c", answers[2].file);
    EXPECT_EQ(0u, answers[2].line);
}

TEST(symbolizer_output, out_of_form_gives_no_answers)
{
    // The first text stops before its third line and the second does not begin with an address.
    // Neither gives a partial answer.
    EXPECT_TRUE(read_symbolizer_output("0x10\nf\n").empty());
    EXPECT_TRUE(read_symbolizer_output("f\n0x10\na.cpp:1\n").empty());
    EXPECT_TRUE(read_symbolizer_output("").empty());
}

TEST(symbolizer_search, prefers_llvm_symbolizer_anywhere_on_the_path_and_needs_an_executable_file)
{
    scratch_dir first;
    scratch_dir second;
    scratch_dir third;
    first.add("addr2line", "");
    first.add("llvm-symbolizer", "", 0644);
    second.add("llvm-symbolizer", "");
    third.add("addr2line", "");
    std::string const all = first.path() + ':' + second.path();
    // The llvm-symbolizer in the first directory is not executable, so the one in the second is
    // taken, and it wins over the addr2line that comes earlier on the path.
    EXPECT_EQ(second.path() + "/llvm-symbolizer", find_symbolizer(all.c_str()));
    std::string const no_llvm = third.path() + "::" + first.path();
    // No llvm-symbolizer on this path can be run, so the first addr2line is taken. The path also
    // holds an empty element between its two colons.
    EXPECT_EQ(third.path() + "/addr2line", find_symbolizer(no_llvm.c_str()));
    EXPECT_EQ("", find_symbolizer("/nonexistent"));
    EXPECT_EQ("", find_symbolizer(""));
    EXPECT_EQ("", find_symbolizer(nullptr));
}

TEST(symbolizer_run, gives_each_tool_its_own_arguments_and_the_offsets_on_its_input)
{
    struct row {
        char const* tool;
        char const* arguments;
    };
    // The same script runs under both names, so the file name alone decides which arguments it
    // gets.
    row const rows[] = {
        {"addr2line", "-a -f -e /lib/module.so\n"},
        {"llvm-symbolizer",
         "--obj=/lib/module.so --output-style=GNU --addresses --functions=linkage --no-inlines --no-demangle\n"},
    };
    for (row const& r : rows) {
        scratch_dir dir;
        // The script creates these two files, so they are listed here to let the directory be
        // removed.
        dir.forget("arguments");
        dir.forget("input");
        // Moves to its own directory first, so that its files land there. It keeps its arguments
        // and its input, then answers for exactly the two offsets passed below.
        std::string const tool = dir.add(r.tool, "#!/bin/sh\n"
                                                 "cd \"$(dirname \"$0\")\"\n"
                                                 "echo \"$@\" > arguments\n"
                                                 "cat > input\n"
                                                 "printf '0x10\\n_Z1fv\\n/src/a.cpp:7\\n0x2f\\n??\\n??:0\\n'\n");
        std::vector<symbolized_address> const answers = symbolize(tool, "/lib/module.so", {0x10, 0x2f}, soon());
        EXPECT_EQ(r.arguments, dir.read("arguments")) << r.tool;
        EXPECT_EQ("0x10\n0x2f\n", dir.read("input")) << r.tool;
        ASSERT_EQ(2u, answers.size()) << r.tool;
        EXPECT_EQ("_Z1fv", answers[0].function);
        EXPECT_EQ(7u, answers[0].line);
        EXPECT_EQ("", answers[1].function);
    }
}

TEST(symbolizer_run, that_fails_or_miscounts_gives_no_answers)
{
    // The first script ends with an error. The second ends well but answers one of the two
    // offsets, and the third neither reads its input nor answers. All give an empty result, so a
    // caller never has to match answers to offsets itself.
    char const* const scripts[] = {
        "#!/bin/sh\ncat > /dev/null\nprintf '0x10\\nf\\na.cpp:1\\n'\nexit 1\n",
        "#!/bin/sh\ncat > /dev/null\nprintf '0x10\\nf\\na.cpp:1\\n'\n",
        "#!/bin/sh\nexit 0\n",
    };
    for (char const* script : scripts) {
        scratch_dir dir;
        std::string const tool = dir.add("addr2line", script);
        EXPECT_TRUE(symbolize(tool, "/lib/module.so", {0x10, 0x20}, soon()).empty()) << script;
    }
    EXPECT_TRUE(symbolize("/nonexistent/addr2line", "/lib/module.so", {0x10}, soon()).empty());
}

TEST(symbolizer_run, is_killed_at_its_deadline)
{
    scratch_dir dir;
    // With exec the sleep takes the place of the shell, so the process that gets killed is the
    // sleep itself and no child lives on.
    std::string const tool = dir.add("addr2line", "#!/bin/sh\nexec /bin/sleep 30\n");
    auto const started = std::chrono::steady_clock::now();
    EXPECT_TRUE(symbolize(tool, "/lib/module.so", {0x10}, started + std::chrono::milliseconds(200)).empty());
    // Far below the 30 seconds of the sleep and far above the deadline of 200 ms, which leaves
    // room for a slow machine.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
}

namespace {

// A function of internal linkage, which no dynamic symbol table holds.
__attribute__((noinline)) int local_marker(int n) { return n * 5 + 2; }

// Where this program is loaded: what its offsets count from.
std::uintptr_t program_base()
{
    std::uintptr_t base = 0;
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* data) {
            *static_cast<std::uintptr_t*>(data) = info->dlpi_addr;
            // Any value but 0 stops the walk, so only the first object is seen, which is the
            // program itself.
            return 1;
        },
        &base);
    return base;
}

} // namespace

TEST(elf_symbols, name_the_functions_that_hold_offsets_of_this_program_exported_or_not)
{
    // The symbol table counts from where the program is loaded, so the load address is taken off
    // the run-time one.
    std::uintptr_t const local = reinterpret_cast<std::uintptr_t>(&local_marker) - program_base();
    std::uintptr_t const global = reinterpret_cast<std::uintptr_t>(&crash_stack_test_marker) - program_base();
    // Offsets inside a function must find it as well as its first byte does. The anonymous
    // namespace makes local_marker a local symbol, which the full symbol table holds while the
    // program is not stripped.
    struct {
        std::uintptr_t offset;
        char const* name;
    } const cases[] = {
        {local, "(anonymous namespace)::local_marker(int)"},
        {local + 1, "(anonymous namespace)::local_marker(int)"},
        {global + 2, "crash_stack_test_marker(int)"},
        // The file's header, which no function holds.
        {0, ""},
    };
    std::vector<std::uintptr_t> offsets;
    for (auto const& c : cases)
        offsets.push_back(c.offset);
    std::vector<std::string> const names = elf_function_names("/proc/self/exe", offsets);
    ASSERT_EQ(offsets.size(), names.size());
    // Offsets no function holds give an empty name, which is compared as it is and not demangled.
    for (std::size_t i = 0; i < names.size(); ++i)
        EXPECT_EQ(cases[i].name, names[i].empty() ? names[i] : readable_name(names[i])) << cases[i].name;
}

TEST(elf_symbols, give_no_names_from_a_file_that_is_no_elf_file)
{
    scratch_dir dir;
    // The last literal is split because E is a hex digit: written in one piece, the escape would
    // take it in.
    std::string const files[] = {dir.add("text", "not an object file\n", 0644), dir.add("empty", "", 0644),
                                 dir.path() + "/missing",
                                 dir.add("elf_magic_only",
                                         "\x7f"
                                         "ELF",
                                         0644)};
    for (std::string const& file : files)
        EXPECT_EQ(std::vector<std::string>(2), elf_function_names(file, {0, 0x40})) << file;
    EXPECT_TRUE(elf_function_names("/proc/self/exe", {}).empty());
}

TEST(frame_lookup, names_a_function_of_this_program_and_its_source_line)
{
    std::string const symbolizer = find_symbolizer(std::getenv("PATH"));
    if (symbolizer.empty())
        GTEST_SKIP() << "no symbolizer on PATH";
    // The function's own first byte. Passing true below has it looked up as it stands, where a
    // return address would be looked up one byte earlier and miss the function.
    void* const frames[] = {reinterpret_cast<void*>(&crash_stack_test_marker)};
    std::vector<stack_frame> const looked_up = look_up_frames(frames, 1, true, symbolizer);
    ASSERT_EQ(1u, looked_up.size());
    EXPECT_EQ("crash_stack_test_marker(int)", readable_name(looked_up[0].function));
    EXPECT_EQ(__FILE__, looked_up[0].file);
    // Needs line information in the program, and the marker directly on the line after
    // marker_line.
    EXPECT_EQ(static_cast<unsigned>(marker_line), looked_up[0].line);
}

TEST(frame_lookup, without_a_symbolizer_gives_the_module_and_the_exported_name)
{
    // A return address: the call it stands for is the byte before.
    void* const frames[] = {reinterpret_cast<void*>(reinterpret_cast<std::uintptr_t>(&::getppid) + 1)};
    std::vector<stack_frame> const looked_up = look_up_frames(frames, 1, false, "");
    ASSERT_EQ(1u, looked_up.size());
    // Only part of each name is compared, as the path of the C library and the exact name it
    // exports differ between systems.
    EXPECT_NE(std::string::npos, looked_up[0].module.find("libc")) << looked_up[0].module;
    EXPECT_NE(std::string::npos, looked_up[0].function.find("getppid")) << looked_up[0].function;
    EXPECT_EQ("", looked_up[0].file);
    std::string const expected_start = readable_name(looked_up[0].function) + " in " + looked_up[0].module + "+0x";
    EXPECT_EQ(0u, frame_line(looked_up[0]).find(expected_start)) << frame_line(looked_up[0]);
}

TEST(frame_lookup, without_a_symbolizer_names_a_function_of_this_program_from_its_symbol_table)
{
    // One past the start, treated as a return address: the byte before it is the function's first,
    // so the lookup still lands inside.
    void* const frames[] = {reinterpret_cast<void*>(reinterpret_cast<std::uintptr_t>(&local_marker) + 1)};
    std::vector<stack_frame> const looked_up = look_up_frames(frames, 1, false, "");
    ASSERT_EQ(1u, looked_up.size());
    EXPECT_EQ("(anonymous namespace)::local_marker(int)", readable_name(looked_up[0].function));
    // The offset kept is that of the address given, not of the byte before it that is used to find
    // the name.
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(&local_marker) + 1 - program_base(), looked_up[0].offset);
    EXPECT_EQ("", looked_up[0].file);
}

namespace {

// A monitor that writes the stack of what it catches, as the unit test
// monitor does.
class stack_writing_monitor : public quort::execution_monitor {
public:
    // The switch is a member that derived monitors can reach, which is the reason for this class.
    stack_writing_monitor() { m_write_crash_stack = true; }
};

// What the call wrote to standard error.
template <typename Call>
std::string standard_error_of(Call const& call)
{
    // Pending output goes out first, so that it does not end up in the capture.
    std::fflush(stderr);
    FILE* const file = std::tmpfile();
    int const saved = dup(STDERR_FILENO);
    // Redirects the descriptor and not only the C stream, so that direct writes are caught too.
    // The call must not throw, or standard error would stay redirected.
    dup2(fileno(file), STDERR_FILENO);
    call();
    dup2(saved, STDERR_FILENO);
    close(saved);
    // The duplicate descriptor shares its position with the file, which now stands at the end of
    // what was written.
    std::rewind(file);
    std::string text;
    for (int c; (c = std::fgetc(file)) != EOF;)
        text += static_cast<char>(c);
    std::fclose(file);
    return text;
}

} // namespace

TEST(caught_crash_stack, starts_at_the_fault_leaves_the_library_out_and_puts_every_disposition_back)
{
    if (find_symbolizer(std::getenv("PATH")).empty())
        GTEST_SKIP() << "no symbolizer on PATH: the library's frames have no names to be told by";
    using namespace quort_tests::monitored;
    // Taken before the monitor exists, to compare with the state once it has handled the signal.
    process_state const before = current_state();
    std::string const written = standard_error_of([] {
        stack_writing_monitor monitor;
        EXPECT_THROW(monitor.execute(&write_through_null, true, 0), quort::execution_exception);
    });
    expect_same_state(before, current_state());
    // Found at position 0, so nothing comes before the heading and the faulting function is the
    // first frame.
    EXPECT_EQ(0u, written.find("--- stack at signal SIGSEGV ---\nquort_tests::write_through_null() at ")) << written;
    // The colons matter: quort_tests:: is expected in the text and does not match.
    EXPECT_EQ(std::string::npos, written.find("quort::")) << written;
    // The closing line is 20 characters and a line break, so this holds only if it ends the
    // output.
    EXPECT_EQ(written.size() - 21, written.find("--- end of stack ---\n")) << written;
    EXPECT_FALSE(quort::detail::crash_frames_taken());
}
