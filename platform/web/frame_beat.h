// The browser's frame beat as plain arithmetic on a clock in nanoseconds (web_pacing.cpp runs it
// on the page's clock): after each game frame shown, whether the next one runs at once or the
// page waits for the browser's next animation frame.
#pragma once

#include <cstdint>

#include "platform/sdl/sdl_kit_internal.h"

namespace sdl_kit {

// A game frame has been shown in the animation frame of time `now`. The beat starts with it
// when not running, half a frame period back, so each frame's due time falls between two of a
// 60 Hz display's frames and their jitter never moves a game frame from one to the next.
void CountShownFrame(FrameBeat& beat, std::int64_t now);
// Whether the next game frame is due by the animation frame of time `now`. Further behind than
// a tenth of a second (a slow machine, a stalled tab), the beat starts afresh and the frame is
// due: no burst of catching up.
bool NextFrameDue(FrameBeat& beat, std::int64_t now);
// Whether the game frame after the next one is due by `now` as well: both then run in the same
// animation frame, and the next one's picture is drawn over before the browser shows it.
bool FrameAfterNextDue(const FrameBeat& beat, std::int64_t now);

}  // namespace sdl_kit
