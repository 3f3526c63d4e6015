// Replay digests: one per record of a dump line, nested values kept whole, and the text form
// read back exactly or refused with the line named.
#include <gtest/gtest.h>

#include "tools/sim/digest.h"

namespace {

TEST(Digest, OneDigestPerRecordOverItsExactValueText) {
    // The values are chosen to trip a scanner that only counts brackets: `"s,}]"` holds a comma
    // and closers inside a string, and `"q\"}"` holds an escaped quote before a brace.
    const std::string line =
        R"({"frame":300,"a":{"x":[1,2,{"y":"s,}]"}],"z":-1.5},"b":3,"c":null,"d":"q\"}"})";
    std::vector<RecordDigest> out;
    DigestFrameLine(line, 300, out);
    // Five members give four digests: `frame` gets none of its own, and the number passed in is
    // stamped on each record instead.
    ASSERT_EQ(out.size(), 4u);
    EXPECT_EQ(out[0].record, "a");
    EXPECT_EQ(out[0].digest, Fnv1a64(R"({"x":[1,2,{"y":"s,}]"}],"z":-1.5})"));
    EXPECT_EQ(out[1].record, "b");
    EXPECT_EQ(out[1].digest, Fnv1a64("3"));
    EXPECT_EQ(out[2].record, "c");
    EXPECT_EQ(out[2].digest, Fnv1a64("null"));
    EXPECT_EQ(out[3].record, "d");
    // The hash covers the raw text, so the surrounding quotes and the backslash count; hashing the
    // unescaped string would give another value.
    EXPECT_EQ(out[3].digest, Fnv1a64(R"("q\"}")"));
    for (const RecordDigest& d : out) EXPECT_EQ(d.frame, 300);
}

TEST(Digest, AChangeInOneRecordChangesOnlyThatRecordsDigest) {
    std::vector<RecordDigest> before, after;
    DigestFrameLine(R"({"frame":1,"p":{"x":240},"q":[1,2],"r":{"s":0}})", 1, before);
    DigestFrameLine(R"({"frame":1,"p":{"x":240},"q":[1,3],"r":{"s":0}})", 1, after);
    ASSERT_EQ(before.size(), 3u);
    ASSERT_EQ(after.size(), 3u);
    EXPECT_EQ(before[0].digest, after[0].digest);
    // Only `q` differs, `[1,2]` against `[1,3]`; `r` comes after it, so a hash carried over from
    // one record to the next would show up there.
    EXPECT_NE(before[1].digest, after[1].digest);
    EXPECT_EQ(before[2].digest, after[2].digest);
}

TEST(Digest, TextFormReadsBackExactly) {
    const RecordDigest d{13900, "player_state", 0x0123456789abcdefULL};
    // The value starts with a zero digit, so this also pins the padding to 16 digits.
    EXPECT_EQ(FormatDigest(d), "13900 player_state 0123456789abcdef");
    std::vector<RecordDigest> read;
    std::string error;
    // The `#` line and the blank line must be skipped without yielding a record.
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
        EXPECT_FALSE(ParseDigests(std::string("300 a 0000000000000000\n") + text, read, error))
            << text;
        EXPECT_NE(error.find("line 2"), std::string::npos) << error;
    }
}

}  // namespace
