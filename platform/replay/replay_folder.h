// The folder of kept runs: each run's file name, the rule of which runs stay (the latest 30
// and the best 10 by score), and the one save that writes a run and applies the rule.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

constexpr const char* kReplayFolder = "replays";  // beside the best score, in the save folder
constexpr int kKeepLatestReplays = 30;
constexpr int kKeepBestReplays = 10;
constexpr int kMaxRunsInOneSecond = 100;  // the two-digit count in a name

// What a kept run's name says: "run-YYYYMMDD-HHMMSS-NN-SSSSSSSS.replay", the start's UTC date
// and time, a count for runs started in the same second, and the final score; a practice run's
// ends "-SSSSSSSS-practice.replay".
struct ReplayName {
    std::string name;
    std::string when;     // "YYYYMMDD-HHMMSS-NN": later runs sort after earlier ones
    std::int32_t score;
    bool practice;        // taken over from a kept run: never ranked by its score
};

// The name for a run started at `date` (seconds since 1970, UTC).
std::string ReplayFileName(std::int64_t date, int count, std::int32_t score, bool practice = false);
// The parts of a kept run's name; nothing for any other name, which the rule leaves alone.
std::optional<ReplayName> ParseReplayName(std::string_view name);

// The names among `names` that the rule deletes: every kept run that is neither among the
// kKeepLatestReplays latest nor among the kKeepBestReplays best full runs (a tie in score goes
// to the earlier run; practice runs are among the latest but never among the best), and never `just_kept`, the run just played, even when a clock set back dates it
// before all the others. Names that are not kept runs' are never in it.
std::vector<std::string> ReplaysToDelete(const std::vector<std::string>& names, std::string_view just_kept = {});

// Writes `bytes` as a new run in `folder` (made when missing, parents too) through the one
// atomic write, then deletes what the rule says and the temporary files of killed saves of runs.
// All of it holds the folder's SaveLock, so two copies of the game keeping runs at once take
// turns, and the run's name is taken only where it is free: two runs of the same second and
// score get two names. Every failure is one line on standard error; false when the run was not
// written. `kept_name`, when given, is set to the name the run took.
bool KeepReplay(const std::string& folder, std::int64_t date, std::int32_t score, std::string_view bytes,
                bool practice = false, std::string* kept_name = nullptr);
