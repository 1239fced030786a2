#ifndef QUORT_TEST_DETAIL_FIXTURE_SLOT_HPP
#define QUORT_TEST_DETAIL_FIXTURE_SLOT_HPP

#include <new>
#include <utility>

namespace quort {
namespace unit_test {
namespace ut_detail {

// Storage for a fixture that is built and destroyed in steps of their own,
// each run under a monitor, rather than with the slot: the fixture is
// destroyed only if its construction completed, and destroying the slot
// frees its storage only.
template <typename F>
class fixture_slot {
public:
    fixture_slot() = default;
    fixture_slot(fixture_slot const&) = delete;
    fixture_slot& operator=(fixture_slot const&) = delete;

    F& build()
    {
        m_fixture = ::new (static_cast<void*>(m_storage)) F;
        return *m_fixture;
    }

    bool built() const { return m_fixture != nullptr; }

    void destroy()
    {
        if (F* const fixture = std::exchange(m_fixture, nullptr))
            fixture->~F();
    }

private:
    alignas(F) unsigned char m_storage[sizeof(F)];
    F* m_fixture = nullptr;
};

} // namespace ut_detail
} // namespace unit_test
} // namespace quort

#endif
