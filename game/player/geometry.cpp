// The shared geometry routines; no state.
#include "game/player/geometry.h"

bool BoxesOverlap(std::int32_t /*x1*/, std::int32_t /*y1*/, std::int32_t /*w1*/,
                  std::int32_t /*h1*/, std::int32_t /*x2*/, std::int32_t /*y2*/,
                  std::int32_t /*w2*/, std::int32_t /*h2*/) {
    return false;  // not built yet
}
std::int32_t AimAngle(float /*x*/, float /*y*/, float /*tx*/, float /*ty*/) {
    return 0;  // not built yet
}
void MoveAlongHeading(float& /*x*/, float& /*y*/, std::int32_t /*angle*/, float /*speed*/) {
}  // not built yet
std::int32_t NearestTarget(float /*x*/, float /*y*/) { return kTargetNone; }  // not built yet
