// Where the game reads its assets and keeps its best score: the working folder when it holds
// the game's data (a build folder, scripts/play.sh); otherwise the assets come from the
// program's own folder when that holds them (a build folder, started from elsewhere) or from the
// installed data folder found from it, and saves go to the player's own data folder. Decided
// once at start-up.
#pragma once

#include <string>

struct GameFolders {
    bool installed;          // the working folder holds no game data
    std::string assets;      // absolute folder relative asset names start from ("" = working folder)
    std::string saves;       // folder to work in, where Hiscore.sav lands ("" = stay where we are)
};

// What the choice is made from; the program gathers these from its process, tests give their own.
struct FolderFacts {
    std::string working;     // the working directory
    std::string program;     // the running program's file, "" when unknown
    std::string data_home;   // $XDG_DATA_HOME as set ("" when unset)
    std::string home;        // the player's home folder ("" when unknown)
};

// Whether `folder` holds the game's pictures, as an archive (Graphics.data) or a folder.
bool HoldsGameData(const std::string& folder);

GameFolders ChooseGameFolders(const FolderFacts& facts);

// Makes the choice real: relative asset names start from `assets`, the save folder is created
// (mode 0700, parents too) and becomes the working directory. Never fails: what cannot be done
// is reported on one line of standard error, as is a start with no game data anywhere.
void SettleGameFolders(const FolderFacts& facts);
// The same from this process (platform/system.h): its working directory, /proc/self/exe,
// XDG_DATA_HOME and HOME (or the password database); on Windows the program's own path and
// %APPDATA%.
void SettleGameFolders();
