#include <quort/test/callback.hpp>

namespace quort {
namespace unit_test {

template class callback0<ut_detail::unused>;
template class callback0<int>;

} // namespace unit_test
} // namespace quort
