// The platform's one way to open an asset: a loose file, or a member of the archive that
// stands in for a folder on its path. The SDL loaders reach every picture, effect and music
// track through this (wrapped as SDL_RWops); it holds no SDL itself.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct AssetFile;

// The extension of archive files ("data": Graphics.data stands in for Graphics/).
void SetAssetArchiveExtension(const char* extension);
std::string AssetArchiveExtension();

// nullptr when neither an archive member nor a loose file answers to the path.
AssetFile* OpenAssetFile(const char* path);
// Bytes delivered; 0 at the end (and then AssetFileAtEnd is true).
std::size_t ReadAssetFile(AssetFile* file, void* buffer, std::size_t count);
// origin 0 start, 1 current, 2 end; the position is limited to 0..size. Returns the new position.
std::int64_t SeekAssetFile(AssetFile* file, std::int64_t offset, int origin);
std::int64_t TellAssetFile(AssetFile* file);
std::int64_t AssetFileSize(AssetFile* file);
bool AssetFileAtEnd(AssetFile* file);
void CloseAssetFile(AssetFile* file);

// Relative names start from this absolute folder instead of the working directory; nullptr or
// "" goes back to the working directory. Set once at start-up, before the first open.
void SetAssetFolder(const char* folder);
std::string AssetFolder();

// Every asset that cannot be used is reported once per name, on standard error whether or not
// the log is on: the name, the places looked in and why. A damaged archive is described once,
// on a line of its own before the first asset it costs, whose line then only points at it. Opens report themselves; a loader
// that cannot decode what it was given reports it here (`kind` "picture", "sound", "music";
// `source` from AssetFileSource before the file was handed over).
void ReportUndecodableAsset(const char* path, const char* source, const char* kind, const char* error);
// The archive or loose file an open asset is read from ("" for nullptr).
const char* AssetFileSource(const AssetFile* file);
// For a thread that opens and decodes files ahead of the game: while held, what fails on this
// thread is neither reported nor remembered as reported, so the game's own attempt reports it.
void HoldAssetReportsOnThisThread(bool held);
// Where report lines go; nullptr restores standard error.
void SetAssetReportWriter(void (*write)(const char* line));
// Writes one finished line ("\n" included) where reports go.
void WriteAssetReportLine(const char* line);
// The first lines written where reports go (damaged archives, assets, and what else the
// platform wrote there), in order; `more` receives how many were said beyond them.
std::vector<std::string> ReportedLines(std::size_t* more);

// --- Beyond the loaders: the platform's log, tools and tests. ---

// Whether the refusal of a 513th open file is written to the log (the game switches it off).
void SetAssetLogEnabled(bool enabled);
// Where log lines go while the log is on; nullptr restores standard error.
void SetAssetLogWriter(void (*write)(const char* line));

// A member of the archive file `archive_path` itself, found by `member_path` ("/" or "\"
// between folders, letters in any case), with no path resolution; nullptr when the file is no
// archive or lacks the member. Counts against the open-file limit like any other open.
AssetFile* OpenArchiveMember(const char* archive_path, const char* member_path);

// Every member and folder of an archive file, depth first in stored order; false when the file
// is no archive or its tree is damaged (the items seen until then have been visited).
struct AssetArchiveItem {
    const char* path;            // folders joined with "/", names as written
    bool is_directory;
    std::uint32_t size;          // after decompression
    std::uint32_t stored_size;   // bytes in the archive
    bool compressed;
};
bool ListAssetArchive(const char* archive_path, void (*visit)(void* context, const AssetArchiveItem& item),
                      void* context);

// Archives held open (in use or kept for reuse).
std::size_t OpenAssetArchiveCount();

// Closes every file and archive, forgets the remembered archive, restores the default
// extension, turns the log back on, and forgets the asset folder and what was reported and said.
void ResetAssetFiles();
