// The kit's random generator (PCG32): seeded at InitPlatform, the same draws on every
// standard library for the same seed.
#include "platform/kit.h"
#include "platform/sdl/sdl_kit_internal.h"

namespace sdl_kit {
namespace {

constexpr std::uint64_t kMultiplier = 6364136223846793005ULL;
constexpr std::uint64_t kIncrement = 1442695040888963407ULL;  // odd

std::uint32_t NextRandom() {
    std::uint64_t& state = Kit().random_state;
    const std::uint64_t old = state;
    state = old * kMultiplier + kIncrement;
    const auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rotation = static_cast<std::uint32_t>(old >> 59u);
    return (xorshifted >> rotation) | (xorshifted << ((32u - rotation) & 31u));
}

}  // namespace

void SeedRandom(std::uint64_t seed) {
    Kit().random_state = 0;
    NextRandom();
    Kit().random_state += seed;
    NextRandom();
}

}  // namespace sdl_kit

int RandomUpTo(int n) {
    if (n <= 0) return 0;
    const std::uint32_t range = static_cast<std::uint32_t>(n) + 1u;
    // Draws below this would favour the low values; they are thrown away.
    const std::uint32_t threshold = (0u - range) % range;
    for (;;) {
        const std::uint32_t r = sdl_kit::NextRandom();
        if (r >= threshold) return static_cast<int>(r % range);
    }
}

std::uint64_t GetRandomState() { return sdl_kit::Kit().random_state; }

int SetRandomState(std::uint64_t state) {
    sdl_kit::Kit().random_state = state;
    return 0;
}
