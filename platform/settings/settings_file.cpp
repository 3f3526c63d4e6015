// The settings file: found through XDG_CONFIG_HOME or HOME, read, and saved through
// WriteSavedFile.
#include "platform/settings/settings_file.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/save_file.h"
#include "platform/system.h"

namespace sdl_kit {
namespace {

// Makes `folder` and the folders above it that are missing. False, said on one line, when one
// cannot be made: the one, and why.
bool MakeFolder(const std::string& path, const std::filesystem::path& folder) {
    std::filesystem::path made;
    for (const std::filesystem::path& part : folder) {
        made /= part;
        if (made == made.root_name()) continue;  // a drive ("C:"), on Windows: not a folder to make
        std::error_code ec;
        if (std::filesystem::is_directory(made, ec)) continue;
        std::filesystem::create_directory(made, ec);
        if (!ec) continue;
        std::error_code again;
        if (std::filesystem::is_directory(made, again)) continue;  // made by another meanwhile
        std::fprintf(stderr, "blazewick: cannot save the settings to %s: cannot make the folder %s (%s)\n",
                     PlaceOf(path).c_str(), std::filesystem::absolute(made).string().c_str(),
                     ec.message().c_str());
        return false;
    }
    return true;
}

}  // namespace

std::string SettingsPath() { return SettingsFilePath(); }

Settings LoadSettings(SettingsFile& file) {
    if (file.path.empty()) return DefaultSettings();
    std::string text;
    const SavedFileRead read =
        ReadSavedFile(file.path.c_str(), kMaxSettingsBytes, LongerFile::Refuse, text);
    if (read.outcome == SavedFileRead::Missing) {  // nothing to say: written for the player to find
        file.first_start = true;
        const Settings defaults = DefaultSettings();
        SaveSettings(file, defaults);
        return defaults;
    }
    if (read.outcome == SavedFileRead::Unreadable) {
        file.unreadable = true;
        std::fprintf(stderr,
                     "blazewick: cannot read the settings from %s (%s); the defaults are used and "
                     "the file is left as it is\n",
                     PlaceOf(file.path).c_str(), read.reason.c_str());
        return DefaultSettings();
    }
    std::string complaints;
    const Settings settings = ParseSettings(text, file.path, complaints);
    if (!complaints.empty()) std::fputs(complaints.c_str(), stderr);
    return settings;
}

bool SaveSettings(const SettingsFile& file, const Settings& settings) {
    // Said once when it was read: the player's file is theirs to mend.
    if (file.path.empty() || file.unreadable) return false;
    const std::filesystem::path folder = std::filesystem::path(file.path).parent_path();
    if (!folder.empty() && !MakeFolder(file.path, folder)) return false;
    // Read again: the player may have edited it since, and their lines are kept.
    const SaveLock lock(file.path.c_str());
    std::string text;
    const SavedFileRead read =
        ReadSavedFile(file.path.c_str(), kMaxSettingsBytes, LongerFile::Refuse, text);
    if (read.outcome == SavedFileRead::Unreadable) {
        std::fprintf(stderr,
                     "blazewick: cannot save the settings to %s: the file there cannot be read "
                     "(%s) and is left as it is\n",
                     PlaceOf(file.path).c_str(), read.reason.c_str());
        return false;
    }
    const std::string saved = read.outcome == SavedFileRead::Missing
                                  ? SettingsText(settings)
                                  : PatchSettingsText(text, settings);
    if (read.outcome == SavedFileRead::Read && saved == text) return true;  // already says so
    return WriteSavedFile(file.path.c_str(), saved, "the settings");
}

}  // namespace sdl_kit
