#ifndef QUORT_TEST_PREDICATE_RESULT_HPP
#define QUORT_TEST_PREDICATE_RESULT_HPP

#include <quort/test/detail/shared_holder.hpp>
#include <quort/test/wrap_stringstream.hpp>

#include <string>

namespace quort {
namespace test_tools {

// The outcome of a predicate, with an optional explanation. Copies share the
// explanation stream.
class predicate_result {
public:
    predicate_result(bool pv) : m_value(pv), m_message() {}

    bool value() const { return m_value; }
    bool operator!() const { return !m_value; }

    // Creates an empty message on first use.
    wrap_stringstream& message();
    bool has_message() const { return static_cast<bool>(m_message); }
    // Only for a result that has a message.
    std::string const& message_text() const;

private:
    bool m_value;
    detail::shared_holder<wrap_stringstream> m_message;
};

} // namespace test_tools
} // namespace quort

#endif
