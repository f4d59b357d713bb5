#include <cstring>
#include <iostream>
#include <string>

namespace {

const char* const kUsage = "usage: sitekeep-cli [--config-dir DIR] COMMAND [ARGS]\n"
                           "       sitekeep-cli --help | --version\n";

} // namespace

int main(int argc, char** argv)
{
    if (argc >= 2 && std::strcmp(argv[1], "--version") == 0) {
        std::cout << SITEKEEP_VERSION << "\n";
        return 0;
    }
    if (argc >= 2 && std::strcmp(argv[1], "--help") == 0) {
        std::cout << kUsage;
        return 0;
    }
    std::cerr << "sitekeep-cli: missing command\n" << kUsage;
    return 64;
}
