// bakeshop: the game program. Reads the command line and hands it to the mode it asks for.
#include <cstdio>

#include "app/Modes.h"
#include "engine/Log.h"

int main(int argc, char** argv) {
    Program program(argv[0]);
    std::string error;
    auto parsed = ParseOptions(argc, argv, error);
    if (parsed && !CheckModeOptions(*parsed, error)) parsed.reset();
    if (!parsed) {
        if (error == "help") {
            std::fputs(Usage(), stdout);
            return 0;
        }
        if (error == "version") {
            std::printf("bakeshop %s\n", BAKESHOP_VERSION);
            return 0;
        }
        std::fprintf(stderr, "bakeshop: %s\n%s", error.c_str(), Usage());
        return 2;
    }
    Options options = *parsed;
    engine::Log::SetVerbose(options.verbose);
    return ChooseMode(options).run(options, program);
}
