// The POSIX side of platform/system.h: XDG folders, /proc/self/exe, modes and the system font.
#include "platform/system.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>

// Answers the questions about the player's folders, the program and its files from environment
// variables, the password database and direct system calls. Nothing is cached or shared between
// calls, so each answer follows the environment and disk as they are then. Failure comes back in
// the result, as an empty string, false or an errno value, and nothing is printed here.
const char* const kPlayerFolderName = "blazewick";

const char* const kHelpFilePlaces =
    "  settings.ini  keys, pad buttons, display and sound: in\n"
    "                $XDG_CONFIG_HOME/blazewick, or ~/.config/blazewick when\n"
    "                XDG_CONFIG_HOME is not set\n"
    "  Hiscore.sav   the best score: in the folder the game is started from when that\n"
    "                holds the game's data (a build folder), otherwise in\n"
    "                $XDG_DATA_HOME/blazewick, or ~/.local/share/blazewick when\n"
    "                XDG_DATA_HOME is not set\n";

namespace {
constexpr mode_t kPrivateFolder = 0700;
}  // namespace

std::string ProgramFile() {
    std::error_code ec;
    // A failed read gives an empty path and sets `ec` instead of throwing.
    std::string program = std::filesystem::read_symlink("/proc/self/exe", ec).string();
    return ec ? std::string() : program;
}

std::string PlayerDataHome() {
    const char* v = std::getenv("XDG_DATA_HOME");
    return v ? v : "";
}

std::string PlayerHome() {
    // An empty HOME counts as unset, and the password entry for the real user id answers instead.
    if (const char* v = std::getenv("HOME"); v && *v) return v;
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) return pw->pw_dir;
    return "";
}

std::string SettingsFilePath() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    // A relative value is passed over: "conf" falls through to HOME, while "/conf" gives
    // "/conf/blazewick/settings.ini".
    if (config && config[0] == '/') return std::string(config) + "/blazewick/settings.ini";
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return std::string(home) + "/.config/blazewick/settings.ini";
    return {};
}

int MakeOneFolder(const std::string& path) { return ::mkdir(path.c_str(), kPrivateFolder) == 0 ? 0 : errno; }

bool BackslashSeparatesFolders() { return false; }

bool IsDriveName(const std::string&) { return false; }

// An empty path is not absolute, as its first character is the terminating zero; `path` must not
// be null.
bool IsAbsolutePath(const char* path) { return path[0] == '/' || path[0] == '\\'; }

bool UtcTime(std::time_t seconds, std::tm& utc) { return gmtime_r(&seconds, &utc) != nullptr; }

std::string FontFilePath() { return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"; }

// stat follows symbolic links, so the stamp is that of the file linked to.
bool StampOfFile(const std::string& path, FileStamp& stamp) {
    struct stat info;
    if (::stat(path.c_str(), &info) != 0) return false;
    // Seconds are widened to 64 bits before multiplying: 2 s and 5 ns become 2000000005.
    stamp = FileStamp{static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino),
                      static_cast<std::int64_t>(info.st_size),
                      static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec};
    return true;
}

std::filesystem::path PathFromUtf8(const std::string& utf8) { return std::filesystem::path(utf8); }

std::string Utf8FromPath(const std::filesystem::path& path) { return path.string(); }

std::FILE* OpenForReading(const char* path) { return std::fopen(path, "rb"); }
