// Writes the settings fuzzer's seed corpus into the folder given: settings texts as players and
// the game leave them, each after a few changes to make (see settings_fuzzer.cpp).
#include <string>
#include <utility>

#include "platform/settings/settings.h"
#include "seed_folder.h"

namespace {

// Changes, each an entry's index in the table and a value, before the text.
std::string Changes(std::initializer_list<std::pair<int, int>> changes) {
    std::string bytes(1, static_cast<char>(changes.size()));
    for (const auto& [entry, value] : changes) {
        bytes += static_cast<char>(entry);
        bytes += static_cast<char>(value & 0xff);
        bytes += static_cast<char>(value >> 8);
    }
    return bytes;
}

}  // namespace

int main(int argc, char** argv) {
    SeedFolder folder(argc, argv, "make_settings_seeds");
    if (!folder.Given()) return 2;
    const std::string defaults = sdl_kit::SettingsText(sdl_kit::DefaultSettings());
    const std::string seeds[] = {
        Changes({}) + defaults,
        Changes({{0, 3}, {3, 13}, {12, 5}, {21, 90}}) + defaults,
        Changes({{8, 13}, {5, 5}}) + "[keys]\ndown =",
        Changes({{8, 13}}) + "[keys]\ndown = ; to choose\n",
        Changes({{21, 180}}) + "[sound]\nmusic=" + std::string(300, '5') + "\n",
        Changes({{1, 9}, {2, 14}, {23, 13}}) +
            "; my settings\r\n[display]\r\nfullscreen=false\r\n  scale   :   whole    ; crisp\r\n"
            "\r\n[keys]\r\nup = W\r\nfire = Z ; the usual\r\nfire = J\r\n[mouse]\r\nspeed = 9\r\n",
        Changes({{5, 44}, {2, 41}}) + "\xEF\xBB\xBF[ keys ]\nquit = Space\nstart = Escape\n\x01junk\n[open\n",
    };
    int n = 0;
    for (const std::string& seed : seeds) folder.Write("seed" + std::to_string(n++) + ".ini", seed);
    return folder.Status();
}
