// Reading and writing the best-score file; no state.
#include "game/hiscore.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int kLineBuffer = 10;     // one line of at most 9 characters and its terminator
constexpr int kNumberBuffer = 10;   // "%d" of any value a run can reach fits with room to spare
constexpr int kPathBuffer = 1024;
constexpr const char* kTempSuffix = ".tmp";

// Forces the renamed entry itself to disk: the directory that holds `path`.
void SyncDirectoryOf(const char* path) {
    char dir[kPathBuffer];
    const char* slash = std::strrchr(path, '/');
    if (slash == nullptr) {
        std::strcpy(dir, ".");
    } else {
        std::size_t length = static_cast<std::size_t>(slash - path);
        if (length == 0) length = 1;  // the root directory
        if (length >= sizeof dir) return;
        std::memcpy(dir, path, length);
        dir[length] = '\0';
    }
    int fd = open(dir, O_RDONLY);
    if (fd < 0) return;
    fsync(fd);  // best effort: the rename has already replaced the file
    close(fd);
}

// The run carries on without its best score kept, but the player is told where and why.
bool ReportUnwritten(const char* path, int error) {
    char folder[kPathBuffer];
    const bool relative = path[0] != '/' && getcwd(folder, sizeof folder) != nullptr;
    std::fprintf(stderr, "blazewick: cannot write the best score to %s%s%s: %s\n", relative ? folder : "",
                 relative ? "/" : "", path, std::strerror(error));
    return false;
}

}  // namespace

std::int32_t ReadHighScore(const char* path, std::int32_t current) {
    std::FILE* file = std::fopen(path, "rb");
    if (file == nullptr) return 0;
    char line[kLineBuffer];
    std::int32_t score = current;  // an empty file leaves the score as it was
    if (std::fgets(line, sizeof line, file) != nullptr) {
        // Nine characters at most, so the value cannot overflow a long.
        long value = std::strtol(line, nullptr, 10);
        // A value no run can reach came from somewhere else; a negative one would also beat
        // every score for ever, since scores compare unsigned.
        score = (value < 0 || value > kHighScoreMax) ? 0 : static_cast<std::int32_t>(value);
    }
    std::fclose(file);
    return score;
}

bool WriteHighScore(const char* path, std::int32_t value) {
    char temp_path[kPathBuffer];
    if (std::snprintf(temp_path, sizeof temp_path, "%s%s", path, kTempSuffix) >=
        static_cast<int>(sizeof temp_path)) {
        return ReportUnwritten(path, ENAMETOOLONG);
    }
    char text[kNumberBuffer + 2];
    int length = std::snprintf(text, sizeof text, "%d", static_cast<int>(value));
    if (length < 0 || length >= static_cast<int>(sizeof text)) return false;

    // The old file stays untouched until the new text is safely on disk beside it.
    std::FILE* file = std::fopen(temp_path, "wb");
    if (file == nullptr) return ReportUnwritten(path, errno);
    bool written = std::fwrite(text, 1, static_cast<std::size_t>(length), file) ==
                   static_cast<std::size_t>(length);
    written = written && std::fflush(file) == 0;
    written = written && fsync(fileno(file)) == 0;
    int error = written ? 0 : errno;
    bool closed = std::fclose(file) == 0;
    if (closed && error == 0 && std::rename(temp_path, path) == 0) {
        SyncDirectoryOf(path);
        return true;
    }
    if (error == 0) error = errno;
    std::remove(temp_path);
    return ReportUnwritten(path, error);
}
