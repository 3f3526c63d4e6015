// Reading and saving the best-score file; no state. The one file of the game that reaches past
// the kit: it reads and saves through the one atomic writer, platform/save_file.h, which is
// plain POSIX and the same on every kit.
#include "game/hiscore.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/save_file.h"

namespace {

constexpr std::size_t kLineChars = 9;  // of the first line, the most that is read

// What the first line of the file holds.
struct StoredScore {
    enum Kind { Empty, Score, NotAScore, OutOfReach };
    Kind kind;
    std::int32_t value;  // for Score
};

// The first line of `bytes`, read as the game always has: leading white space skipped, an
// optional sign and the digits up to the first other character.
StoredScore ParseStored(const std::string& bytes) {
    if (bytes.empty()) return {StoredScore::Empty, 0};
    const std::string line = bytes.substr(0, bytes.find('\n'));
    const char* start = line.c_str();
    char* end = nullptr;
    // Nine characters at most, so the value cannot overflow a long.
    const long value = std::strtol(start, &end, 10);
    if (end == start) return {StoredScore::NotAScore, 0};
    // A value no run can reach came from somewhere else; a negative one would also beat every
    // score for ever, since scores compare unsigned.
    if (value < 0 || value > kHighScoreMax) return {StoredScore::OutOfReach, 0};
    return {StoredScore::Score, static_cast<std::int32_t>(value)};
}

// The first line as it may be printed: plain characters only.
std::string Shown(const std::string& bytes) {
    std::string shown;
    for (char c : bytes.substr(0, bytes.find('\n'))) shown += (c >= ' ' && c <= '~') ? c : '?';
    return shown;
}

}  // namespace

HighScoreRead ReadHighScore(const char* path, std::int32_t current) {
    std::string bytes;
    const SavedFileRead read = ReadSavedFile(path, kLineChars, LongerFile::Cut, bytes);
    if (read.outcome == SavedFileRead::Missing) return {0, true};
    if (read.outcome == SavedFileRead::Unreadable) {
        std::fprintf(stderr,
                     "blazewick: cannot read the best score from %s (%s); the file is left as it "
                     "is and this run's best score will not be saved\n",
                     PlaceOf(path).c_str(), read.reason.c_str());
        return {0, false};
    }
    const StoredScore stored = ParseStored(bytes);
    if (stored.kind == StoredScore::Empty) return {current, true};  // keeps the score in memory
    if (stored.kind != StoredScore::Score) {
        const char* what =
            stored.kind == StoredScore::NotAScore ? "not a score" : "a score no run can reach";
        std::fprintf(stderr,
                     "blazewick: the first line of %s is \"%s\", %s; the best score starts from 0\n",
                     PlaceOf(path).c_str(), Shown(bytes).c_str(), what);
    }
    return {stored.value, true};
}

bool SaveHighScore(const char* path, std::int32_t value) {
    const SaveLock lock(path);
    // Another game may have saved since this run read the file.
    std::string bytes;
    const SavedFileRead read = ReadSavedFile(path, kLineChars, LongerFile::Cut, bytes);
    if (read.outcome == SavedFileRead::Unreadable) {
        std::fprintf(stderr,
                     "blazewick: cannot save the best score to %s: the file there cannot be read "
                     "(%s) and is left as it is\n",
                     PlaceOf(path).c_str(), read.reason.c_str());
        return false;
    }
    const StoredScore stored = ParseStored(bytes);
    const std::int32_t best =
        stored.kind == StoredScore::Score && stored.value > value ? stored.value : value;
    // The digits alone, as "%d" writes them: no line break.
    return WriteSavedFile(path, std::to_string(best), "the best score");
}
