// The child's verdict line: what is written reads back the same, and a line that is no verdict
// is refused with its reason, never half read.
#include <gtest/gtest.h>

#include <string>

#include "board/verify/verify_child.h"

namespace {

// Writes a verification outcome as one line of JSON, reads it back, and feeds the reader damaged
// versions of that line. Sample supplies the one outcome both tests use, with values chosen to
// tell fields apart: the header claims score 4700 and 9000 frames, while the outcome itself has
// 4650 and 60. The damaged lines are made by replacing text in the good one, so they depend on
// those exact numbers and on how OutcomeLine spells its members.
VerifyOutcome Sample() {
    VerifyOutcome o;
    o.accepted = false;
    o.reason = "the play left the recorded run at frame 60: the state differs";
    o.header.game_version = 1u << 16;
    o.header.date = 1798929084;
    o.header.random_state = 0xfedcba9876543210ULL;  // above 2^63: kept whole
    o.header.best_score = 120;
    o.header.scroll_bits = 0x43200000u;
    o.header.keys_before = 0x101;
    for (int i = 0; i < kReplayKeyBits; ++i) o.header.frames_since_down[i] = static_cast<std::uint16_t>(100 + i);
    o.header.score = 4700;
    o.header.level = 3;
    o.header.frames = 9000;
    o.score = 4650;
    o.level = 3;
    o.frames = 60;
    o.figures = {3.25, 2, 0.125, 811};
    return o;
}

TEST(VerdictLine, ReadsBackAsItWasWritten) {
    const VerifyOutcome o = Sample();
    const std::string line = OutcomeLine(o);
    ASSERT_EQ(line.back(), '\n');
    // The first line end is also the last character, so the reason and other text add none of
    // their own.
    EXPECT_EQ(line.find('\n'), line.size() - 1);
    VerifyOutcome back;
    std::string error;
    ASSERT_TRUE(ParseOutcomeLine(line, back, error)) << error;
    EXPECT_EQ(back.reason, o.reason);
    EXPECT_EQ(back.header.random_state, o.header.random_state);
    EXPECT_EQ(back.header.scroll_bits, o.header.scroll_bits);
    // The counts were filled as 100 + i, so the ninth and last must read 108; a shifted or
    // shortened list would show here.
    EXPECT_EQ(back.header.frames_since_down[8], 108);
    EXPECT_EQ(back.header.date, o.header.date);
    EXPECT_EQ(back.score, 4650);
    EXPECT_EQ(back.frames, 60u);
    EXPECT_DOUBLE_EQ(back.figures.key_changes_per_second, 3.25);
    EXPECT_EQ(back.figures.longest_busy_frames, 811);
}

TEST(VerdictLine, ALineThatIsNoVerdictIsRefused) {
    const std::string good = OutcomeLine(Sample());
    // The text must occur in the good line, since std::string::replace throws when find returns
    // npos. Only the first match is changed.
    auto replaced = [&good](const std::string& from, const std::string& to) {
        std::string line = good;
        line.replace(line.find(from), from.size(), to);
        return line;
    };
    struct Case {
        const char* name;
        std::string line;
    };
    // Most cases alter a single thing. 4294967296 is 2^32, one more than 32 bits can hold;
    // removing `100,` drops the first of the nine key counts; and turning accepted to true
    // contradicts the reason still in the line.
    const Case cases[] = {
        {"empty", ""},
        {"no end of line", good.substr(0, good.size() - 1)},
        {"two lines", good + good},
        {"not JSON", "ok\n"},
        {"a member missing", replaced("\"retry\":false,", "")},
        {"a string for a number", replaced("\"score\":4650", "\"score\":\"4650\"")},
        {"a score out of range", replaced("\"score\":4650", "\"score\":4294967296")},
        {"a negative frame count", replaced("\"frames\":60", "\"frames\":-60")},
        {"eight counts, not nine", replaced("100,", "")},
        {"accepted with a reason", replaced("\"accepted\":false", "\"accepted\":true")},
    };
    for (const Case& c : cases) {
        VerifyOutcome outcome;
        // A marker: a refused line must leave the caller's outcome as it was, even when the fault
        // comes late in the line.
        outcome.reason = "untouched";
        std::string error;
        EXPECT_FALSE(ParseOutcomeLine(c.line, outcome, error)) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
        EXPECT_EQ(outcome.reason, "untouched") << c.name;
    }
}

}  // namespace
