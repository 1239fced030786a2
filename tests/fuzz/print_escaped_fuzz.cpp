// print_escaped of any bytes: the output is XML character data, with no
// special character left raw and no control character that XML cannot hold;
// undoing the five entities gives the input back with each such control
// character written as \xhh.
#include "fuzz_input.hpp"

#include "text/xml_printer.hpp"

#include <cstdio>
#include <cstring>
#include <sstream>

namespace {

bool xml_cannot_hold(char c) { return static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n' && c != '\r'; }

} // namespace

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
        require(!xml_cannot_hold(c), "no control character that XML cannot hold is left raw");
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

    std::string visible;
    for (char const c : input) {
        if (!xml_cannot_hold(c)) {
            visible += c;
            continue;
        }
        char hex[5];
        std::snprintf(hex, sizeof hex, "\\x%02x", static_cast<unsigned>(static_cast<unsigned char>(c)));
        visible += hex;
    }
    require(undone == visible, "undoing the entities gives the input back, its control characters as \\xhh");
    return 0;
}
