// The start-up choice of the asset folder and the save folder (see platform/files/game_folders.h).
#include "platform/files/game_folders.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "platform/files/asset_file.h"
#include "platform/system.h"

namespace fs = std::filesystem;

namespace {

// The installed data folder, from the program's folder; the build sets it from the install
// layout, so a prefix moved as a whole still finds its data.
#ifndef BLAZEWICK_DATA_FROM_PROGRAM
#define BLAZEWICK_DATA_FROM_PROGRAM "../share/blazewick"
#endif
constexpr const char* kDataFromProgram = BLAZEWICK_DATA_FROM_PROGRAM;
constexpr const char* kDataHomeFromHome = ".local/share";

void Say(const std::string& text) { WriteAssetReportLine(("blazewick: " + text + "\n").c_str()); }

// Creates `folder` and any missing parent, each private to the player.
bool MakeFolders(const fs::path& folder, std::string* why) {
    fs::path partial;
    std::error_code ec;
    for (const fs::path& part : folder) {
        partial /= part;
        const int error = MakeOneFolder(Utf8FromPath(partial));
        if (error == 0) continue;
        // A folder already there is fine, whatever mkdir says of it (the browser's file
        // system answers EINVAL for "/").
        if (error == EEXIST || fs::is_directory(partial, ec)) continue;
        *why = "cannot create " + Utf8FromPath(partial) + ": " + std::strerror(error);
        return false;
    }
    if (!fs::is_directory(folder, ec)) {
        *why = Utf8FromPath(folder) + " is not a folder";
        return false;
    }
    return true;
}

}  // namespace

bool HoldsGameData(const std::string& folder) {
    if (folder.empty()) return false;
    std::error_code ec;
    return fs::is_regular_file(PathFromUtf8(folder) / "Graphics.data", ec) ||
           fs::is_directory(PathFromUtf8(folder) / "Graphics", ec);
}

GameFolders ChooseGameFolders(const FolderFacts& facts) {
    GameFolders chosen{false, "", ""};
    if (HoldsGameData(facts.working)) return chosen;  // as always: everything relative to here
    chosen.installed = true;
    // A build folder holds the program beside its data; an installed program finds its data
    // from its own folder.
    if (!facts.program.empty()) {
        const fs::path program_folder = PathFromUtf8(facts.program).parent_path();
        chosen.assets = HoldsGameData(Utf8FromPath(program_folder))
                            ? Utf8FromPath(program_folder.lexically_normal())
                            : Utf8FromPath((program_folder / kDataFromProgram).lexically_normal());
    }
    // XDG rule: a relative XDG_DATA_HOME is invalid and ignored.
    fs::path data_home;
    if (!facts.data_home.empty() && PathFromUtf8(facts.data_home).is_absolute()) data_home = PathFromUtf8(facts.data_home);
    else if (!facts.home.empty() && PathFromUtf8(facts.home).is_absolute()) data_home = PathFromUtf8(facts.home) / kDataHomeFromHome;
    if (!data_home.empty()) chosen.saves = Utf8FromPath((data_home / kPlayerFolderName).lexically_normal());
    while (chosen.assets.size() > 1 && chosen.assets.back() == '/') chosen.assets.pop_back();
    while (chosen.saves.size() > 1 && chosen.saves.back() == '/') chosen.saves.pop_back();
    return chosen;
}

void SettleGameFolders(const FolderFacts& facts) {
    const GameFolders chosen = ChooseGameFolders(facts);
    if (!chosen.installed) return;
    if (chosen.assets.empty()) {
        Say("no game data found: the working folder " + facts.working +
            " holds no Graphics.data or Graphics/, and the program's own folder is unknown");
    } else {
        SetAssetFolder(chosen.assets.c_str());
        if (!HoldsGameData(chosen.assets))
            Say("no game data found: looked for Graphics.data or Graphics/ in " + facts.working +
                " (the working folder), " + Utf8FromPath(PathFromUtf8(facts.program).parent_path()) +
                " (the program's folder) and " + chosen.assets +
                " (the installed data folder); the game runs without pictures or sound");
    }
    std::string why;
    if (chosen.saves.empty()) {
        why = "neither XDG_DATA_HOME nor the home folder is known";
    } else if (MakeFolders(chosen.saves, &why)) {
        std::error_code ec;
        fs::current_path(PathFromUtf8(chosen.saves), ec);
        if (!ec) return;
        why = "cannot enter " + chosen.saves + ": " + ec.message();
    }
    Say("cannot use the player's data folder (" + why + "); the best score is kept in the working folder " +
        facts.working);
}

void SettleGameFolders() {
    FolderFacts facts;
    std::error_code ec;
    facts.working = Utf8FromPath(fs::current_path(ec));
    facts.program = ProgramFile();
    facts.data_home = PlayerDataHome();
    facts.home = PlayerHome();
    SettleGameFolders(facts);
}
