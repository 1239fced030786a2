#ifndef QUORT_TEST_SRC_FOUNDATION_SINGLETON_INSTANCE_HPP
#define QUORT_TEST_SRC_FOUNDATION_SINGLETON_INSTANCE_HPP

#include <quort/test/detail/singleton.hpp>

namespace quort {
namespace unit_test {

// Instantiated by the source that defines T: as template class singleton<T>
// for a public singleton, through first_use for a source's own state.
template <typename T>
T& singleton<T>::instance()
{
    static T the_inst;
    return the_inst;
}

} // namespace unit_test
} // namespace quort

#endif
