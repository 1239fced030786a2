#ifndef QUORT_TEST_SRC_RUN_DETAIL_PROCESSOR_PIN_HPP
#define QUORT_TEST_SRC_RUN_DETAIL_PROCESSOR_PIN_HPP

namespace quort {
namespace unit_test {
namespace ut_detail {

// While it lives, the program's process keeps to the processor it runs on,
// and the processes forked to run test cases take the processors it had
// before. A fork makes every processor the process ran on drop what it
// knows of its memory, which costs more the more of them there are.
class current_processor_pin {
public:
    current_processor_pin();
    ~current_processor_pin();
    current_processor_pin(current_processor_pin const&) = delete;
    current_processor_pin& operator=(current_processor_pin const&) = delete;

    // In a process forked meanwhile: the processors the program's process
    // had before. Signal-safe.
    static void release_in_child();
};

} // namespace ut_detail
} // namespace unit_test
} // namespace quort

#endif
