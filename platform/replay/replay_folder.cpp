// The kept runs' names, the rule of which stay, and their save.
#include "platform/replay/replay_folder.h"

#include <sys/stat.h>
#include <sys/types.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "platform/save_file.h"
#include "platform/system.h"

namespace {

// KeepReplay also appends this to the folder for its SaveLock path; no such file has to exist,
// since the lock is on the folder that would hold it.
constexpr std::string_view kNameStart = "run-";
constexpr std::string_view kNameEnd = ".replay";
// This ends with kNameEnd too, so a practice name passes the same ending test as a full run's.
constexpr std::string_view kPracticeEnd = "-practice.replay";
constexpr std::size_t kWhenLength = 18;   // "YYYYMMDD-HHMMSS-NN"
constexpr std::size_t kScoreDigits = 8;

// Empty text is refused, so a missing field can't pass as a number.
bool AllDigits(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

// When the date can't be turned into UTC, the zeroed fields give "run-19000100-000000-...", which
// still parses and sorts before present-day runs.
std::string ReplayFileName(std::int64_t date, int count, std::int32_t score, bool practice) {
    const std::time_t seconds = static_cast<std::time_t>(date);
    std::tm utc{};
    if (!UtcTime(seconds, utc)) utc = std::tm{};
    char name[64];
    // Each field has a fixed width that ParseReplayName depends on, hence the remainders: a score
    // of 123456789 is written as 23456789, and a negative one as 00000000. The %s may take data()
    // only because both views cover whole string literals, which end in a null.
    std::snprintf(name, sizeof name, "run-%04d%02d%02d-%02d%02d%02d-%02d-%08d%s",
                  (utc.tm_year + 1900) % 10000, utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min,
                  utc.tm_sec, count % kMaxRunsInOneSecond, score < 0 ? 0 : score % 100000000,
                  practice ? kPracticeEnd.data() : kNameEnd.data());
    return name;
}

std::optional<ReplayName> ParseReplayName(std::string_view name) {
    // 4 + 18 + 1 + 8 + 7 = 38 characters for a full run; a practice run's name has 38 - 7 + 16 =
    // 47.
    constexpr std::size_t kLength = kNameStart.size() + kWhenLength + 1 + kScoreDigits + kNameEnd.size();
    const bool practice = name.size() == kLength - kNameEnd.size() + kPracticeEnd.size() && name.ends_with(kPracticeEnd);
    // The length is settled first, so the fixed offsets below stay within the name.
    if ((name.size() != kLength && !practice) || !name.starts_with(kNameStart) || !name.ends_with(kNameEnd))
        return std::nullopt;
    const std::string_view when = name.substr(kNameStart.size(), kWhenLength);
    const std::string_view score = name.substr(kNameStart.size() + kWhenLength + 1, kScoreDigits);
    if (!AllDigits(when.substr(0, 8)) || when[8] != '-' || !AllDigits(when.substr(9, 6)) || when[15] != '-' ||
        !AllDigits(when.substr(16, 2)) || name[kNameStart.size() + kWhenLength] != '-' || !AllDigits(score))
        return std::nullopt;
    std::int32_t value = 0;
    // Eight digits give at most 99999999, which fits in 32 bits.
    for (char c : score) value = value * 10 + (c - '0');
    return ReplayName{std::string(name), std::string(when), value, practice};
}

std::vector<std::string> ReplaysToDelete(const std::vector<std::string>& names, std::string_view just_kept) {
    std::vector<ReplayName> runs;
    for (const std::string& name : names)
        if (auto parsed = ParseReplayName(name)) runs.push_back(std::move(*parsed));
    // Latest first; the names are unique, so the order is total.
    std::sort(runs.begin(), runs.end(), [](const ReplayName& a, const ReplayName& b) {
        // Fixed-width, zero-padded fields make text order the same as time order.
        return a.when != b.when ? a.when > b.when : a.name > b.name;
    });
    std::vector<bool> kept(runs.size(), false);
    for (std::size_t i = 0; i < runs.size() && i < kKeepLatestReplays; ++i) kept[i] = true;
    // Holds indexes into `runs`, not copies, so a place in the ranking leads straight back to its
    // `kept` flag.
    std::vector<std::size_t> by_score;
    for (std::size_t i = 0; i < runs.size(); ++i)
        if (!runs[i].practice) by_score.push_back(i);
    std::stable_sort(by_score.begin(), by_score.end(), [&runs](std::size_t a, std::size_t b) {
        // A larger index is an earlier run: with equal scores at indexes 3 and 7, the run at 7
        // ranks first.
        return runs[a].score != runs[b].score ? runs[a].score > runs[b].score : a > b;
    });
    // The best are picked from all full runs, those already kept as latest included. With 50 full
    // runs, 20 are deleted if the ten best are all among the latest 30, and 10 if none of them is.
    for (std::size_t i = 0; i < by_score.size() && i < kKeepBestReplays; ++i) kept[by_score[i]] = true;
    for (std::size_t i = 0; i < runs.size(); ++i)
        if (runs[i].name == just_kept) kept[i] = true;
    std::vector<std::string> doomed;
    for (std::size_t i = 0; i < runs.size(); ++i)
        if (!kept[i]) doomed.push_back(runs[i].name);
    return doomed;
}

bool KeepReplay(const std::string& folder, std::int64_t date, std::int32_t score, std::string_view bytes,
                bool practice, std::string* kept_name) {
    // A relative `folder` is resolved against the working folder, so this has to come before the
    // folder is made.
    ReturnToSaveFolder();
    if (!MakeSavedFolder(folder)) {
        std::fprintf(stderr, "blazewick: cannot keep the run: cannot make the folder %s: %s\n",
                     PlaceOf(folder).c_str(), std::strerror(errno));
        return false;
    }
    // Listing, naming, writing and pruning under one lock: another copy's run is either all
    // there when this one lists the folder, or not begun.
    const SaveLock lock((folder + "/" + std::string(kNameStart)).c_str());
    // Only a lock another copy kept for the whole wait stops the save; where locking itself fails,
    // the save goes on without it. WriteSavedFile's own lock on this folder shares this one's
    // entry instead of waiting on it.
    if (lock.Refused()) {
        std::fprintf(stderr, "blazewick: cannot keep the run: another copy of the game has held %s locked for %d s\n",
                     PlaceOf(folder).c_str(), kSaveLockWaitMs / 1000);
        return false;
    }
    std::vector<std::string> names;
    if (!ListSavedFolder(folder, names)) {
        std::fprintf(stderr, "blazewick: cannot keep the run: cannot list the folder %s: %s\n",
                     PlaceOf(folder).c_str(), std::strerror(errno));
        return false;
    }
    // The first count no run of the same second has taken, and whose name is still free when
    // the run is put there (a copy of the game without the lock may have taken it since).
    std::string name;
    for (int count = 0; count < kMaxRunsInOneSecond && name.empty(); ++count) {
        name = ReplayFileName(date, count, score, practice);
        // The result is used unchecked, so whatever ReplayFileName writes must parse: change the
        // two together.
        const std::string when = ParseReplayName(name)->when;
        // Only the time and count are compared, not the score: if a run of 500 points holds count
        // 00 of a second, a run of 900 points from that second gets 01.
        for (const std::string& other : names)
            if (const auto parsed = ParseReplayName(other); parsed && parsed->when == when) name.clear();
        if (name.empty()) continue;
        if (WriteSavedFile((folder + "/" + name).c_str(), bytes, "the run's replay", SaveOver::NeverReplace)) break;
        if (errno != EEXIST) return false;  // said by the write
        name.clear();
    }
    if (name.empty()) {
        std::fprintf(stderr, "blazewick: cannot keep the run: %s already holds %d runs of that second\n",
                     PlaceOf(folder).c_str(), kMaxRunsInOneSecond);
        return false;
    }
    // The listing was made before the write, so the new run is added by hand to take its place
    // among the latest.
    names.push_back(name);
    if (kept_name != nullptr) *kept_name = name;
    std::vector<std::string> doomed_names = ReplaysToDelete(names, name);
    if (lock.Held()) {
        // Under the lock no other save of a run is between its temporary file and its rename.
        for (const std::string& entry : names)
            if (const std::string of = SavedNameOfTemporary(entry); !of.empty() && ParseReplayName(of))
                doomed_names.push_back(entry);
    }
    // A file already gone counts as deleted, and a failed deletion is reported without stopping
    // the rest or changing the result, as the run is already written.
    for (const std::string& doomed_name : doomed_names) {
        const std::string doomed = folder + "/" + doomed_name;
        if (!RemoveSavedFile(doomed) && errno != ENOENT)
            std::fprintf(stderr, "blazewick: cannot delete the old run %s: %s\n", PlaceOf(doomed).c_str(),
                         std::strerror(errno));
    }
    return true;
}
