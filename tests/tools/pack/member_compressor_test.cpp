// The member compressor: what it packs decodes to the same bytes, it never grows a member,
// and its escape byte is the least frequent one.
#include <gtest/gtest.h>

#include "platform/archive/archive_decode.h"
#include "platform/archive/archive_format.h"
#include "tests/platform/archive/archive_test_support.h"
#include "tools/pack/member_compressor.h"

namespace {

using archive_test::Bytes;
using archive_test::Filler;

// Checks the compressor by decoding what it writes with the game's own DecodeMember. A block
// starts with the unpacked size and the whole block's size, each 32 bits, then the escape byte at
// offset 8 and the tokens from offset 9. Unpack reads that header, and the sample cases compare
// its result with the input. The EmitMatch test works one level lower, on bare tokens without a
// header, to reach lengths and distances that samples might miss.
Bytes Unpack(const Bytes& block) {
    const std::uint32_t size = archive_format::Read32(block.data());
    EXPECT_EQ(archive_format::Read32(block.data() + 4), block.size());
    Bytes out(size);
    EXPECT_TRUE(DecodeMember(block.data() + 9, block.size() - 9, block[8], out.data(), out.size()));
    return out;
}

// With should_pack false, CompressMember must return false because packing would not make the data
// smaller.
struct Sample {
    const char* what;
    Bytes data;
    bool should_pack;
};

// The first argument is taken by value, so the caller's bytes stay as they were, even when both
// arguments are the same object.
Bytes Concat(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Every byte value equally often except one: that one must become the escape byte.
Bytes AllButOne() {
    Bytes b;
    // Value 0x37 goes in only on rounds 0, 4, up to 36, which makes 10 times against 40 for the
    // others. It is rare but present, so the data also holds real bytes equal to the escape.
    for (int round = 0; round < 40; ++round)
        for (int v = 0; v < 256; ++v)
            if (v != 0x37 || round % 4 == 0) b.push_back(static_cast<std::uint8_t>(v));
    return b;
}

class CompressMemberCases : public ::testing::TestWithParam<Sample> {};

TEST_P(CompressMemberCases, PackedOnlyWhenSmallerAndDecodesExactly) {
    const Sample& s = GetParam();
    Bytes block;
    const bool packed = CompressMember(s.data.data(), s.data.size(), &block);
    EXPECT_EQ(packed, s.should_pack) << s.what;
    // A refusal leaves no block to decode, so the checks below apply to packed samples only.
    if (!packed) return;
    EXPECT_LT(block.size(), s.data.size()) << s.what;
    EXPECT_EQ(Unpack(block), s.data) << s.what;
    EXPECT_EQ(block[8], LeastFrequentByte(s.data.data(), s.data.size())) << s.what;
}

// The repeated samples are noise that does not pack alone, so their gain must come from matching
// the second copy to the first. At 9000 bytes that copy needs more than one match; at 300000 bytes
// the match must reach that far back.
INSTANTIATE_TEST_SUITE_P(
    Samples, CompressMemberCases,
    ::testing::Values(Sample{"empty", {}, false}, Sample{"tiny", {1, 2, 3}, false},
                      Sample{"noise", Filler(50000, 0, 1), false}, Sample{"text", Filler(50000, 1, 2), true},
                      Sample{"runs", Filler(50000, 2, 3), true}, Sample{"one byte repeated", Bytes(100000, 0x41), true},
                      Sample{"every byte value (escapes in the data)", AllButOne(), true},
                      Sample{"noise repeated far apart", Concat(Filler(300000, 0, 4), Filler(300000, 0, 4)), true},
                      Sample{"longer than the longest match", Concat(Filler(9000, 0, 5), Filler(9000, 0, 5)), true}),
    [](const ::testing::TestParamInfo<Sample>& info) { return "Sample" + std::to_string(info.index); });

// The limit is 300000 + 300000 / 50 = 306000 bytes for an input of 600000.
TEST(CompressMember, RepeatedNoiseShrinksToAboutHalf) {
    const Bytes noise = Filler(300000, 0, 4);
    const Bytes twice = Concat(noise, noise);
    Bytes block;
    ASSERT_TRUE(CompressMember(twice.data(), twice.size(), &block));
    EXPECT_LT(block.size(), noise.size() + noise.size() / 50);  // the second copy costs ~nothing
}

// Ties go to the lowest value: in ten zeros the values 1 to 255 all occur zero times, so 1 is
// chosen.
TEST(CompressMember, EscapeByteIsTheLeastFrequent) {
    const Bytes data = AllButOne();
    EXPECT_EQ(LeastFrequentByte(data.data(), data.size()), 0x37);
    const Bytes zeros(10, 0);
    EXPECT_EQ(LeastFrequentByte(zeros.data(), zeros.size()), 1);  // lowest of the absent values
}

TEST(EmitMatch, EveryLengthAndDistanceSizeRoundTrips) {
    // Lengths around the short/extended boundary and distances around each field size, with
    // escape bytes that shift all, some or none of the codes.
    for (int escape : {0x00, 0x2B, 0x80, 0xFE, 0xFF}) {
        for (std::uint32_t length : {4u, 5u, 35u, 36u, 37u, 100u, 8195u}) {
            for (std::uint32_t distance : {1u, 2u, 256u, 257u, 65536u, 65537u, 70000u}) {
                // The history is exactly as long as the distance, so the match reaches back to the
                // very first byte and no further.
                const Bytes history = Filler(distance, 0, distance);
                Bytes tokens;
                // A history byte may equal the escape, so it has to go through EmitLiteral and not
                // be appended raw.
                for (std::uint8_t b : history) EmitLiteral(tokens, b, static_cast<std::uint8_t>(escape));
                EmitMatch(tokens, length, distance, static_cast<std::uint8_t>(escape));
                Bytes out(distance + length);
                ASSERT_TRUE(DecodeMember(tokens.data(), tokens.size(), static_cast<std::uint8_t>(escape), out.data(),
                                         out.size()))
                    << escape << " " << length << " " << distance;
                // Comparing within the output also covers matches longer than their distance,
                // where the copy reads bytes it has just written. At distance 1 and length 4,
                // out[1] to out[4] must all repeat out[0].
                for (std::uint32_t i = 0; i < length; ++i)
                    ASSERT_EQ(out[distance + i], out[i]) << escape << " " << length << " " << distance;
            }
        }
    }
}

}  // namespace
