// A recorded run's file: the record a replay holds, its bytes, and the reader that checks every
// field, so a damaged or foreign file is refused with its reason and never trusted.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

constexpr char kReplayMagic[8] = {'B', 'Z', 'W', 'K', 'R', 'U', 'N', '\n'};
// Version 1: a run played from its start. Version 2: a practice run, taken over from a kept
// run's frame; its header carries that frame and the origin's date and score. Full runs are
// still written as version 1, and every version-1 file is still read.
constexpr std::uint16_t kReplayFormatVersion = 1;
constexpr std::uint16_t kPracticeReplayFormatVersion = 2;
constexpr int kReplayDigestEvery = 60;               // frames between state digests
constexpr std::size_t kMaxReplayBytes = 16u << 20;   // a larger file is refused unread
constexpr int kReplayKeyBits = 9;                    // keys in a snapshot, one bit each
constexpr std::uint32_t kReplayKeyMask = (1u << kReplayKeyBits) - 1;
// A run of unchanged snapshots is stored as (frames << kReplayKeyBits | keys) in 32 bits.
constexpr std::uint32_t kMaxKeyRunFrames = (1u << (32 - kReplayKeyBits)) - 1;
constexpr std::size_t kReplayHeaderBytes = 78;          // version 1
constexpr std::size_t kPracticeReplayHeaderBytes = 98;  // version 2: the practice fields after it
constexpr std::size_t kMaxReplayHeaderBytes = kPracticeReplayHeaderBytes;

// What a run started from and how it ended.
struct ReplayHeader {
    std::uint32_t game_version;   // major << 16 | minor << 8 | patch of the game that played it
    std::int64_t date;            // seconds since 1970-01-01 UTC when the run started
    std::uint64_t random_state;   // the kit's generator before the run's first frame
    std::int32_t best_score;      // the best score the run started against (shown, and beaten)
    std::uint32_t scroll_bits;    // the background's scroll at the start (a float's bits): runs
                                  // start from where the last one left it
    std::uint16_t keys_before;    // the key snapshot of the frame before the run's first
    std::uint16_t frames_since_down[kReplayKeyBits];  // each key's count before the first frame
    std::int32_t score;           // at the run's end
    std::int32_t level;           // at the run's end
    std::uint32_t frames;         // frames the run lasted, its first and last included
    // A practice run (format version 2) only; all zero for a full run (version 1).
    std::uint32_t take_over_frame;  // the player took the ship after this frame, 1..frames: the
                                    // keys of frames 1..take_over_frame are the origin's
    std::int32_t take_over_level;   // the level the run was at then (the list shows it)
    std::int64_t origin_date;       // the taken-over run's date (seconds since 1970, UTC)
    std::int32_t origin_score;      // and its final score
};

// A practice run's header: written as format version 2.
inline bool IsPracticeRun(const ReplayHeader& header) { return header.take_over_frame != 0; }

// `frames` frames in a row with the same snapshot.
struct KeyRun {
    std::uint16_t keys;   // bit i: the i-th key the game reads, held
    std::uint32_t frames;
};

struct Replay {
    ReplayHeader header;
    std::vector<KeyRun> runs;            // in order; their frames add up to header.frames
    std::vector<std::uint64_t> digests;  // after frames 60, 120, ...: header.frames / 60 of them
};

// The file's bytes. Runs longer than kMaxKeyRunFrames are split.
std::string EncodeReplay(const ReplayHeader& header, std::span<const KeyRun> runs,
                         std::span<const std::uint64_t> digests);

// Reads the bytes of a file. On refusal `reason` says why in a few words.
bool DecodeReplay(std::string_view bytes, Replay& replay, std::string& reason);

// Reads the file at `path`; on refusal `error` is one line naming the file, its folder and
// the reason.
bool ReadReplay(const char* path, Replay& replay, std::string& error);

// Only the header at the front of the bytes (what a list of runs shows), checked as the whole
// reader checks it.
bool DecodeReplayHeader(std::string_view bytes, ReplayHeader& header, std::string& reason);
// Reads only the header of the file at `path`; on refusal `error` is one line naming the
// file, its folder and the reason.
bool ReadReplayHeader(const char* path, ReplayHeader& header, std::string& error);

// "1.2.3" from a packed game version.
std::string GameVersionText(std::uint32_t version);
