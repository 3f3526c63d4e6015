// The whole-file check of kept runs, and the small table of answers it remembers.
#include "platform/replay/kept_run_check.h"

#include "platform/save_file.h"
#include "platform/system.h"

#include <cerrno>
#include <cstdint>
#include <cstring>

namespace {

struct RememberedCheck {
    bool used;
    std::string path;
    FileStamp stamp;
    KeptRunCheck check;
    std::uint64_t last_used;  // the oldest is replaced when the table is full
};

RememberedCheck remembered[kKeptRunChecksRemembered];
std::uint64_t uses = 0;

bool StampOf(const std::string& path, FileStamp& stamp) { return StampOfFile(path, stamp); }

// The reason alone, from ReadReplay's line "cannot watch the replay NAME in FOLDER: REASON".
std::string ReasonOf(const std::string& error, const std::string& place) {
    const std::string lead = "cannot watch the replay " + place + ": ";
    return error.starts_with(lead) ? error.substr(lead.size()) : error;
}

}  // namespace

KeptRunCheck CheckKeptRun(const std::string& path) {
    ++uses;
    FileStamp before{};
    const bool stamped = StampOf(path, before);
    if (stamped) {
        for (RememberedCheck& entry : remembered) {
            if (entry.used && entry.path == path && entry.stamp == before) {
                entry.last_used = uses;
                return entry.check;
            }
        }
    }
    Replay replay;
    std::string error;
    KeptRunCheck check{};
    check.watchable = ReadReplay(path.c_str(), replay, error);
    if (check.watchable) check.header = replay.header;
    else check.reason = ReasonOf(error, PlaceOf(path));
    FileStamp after{};
    if (!stamped || !StampOf(path, after) || !(after == before)) return check;  // changed while read
    // The same path's old answer, else a free entry, else the one unused the longest.
    RememberedCheck* slot = nullptr;
    for (RememberedCheck& entry : remembered)
        if (entry.used && entry.path == path) slot = &entry;
    for (RememberedCheck& entry : remembered)
        if (slot == nullptr && !entry.used) slot = &entry;
    if (slot == nullptr) {
        slot = &remembered[0];
        for (RememberedCheck& entry : remembered)
            if (entry.last_used < slot->last_used) slot = &entry;
    }
    *slot = RememberedCheck{true, path, before, check, uses};
    return check;
}

void ForgetKeptRunChecks() {
    for (RememberedCheck& entry : remembered) entry = RememberedCheck{};
}
