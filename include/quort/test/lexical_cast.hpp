#ifndef QUORT_TEST_LEXICAL_CAST_HPP
#define QUORT_TEST_LEXICAL_CAST_HPP

#include <quort/test/basic_cstring.hpp>

#include <typeinfo>

namespace quort {

// Thrown by lexical_cast when a text is not a whole value of the target type.
class bad_lexical_cast : public std::bad_cast {
public:
    bad_lexical_cast(std::type_info const& source, std::type_info const& target) : m_source(&source), m_target(&target)
    {}
    bad_lexical_cast(bad_lexical_cast const&) = default;
    bad_lexical_cast& operator=(bad_lexical_cast const&) = default;
    ~bad_lexical_cast() override;
    char const* what() const noexcept override;

    std::type_info const& source_type() const { return *m_source; }
    std::type_info const& target_type() const { return *m_target; }

private:
    std::type_info const* m_source;
    std::type_info const* m_target;
};

// The value a whole text spells; only the types the library reads are
// defined.
template <typename Target>
Target lexical_cast(unit_test::const_string text);

template <>
unsigned int lexical_cast<unsigned int>(unit_test::const_string text);

} // namespace quort

#endif
