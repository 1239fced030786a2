// Runs a fuzz target over the files given, or over every file of the
// directories given: the seed corpora and the inputs that once broke
// something, replayed in every build, with any compiler.
#include "fuzz_input.hpp"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>

namespace {

void replay(std::filesystem::path const& file)
{
    std::ifstream in(file, std::ios_base::binary);
    std::string const bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    LLVMFuzzerTestOneInput(reinterpret_cast<std::uint8_t const*>(bytes.data()), bytes.size());
}

} // namespace

int main(int argc, char* argv[])
{
    std::size_t count = 0;
    for (int i = 1; i < argc; ++i) {
        std::filesystem::path const path = argv[i];
        if (std::filesystem::is_directory(path)) {
            for (auto const& entry : std::filesystem::directory_iterator(path))
                if (entry.is_regular_file()) {
                    replay(entry.path());
                    ++count;
                }
        } else {
            replay(path);
            ++count;
        }
    }
    std::cout << count << " inputs replayed\n";
    return count == 0 ? 1 : 0;
}
