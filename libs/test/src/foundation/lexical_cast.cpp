/*
 * Converts text to an unsigned int through a string stream and throws bad_lexical_cast unless the
 * whole text is one number.
 */
#include <quort/test/lexical_cast.hpp>

#include <ios>
#include <sstream>
#include <string>

namespace quort {

bad_lexical_cast::~bad_lexical_cast() = default;

char const* bad_lexical_cast::what() const noexcept
{
    return "bad lexical cast: source type value could not be interpreted as target";
}

template <>
unsigned int lexical_cast<unsigned int>(unit_test::const_string text)
{
    // Leading white space is kept so that " 42" is rejected like "42 ".
    std::istringstream stream(std::string(text.begin(), text.size()));
    stream.unsetf(std::ios::skipws);
    unsigned int value = 0;
    // Empty or too large input fails the extraction; "42x" yields 42 but stops before the end, so
    // eof is not set.
    if (!(stream >> value) || !stream.eof())
        throw bad_lexical_cast(typeid(unit_test::const_string), typeid(unsigned int));
    return value;
}

} // namespace quort
