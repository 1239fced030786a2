/*
 * Creates a result's message stream on first use; message_text() needs that stream, so
 * has_message() is to be asked first.
 */
#include <quort/test/predicate_result.hpp>

namespace quort {
namespace test_tools {

wrap_stringstream& predicate_result::message()
{
    if (!m_message)
        m_message = detail::shared_holder<wrap_stringstream>(new wrap_stringstream);
    return *m_message;
}

std::string const& predicate_result::message_text() const { return m_message->str(); }

} // namespace test_tools
} // namespace quort
