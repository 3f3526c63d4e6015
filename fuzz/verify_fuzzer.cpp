// Fuzzes the board's verifier path in process: the input as a submitted replay's bytes, read and,
// where the reader takes it, played again; and the input as the keys of a run under a minute
// long (which needs no digest), so the rules play arbitrary keys to the run's end. A verdict
// must hold together: accepted only with the file's score, level and frames and no reason,
// refused with a reason, never the verifier's own failure. Any crash, hang or sanitizer report
// is a finding.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "board/verify/verify_run.h"

namespace {

constexpr std::uint32_t kFuzzMaxFrames = 20000;  // a longer run is refused unplayed
constexpr std::uint32_t kMaxFramesWithoutDigest = kReplayDigestEvery - 1;

void CheckVerdict(const VerifyOutcome& o) {
    if (o.retry || o.accepted == !o.reason.empty()) std::abort();
    if (o.accepted && (o.score != o.header.score || o.level != o.header.level || o.frames != o.header.frames))
        std::abort();
}

// A run of the input's snapshots, two bytes a frame, that starts as a real run's file would.
std::string RunOfKeys(const std::uint8_t* data, std::size_t size) {
    ReplayHeader h{};
    h.game_version = 1u << 16;
    h.date = 1700000000;
    h.random_state = size >= 8 ? static_cast<std::uint64_t>(data[0]) << 56 | data[size - 1] : 0x0123456789abcdefULL;
    h.level = 1;
    std::vector<KeyRun> runs;
    for (std::size_t i = 0; i + 1 < size && runs.size() < kMaxFramesWithoutDigest; i += 2)
        runs.push_back(KeyRun{static_cast<std::uint16_t>((data[i] | data[i + 1] << 8) & kReplayKeyMask), 1});
    if (runs.empty()) runs.push_back(KeyRun{0, 1});
    h.frames = static_cast<std::uint32_t>(runs.size());
    return EncodeReplay(h, runs, {});
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The game keeps its best score in the working folder: one of the fuzzer's own.
    std::string folder = (std::filesystem::temp_directory_path() / "blazewick-verify-fuzz-XXXXXX").string();
    if (!mkdtemp(folder.data()) || chdir(folder.c_str()) != 0) std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    VerifyLimits limits;
    limits.max_frames = kFuzzMaxFrames;
    CheckVerdict(VerifyRunBytes(std::string_view(reinterpret_cast<const char*>(data), size), limits));
    CheckVerdict(VerifyRunBytes(RunOfKeys(data, size), limits));
    return 0;
}
