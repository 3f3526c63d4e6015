// blazewick-pack: builds, lists, extracts and checks asset archives.
#include <iostream>
#include <string>
#include <vector>

#include "tools/pack/pack_commands.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return RunPackCommand(args, std::cout, std::cerr);
}
