// The kits' one random generator (PCG32): the same draws on every standard library and every
// kit for the same seed, so a run's waves depend on its seed alone.
#include <chrono>
#include <ctime>

#include "platform/core/kit_core.h"
#include "platform/kit.h"

namespace kit_core {
namespace {

constexpr std::uint64_t kMultiplier = 6364136223846793005ULL;
constexpr std::uint64_t kIncrement = 1442695040888963407ULL;  // odd

std::uint64_t random_state;

std::uint32_t NextRandom() {
    const std::uint64_t old = random_state;
    random_state = old * kMultiplier + kIncrement;
    const auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rotation = static_cast<std::uint32_t>(old >> 59u);
    return (xorshifted >> rotation) | (xorshifted << ((32u - rotation) & 31u));
}

}  // namespace

void SeedRandom(std::uint64_t seed) {
    random_state = 0;
    NextRandom();
    random_state += seed;
    NextRandom();
}

std::uint64_t ClockSeed() {
    const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
    return static_cast<std::uint64_t>(ticks) ^ (static_cast<std::uint64_t>(std::time(nullptr)) << 20);
}

}  // namespace kit_core

int RandomUpTo(int n) {
    if (n <= 0) return 0;
    const std::uint32_t range = static_cast<std::uint32_t>(n) + 1u;
    // Draws below this would favour the low values; they are thrown away.
    const std::uint32_t threshold = (0u - range) % range;
    for (;;) {
        const std::uint32_t r = kit_core::NextRandom();
        if (r >= threshold) return static_cast<int>(r % range);
    }
}

std::uint64_t GetRandomState() { return kit_core::random_state; }

int SetRandomState(std::uint64_t state) {
    kit_core::random_state = state;
    return 0;
}
