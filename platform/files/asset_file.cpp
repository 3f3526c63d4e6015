// The open asset files (loose files and archive members, at most 512 at once), path
// resolution to an archive, the remembered archive, the archive extension, the folder that
// relative names start from, and the reports of assets that cannot be used. Reset by
// ResetAssetFiles; otherwise lives as long as the program.
#include "platform/files/asset_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/archive/archive.h"
#include "platform/system.h"

using namespace archive_format;

struct AssetFile {
    bool active;
    std::FILE* loose;          // a loose file, or nullptr for a member
    Archive* archive;          // the member's archive, or nullptr
    std::uint64_t file_offset; // a stored member's contents in its archive
    std::unique_ptr<std::uint8_t[]> contents;  // a compressed member, decompressed at open
    std::int64_t size;
    std::int64_t position;
    bool eof;
    std::string source;        // the archive or loose file it was read from, for reports
};

namespace {

constexpr std::size_t kMaxOpenFiles = 512;
// The archive rules fix these two, word for word: the extension looked for when none was set,
// and the log's line for an open beyond kMaxOpenFiles ("the number of files open at once has
// passed its limit"). The game sets "data" and turns the log off, so neither shows in play.
constexpr const char* kDefaultExtension = "DXA";
constexpr const char* kTooManyFiles = "同時に開けるファイルの数が限界を超えました\n";
constexpr std::size_t kMaxExtension = 32;        // bytes
constexpr std::size_t kMaxRequestedPath = 4096;  // bytes; longer paths are refused

// Opens and closes happen on the game thread, but the audio thread streams music: this guards
// the tables, and each archive guards its own file position.
std::mutex g_lock;
AssetFile g_files[kMaxOpenFiles];
std::string g_extension = kDefaultExtension;
bool g_log_enabled = true;
void (*g_log_writer)(const char*) = nullptr;
// Where relative names start: an absolute folder, or empty for the working directory.
std::string g_asset_folder;
// Reports go to standard error whether or not the log is on: a black screen must say why.
void (*g_report_writer)(const char*) = nullptr;
std::unordered_set<std::string> g_reported;  // asset names already reported
// Archive files whose damage has been described: each once, before the first asset it costs.
std::unordered_set<std::string> g_reported_archives;
// The first lines said, kept for a player who never sees standard error.
constexpr std::size_t kKeptReportLines = 24;
std::vector<std::string> g_kept_lines;
std::size_t g_lines_said = 0;
// Set on a thread that opens files ahead of the game: its failures are not reported, so the
// game's own open of the same name reports it, on the game's thread.
thread_local bool t_reports_held = false;
constexpr const char* kReportPrefix = "blazewick: ";
constexpr const char* kNotFound = "not found";

// The archive found last: its folder as an upper-cased absolute path with "\" separators,
// how many components it spans, and the file that was opened for it.
struct RememberedArchive {
    bool valid;
    std::string folder;
    std::size_t components;
    std::string file;
};
RememberedArchive g_remembered;

void Log(const char* line) {
    if (!g_log_enabled) return;
    if (g_log_writer) g_log_writer(line);
    else std::fputs(line, stderr);
}

AssetFile* TakeFileSlot() {
    for (AssetFile& f : g_files)
        if (!f.active) return &f;
    Log(kTooManyFiles);
    return nullptr;
}

// Writes a finished line where reports go and keeps it, while there is room, for
// ReportedLines.
void Say(const std::string& line) {
    if (g_report_writer) g_report_writer(line.c_str());
    else std::fputs(line.c_str(), stderr);
    ++g_lines_said;
    if (g_kept_lines.size() < kKeptReportLines) g_kept_lines.push_back(line);
}

// One line for an asset that cannot be used, the first time that asset fails.
void Report(const char* name, const std::string& why) {
    if (t_reports_held || !g_reported.insert(name).second) return;
    Say(std::string(kReportPrefix) + "cannot load \"" + name + "\": " + why + "\n");
}

// One line for what is wrong with an archive file, before the first asset it costs; the assets'
// own lines then only point at it.
void ReportDamagedArchive(const std::string& file, const std::string& problem) {
    if (t_reports_held || !g_reported_archives.insert(file).second) return;
    Say(std::string(kReportPrefix) + "the archive " + file + " is damaged: " + problem + "\n");
}

std::string BaseName(const std::string& file) {
    const std::size_t slash = file.find_last_of('/');
    return slash == std::string::npos ? file : file.substr(slash + 1);
}

void UpperCaseComponent(const std::string& name, std::string& out) {
    for (std::size_t i = 0; i < name.size(); ++i) {
        const std::uint8_t b = static_cast<std::uint8_t>(name[i]);
        if (IsLeadByte(b) && i + 1 < name.size() && IsTrailByte(static_cast<std::uint8_t>(name[i + 1]))) {
            out += name[i];
            out += name[i + 1];
            ++i;
        } else {
            out += (b >= 'a' && b <= 'z') ? static_cast<char>(b - 'a' + 'A') : name[i];
        }
    }
}

// Adds the components of `path` to `parts`, "." dropped and ".." removing the one before.
void AddComponents(const char* path, std::size_t length, bool backslash_separates, std::vector<std::string>& parts) {
    std::size_t pos = 0;
    while (pos <= length) {
        std::size_t sep = backslash_separates ? FindSeparator(path, length, pos)
                                              : static_cast<std::size_t>(std::find(path + pos, path + length, '/') - path);
        std::string part(path + pos, sep - pos);
        if (part == "..") {
            if (!parts.empty()) parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(std::move(part));
        }
        pos = sep + 1;
    }
}

bool IsRelative(const char* path) { return !IsAbsolutePath(path); }

// The absolute path of `path` as components: a leading separator starts at the root, anything
// else at the asset folder (the working directory unless one is set). `base` receives how many
// components the starting folder spans.
bool MakeAbsolute(const char* path, std::vector<std::string>& parts, std::size_t* base) {
    const std::size_t length = std::strlen(path);
    if (length == 0 || length > kMaxRequestedPath) return false;
    if (IsRelative(path)) {
        std::string folder = g_asset_folder;
        if (folder.empty()) {
            std::error_code ec;
            folder = Utf8FromPath(std::filesystem::current_path(ec));
            if (ec) return false;
        }
        AddComponents(folder.c_str(), folder.size(), BackslashSeparatesFolders(), parts);
    }
    *base = parts.size();
    AddComponents(path, length, true, parts);
    return true;
}

std::string DiskPrefix(const std::vector<std::string>& parts, std::size_t count) {
    std::string s;
    for (std::size_t i = 0; i < count; ++i) s += (i == 0 && IsDriveName(parts[0]) ? "" : "/") + parts[i];
    return s;
}

std::string UpperPrefix(const std::vector<std::string>& parts, std::size_t count) {
    std::string s;
    for (std::size_t i = 0; i < count; ++i) {
        s += '\\';
        UpperCaseComponent(parts[i], s);
    }
    return s;
}

std::string MemberPath(const std::vector<std::string>& parts, std::size_t from) {
    std::string s;
    for (std::size_t i = from; i < parts.size(); ++i) {
        if (i > from) s += '/';
        s += parts[i];
    }
    return s;
}

// Opens a member of an open archive into `slot`; on failure `why` says what went wrong with
// the member, and `damage` what is wrong with the whole archive when that is the cause.
AssetFile* OpenMember(Archive& archive, const std::string& member_path, AssetFile* slot, std::string* why,
                      std::string* damage) {
    ArchiveMember m;
    switch (FindArchiveMember(archive, member_path.c_str(), member_path.size(), &m)) {
        case MemberLookup::kFound: break;
        case MemberLookup::kMissing:
            *why = "not in the archive " + archive.path + " (looked for its member " + member_path + ")";
            return nullptr;
        case MemberLookup::kOutside:
            *damage = "it ends at byte " + std::to_string(archive.file_size) +
                      ", before the contents of members it lists (truncated)";
            *why = "its contents lie past the end of the damaged archive " + BaseName(archive.path);
            return nullptr;
    }
    std::unique_ptr<std::uint8_t[]> contents;
    if (m.packed_size != kStoredMarker) {
        contents = UnpackArchiveMember(archive, m);
        if (!contents) {
            *why = "its member " + member_path + " in the archive " + archive.path +
                   " does not decompress (the archive is damaged)";
            return nullptr;
        }
    }
    slot->active = true;
    slot->loose = nullptr;
    slot->archive = &archive;
    slot->file_offset = m.file_offset;
    slot->contents = std::move(contents);
    slot->size = m.size;
    slot->position = 0;
    slot->eof = false;
    slot->source = archive.path;
    ++archive.users;
    return slot;
}

AssetFile* OpenLoose(const char* path, AssetFile* slot, std::string* why) {
    std::error_code ec;
    const auto status = std::filesystem::status(PathFromUtf8(path), ec);
    if (!std::filesystem::exists(status)) {
        *why = kNotFound;
        return nullptr;
    }
    if (!std::filesystem::is_regular_file(status)) {
        *why = "it is not a regular file";
        return nullptr;
    }
    const std::uintmax_t size = std::filesystem::file_size(PathFromUtf8(path), ec);
    if (ec) {
        *why = "its size cannot be read (" + ec.message() + ")";
        return nullptr;
    }
    std::FILE* f = OpenForReading(path);
    if (!f) {
        *why = std::string("it cannot be opened (") + std::strerror(errno) + ")";
        return nullptr;
    }
    slot->active = true;
    slot->loose = f;
    slot->archive = nullptr;
    slot->file_offset = 0;
    slot->contents.reset();
    slot->size = static_cast<std::int64_t>(size);
    slot->position = 0;
    slot->eof = false;
    slot->source = path;
    return slot;
}

void CloseSlot(AssetFile& f) {
    if (f.loose) std::fclose(f.loose);
    if (f.archive && f.archive->users > 0) --f.archive->users;
    f.loose = nullptr;
    f.archive = nullptr;
    f.contents.reset();
    f.source.clear();
    f.active = false;
}

}  // namespace

void SetAssetArchiveExtension(const char* extension) {
    std::lock_guard<std::mutex> hold(g_lock);
    if (!extension || !*extension) {
        g_extension = kDefaultExtension;
        return;
    }
    // The extension ends up in a file name: refuse anything that could lead elsewhere.
    const std::size_t length = std::strlen(extension);
    if (length > kMaxExtension || std::strpbrk(extension, "/\\") || std::strcmp(extension, "..") == 0) return;
    g_extension = extension;
}

std::string AssetArchiveExtension() {
    std::lock_guard<std::mutex> hold(g_lock);
    return g_extension;
}

void HoldAssetReportsOnThisThread(bool held) { t_reports_held = held; }

AssetFile* OpenAssetFile(const char* path) {
    if (!path) return nullptr;
    std::lock_guard<std::mutex> hold(g_lock);
    AssetFile* slot = TakeFileSlot();
    if (!slot) {
        Report(path, "too many files are open at once (" + std::to_string(kMaxOpenFiles) + ")");
        return nullptr;
    }
    std::vector<std::string> parts;
    std::size_t base = 0;
    if (!MakeAbsolute(path, parts, &base)) {
        Report(path, "the name is empty or too long, or the working folder is gone");
        return nullptr;
    }
    const std::string upper = UpperPrefix(parts, parts.size());
    std::string why;
    std::string damage;
    auto open_member = [&](Archive& archive, std::size_t components) {
        AssetFile* opened = OpenMember(archive, MemberPath(parts, components), slot, &why, &damage);
        if (!damage.empty()) ReportDamagedArchive(archive.path, damage);
        if (!opened) Report(path, why);
        return opened;
    };

    // The archive that served the last open, when this path lies inside its folder.
    if (g_remembered.valid && upper.size() > g_remembered.folder.size() &&
        upper.compare(0, g_remembered.folder.size(), g_remembered.folder) == 0 &&
        upper[g_remembered.folder.size()] == '\\') {
        if (Archive* archive = OpenArchive(g_remembered.file)) return open_member(*archive, g_remembered.components);
    }

    // The shortest folder prefix with an archive wins; the full path is never tried. The
    // report names the archives for the asset's own folders and the loose file.
    std::string looked_in;
    std::string damaged_file;
    std::string damaged_problem;
    const std::size_t first_named = base > 0 ? base + 1 : parts.size() - 1;
    for (std::size_t count = 1; count < parts.size(); ++count) {
        const std::string file = DiskPrefix(parts, count) + "." + g_extension;
        std::string problem;
        Archive* archive = OpenArchive(file, &problem);
        if (!archive) {
            if (!problem.empty() && damaged_file.empty()) {
                damaged_file = file;
                damaged_problem = problem;
            }
            if (count >= first_named || !problem.empty()) looked_in += (looked_in.empty() ? "" : ", ") + file;
            continue;
        }
        g_remembered = RememberedArchive{true, UpperPrefix(parts, count), count, file};
        return open_member(*archive, count);
    }
    const std::string loose = IsRelative(path) && !g_asset_folder.empty() ? g_asset_folder + "/" + path : path;
    AssetFile* opened = OpenLoose(loose.c_str(), slot, &why);
    if (opened) return opened;
    // A damaged archive is described once on its own line; each asset it costs then says only
    // that, and what became of its loose file.
    if (!damaged_file.empty()) {
        ReportDamagedArchive(damaged_file, damaged_problem);
        const std::string archive = "its archive " + BaseName(damaged_file) + " is damaged";
        Report(path, why == kNotFound ? archive + " and there is no loose file"
                                      : archive + ", and the loose file " + DiskPrefix(parts, parts.size()) + ": " + why);
        return nullptr;
    }
    looked_in += (looked_in.empty() ? "" : ", ") + DiskPrefix(parts, parts.size());
    Report(path, why + " (looked in " + looked_in + ")");
    return nullptr;
}

AssetFile* OpenArchiveMember(const char* archive_path, const char* member_path) {
    if (!archive_path || !member_path) return nullptr;
    std::lock_guard<std::mutex> hold(g_lock);
    AssetFile* slot = TakeFileSlot();
    if (!slot) return nullptr;
    Archive* archive = OpenArchive(archive_path);
    if (!archive) return nullptr;
    std::string why;
    std::string damage;
    return OpenMember(*archive, member_path, slot, &why, &damage);
}

std::size_t ReadAssetFile(AssetFile* file, void* buffer, std::size_t count) {
    if (!file || !buffer) return 0;
    if (file->eof) return 0;
    if (file->position >= file->size) {
        file->eof = true;
        return 0;
    }
    const std::uint64_t left = static_cast<std::uint64_t>(file->size - file->position);
    const std::size_t n = count < left ? count : static_cast<std::size_t>(left);
    if (n == 0) return 0;
    auto* out = static_cast<std::uint8_t*>(buffer);
    if (file->contents) {
        std::memcpy(out, file->contents.get() + file->position, n);
    } else if (file->archive) {
        if (!ReadArchiveBytes(*file->archive, file->file_offset + static_cast<std::uint64_t>(file->position), out, n))
            return 0;
    } else {
        if (std::fseek(file->loose, static_cast<long>(file->position), SEEK_SET) != 0) return 0;
        const std::size_t got = std::fread(out, 1, n, file->loose);
        file->position += static_cast<std::int64_t>(got);
        file->eof = false;
        return got;
    }
    file->position += static_cast<std::int64_t>(n);
    file->eof = false;
    return n;
}

std::int64_t SeekAssetFile(AssetFile* file, std::int64_t offset, int origin) {
    if (!file) return -1;
    std::int64_t base = 0;
    if (origin == 1) base = file->position;
    else if (origin == 2) base = file->size;
    else if (origin != 0) return -1;
    // Saturate rather than overflow: the result is limited to 0..size anyway.
    std::int64_t pos;
    if (__builtin_add_overflow(base, offset, &pos)) pos = offset < 0 ? 0 : file->size;
    if (pos < 0) pos = 0;
    if (pos > file->size) pos = file->size;
    file->position = pos;
    file->eof = false;
    return pos;
}

std::int64_t TellAssetFile(AssetFile* file) { return file ? file->position : -1; }
std::int64_t AssetFileSize(AssetFile* file) { return file ? file->size : -1; }
bool AssetFileAtEnd(AssetFile* file) { return file && file->eof; }

void CloseAssetFile(AssetFile* file) {
    if (!file) return;
    std::lock_guard<std::mutex> hold(g_lock);
    if (file->active) CloseSlot(*file);
}

void SetAssetLogEnabled(bool enabled) {
    std::lock_guard<std::mutex> hold(g_lock);
    g_log_enabled = enabled;
}

void SetAssetLogWriter(void (*write)(const char* line)) {
    std::lock_guard<std::mutex> hold(g_lock);
    g_log_writer = write;
}

void SetAssetFolder(const char* folder) {
    std::lock_guard<std::mutex> hold(g_lock);
    g_asset_folder = folder ? folder : "";
    while (g_asset_folder.size() > 1 && g_asset_folder.back() == '/') g_asset_folder.pop_back();
}

std::string AssetFolder() {
    std::lock_guard<std::mutex> hold(g_lock);
    return g_asset_folder;
}

const char* AssetFileSource(const AssetFile* file) { return file && file->active ? file->source.c_str() : ""; }

void SetAssetReportWriter(void (*write)(const char* line)) {
    std::lock_guard<std::mutex> hold(g_lock);
    g_report_writer = write;
}

void WriteAssetReportLine(const char* line) {
    if (!line) return;
    std::lock_guard<std::mutex> hold(g_lock);
    Say(line);
}

std::vector<std::string> ReportedLines(std::size_t* more) {
    std::lock_guard<std::mutex> hold(g_lock);
    if (more) *more = g_lines_said - g_kept_lines.size();
    return g_kept_lines;
}

void ReportUndecodableAsset(const char* path, const char* source, const char* kind, const char* error) {
    if (!path) return;
    std::lock_guard<std::mutex> hold(g_lock);
    std::string why = std::string("the ") + (kind ? kind : "file") + " cannot be decoded";
    if (error && *error) why += std::string(" (") + error + ")";
    if (source && *source) why += std::string(" (read from ") + source + ")";
    Report(path, why);
}

namespace {

struct ListingContext {
    void (*visit)(void*, const AssetArchiveItem&);
    void* context;
};

void VisitListed(void* context, const ArchiveListingItem& item) {
    auto* c = static_cast<ListingContext*>(context);
    const bool compressed = !item.is_directory && item.packed_size != kStoredMarker;
    c->visit(c->context, AssetArchiveItem{item.path, item.is_directory, item.size,
                                          compressed ? item.packed_size : item.size, compressed});
}

}  // namespace

bool ListAssetArchive(const char* archive_path, void (*visit)(void* context, const AssetArchiveItem& item),
                      void* context) {
    if (!archive_path || !visit) return false;
    std::lock_guard<std::mutex> hold(g_lock);
    Archive* archive = OpenArchive(archive_path);
    if (!archive) return false;
    ListingContext c{visit, context};
    return ListArchive(*archive, VisitListed, &c);
}

std::size_t OpenAssetArchiveCount() {
    std::lock_guard<std::mutex> hold(g_lock);
    return OpenArchiveCount();
}

void ResetAssetFiles() {
    std::lock_guard<std::mutex> hold(g_lock);
    for (AssetFile& f : g_files)
        if (f.active) CloseSlot(f);
    CloseAllArchives();
    g_remembered = RememberedArchive{};
    g_extension = kDefaultExtension;
    g_log_enabled = true;
    g_log_writer = nullptr;
    g_asset_folder.clear();
    g_report_writer = nullptr;
    g_reported.clear();
    g_reported_archives.clear();
    g_kept_lines.clear();
    g_lines_said = 0;
}
