// Writes the replay fuzzer's seed corpus: a few small, valid replays into the folder given.
#include <string>
#include <utility>
#include <vector>

#include "platform/replay/replay_file.h"
#include "seed_folder.h"

int main(int argc, char** argv) {
    SeedFolder folder(argc, argv, "make_replay_seeds");
    if (!folder.Given()) return 2;
    ReplayHeader header{};
    header.game_version = 1 << 16;
    header.date = 1700000000;
    header.random_state = 0x0123456789abcdefULL;
    header.level = 1;
    // One frame; then a minute's worth of changing keys; then a run long enough to be split.
    header.frames = 1;
    folder.Write("one_frame.replay", EncodeReplay(header, std::vector<KeyRun>{{0, 1}}, {}));
    std::vector<KeyRun> runs;
    for (std::uint32_t i = 0; i < 300; ++i) runs.push_back(KeyRun{static_cast<std::uint16_t>(i % 512), 12});
    std::vector<std::uint64_t> digests(60);
    for (std::size_t i = 0; i < digests.size(); ++i) digests[i] = 0x9e3779b97f4a7c15ULL * (i + 1);
    header.frames = 3600;
    header.score = 12345;
    header.level = 3;
    folder.Write("minute.replay", EncodeReplay(header, runs, digests));
    // The same minute as practice runs (format version 2): taken over halfway, at the first
    // frame and at the last, so the fuzzer starts from each edge of the take-over field.
    for (const auto& [name, frame] : {std::pair{"practice_half.replay", 1800u}, std::pair{"practice_first.replay", 1u},
                                      std::pair{"practice_last.replay", 3600u}}) {
        ReplayHeader practice = header;
        practice.take_over_frame = frame;
        practice.take_over_level = frame == 3600u ? 99 : 1;
        practice.origin_date = header.date - 86400;
        practice.origin_score = 99999999;
        folder.Write(name, EncodeReplay(practice, runs, digests));
    }
    header.frames = kMaxKeyRunFrames + 5;
    digests.assign(header.frames / kReplayDigestEvery, 7);
    folder.Write("split_run.replay", EncodeReplay(header, std::vector<KeyRun>{{3, header.frames}}, digests));
    return folder.Status();
}
