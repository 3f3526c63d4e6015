// The Windows side of platform/system.h: %APPDATA%, the program's own path and folder, UTF-8
// through the wide calls, and the font shipped beside the program.
#include "platform/system.h"

#include <shlobj.h>
#include <windows.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "platform/windows/wide_text.h"

// Text crosses into Windows through Widen and comes back through Narrow, so callers handle only
// UTF-8 and the wide calls only UTF-16. Path builders report failure as an empty string, which the
// functions built on them test for or replace with a fallback. Folder errors become errno codes.
const char* const kPlayerFolderName = "Blazewick";

// The folder name is spelled out here, not taken from kPlayerFolderName, so a rename must change
// both, along with SettingsFilePath's file name.
const char* const kHelpFilePlaces =
    "  settings.ini  keys, pad buttons, display and sound: in %APPDATA%\\Blazewick\n"
    "  Hiscore.sav   the best score: in the folder the game is started from when that\n"
    "                holds the game's data (a build folder), otherwise in\n"
    "                %APPDATA%\\Blazewick\n";

std::wstring Widen(std::string_view utf8) {
    if (utf8.empty()) return {};
    const int size = static_cast<int>(utf8.size());
    // The first call only measures. Passing the size keeps a terminator out of the count, and the
    // strict flag makes malformed bytes give 0, hence the empty result.
    const int length = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), size, nullptr, 0);
    if (length <= 0) return {};
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), size, wide.data(), length);
    return wide;
}

std::string Narrow(std::wstring_view wide) {
    if (wide.empty()) return {};
    const int size = static_cast<int>(wide.size());
    // With no strict flag, an unpaired surrogate becomes U+FFFD instead of failing. CP_UTF8
    // requires the last two arguments to be null.
    const int length = WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
    if (length <= 0) return {};
    std::string utf8(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, utf8.data(), length, nullptr, nullptr);
    return utf8;
}

std::string SystemMessage(DWORD error) {
    wchar_t* text = nullptr;
    // ALLOCATE_BUFFER makes Windows store a pointer to its own buffer through this argument, hence
    // the cast and the LocalFree below. IGNORE_INSERTS leaves marks such as %1 alone, as no
    // arguments are supplied for them.
    const DWORD length =
        FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, error, MAKELANGID(LANG_ENGLISH, SUBLANG_DEFAULT), reinterpret_cast<wchar_t*>(&text),
                       0, nullptr);
    std::string said = length > 0 ? Narrow(std::wstring_view(text, length)) : std::string();
    if (text) LocalFree(text);
    // One line, without the full stop and line end Windows ends its messages with.
    while (!said.empty() && (said.back() == '\n' || said.back() == '\r' || said.back() == ' ' || said.back() == '.'))
        said.pop_back();
    // Breaks inside the message become spaces; those at its end are already gone.
    for (char& c : said)
        if (c == '\r' || c == '\n') c = ' ';
    if (said.empty()) said = "Windows error " + std::to_string(error);
    return said;
}

std::string ProgramFile() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD got = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (got == 0) return "";
        // A truncated path returns the full buffer size, so only a smaller count proves the whole
        // path fitted.
        if (got < path.size()) {
            path.resize(got);
            return Narrow(path);
        }
        path.resize(path.size() * 2);  // cut short: a longer buffer
        // Sizes run 260, 520 and so on up to 16640; the next doubling, 33280, gives up.
        if (path.size() > 32768) return "";
    }
}

std::string PlayerDataHome() {
    wchar_t* folder = nullptr;
    std::string found;
    if (SHGetKnownFolderPath(FOLDERID_RoamingAppData, KF_FLAG_CREATE, nullptr, &folder) == S_OK) found = Narrow(folder);
    // Needed after a failed call too; freeing null does nothing.
    CoTaskMemFree(folder);
    return found;
}

std::string PlayerHome() { return ""; }

std::string SettingsFilePath() {
    const std::string data = PlayerDataHome();
    // Without this test a missing folder would give a path starting at the drive's root.
    return data.empty() ? std::string() : data + "\\" + kPlayerFolderName + "\\settings.ini";
}

int MakeOneFolder(const std::string& path) {
    const std::wstring wide = Widen(path);
    if (wide.empty()) return EINVAL;
    if (CreateDirectoryW(wide.c_str(), nullptr)) return 0;
    // Read at once, before another Windows call can replace it.
    const DWORD error = GetLastError();
    if (error == ERROR_ALREADY_EXISTS) return EEXIST;
    // A missing parent is ENOENT: only the last folder of the path is created.
    if (error == ERROR_PATH_NOT_FOUND || error == ERROR_FILE_NOT_FOUND) return ENOENT;
    return EACCES;
}

bool BackslashSeparatesFolders() { return true; }

bool IsDriveName(const std::string& component) {
    // The size test comes first, so "C:" passes while "C:\" and "" fail.
    return component.size() == 2 && component[1] == ':' &&
           ((component[0] >= 'A' && component[0] <= 'Z') || (component[0] >= 'a' && component[0] <= 'z'));
}

bool IsAbsolutePath(const char* path) {
    if (path[0] == '/' || path[0] == '\\') return true;
    const char drive = path[0];
    // path[1] is read only after a letter, so an empty string stops at its terminator.
    return ((drive >= 'A' && drive <= 'Z') || (drive >= 'a' && drive <= 'z')) && path[1] == ':';
}

// Microsoft's gmtime_s takes the result first and returns 0 on success.
bool UtcTime(std::time_t seconds, std::tm& utc) { return gmtime_s(&utc, &seconds) == 0; }

std::string FontFilePath() {
    const std::string program = ProgramFile();
    const std::size_t slash = program.find_last_of("\\/");
    // An empty program path has no slash, so the font is then sought in the current folder.
    const std::string folder = slash == std::string::npos ? std::string(".") : program.substr(0, slash);
    return folder + "\\DejaVuSans.ttf";
}

bool StampOfFile(const std::string& path, FileStamp& stamp) {
    // Access 0 asks for attributes only, full sharing lets others keep using the file, and
    // BACKUP_SEMANTICS lets a folder be opened too.
    const HANDLE file = CreateFileW(Widen(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    BY_HANDLE_FILE_INFORMATION info;
    const bool known = GetFileInformationByHandle(file, &info);
    // Closed before the result is tested, so both outcomes release the handle.
    CloseHandle(file);
    if (!known) return false;
    // The high half is widened before the shift: high 1, low 5 gives 4294967301.
    const auto wide = [](DWORD high, DWORD low) { return (static_cast<std::uint64_t>(high) << 32) | low; };
    constexpr std::int64_t kNsPerTick = 100;  // FILETIME counts tenths of a microsecond
    stamp = FileStamp{info.dwVolumeSerialNumber, wide(info.nFileIndexHigh, info.nFileIndexLow),
                      static_cast<std::int64_t>(wide(info.nFileSizeHigh, info.nFileSizeLow)),
                      static_cast<std::int64_t>(wide(info.ftLastWriteTime.dwHighDateTime,
                                                     info.ftLastWriteTime.dwLowDateTime)) * kNsPerTick};
    return true;
}

// A path built straight from a std::string would be read in the system's code page, not as UTF-8.
std::filesystem::path PathFromUtf8(const std::string& utf8) { return std::filesystem::path(Widen(utf8)); }

std::string Utf8FromPath(const std::filesystem::path& path) { return Narrow(path.wstring()); }

// Binary mode keeps line ends as stored. The result is null on failure; otherwise the caller must
// close it.
std::FILE* OpenForReading(const char* path) { return _wfopen(Widen(path).c_str(), L"rb"); }
