// Where the player's settings file is, and its reading and saving through the kept-file writer.
#pragma once

#include <cstddef>
#include <string>

#include "platform/settings/settings.h"

namespace sdl_kit {

// A settings file larger than this is not read: the defaults stand.
constexpr std::size_t kMaxSettingsBytes = 64 * 1024;

// $XDG_CONFIG_HOME/blazewick/settings.ini, else $HOME/.config/blazewick/settings.ini; empty
// when neither variable gives an absolute folder.
std::string SettingsPath();

// Where the settings are kept, and whether this run may write them there.
struct SettingsFile {
    std::string path;          // empty: the settings are neither read nor written
    bool unreadable = false;   // it is there but could not be read: never written over
    bool first_start = false;  // it was missing when read, and was written with the defaults
};

// Reads the file. A missing one is written with the defaults, silently, so the player finds it
// (a failure to write it is reported). A file that cannot be read (not a regular file, too
// large, a read error) is reported once and marked never to be written over; the defaults
// stand. Complaints about its lines go to standard error.
Settings LoadSettings(SettingsFile& file);
// Under the folder's lock, reads the file again and replaces it (WriteSavedFile, which reports
// a failure) with its text patched to `settings` (PatchSettingsText), or with SettingsText when
// it is missing, making its folder first (a folder that cannot be made is named, with why).
// False when the write fails or the file may not be written: never read, or
// unreadable now (reported).
bool SaveSettings(const SettingsFile& file, const Settings& settings);


}  // namespace sdl_kit
