// The member decoder on exact token streams: escapes, overlapping matches, the longest and
// farthest matches, and streams that must be refused.
#include <gtest/gtest.h>

#include "platform/archive/archive_decode.h"
#include "tests/platform/archive/archive_test_support.h"
#include "tools/pack/member_compressor.h"

namespace {

using archive_test::Bytes;

Bytes Decode(const Bytes& tokens, std::uint8_t escape, std::size_t size, bool* ok) {
    Bytes out(size);
    *ok = DecodeMember(tokens.data(), tokens.size(), escape, out.data(), out.size());
    return out;
}

TEST(DecodeMember, EscapedEscapeByteIsOneLiteral) {
    for (int escape : {0x00, 0x41, 0xFF}) {
        const auto e = static_cast<std::uint8_t>(escape);
        bool ok = false;
        const Bytes out = Decode({'x', e, e, 'y'}, e, 3, &ok);
        ASSERT_TRUE(ok) << escape;
        EXPECT_EQ(out, (Bytes{'x', e, 'y'})) << escape;
    }
}

TEST(DecodeMember, DistanceOneRepeatsTheLastByte) {
    // Escape bytes at both ends of the range: every match code is shifted (0x00) or none (0xFF).
    for (int escape : {0x00, 0x07, 0xFF}) {
        const auto e = static_cast<std::uint8_t>(escape);
        Bytes tokens{'A'};
        EmitMatch(tokens, 10, 1, e);
        bool ok = false;
        const Bytes out = Decode(tokens, e, 11, &ok);
        ASSERT_TRUE(ok) << escape;
        EXPECT_EQ(out, Bytes(11, 'A')) << escape;
    }
}

TEST(DecodeMember, OverlappingMatchRepeatsAPattern) {
    Bytes tokens{'a', 'b', 'c'};
    EmitMatch(tokens, 7, 3, 0x10);
    bool ok = false;
    const Bytes out = Decode(tokens, 0x10, 10, &ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(std::string(out.begin(), out.end()), "abcabcabca");
}

TEST(DecodeMember, HandWrittenTokensOfEveryShape) {
    // Written byte by byte, independent of the compressor's token writer.
    const std::uint8_t e = 0x20;
    // 0x1C: (0x1C >> 3) = 3, bit 2 set -> length (3 | x << 5) + 4 with x = 1 -> 39; distance 1 byte.
    Bytes tokens{'q', 'r', e, 0x1C, 0x01, 0x01};
    bool ok = false;
    Bytes out = Decode(tokens, e, 2 + 39, &ok);
    ASSERT_TRUE(ok);
    for (std::size_t i = 0; i < out.size(); ++i) EXPECT_EQ(out[i], i % 2 ? 'r' : 'q') << i;
    // 0x22 is above E: lowered to 0x21 -> length 4 + 4 = 8, two distance bytes (0x0001 -> 2).
    tokens = {'s', 't', e, 0x22, 0x01, 0x00};
    out = Decode(tokens, e, 10, &ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(std::string(out.begin(), out.end()), "ststststst");
}

TEST(DecodeMember, LongestAndFarthestMatches) {
    // 16 MiB of distinct-ish bytes, then one match of 8195 bytes from the very first byte.
    constexpr std::uint32_t kFar = 16777216;
    const Bytes prefix = archive_test::Filler(kFar, 0, 7);
    const std::uint8_t e = LeastFrequentByte(prefix.data(), prefix.size());
    Bytes tokens;
    tokens.reserve(prefix.size() + prefix.size() / 128 + 16);
    for (std::uint8_t b : prefix) EmitLiteral(tokens, b, e);
    EmitMatch(tokens, 8195, kFar, e);
    bool ok = false;
    const Bytes out = Decode(tokens, e, kFar + 8195, &ok);
    ASSERT_TRUE(ok);
    EXPECT_TRUE(std::equal(out.begin() + kFar, out.end(), prefix.begin()));
    // The same match one byte short of history reaches before the start of the output.
    Bytes fewer;
    fewer.reserve(tokens.size());
    for (std::size_t i = 1; i < prefix.size(); ++i) EmitLiteral(fewer, prefix[i], e);
    EmitMatch(fewer, 8195, kFar, e);
    Decode(fewer, e, kFar - 1 + 8195, &ok);
    EXPECT_FALSE(ok);
}

struct BadStream {
    const char* what;
    Bytes tokens;
    std::size_t size;
};

class DecodeMemberRefuses : public ::testing::TestWithParam<BadStream> {};

TEST_P(DecodeMemberRefuses, Cleanly) {
    const BadStream& c = GetParam();
    Bytes out(c.size + 1, 0xCC);  // one guard byte past the member
    EXPECT_FALSE(DecodeMember(c.tokens.data(), c.tokens.size(), 0xEE, out.data(), c.size)) << c.what;
    EXPECT_EQ(out[c.size], 0xCC) << c.what << ": wrote past the member";
}

Bytes WithMatch(Bytes literals, std::uint32_t length, std::uint32_t distance) {
    EmitMatch(literals, length, distance, 0xEE);
    return literals;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DecodeMemberRefuses,
    ::testing::Values(
        BadStream{"match before the start", WithMatch({'a', 'b'}, 4, 3), 6},
        BadStream{"match with nothing output", WithMatch({}, 4, 1), 4},
        BadStream{"match past the member's size", WithMatch({'a'}, 10, 1), 5},
        BadStream{"literal past the member's size", {'a', 'b', 'c'}, 2},
        BadStream{"escaped escape past the size", {'a', 0xEE, 0xEE}, 1},
        BadStream{"stream ends on the escape byte", {'a', 0xEE}, 1},
        BadStream{"stream ends before the length byte", {'a', 0xEE, 0x04}, 40},
        BadStream{"stream ends inside the distance", {'a', 0xEE, 0x02, 0x00}, 40},
        BadStream{"distance size 3", {'a', 0xEE, 0x03, 0, 0, 0, 0}, 40},
        BadStream{"stream ends before the member is full", {'a', 'b'}, 3},
        BadStream{"empty stream for a non-empty member", {}, 1}),
    [](const ::testing::TestParamInfo<BadStream>& info) { return "Case" + std::to_string(info.index); });

}  // namespace
