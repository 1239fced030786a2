// Assigning a named std::unique_ptr to an owning_ptr would empty it unseen,
// so only an rvalue is taken.
#include <quort/test/detail/owning_ptr.hpp>

#include <memory>
#include <utility>

int main()
{
    quort::detail::owning_ptr<int> p;
    std::unique_ptr<int> named(new int(1));
    p = std::move(named);
#ifdef QUORT_COMPILE_FAILURE
    p = named;
#endif
    return *p - 1;
}
