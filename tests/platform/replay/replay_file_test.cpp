// The replay file: what is written reads back field for field, and every damaged or foreign
// file is refused with its reason.
#include "platform/replay/replay_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/fnv1a.h"
#include "tests/temp_working_directory.h"

namespace {

ReplayHeader SampleHeader(std::uint32_t frames) {
    // The zeroing also covers the take-over and origin fields, which this helper leaves alone. A
    // take-over frame of 0 makes EncodeReplay write a full run, version 1, and not a practice run.
    ReplayHeader h{};
    // Three different bytes, 0x010203, so a wrong byte order or a shifted field shows when the
    // file's bytes are looked at directly.
    h.game_version = 1 << 16 | 2 << 8 | 3;
    h.date = 1765850000;
    h.random_state = 0xfedcba9876543210ULL;
    h.best_score = 4500;
    h.scroll_bits = 0x41200000;  // 10.0f
    h.keys_before = 0x101;
    // A different count for each key, so two swapped entries would show. Index 8 gives 8007, still
    // under the 10000 above which the reader refuses a count.
    for (int i = 0; i < kReplayKeyBits; ++i) h.frames_since_down[i] = static_cast<std::uint16_t>(i * 1000 + 7);
    h.score = 98765;
    h.level = 7;
    // The reader wants the key runs to add up to exactly this number and the digest count to fit
    // it, so a caller passing 130 needs runs such as 10 + 100 + 20.
    h.frames = frames;
    return h;
}

std::vector<std::uint64_t> Digests(std::uint32_t frames) {
    // Whole division: frames left over after the last full stretch get no digest.
    std::vector<std::uint64_t> digests(frames / kReplayDigestEvery);
    // The values differ from index to index, so digests that are lost, repeated or out of order do
    // not compare equal.
    for (std::size_t i = 0; i < digests.size(); ++i) digests[i] = 0x9e3779b97f4a7c15ULL * (i + 3);
    return digests;
}

// 130 frames: three runs and two digests.
std::string SampleBytes() {
    // No key, then all nine key bits, then a single key. 0x1ff is the widest mask the reader
    // takes; 0x200 is already a key outside the game's.
    const std::vector<KeyRun> runs = {{0, 10}, {0x1ff, 100}, {0x40, 20}};
    return EncodeReplay(SampleHeader(130), runs, Digests(130));
}

TEST(ReplayFile, WhatIsWrittenReadsBack) {
    // Has to match the list in SampleBytes, since the decoded runs are compared with this one
    // entry by entry.
    const std::vector<KeyRun> runs = {{0, 10}, {0x1ff, 100}, {0x40, 20}};
    Replay replay;
    std::string reason;
    ASSERT_TRUE(DecodeReplay(SampleBytes(), replay, reason)) << reason;
    const ReplayHeader want = SampleHeader(130);
    const ReplayHeader& got = replay.header;
    EXPECT_EQ(got.game_version, want.game_version);
    EXPECT_EQ(got.date, want.date);
    EXPECT_EQ(got.random_state, want.random_state);
    EXPECT_EQ(got.best_score, want.best_score);
    EXPECT_EQ(got.scroll_bits, want.scroll_bits);
    EXPECT_EQ(got.keys_before, want.keys_before);
    for (int i = 0; i < kReplayKeyBits; ++i) EXPECT_EQ(got.frames_since_down[i], want.frames_since_down[i]);
    EXPECT_EQ(got.score, want.score);
    EXPECT_EQ(got.level, want.level);
    EXPECT_EQ(got.frames, 130u);
    // An assertion that stops the test, because the loop below indexes the decoded runs by the
    // size of the expected ones.
    ASSERT_EQ(replay.runs.size(), runs.size());
    for (std::size_t i = 0; i < runs.size(); ++i) {
        EXPECT_EQ(replay.runs[i].keys, runs[i].keys);
        EXPECT_EQ(replay.runs[i].frames, runs[i].frames);
    }
    EXPECT_EQ(replay.digests, Digests(130));
}

// Reading back what was written would still succeed if writer and reader moved a field together.
// Here the raw bytes are looked at, so a change of the layout on both sides fails too.
TEST(ReplayFile, FieldsAreLittleEndianAtTheirPlaces) {
    const std::string bytes = SampleBytes();
    // Builds the number from its highest byte down: the bytes 03 02 01 00 at offset 10 go through
    // 0, 0x01 and 0x0102 to 0x010203.
    const auto at = [&bytes](std::size_t offset, int count) {
        std::uint64_t value = 0;
        // Without the cast to unsigned char, a byte such as 0xfe would be negative where char is
        // signed, and its extended sign bits would spoil the bytes already gathered.
        for (int i = count - 1; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(bytes[offset + i]);
        return value;
    };
    EXPECT_EQ(bytes.substr(0, 8), std::string("BZWKRUN\n"));
    EXPECT_EQ(at(8, 2), kReplayFormatVersion);
    EXPECT_EQ(at(10, 4), 0x010203u);
    EXPECT_EQ(at(22, 8), 0xfedcba9876543210ULL);
    EXPECT_EQ(at(58, 4), 98765u);
    EXPECT_EQ(at(66, 4), 130u);
    EXPECT_EQ(at(70, 4), 3u);  // key runs
    EXPECT_EQ(at(74, 4), 2u);  // digests
    // The check takes the last eight bytes, so the second and last digest starts sixteen bytes
    // before the end.
    EXPECT_EQ(at(bytes.size() - 16, 8), Digests(130)[1]);
}

TEST(ReplayFile, ARunTooLongForOneEntryIsSplitAndReadsBackWhole) {
    // Three frames more than one entry can hold, so the writer needs exactly two entries. The
    // reader hands both back as they stand and does not join them.
    const std::uint32_t frames = kMaxKeyRunFrames + 3;
    Replay replay;
    std::string reason;
    ASSERT_TRUE(DecodeReplay(EncodeReplay(SampleHeader(frames), std::vector<KeyRun>{{5, frames}}, Digests(frames)),
                             replay, reason))
        << reason;
    ASSERT_EQ(replay.runs.size(), 2u);
    // Only the sum is fixed here, not where the writer splits the run.
    EXPECT_EQ(replay.runs[0].frames + replay.runs[1].frames, frames);
    // The second entry repeats the keys of the first; otherwise the keys would appear to be let go
    // in the middle of the run.
    EXPECT_EQ(replay.runs[1].keys, 5);
}

// Patches `count` little-endian bytes at `offset`.
std::string Patched(std::string bytes, std::size_t offset, std::uint64_t value, int count) {
    std::string field;
    // Lowest byte first: 125 over four bytes becomes 7d 00 00 00. The shift binds tighter than the
    // mask, so each turn picks out one byte.
    for (int i = 0; i < count; ++i) field += static_cast<char>(value >> (8 * i) & 0xff);
    // As many bytes go in as come out, so the length and the later offsets stay put. The check at
    // the end is not renewed; Resealed does that where a case needs it.
    return bytes.replace(offset, field.size(), field);
}

// Most of these patches leave the old check in place and still expect a reason of their own, so
// the reader has to name a bad field or count before it compares the check. Only damage that
// leaves the fields plausible, such as another date, is reported as a mismatch.
TEST(ReplayFile, DamagedOrForeignFilesAreRefusedWithTheirReason) {
    const std::string good = SampleBytes();
    // The first key run entry begins right after the header. Overwriting its first byte with 0x05
    // leaves an entry that has keys but no frames.
    const std::size_t runs_at = kReplayHeaderBytes;
    struct Case {
        const char* what;
        std::string bytes;
        const char* reason;
    };
    // Offsets patched below: 8 format version, 14 date, 38 keys before the first frame, 58 score,
    // 66 frame count, 70 key run count, 74 digest count. The runs add up to 130, so a frame count
    // of 125 puts them past the end and 135 leaves them short. Cutting 24 bytes takes off the
    // check and both digests, 8 + 2 * 8.
    const Case cases[] = {
        {"empty", "", "not a replay (no replay mark at its start)"},
        {"another kind of file", "PK\x03\x04" + good.substr(4), "not a replay (no replay mark at its start)"},
        {"a format version after the practice runs'", Patched(good, 8, 3, 2), "another version of the replay format"},
        {"cut in the header", good.substr(0, 40), "cut short in its header"},
        {"cut in the check", good.substr(0, good.size() - 3), "cut short in its digests"},
        {"cut after the runs", good.substr(0, good.size() - 24), "cut short"},
        {"a byte too many", good + "x", "bytes after its check"},
        {"a byte of a digest changed", Patched(good, good.size() - 12, 0x5a, 1),
         "damaged (its check does not match its bytes)"},
        {"the date changed", Patched(good, 14, 0, 8), "damaged (its check does not match its bytes)"},
        {"frame count not the runs' sum", Patched(Patched(good, 66, 125, 4), 74, 2, 4),
         "key runs past the run's last frame"},
        {"runs end early", Patched(good, 66, 135, 4), "key runs end before the run's last frame"},
        {"digest count off", Patched(good, 74, 3, 4), "the digest count does not fit the frame count"},
        {"no frames", Patched(Patched(good, 66, 0, 4), 74, 0, 4), "a run of no frames"},
        {"a run of no frames", Patched(good, runs_at, 0x05, 1), "a key run of no frames"},
        {"a key outside the game's", Patched(good, 38, 0x200, 2), "a key outside the game's keys"},
        {"a negative score", Patched(good, 58, 0xffffffff, 4), "a final score outside 0 to 99999999"},
        {"more key runs than frames", Patched(good, 70, 0xffffffff, 4),
         "a key run count that does not fit the frame count"},
        {"a run count the file cannot hold", Patched(good, 70, 130, 4), "cut short"},
        {"a run number past 32 bits", Patched(Patched(good, 70, 1, 4), runs_at, 0xffffffffffULL, 5),
         "a key run too long to be one"},
        {"larger than 16 MB", good + std::string(kMaxReplayBytes, '\0'), "larger than 16 MB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Fresh for each case, so neither a reason nor a run left by the case before can satisfy
        // the expectations.
        Replay replay;
        std::string reason;
        EXPECT_FALSE(DecodeReplay(c.bytes, replay, reason));
        EXPECT_EQ(reason, c.reason);
    }
}

// The check recomputed over patched bytes: what a hostile file does to pass it.
std::string Resealed(std::string bytes) {
    // Drops the old check, so the bytes must be at least eight long; a shorter string would wrap
    // the size around.
    bytes.resize(bytes.size() - 8);
    // Eight zero bytes make room for the new check, which is then patched in. The sum creates a
    // new string, so both the offset and the hash are taken from the bytes without a check.
    return Patched(bytes + std::string(8, '\0'), bytes.size(), Fnv1a64(bytes), 8);
}

// Fields a run of this game can never hold, in a file whose check is good: each is refused with
// its reason before anything of it reaches the game (a NaN scroll would be cast to an int).
TEST(ReplayFile, HeaderFieldsOutsideTheirRangeAreRefusedThoughTheCheckMatches) {
    const std::vector<KeyRun> runs = {{0, 10}, {0x1ff, 100}, {0x40, 20}};
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas below capture nothing.
        void (*spoil)(ReplayHeader& h);
        const char* reason;  // nullptr: the edge of the range, taken
    };
    // The scroll is given as float bits: 0x43f00000 is 480.0 and 0x43efffff the float just below
    // it, about 479.99997, so the two cases meet at the limit. Infinity has the same all-ones
    // exponent as a NaN and gets the same reason. Cases without a reason sit on the last value
    // taken, such as level 99 or a count of 10000.
    const Case cases[] = {
        {"a NaN scroll", [](ReplayHeader& h) { h.scroll_bits = 0x7fc00000; }, "a background scroll that is not a number"},
        {"a signalling NaN scroll", [](ReplayHeader& h) { h.scroll_bits = 0xff800001; },
         "a background scroll that is not a number"},
        {"an infinite scroll", [](ReplayHeader& h) { h.scroll_bits = 0x7f800000; },
         "a background scroll that is not a number"},
        {"a negative scroll", [](ReplayHeader& h) { h.scroll_bits = 0xbf800000; },
         "a background scroll outside the field (0 to below 480)"},
        {"a scroll of 480", [](ReplayHeader& h) { h.scroll_bits = 0x43f00000; },
         "a background scroll outside the field (0 to below 480)"},
        {"the last scroll below 480", [](ReplayHeader& h) { h.scroll_bits = 0x43efffff; }, nullptr},
        {"a score of nine digits", [](ReplayHeader& h) { h.score = 100000000; }, "a final score outside 0 to 99999999"},
        {"the top score", [](ReplayHeader& h) { h.score = h.best_score = 99999999; }, nullptr},
        {"a negative best score", [](ReplayHeader& h) { h.best_score = -1; }, "a best score outside 0 to 99999999"},
        {"a best score of nine digits", [](ReplayHeader& h) { h.best_score = 100000000; },
         "a best score outside 0 to 99999999"},
        {"level 0", [](ReplayHeader& h) { h.level = 0; }, "a final level outside 1 to 99"},
        {"level 100", [](ReplayHeader& h) { h.level = 100; }, "a final level outside 1 to 99"},
        {"level 99", [](ReplayHeader& h) { h.level = 99; }, nullptr},
        {"a key count past its cap", [](ReplayHeader& h) { h.frames_since_down[4] = 10001; },
         "a key's count of frames since it was down above 10000"},
        {"a key count at its cap", [](ReplayHeader& h) { h.frames_since_down[8] = 10000; }, nullptr},
        {"a date before 1970", [](ReplayHeader& h) { h.date = -1; }, "a start date outside the years 1970 to 9999"},
        {"a date after 9999", [](ReplayHeader& h) { h.date = 253402300800; },
         "a start date outside the years 1970 to 9999"},
        {"a game version of four bytes", [](ReplayHeader& h) { h.game_version = 0x1000000; },
         "a game version no game has"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ReplayHeader h = SampleHeader(130);
        // Changes one thing in an otherwise good header, so a refusal can only come from the rule
        // being tested.
        c.spoil(h);
        Replay replay;
        std::string reason;
        // EncodeReplay writes the spoiled value as given and computes the check over it, so the
        // check matches and only the range rules can refuse the file.
        EXPECT_EQ(DecodeReplay(EncodeReplay(h, runs, Digests(130)), replay, reason), c.reason == nullptr);
        if (c.reason != nullptr) EXPECT_EQ(reason, c.reason);
        else EXPECT_EQ(reason, "");
    }
    // Fields the writer never puts there, patched in and the check made good again.
    const struct {
        // The patched offsets are 38 for the keys held before the first frame, 70 for the key run
        // count and 34 for the scroll bits.
        const char* what;
        std::string bytes;
        const char* reason;
    } patched[] = {
        {"keys outside the mask before the first frame", Resealed(Patched(SampleBytes(), 38, 0x8000, 2)),
         "a key outside the game's keys"},
        {"no key runs", Resealed(Patched(SampleBytes(), 70, 0, 4)), "a key run count that does not fit the frame count"},
        {"a NaN scroll", Resealed(Patched(SampleBytes(), 34, 0x7fc00000, 4)), "a background scroll that is not a number"},
    };
    for (const auto& c : patched) {
        SCOPED_TRACE(c.what);
        Replay replay;
        std::string reason;
        EXPECT_FALSE(DecodeReplay(c.bytes, replay, reason));
        EXPECT_EQ(reason, c.reason);
    }
}

TEST(ReplayFile, AFileThatCannotBeWatchedIsNamedWithItsFolderAndReason) {
    // Comes first, because the relative paths below are created and read in this directory.
    TempWorkingDirectory dir;
    // Resolved through symbolic links, so that it can equal the folder named in the error even
    // when the temporary path contains one.
    const std::string folder = std::filesystem::canonical(dir.path()).string();
    {
        // The stream is a temporary that closes at the end of the statement, so the bytes are in
        // the file before it is read. Fifty bytes end inside the header.
        std::ofstream("cut.replay", std::ios::binary) << SampleBytes().substr(0, 50);
    }
    std::filesystem::create_directory("a_folder.replay");
    const struct {
        const char* path;
        // The start of the expected message. For the folder it stops after the colon, leaving the
        // reason itself open.
        std::string line;
    } cases[] = {
        {"cut.replay", "cannot watch the replay cut.replay in " + folder + ": cut short in its header"},
        {"missing.replay", "cannot watch the replay missing.replay in " + folder + ": no such file"},
        {"a_folder.replay", "cannot watch the replay a_folder.replay in " + folder + ": "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        Replay replay;
        std::string error;
        EXPECT_FALSE(ReadReplay(c.path, replay, error));
        // Only as much of the error as the expected start is long is compared. A shorter error is
        // taken whole and fails as unequal.
        EXPECT_EQ(error.substr(0, c.line.size()), c.line);
        EXPECT_EQ(error.find('\n'), std::string::npos);
    }
}

}  // namespace

namespace {

// The sample run taken over after frame 70: a practice run, format version 2.
ReplayHeader PracticeHeader() {
    ReplayHeader h = SampleHeader(130);
    // Any frame but 0 marks a practice run and makes the writer choose version 2. It must not lie
    // past the run's 130 frames.
    h.take_over_frame = 70;
    h.take_over_level = 4;
    // The origin's date and score differ from the run's own, so a mix-up of the two pairs would
    // show.
    h.origin_date = 1765840000;
    h.origin_score = 12345;
    return h;
}

// Runs and digests are those of SampleBytes, which lets the two files be compared byte for byte
// behind their headers. A header passed in has to keep 130 frames to fit them.
std::string PracticeBytes(const ReplayHeader& h = PracticeHeader()) {
    const std::vector<KeyRun> runs = {{0, 10}, {0x1ff, 100}, {0x40, 20}};
    return EncodeReplay(h, runs, Digests(130));
}

TEST(ReplayFile, APracticeRunIsVersionTwoWithItsTakeOverAndOriginAfterTheCounts) {
    const std::string bytes = PracticeBytes();
    const auto at = [&bytes](std::size_t offset, int count) {
        std::uint64_t value = 0;
        for (int i = count - 1; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(bytes[offset + i]);
        return value;
    };
    EXPECT_EQ(at(8, 2), kPracticeReplayFormatVersion);
    EXPECT_EQ(at(66, 4), 130u);
    // 78 is where a full run's key runs begin: the two counts at 70 and 74 end there. The practice
    // fields are put in at that point, and the earlier offsets stay as they are.
    EXPECT_EQ(at(78, 4), 70u);
    EXPECT_EQ(at(82, 4), 4u);
    EXPECT_EQ(at(86, 8), 1765840000u);
    EXPECT_EQ(at(94, 4), 12345u);
    // The same run but for the header's sixteen bytes.
    EXPECT_EQ(bytes.size(), SampleBytes().size() + kPracticeReplayHeaderBytes - kReplayHeaderBytes);
    // The last eight bytes are left out on both sides, because the check also covers the header
    // and so differs between the two files.
    EXPECT_EQ(bytes.substr(kPracticeReplayHeaderBytes, bytes.size() - kPracticeReplayHeaderBytes - 8),
              SampleBytes().substr(kReplayHeaderBytes, SampleBytes().size() - kReplayHeaderBytes - 8));

    Replay replay;
    std::string reason;
    ASSERT_TRUE(DecodeReplay(bytes, replay, reason)) << reason;
    EXPECT_TRUE(IsPracticeRun(replay.header));
    EXPECT_EQ(replay.header.take_over_frame, 70u);
    EXPECT_EQ(replay.header.take_over_level, 4);
    EXPECT_EQ(replay.header.origin_date, 1765840000);
    EXPECT_EQ(replay.header.origin_score, 12345);
    EXPECT_EQ(replay.header.score, 98765);
    EXPECT_EQ(replay.runs.size(), 3u);
    EXPECT_EQ(replay.digests, Digests(130));
    ReplayHeader header;
    ASSERT_TRUE(DecodeReplayHeader(bytes, header, reason)) << reason;
    EXPECT_EQ(header.take_over_frame, 70u);
    // A full run is still written and read as version 1, its practice fields zero.
    ASSERT_TRUE(DecodeReplay(SampleBytes(), replay, reason)) << reason;
    // The replay still held the practice run from above, so these lines also show that decoding a
    // full run leaves no old take-over frame or origin behind.
    EXPECT_FALSE(IsPracticeRun(replay.header));
    EXPECT_EQ(replay.header.origin_date, 0);
    EXPECT_EQ(replay.header.origin_score, 0);
}

TEST(ReplayFile, APracticeHeaderThatCannotBeIsRefusedThoughTheCheckMatches) {
    struct Case {
        const char* what;
        std::string bytes;
        const char* reason;  // nullptr: the edge of the range, taken
    };
    // Each case gets its own practice header with a field changed, encoded with a matching check.
    const auto with = [](void (*spoil)(ReplayHeader&)) {
        ReplayHeader h = PracticeHeader();
        spoil(h);
        return PracticeBytes(h);
    };
    // A take-over at frame 130 is taken and one at 131 refused. Frame 0 has to be patched in,
    // since the writer would turn such a header into a full run. With the version swapped, a full
    // run's first key run bytes are read as a take-over frame far past 130, while a practice run's
    // frame 70, the bytes 46 00 00 00, is read as key runs, the first of them without frames.
    const Case cases[] = {
        {"taken over past the run's end", with([](ReplayHeader& h) { h.take_over_frame = 131; }),
         "a practice run taken over past its last frame"},
        {"taken over far past it", with([](ReplayHeader& h) { h.take_over_frame = 0xffffffff; }),
         "a practice run taken over past its last frame"},
        {"taken over at the last frame", with([](ReplayHeader& h) { h.take_over_frame = 130; }), nullptr},
        {"taken over at the first frame", with([](ReplayHeader& h) { h.take_over_frame = 1; }), nullptr},
        {"taken over at no frame", Resealed(Patched(PracticeBytes(), 78, 0, 4)), "a practice run taken over at no frame"},
        {"an origin before 1970", with([](ReplayHeader& h) { h.origin_date = -1; }),
         "an origin's date outside the years 1970 to 9999"},
        {"an origin after 9999", with([](ReplayHeader& h) { h.origin_date = 253402300800; }),
         "an origin's date outside the years 1970 to 9999"},
        {"an origin's negative score", with([](ReplayHeader& h) { h.origin_score = -5; }),
         "an origin's score outside 0 to 99999999"},
        {"an origin's score of nine digits", with([](ReplayHeader& h) { h.origin_score = 100000000; }),
         "an origin's score outside 0 to 99999999"},
        {"taken over at level 0", with([](ReplayHeader& h) { h.take_over_level = 0; }),
         "a take-over level outside 1 to 99"},
        {"taken over at level 100", with([](ReplayHeader& h) { h.take_over_level = 100; }),
         "a take-over level outside 1 to 99"},
        {"taken over at level 99", with([](ReplayHeader& h) { h.take_over_level = 99; }), nullptr},
        {"version 2 cut in its practice fields", PracticeBytes().substr(0, 92), "cut short in its header"},
        {"a full run's bytes marked version 2", Resealed(Patched(SampleBytes(), 8, 2, 2)),
         "a practice run taken over past its last frame"},
        {"a practice run's bytes marked version 1", Resealed(Patched(PracticeBytes(), 8, 1, 2)),
         "a key run of no frames"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Replay replay;
        std::string reason;
        EXPECT_EQ(DecodeReplay(c.bytes, replay, reason), c.reason == nullptr);
        // A file that is taken must leave the reason empty. The null pointer is replaced first, as
        // a string cannot be compared with it.
        EXPECT_EQ(reason, c.reason == nullptr ? "" : c.reason);
    }
}

}  // namespace
