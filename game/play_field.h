// The play field: the part of the screen a run is fought in, its left edge the screen's.
// The panel to its right holds the heads-up display.
#pragma once

#include "platform/kit.h"

constexpr int kFieldWidth = 480;             // pixels; the panel takes the other 160
constexpr int kFieldHeight = kScreenHeight;  // pixels; also the background picture's height

// Where a sound made at x (pixels from the field's left edge) sits between the speakers, for
// PlaySlotAt: -100 at the field's left edge, 100 at its right; truncated toward zero.
constexpr int FieldPan(float x) {
    const float pan = (x - kFieldWidth / 2.0f) * 100.0f / (kFieldWidth / 2.0f);
    return pan < -100.0f ? -100 : pan > 100.0f ? 100 : static_cast<int>(pan);
}
