// The shared rules of overlap, aim and heading; no state.
#include "game/player/geometry.h"

#include "game/game_math.h"

bool BoxesOverlap(std::int32_t x1, std::int32_t y1, std::int32_t w1, std::int32_t h1,
                  std::int32_t x2, std::int32_t y2, std::int32_t w2, std::int32_t h2) {
    // Halves truncate, so an even size covers w + 1 pixels and an odd size w; edges that meet
    // on the same pixel overlap.
    const std::int32_t hw1 = w1 / 2;
    const std::int32_t hh1 = h1 / 2;
    const std::int32_t hw2 = w2 / 2;
    const std::int32_t hh2 = h2 / 2;
    if (y1 - hh1 > y2 + hh2) return false;
    if (y1 + hh1 < y2 - hh2) return false;
    if (x1 - hw1 > x2 + hw2) return false;
    if (x1 + hw1 < x2 - hw2) return false;
    return true;
}

std::int32_t AimAngle(float x, float y, float tx, float ty) {
    // Only the target is truncated; the mover keeps its fractions.
    const float target_x = static_cast<float>(static_cast<std::int32_t>(tx));
    const float target_y = static_cast<float>(static_cast<std::int32_t>(ty));
    const float dx = x - target_x;
    const float dy = y - target_y;
    // The arc tangent is rounded to float before it becomes degrees.
    const float radians = static_cast<float>(ArcTangent2(static_cast<double>(dy),
                                                         static_cast<double>(dx)));
    return static_cast<std::int32_t>(static_cast<double>(radians) / kPi * 180.0);
}

void MoveAlongHeading(float& x, float& y, std::int32_t angle, float speed) {
    const double r = DegreesToRadians(angle);
    // Each product is formed in double and rounded to float before the float subtraction.
    y = y - static_cast<float>(Sine(r) * static_cast<double>(speed));
    x = x - static_cast<float>(Cosine(r) * static_cast<double>(speed));
}
