// Writes the Hiscore.sav fuzzer's seed corpus into the folder given: files as the game writes
// them and as players and other programs leave them.
#include <string>

#include "seed_folder.h"

int main(int argc, char** argv) {
    SeedFolder folder(argc, argv, "make_hiscore_seeds");
    if (!folder.Given()) return 2;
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
    for (const auto& seed : seeds) folder.Write(std::string(seed.name) + ".sav", seed.bytes);
    return folder.Status();
}
