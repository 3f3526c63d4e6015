// What differs between the systems the game runs on, behind one interface: the POSIX build
// compiles platform/system_posix.cpp, the Windows build platform/windows/system_windows.cpp.
#pragma once

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string>

// --help's lines on where settings.ini and Hiscore.sav are kept.
extern const char* const kHelpFilePlaces;

// The player's own folder for the game's data and settings is named this inside the system's
// folder for them ("blazewick" in ~/.local/share; "Blazewick" in %APPDATA%).
extern const char* const kPlayerFolderName;

// The running program's file, "" when it cannot be told.
std::string ProgramFile();

// The system's folder for a player's data files: $XDG_DATA_HOME as set on POSIX ("" when unset;
// the caller falls back to PlayerHome()/.local/share), %APPDATA% on Windows.
std::string PlayerDataHome();
// The player's home folder, "" when unknown; "" on Windows, where PlayerDataHome always answers.
std::string PlayerHome();

// Where the settings file is: $XDG_CONFIG_HOME/blazewick/settings.ini, else
// ~/.config/blazewick/settings.ini; %APPDATA%\Blazewick\settings.ini on Windows. "" when none.
std::string SettingsFilePath();

// Makes one folder, private to the player where the system has modes (0700). 0, or an errno
// value (EEXIST for something already there).
int MakeOneFolder(const std::string& path);

// Whether '\' separates a folder's components as '/' does (Windows), or is a letter (POSIX).
bool BackslashSeparatesFolders();
// Whether a path's first component names a drive ("C:", on Windows): the root it starts at.
bool IsDriveName(const std::string& component);

// Whether `path` starts at a root: '/' or '\' everywhere, and a drive ("C:") on Windows.
bool IsAbsolutePath(const char* path);

// The calendar time of `seconds` in UTC. False when it cannot be told.
bool UtcTime(std::time_t seconds, std::tm& utc);

// The font the text is drawn in: the system's own DejaVu Sans on POSIX; on Windows the copy
// shipped beside the program.
std::string FontFilePath();

// A file as the system sees it, to tell whether it changed: where it is, its size and when it
// was last written.
struct FileStamp {
    std::uint64_t device;
    std::uint64_t inode;
    std::int64_t size;
    std::int64_t modified_ns;
    bool operator==(const FileStamp&) const = default;
};
// False when the file cannot be looked at (errno set on POSIX).
bool StampOfFile(const std::string& path, FileStamp& stamp);

// A path from the game's UTF-8 text, and back: on Windows the narrow strings std::filesystem
// takes are in the system's code page, not UTF-8, so names outside ASCII go through these.
std::filesystem::path PathFromUtf8(const std::string& utf8);
std::string Utf8FromPath(const std::filesystem::path& path);

// Opens the file at the UTF-8 `path` for reading bytes, as std::fopen(path, "rb") does.
std::FILE* OpenForReading(const char* path);
