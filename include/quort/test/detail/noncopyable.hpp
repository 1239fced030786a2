#ifndef QUORT_TEST_DETAIL_NONCOPYABLE_HPP
#define QUORT_TEST_DETAIL_NONCOPYABLE_HPP

namespace quort {
// A namespace of its own, so that deriving from noncopyable brings no other
// names of quort into argument-dependent look-up.
namespace noncopyable_ {

class noncopyable {
protected:
    noncopyable() = default;
    ~noncopyable() = default;

public:
    noncopyable(noncopyable const&) = delete;
    noncopyable& operator=(noncopyable const&) = delete;
};

} // namespace noncopyable_

using noncopyable = noncopyable_::noncopyable;

} // namespace quort

#endif
