// Replay digests: one per record of a dump line, nested values kept whole, the text form
// read back exactly or refused with the line named, and a frame's digests held against the
// expected list.
#include <gtest/gtest.h>

#include "tools/sim/digest.h"
#include "tools/sim/digest_check.h"

namespace {

TEST(Digest, OneDigestPerRecordOverItsExactValueText) {
    // The nested string holds a comma and closing brackets, and the last value an escaped quote
    // before a brace. A split that ignored strings, escapes or depth would cut a record short or
    // find extra ones.
    const std::string line =
        R"({"frame":300,"a":{"x":[1,2,{"y":"s,}]"}],"z":-1.5},"b":3,"c":null,"d":"q\"}"})";
    std::vector<RecordDigest> out;
    DigestFrameLine(line, 300, out);
    // Five members give four digests: the frame number gets none of its own.
    ASSERT_EQ(out.size(), 4u);
    EXPECT_EQ(out[0].record, "a");
    EXPECT_EQ(out[0].digest, Fnv1a64(R"({"x":[1,2,{"y":"s,}]"}],"z":-1.5})"));
    EXPECT_EQ(out[1].record, "b");
    EXPECT_EQ(out[1].digest, Fnv1a64("3"));
    EXPECT_EQ(out[2].record, "c");
    EXPECT_EQ(out[2].digest, Fnv1a64("null"));
    EXPECT_EQ(out[3].record, "d");
    // A string value is hashed as it stands in the line, with its outer quotes and its backslash
    // still in place.
    EXPECT_EQ(out[3].digest, Fnv1a64(R"("q\"}")"));
    for (const RecordDigest& d : out) EXPECT_EQ(d.frame, 300);
}

TEST(Digest, AChangeInOneRecordChangesOnlyThatRecordsDigest) {
    std::vector<RecordDigest> before, after;
    DigestFrameLine(R"({"frame":1,"p":{"x":240},"q":[1,2],"r":{"s":0}})", 1, before);
    // Only the second element of q changes, from 2 to 3. The equal digests on both sides of it
    // show that a record's digest takes in nothing from its neighbours.
    DigestFrameLine(R"({"frame":1,"p":{"x":240},"q":[1,3],"r":{"s":0}})", 1, after);
    ASSERT_EQ(before.size(), 3u);
    ASSERT_EQ(after.size(), 3u);
    EXPECT_EQ(before[0].digest, after[0].digest);
    EXPECT_NE(before[1].digest, after[1].digest);
    EXPECT_EQ(before[2].digest, after[2].digest);
}

TEST(Digest, TextFormReadsBackExactly) {
    // The digest starts with a zero digit, so the text form must pad to 16 digits; without that
    // the parser would refuse it as too short.
    const RecordDigest d{13900, "player_state", 0x0123456789abcdefULL};
    EXPECT_EQ(FormatDigest(d), "13900 player_state 0123456789abcdef");
    std::vector<RecordDigest> read;
    std::string error;
    // The comment line and the blank line are skipped without an error and add no record.
    ASSERT_TRUE(ParseDigests("# recorded\n\n" + FormatDigest(d) + "\n", read, error)) << error;
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0].frame, d.frame);
    EXPECT_EQ(read[0].record, d.record);
    EXPECT_EQ(read[0].digest, d.digest);
}

TEST(Digest, BadLinesAreRefusedWithTheirNumber) {
    const char* const bad[] = {
        "300 player_state 0123456789abcde\n",    // 15 digits
        "300 player_state 0123456789abcdeg\n",   // not hex
        "3x0 player_state 0123456789abcdef\n",   // frame not a number
        "300 player_state\n",                    // no digest
        "300 player_state 0123456789abcdef extra\n",
    };
    for (const char* text : bad) {
        std::vector<RecordDigest> read;
        std::string error;
        // A good line goes first, so the bad one is the second: the error must count lines from 1
        // and name the one that failed, not just the start of the text.
        EXPECT_FALSE(ParseDigests(std::string("300 a 0000000000000000\n") + text, read, error))
            << text;
        EXPECT_NE(error.find("line 2"), std::string::npos) << error;
    }
}

// The expected list: frames 300 and 600, records a and b at each.
const std::vector<RecordDigest> kExpected = {
    {300, "a", 1}, {300, "b", 2}, {600, "a", 3}, {600, "b", 4},
};

TEST(DigestCheck, AFrameMatchesOnlyWithEveryExpectedRecordAndNothingElse) {
    struct Case {
        const char* what;
        int frame;
        std::vector<RecordDigest> taken;
        const char* mismatch;  // "" when the frame matches
    };
    const Case cases[] = {
        {"all there, in another order", 300, {{300, "b", 2}, {300, "a", 1}}, ""},
        {"one digest differs", 300, {{300, "a", 1}, {300, "b", 9}},
         "frame 300: record b differs (expected 0000000000000002, got 0000000000000009)"},
        {"an extra record", 300, {{300, "a", 1}, {300, "b", 2}, {300, "c", 5}},
         "frame 300: record c has no expected digest"},
        {"a record missing", 300, {{300, "a", 1}}, "frame 300: record b is expected but was not dumped"},
        {"a frame with nothing expected", 150, {{150, "a", 1}}, "frame 150: digests taken but none expected"},
        {"an expected frame passed by", 600, {{600, "a", 3}, {600, "b", 4}},
         "frame 300: record a was expected but no digest was taken there"},
    };
    for (const Case& c : cases) {
        // Each case starts from the head of the list. That is why digests taken at frame 600 are
        // refused in the last case: the entries for 300 are still waiting at index 0.
        std::size_t next = 0;
        EXPECT_EQ(CompareFrameDigests(kExpected, next, c.taken, c.frame), c.mismatch) << c.what;
        // A match moves the index past both entries of frame 300, to 2, where frame 600 begins. A
        // mismatch leaves it where it was.
        EXPECT_EQ(next, c.mismatch[0] == '\0' ? 2u : 0u) << c.what;
    }
}

TEST(DigestCheck, MatchedFramesMoveOnThroughTheList) {
    // One index is carried through all three calls, 0 to 2 to 4, so the frames must come in the
    // list's order.
    std::size_t next = 0;
    ASSERT_EQ(CompareFrameDigests(kExpected, next, {{300, "a", 1}, {300, "b", 2}}, 300), "");
    ASSERT_EQ(CompareFrameDigests(kExpected, next, {{600, "a", 3}, {600, "b", 4}}, 600), "");
    EXPECT_EQ(next, 4u);
    // With the index at the end of the list, a further frame is refused, even though its record
    // and digest equal an entry of frame 600.
    EXPECT_EQ(CompareFrameDigests(kExpected, next, {{900, "a", 3}}, 900),
              "frame 900: digests taken but none expected");
}

}  // namespace
