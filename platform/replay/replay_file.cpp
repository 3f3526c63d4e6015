// The replay file's bytes, written and read field by field in little-endian order.
//
//   offset  bytes  field
//        0      8  magic "BZWKRUN\n"
//        8      2  format version: 1 for a full run, 2 for a practice run
//       10      4  game version: major << 16 | minor << 8 | patch
//       14      8  date: seconds since 1970-01-01 UTC, signed
//       22      8  random state before the first frame
//       30      4  best score at the start, signed
//       34      4  the background's scroll at the start: a float's bits
//       38      2  key snapshot before the first frame (9 bits)
//       40     18  frames since each key was down, before the first frame (9 x 2)
//       58      4  final score, signed
//       62      4  final level, signed
//       66      4  frame count
//       70      4  key run count
//       74      4  digest count: frame count / 60
//   version 2 only (a practice run, taken over from a kept run):
//       78      4  take-over frame: the player took the ship after it, 1 .. frame count; the
//                  key runs of frames 1 .. take-over are the origin's, its digests too
//       82      4  the level at the take-over, signed
//       86      8  the origin's date: seconds since 1970-01-01 UTC, signed
//       94      4  the origin's final score, signed
//   both versions, from 78 (version 1) or 98 (version 2) on:
//        .      .  key runs, each a LEB128 number: frames << 9 | keys, frames >= 1
//        .      .  digests, 8 bytes each
//        .      8  check: the 64-bit FNV-1a hash of every byte before it, the file's last bytes
// A version-2 file is read only by a game that knows version 2; a full run is still written as
// version 1, so older games go on reading it.
#include "platform/replay/replay_file.h"

#include <cmath>
#include <cstring>

#include "game/game_progress.h"  // kScoreCap
#include "game/level.h"          // kTopLevel
#include "game/play_field.h"     // kFieldHeight
#include "platform/fnv1a.h"
#include "platform/save_file.h"
#include "shell/keyboard.h"  // kMaxFramesSinceDown

namespace {

constexpr std::uint32_t kMaxGameVersion = 0xffffff;   // three bytes: major, minor, patch
constexpr std::int64_t kLastReplayDate = 253402300799;  // 9999-12-31 23:59:59 UTC: four-digit years in names

void Put(std::string& out, std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xff);
}

void PutRun(std::string& out, std::uint32_t keys, std::uint32_t frames) {
    std::uint32_t value = frames << kReplayKeyBits | keys;
    do {
        const auto low = static_cast<std::uint8_t>(value & 0x7f);
        value >>= 7;
        out += static_cast<char>(value != 0 ? low | 0x80 : low);
    } while (value != 0);
}

// Reads little-endian fields off the front of the bytes; a read past the end sets `short_read`.
struct Cursor {
    std::string_view bytes;
    std::size_t at = 0;
    bool short_read = false;

    std::uint64_t Take(int count) {
        if (bytes.size() - at < static_cast<std::size_t>(count)) {
            short_read = true;
            at = bytes.size();
            return 0;
        }
        std::uint64_t value = 0;
        for (int i = 0; i < count; ++i)
            value |= static_cast<std::uint64_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
        at += static_cast<std::size_t>(count);
        return value;
    }
    std::int32_t Signed32() { return static_cast<std::int32_t>(static_cast<std::uint32_t>(Take(4))); }
    std::size_t Left() const { return bytes.size() - at; }
};

bool Refuse(std::string& reason, const char* why) {
    reason = why;
    return false;
}

// The header's fields off the front of `bytes`, checked; the cursor left after the counts.
bool DecodeHeader(std::string_view bytes, Cursor& in, ReplayHeader& h, std::uint64_t& run_count,
                  std::uint64_t& digest_count, std::string& reason) {
    if (bytes.size() < sizeof kReplayMagic || std::memcmp(bytes.data(), kReplayMagic, sizeof kReplayMagic) != 0)
        return Refuse(reason, "not a replay (no replay mark at its start)");
    in = Cursor{bytes, sizeof kReplayMagic};
    const std::uint64_t version = in.Take(2);
    if (!in.short_read && version != kReplayFormatVersion && version != kPracticeReplayFormatVersion)
        return Refuse(reason, "another version of the replay format");
    const bool practice = version == kPracticeReplayFormatVersion;
    if (bytes.size() < (practice ? kPracticeReplayHeaderBytes : kReplayHeaderBytes))
        return Refuse(reason, "cut short in its header");
    h.game_version = static_cast<std::uint32_t>(in.Take(4));
    h.date = static_cast<std::int64_t>(in.Take(8));
    h.random_state = in.Take(8);
    h.best_score = in.Signed32();
    h.scroll_bits = static_cast<std::uint32_t>(in.Take(4));
    h.keys_before = static_cast<std::uint16_t>(in.Take(2));
    for (std::uint16_t& count : h.frames_since_down) count = static_cast<std::uint16_t>(in.Take(2));
    h.score = in.Signed32();
    h.level = in.Signed32();
    h.frames = static_cast<std::uint32_t>(in.Take(4));
    run_count = in.Take(4);
    digest_count = in.Take(4);
    if (practice) {
        h.take_over_frame = static_cast<std::uint32_t>(in.Take(4));
        h.take_over_level = in.Signed32();
        h.origin_date = static_cast<std::int64_t>(in.Take(8));
        h.origin_score = in.Signed32();
    }
    // Every field within what a run of this game can hold: the board plays strangers' files.
    if (h.game_version > kMaxGameVersion) return Refuse(reason, "a game version no game has");
    if (h.date < 0 || h.date > kLastReplayDate) return Refuse(reason, "a start date outside the years 1970 to 9999");
    if (h.best_score < 0 || h.best_score > kScoreCap) return Refuse(reason, "a best score outside 0 to 99999999");
    // memcpy, not std::bit_cast: the browser build's C++ library has none.
    float scroll;
    std::memcpy(&scroll, &h.scroll_bits, sizeof scroll);
    if (!std::isfinite(scroll)) return Refuse(reason, "a background scroll that is not a number");
    if (!(scroll >= 0.0f && scroll < static_cast<float>(kFieldHeight)))
        return Refuse(reason, "a background scroll outside the field (0 to below 480)");
    if (h.keys_before > kReplayKeyMask) return Refuse(reason, "a key outside the game's keys");
    for (std::uint16_t count : h.frames_since_down)
        if (count > kMaxFramesSinceDown) return Refuse(reason, "a key's count of frames since it was down above 10000");
    if (h.score < 0 || h.score > kScoreCap) return Refuse(reason, "a final score outside 0 to 99999999");
    if (h.level < 1 || h.level > kTopLevel) return Refuse(reason, "a final level outside 1 to 99");
    if (h.frames == 0) return Refuse(reason, "a run of no frames");
    if (digest_count != h.frames / kReplayDigestEvery)
        return Refuse(reason, "the digest count does not fit the frame count");
    if (run_count == 0 || run_count > h.frames) return Refuse(reason, "a key run count that does not fit the frame count");
    if (practice) {
        if (h.take_over_frame == 0) return Refuse(reason, "a practice run taken over at no frame");
        if (h.take_over_frame > h.frames) return Refuse(reason, "a practice run taken over past its last frame");
        if (h.take_over_level < 1 || h.take_over_level > kTopLevel)
            return Refuse(reason, "a take-over level outside 1 to 99");
        if (h.origin_date < 0 || h.origin_date > kLastReplayDate)
            return Refuse(reason, "an origin's date outside the years 1970 to 9999");
        if (h.origin_score < 0 || h.origin_score > kScoreCap)
            return Refuse(reason, "an origin's score outside 0 to 99999999");
    }
    return true;
}

}  // namespace

std::string EncodeReplay(const ReplayHeader& header, std::span<const KeyRun> runs,
                         std::span<const std::uint64_t> digests) {
    std::string body;
    std::uint32_t run_count = 0;
    for (const KeyRun& run : runs) {
        for (std::uint32_t left = run.frames; left > 0; ++run_count) {
            const std::uint32_t frames = left < kMaxKeyRunFrames ? left : kMaxKeyRunFrames;
            PutRun(body, run.keys & kReplayKeyMask, frames);
            left -= frames;
        }
    }
    const bool practice = IsPracticeRun(header);
    std::string out(kReplayMagic, sizeof kReplayMagic);
    Put(out, practice ? kPracticeReplayFormatVersion : kReplayFormatVersion, 2);
    Put(out, header.game_version, 4);
    Put(out, static_cast<std::uint64_t>(header.date), 8);
    Put(out, header.random_state, 8);
    Put(out, static_cast<std::uint32_t>(header.best_score), 4);
    Put(out, header.scroll_bits, 4);
    Put(out, header.keys_before & kReplayKeyMask, 2);
    for (std::uint16_t count : header.frames_since_down) Put(out, count, 2);
    Put(out, static_cast<std::uint32_t>(header.score), 4);
    Put(out, static_cast<std::uint32_t>(header.level), 4);
    Put(out, header.frames, 4);
    Put(out, run_count, 4);
    Put(out, digests.size(), 4);
    if (practice) {
        Put(out, header.take_over_frame, 4);
        Put(out, static_cast<std::uint32_t>(header.take_over_level), 4);
        Put(out, static_cast<std::uint64_t>(header.origin_date), 8);
        Put(out, static_cast<std::uint32_t>(header.origin_score), 4);
    }
    out += body;
    for (std::uint64_t digest : digests) Put(out, digest, 8);
    Put(out, Fnv1a64(out), 8);
    return out;
}

bool DecodeReplay(std::string_view bytes, Replay& replay, std::string& reason) {
    replay = Replay{};
    if (bytes.size() > kMaxReplayBytes) return Refuse(reason, "larger than 16 MB");
    Cursor in{bytes, 0};
    ReplayHeader& h = replay.header;
    std::uint64_t run_count = 0, digest_count = 0;
    if (!DecodeHeader(bytes, in, h, run_count, digest_count, reason)) return false;
    // Every run takes at least a byte and every digest eight: counts the file cannot hold are
    // refused before anything is kept for them.
    if (run_count > in.Left() || digest_count * 8 + 8 > in.Left()) return Refuse(reason, "cut short");
    replay.runs.reserve(run_count);
    std::uint64_t frames_so_far = 0;
    for (std::uint64_t i = 0; i < run_count; ++i) {
        std::uint64_t value = 0;
        int shift = 0;
        for (;;) {
            if (in.Left() == 0) return Refuse(reason, "cut short in its key runs");
            const auto byte = static_cast<std::uint8_t>(in.Take(1));
            if (shift == 28 && (byte & 0x70) != 0) return Refuse(reason, "a key run too long to be one");
            value |= static_cast<std::uint64_t>(byte & 0x7f) << shift;
            if ((byte & 0x80) == 0) break;
            shift += 7;
            if (shift > 28) return Refuse(reason, "a key run too long to be one");
        }
        const auto frames = static_cast<std::uint32_t>(value >> kReplayKeyBits);
        if (frames == 0) return Refuse(reason, "a key run of no frames");
        frames_so_far += frames;
        if (frames_so_far > h.frames) return Refuse(reason, "key runs past the run's last frame");
        replay.runs.push_back(KeyRun{static_cast<std::uint16_t>(value & kReplayKeyMask), frames});
    }
    if (frames_so_far != h.frames) return Refuse(reason, "key runs end before the run's last frame");
    constexpr std::uint64_t kCheckBytes = 8;
    if (in.Left() != digest_count * 8 + kCheckBytes)
        return Refuse(reason, in.Left() < digest_count * 8 + kCheckBytes ? "cut short in its digests"
                                                                         : "bytes after its check");
    replay.digests.reserve(digest_count);
    for (std::uint64_t i = 0; i < digest_count; ++i) replay.digests.push_back(in.Take(8));
    if (in.Take(8) != Fnv1a64(bytes.substr(0, bytes.size() - kCheckBytes)))
        return Refuse(reason, "damaged (its check does not match its bytes)");
    return true;
}

namespace {

// The first `limit` bytes of the file at `path`; on failure `reason` says why.
bool ReadFront(const char* path, std::size_t limit, LongerFile longer, std::string& bytes, std::string& reason) {
    const SavedFileRead read = ReadSavedFile(path, limit, longer, bytes);
    if (read.outcome == SavedFileRead::Missing) reason = "no such file";
    else if (read.outcome == SavedFileRead::Unreadable) reason = read.reason;
    else return true;
    return false;
}

}  // namespace

bool ReadReplay(const char* path, Replay& replay, std::string& error) {
    std::string bytes, reason;
    if (ReadFront(path, kMaxReplayBytes, LongerFile::Refuse, bytes, reason) && DecodeReplay(bytes, replay, reason))
        return true;
    error = "cannot watch the replay " + PlaceOf(path) + ": " + reason;
    return false;
}

bool DecodeReplayHeader(std::string_view bytes, ReplayHeader& header, std::string& reason) {
    header = ReplayHeader{};
    Cursor in{bytes, 0};
    std::uint64_t run_count = 0, digest_count = 0;
    return DecodeHeader(bytes, in, header, run_count, digest_count, reason);
}

bool ReadReplayHeader(const char* path, ReplayHeader& header, std::string& error) {
    std::string bytes, reason;
    if (ReadFront(path, kMaxReplayHeaderBytes, LongerFile::Cut, bytes, reason) &&
        DecodeReplayHeader(bytes, header, reason))
        return true;
    error = "cannot read the replay " + PlaceOf(path) + ": " + reason;
    return false;
}

std::string GameVersionText(std::uint32_t version) {
    return std::to_string(version >> 16) + "." + std::to_string((version >> 8) & 0xff) + "." +
           std::to_string(version & 0xff);
}
