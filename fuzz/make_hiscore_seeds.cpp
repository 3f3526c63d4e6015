// Writes the Hiscore.sav fuzzer's seed corpus into the folder given: files as the game writes
// them and as players and other programs leave them.
#include <cstdio>
#include <string>

namespace {

bool Write(const std::string& path, const std::string& bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_hiscore_seeds FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    const struct {
        const char* name;
        std::string bytes;
    } seeds[] = {
        {"saved", "6222"},
        {"top", "99999999"},
        {"line_break", "4200\n"},
        {"crlf", "  +17\r\n"},
        {"nine_digits", "1234567890123"},
        {"negative", "-5"},
        {"words", "high score: 12"},
        {"nul", std::string("12\0" "34", 5)},
        {"empty", ""},
    };
    bool ok = true;
    for (const auto& seed : seeds) ok &= Write(folder + "/" + seed.name + ".sav", seed.bytes);
    if (!ok) std::fprintf(stderr, "make_hiscore_seeds: cannot write the seeds in %s\n", folder.c_str());
    return ok ? 0 : 1;
}
