// The frame beat in the browser: PresentFrame gives the page back to the browser until its next
// animation frame, and lets the game run whole 60 Hz frames by the time gone, whatever the
// display's refresh: one frame a display frame at 60 Hz, none on some at 120 or 144 Hz, two at
// 30 Hz; and the pause's wait for events. The game's loop never returns to the browser
// otherwise: Asyncify unwinds it here, and only here (SDL's own waits are turned off by the
// page, see page.js).
#include <emscripten.h>

#include <cstdint>

#include "platform/sdl/sdl_kit_internal.h"
#include "platform/web/frame_beat.h"

namespace sdl_kit {
namespace {

constexpr double kNanosecondsPerMillisecond = 1'000'000.0;
constexpr double kPageHidden = -1.0;
// Game frames run in one animation frame at most; the last of them is drawn. A device too slow
// for its frames' rules still shows a picture every tenth of a second, and hears its events.
constexpr int kMaxBatchFrames = 6;
int batch_frames = 0;  // game frames run in the present animation frame

// Waits for the browser's next animation frame and answers its time (ms on the page's clock).
// A hidden page has no animation frames: then it answers kPageHidden after one turn of the
// browser's event loop (so the window's own handlers have queued the event that pauses the
// game), and the game reaches its pause.
EM_ASYNC_JS(double, NextAnimationFrame, (), {
    return await new Promise(function(resolve) {
        var done = false;
        function finish(time) {
            if (done) return;
            done = true;
            document.removeEventListener('visibilitychange', hide);
            if (time >= 0) Module.animationFrameTime = time;
            resolve(time);
        }
        function hide() { setTimeout(function() { finish(-1); }, 0); }
        if (document.hidden) return hide();
        document.addEventListener('visibilitychange', hide);
        requestAnimationFrame(finish);
    });
});

// The time of the animation frame the game's frames run in now (ms on the page's clock), or the
// clock's time before the first.
EM_JS(double, AnimationFrameTime, (), {
    return Module.animationFrameTime !== undefined ? Module.animationFrameTime : performance.now();
});

// The page's frame figures for bench/ and the page's test, in Module.frameStats: game frames
// run (`shown`), those of them drawn (the last of each animation frame's), and the last 600
// frames' work (ms from the end of one wait to the start of the next: the events, the game's
// frame, its drawing and presenting).
EM_JS(void, NoteFrameWorkEnds, (int drawn), {
    var stats = Module.frameStats;
    if (!stats) stats = Module.frameStats = { shown: 0, drawn: 0, work: [], next: 0, started: 0 };
    if (drawn) stats.drawn++;
    var now = performance.now();
    if (stats.started > 0) {
        stats.work[stats.next] = now - stats.started;
        stats.next = (stats.next + 1) % 600;
    }
    stats.shown++;
});
EM_JS(void, NoteFrameWorkStarts, (), {
    if (Module.frameStats) Module.frameStats.started = performance.now();
});

// The pause's look for events: back to the browser until its next animation frame, or for at
// most kPauseLookMs where a hidden page has none.
constexpr int kPauseLookMs = 100;
EM_ASYNC_JS(void, AwaitPauseLook, (int timeout_ms), {
    await new Promise(function(resolve) {
        var done = false;
        function finish() { if (!done) { done = true; resolve(); } }
        requestAnimationFrame(finish);
        setTimeout(finish, timeout_ms);
    });
});

std::int64_t Nanoseconds(double milliseconds) {
    return static_cast<std::int64_t>(milliseconds * kNanosecondsPerMillisecond);
}

}  // namespace

void RestartFrameBeat() {
    Kit().beat = FrameBeat{};
    Kit().overdrawn = false;
    batch_frames = 0;
}

// The browser queues its events while the page has it back; SDL's own wait would spin.
bool WaitForEvent(SDL_Event& event) {
    Kit().overdrawn = false;  // what the wait shows is drawn
    while (SDL_PollEvent(&event) == 0) AwaitPauseLook(kPauseLookMs);
    return true;
}

// The beat counts by the display's time, the animation frame's, not by the time the game's work
// ended: the frames due by an animation frame run in it, several on a 30 Hz display or a slow
// device, and on a faster display some animation frames run none. Of several, only the last is
// drawn (the browser shows no other), so a device slow to draw keeps the game's speed.
void WaitForDeadline() {
    KitState& k = Kit();
    NoteFrameWorkEnds(k.overdrawn ? 0 : 1);
    FrameBeat& beat = k.beat;
    std::int64_t now = Nanoseconds(AnimationFrameTime());
    CountShownFrame(beat, now);
    bool hidden = false;
    if (++batch_frames >= kMaxBatchFrames || !NextFrameDue(beat, now)) {
        batch_frames = 0;
        for (;;) {
            const double frame_time = NextAnimationFrame();
            if (frame_time == kPageHidden) {
                hidden = true;
                break;
            }
            now = Nanoseconds(frame_time);
            if (NextFrameDue(beat, now)) break;
        }
    }
    k.overdrawn = !hidden && batch_frames + 2 <= kMaxBatchFrames && FrameAfterNextDue(beat, now);
    NoteFrameWorkStarts();
}

}  // namespace sdl_kit
