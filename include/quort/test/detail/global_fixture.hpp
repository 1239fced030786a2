#ifndef QUORT_TEST_DETAIL_GLOBAL_FIXTURE_HPP
#define QUORT_TEST_DETAIL_GLOBAL_FIXTURE_HPP

#include <quort/test/basic_cstring.hpp>
#include <quort/test/detail/fixture_slot.hpp>

namespace quort {
namespace unit_test {
namespace ut_detail {

// A fixture of the whole run. Each registers itself, in declaration order,
// when it is constructed during static initialisation; the run driver builds
// them before the first test case and destroys them in reverse after the
// last.
class global_fixture {
public:
    global_fixture(global_fixture const&) = delete;
    global_fixture& operator=(global_fixture const&) = delete;
    virtual ~global_fixture() = default;

    // Builds the fixture; built() is true once its construction completed.
    virtual void set_up() = 0;
    virtual bool built() const = 0;
    // Destroys the fixture if it was built.
    virtual void tear_down() = 0;

    // The fixture's type as written where it was registered.
    const_string type_name() const { return m_type_name; }

protected:
    explicit global_fixture(const_string type_name);

private:
    const_string m_type_name;
};

template <typename F>
class global_fixture_t final : public global_fixture {
public:
    // The name must live as long as the program, as a string literal does.
    explicit global_fixture_t(const_string type_name) : global_fixture(type_name), m_slot() {}

    void set_up() override { m_slot.build(); }
    bool built() const override { return m_slot.built(); }
    void tear_down() override { m_slot.destroy(); }

private:
    fixture_slot<F> m_slot;
};

} // namespace ut_detail
} // namespace unit_test
} // namespace quort

#endif
