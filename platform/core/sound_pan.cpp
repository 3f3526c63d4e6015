// The constant-power pan law every kit places its effects by.
#include "platform/core/sound_pan.h"

#include <cmath>

namespace kit_core {

PanGains GainsForPan(int pan) {
    if (pan == 0) return {1.0f, 1.0f};
    pan = pan < kPanLeft ? kPanLeft : pan > kPanRight ? kPanRight : pan;
    // pi/4 is the middle; sqrt(2) keeps the middle at unity and the power constant.
    const double angle = 3.14159265358979323846 / 4.0 + kPanAngle * pan / kPanRight;
    return {static_cast<float>(std::sqrt(2.0) * std::cos(angle)),
            static_cast<float>(std::sqrt(2.0) * std::sin(angle))};
}

}  // namespace kit_core
