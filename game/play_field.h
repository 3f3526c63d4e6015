// The play field: the part of the screen a run is fought in, its left edge the screen's.
// The panel to its right holds the heads-up display.
#pragma once

#include "platform/kit.h"

constexpr int kFieldWidth = 480;             // pixels; the panel takes the other 160
constexpr int kFieldHeight = kScreenHeight;  // pixels; also the background picture's height
