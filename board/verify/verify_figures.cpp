// The input figures of a run, from its key snapshots and what appeared in its play.
#include "board/verify/verify_run.h"

namespace {

constexpr double kFramesPerSecond = 60.0;

}  // namespace

RunFigures FiguresOfRun(const Replay& replay, const std::vector<bool>& appeared) {
    RunFigures figures{};
    std::uint16_t before = replay.header.keys_before & kReplayKeyMask;
    // Frames each key has been held in its press; a press under way when the run began counts
    // from the run's first frame.
    std::uint32_t held_for[kReplayKeyBits] = {};
    long long changes = 0, exact = 0;
    int busy = 0;
    std::uint32_t frame = 0;
    for (const KeyRun& run : replay.runs) {
        const std::uint16_t keys = run.keys & kReplayKeyMask;
        for (std::uint32_t n = 0; n < run.frames; ++n) {
            ++frame;
            const std::uint16_t changed = static_cast<std::uint16_t>(keys ^ before);
            for (int i = 0; i < kReplayKeyBits; ++i) {
                if (!(changed >> i & 1u)) {
                    if (keys >> i & 1u) ++held_for[i];
                    continue;
                }
                ++changes;
                if (frame >= 2 && frame - 1 < appeared.size() && appeared[frame - 1]) ++exact;
                if (keys >> i & 1u) {
                    held_for[i] = 1;
                } else {
                    if (figures.shortest_press_frames == 0 ||
                        held_for[i] < static_cast<std::uint32_t>(figures.shortest_press_frames))
                        figures.shortest_press_frames = static_cast<int>(held_for[i]);
                    held_for[i] = 0;
                }
            }
            busy = keys != 0 ? busy + 1 : 0;
            if (busy > figures.longest_busy_frames) figures.longest_busy_frames = busy;
            before = keys;
        }
    }
    if (frame > 0) figures.key_changes_per_second = static_cast<double>(changes) * kFramesPerSecond / frame;
    if (changes > 0) figures.exact_reaction_share = static_cast<double>(exact) / static_cast<double>(changes);
    return figures;
}
