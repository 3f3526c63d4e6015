// Fuzzes the kept runs' names and the keep rule. The input's first 16 bytes make a name (date,
// count, score, and whether a practice run) that must read back as written; the rest is a folder
// listing, one name a line, its first line the run just played. What the rule deletes must be
// kept runs of the listing, never the run just played, and never one of the 30 latest or the
// 10 best full runs (a practice run is never among the best).
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/replay/replay_folder.h"

namespace {

constexpr std::int64_t kLastDate = 253402300799;  // 9999-12-31 23:59:59 UTC

void CheckOneName(const std::uint8_t* data) {
    std::int64_t date = 0;
    std::int32_t score = 0;
    std::uint32_t count = 0;
    std::memcpy(&date, data, 8);
    std::memcpy(&count, data + 8, 4);
    std::memcpy(&score, data + 12, 4);
    date = static_cast<std::int64_t>(static_cast<std::uint64_t>(date) % static_cast<std::uint64_t>(kLastDate + 1));
    const int runs_count = static_cast<int>(count % kMaxRunsInOneSecond);
    const bool practice = (count >> 16 & 1) != 0;
    const std::string name = ReplayFileName(date, runs_count, score, practice);
    const auto parsed = ParseReplayName(name);
    if (!parsed || parsed->name != name || parsed->practice != practice) std::abort();
    if (parsed->score != (score < 0 ? 0 : score % 100000000)) std::abort();
    if (parsed->when.substr(16) != (runs_count < 10 ? "0" : "") + std::to_string(runs_count)) std::abort();
    // A later second sorts after: the rule's "latest" is the names' order.
    if (date < kLastDate && !(ParseReplayName(ReplayFileName(date + 1, 0, score))->when > parsed->when)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 16) return 0;
    CheckOneName(data);
    const std::string_view text(reinterpret_cast<const char*>(data) + 16, size - 16);
    std::vector<std::string> names;
    std::set<std::string> seen;
    for (std::size_t at = 0; at <= text.size();) {
        std::size_t end = text.find('\n', at);
        if (end == std::string_view::npos) end = text.size();
        std::string name(text.substr(at, end - at));
        if (seen.insert(name).second) names.push_back(name);  // a folder lists a name once
        at = end + 1;
    }
    const std::string just_kept = names.empty() ? "" : names.front();
    const std::vector<std::string> doomed = ReplaysToDelete(names, just_kept);
    const std::set<std::string> doomed_set(doomed.begin(), doomed.end());
    if (doomed_set.size() != doomed.size()) std::abort();
    std::vector<ReplayName> runs;
    for (const std::string& name : names) {
        const auto parsed = ParseReplayName(name);
        if (parsed) runs.push_back(*parsed);
        else if (doomed_set.count(name)) std::abort();  // not a kept run: never the rule's
        if (parsed && parsed->name != name) std::abort();
    }
    if (doomed_set.count(just_kept)) std::abort();
    for (const std::string& name : doomed) {
        const ReplayName d = *ParseReplayName(name);
        int later = 0, better = 0;
        for (const ReplayName& r : runs) {
            if (doomed_set.count(r.name)) continue;
            if (r.when > d.when || (r.when == d.when && r.name > d.name)) ++later;
            if (!r.practice && r.score >= d.score) ++better;
        }
        // Deleted only when 30 later runs stay, and for a full run 10 full runs at least as good.
        if (later < kKeepLatestReplays || (!d.practice && better < kKeepBestReplays)) std::abort();
    }
    if (runs.size() - doomed.size() < std::min<std::size_t>(runs.size(), kKeepLatestReplays)) std::abort();
    return 0;
}
