// Writes the key name fuzzer's seed corpus into the folder given: every key's name, one a file.
#include <cstdio>
#include <string>

#include "platform/keys/key_names.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_key_name_seeds FOLDER\n");
        return 2;
    }
    bool ok = true;
    for (int code = 1; code < keys::kScancodeCount; ++code) {
        const std::string path = std::string(argv[1]) + "/key_" + std::to_string(code);
        std::FILE* f = std::fopen(path.c_str(), "wb");
        if (!f) {
            std::fprintf(stderr, "make_key_name_seeds: cannot write %s\n", path.c_str());
            return 1;
        }
        const char* name = keys::ScancodeName(code);
        ok &= std::fputs(name, f) >= 0;
        ok &= std::fclose(f) == 0;
    }
    if (!ok) std::fprintf(stderr, "make_key_name_seeds: a seed could not be written in %s\n", argv[1]);
    return ok ? 0 : 1;
}
