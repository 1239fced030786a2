// print_escaped of any bytes: only the five special characters change, and
// undoing the five entities gives the input back.
#include "fuzz_input.hpp"

#include "detail/xml_printer.hpp"

#include <cstring>
#include <sstream>

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    using quort_fuzz::require;

    std::string const input(reinterpret_cast<char const*>(data), size);
    std::ostringstream out;
    quort::unit_test::print_escaped(out, quort::unit_test::const_string(input));
    std::string const escaped = out.str();

    static char const* const entities[][2] = {
        {"<", "&lt;"}, {">", "&gt;"}, {"&", "&amp;"}, {"'", "&apos;"}, {"\"", "&quot;"}};
    std::string undone;
    for (std::size_t i = 0; i < escaped.size();) {
        char const c = escaped[i];
        require(std::strchr("<>'\"", c) == nullptr || c == '\0', "no special character is left raw");
        if (c != '&') {
            undone += c;
            ++i;
            continue;
        }
        bool known = false;
        for (auto const& e : entities) {
            std::size_t const n = std::strlen(e[1]);
            if (escaped.compare(i, n, e[1]) == 0) {
                undone += e[0];
                i += n;
                known = true;
                break;
            }
        }
        require(known, "every ampersand starts one of the five entities");
    }
    require(undone == input, "undoing the entities gives the input back");
    return 0;
}
