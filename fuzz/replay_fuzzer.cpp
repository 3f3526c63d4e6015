// Fuzzes the replay reader: the input is read as a replay's bytes. A refusal must give its
// reason; what is taken must hold together (runs adding up to the frames, one digest every 60
// frames) and read back the same once written again. Any crash, hang or sanitizer report is a
// finding.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/replay/replay_file.h"

namespace {

bool SameReplay(const Replay& a, const Replay& b) {
    const ReplayHeader &x = a.header, &y = b.header;
    bool same = x.game_version == y.game_version && x.date == y.date && x.random_state == y.random_state &&
                x.best_score == y.best_score && x.scroll_bits == y.scroll_bits &&
                x.keys_before == y.keys_before && x.score == y.score && x.level == y.level &&
                x.frames == y.frames && x.take_over_frame == y.take_over_frame &&
                x.take_over_level == y.take_over_level &&
                x.origin_date == y.origin_date && x.origin_score == y.origin_score && a.digests == b.digests;
    for (int i = 0; i < kReplayKeyBits; ++i) same = same && x.frames_since_down[i] == y.frames_since_down[i];
    // Adjacent runs of the same keys may be stored apart or together: compare frame by frame.
    std::uint64_t frames_a = 0, frames_b = 0;
    std::size_t ia = 0, ib = 0;
    while (same && ia < a.runs.size() && ib < b.runs.size()) {
        same = a.runs[ia].keys == b.runs[ib].keys;
        const std::uint64_t end_a = frames_a + a.runs[ia].frames, end_b = frames_b + b.runs[ib].frames;
        if (end_a <= end_b) frames_a = end_a, ++ia;
        if (end_b <= end_a) frames_b = end_b, ++ib;
    }
    return same && ia == a.runs.size() && ib == b.runs.size();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    Replay replay;
    std::string reason;
    if (!DecodeReplay(bytes, replay, reason)) {
        if (reason.empty()) std::abort();
        return 0;
    }
    std::uint64_t frames = 0;
    for (const KeyRun& run : replay.runs) {
        if (run.frames == 0 || run.keys > kReplayKeyMask) std::abort();
        frames += run.frames;
    }
    if (frames != replay.header.frames || replay.digests.size() != replay.header.frames / kReplayDigestEvery)
        std::abort();
    // A practice run is taken over within its frames.
    if (IsPracticeRun(replay.header) && replay.header.take_over_frame > replay.header.frames) std::abort();
    Replay again;
    if (!DecodeReplay(EncodeReplay(replay.header, replay.runs, replay.digests), again, reason) ||
        !SameReplay(replay, again))
        std::abort();
    return 0;
}
