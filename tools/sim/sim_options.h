// The simulator's command line and key script: parsed with bounds into plain records; a bad
// argument or script line is reported, never guessed at.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sdl/sim_hooks.h"
#include "tools/sim/sim_practice.h"

struct SimShot {
    int frame;         // 1 for the first pass
    std::string path;  // PNG written with the frame's picture
    int tick = 0;      // > 0: the picture of that tick of the pause or overlay before `frame`
};

struct SimFocusLoss {
    int first;  // the window is away over frames first..last of the clock: game frame `first`
    int last;   // runs once it is back
};

struct SimConfig {
    std::uint64_t seed = 1;
    bool has_run_seed = false;     // every run starts from run_seed with the scroll at 0
    std::uint64_t run_seed = 0;
    int frames = 600;      // passes of the main loop
    std::string keys_path;  // empty: no key is ever held
    std::string dump_path;  // empty: no dump
    int dump_every = 1;     // every K-th frame, and always the last
    bool dump_keys = false;  // the 256-entry key arrays too
    std::vector<SimShot> shots;
    std::string workdir;  // empty: stay where started
    bool bot = false;            // the bot chooses the keys (the key script is added to them)
    std::uint64_t bot_seed = 0;  // the bot's own generator
    int bot_weapon = -1;         // 0..2: the bot keeps to this weapon; -1: it chooses
    int bot_feed = -1;           // 0..2: the bot raises this weapon on the others' kills; -1: none
    bool no_render = false;      // every drawing call is made, nothing is rasterised
    bool soak = false;           // invariants checked after every frame; the first failure stops
    std::string digests_path;     // "FRAME RECORD DIGEST" lines written here
    std::string expect_path;      // digests compared with these; the first difference stops
    int digest_every = 300;       // frames between digests, and always the last
    bool realtime = false;        // PresentFrame waits as in the game
    bool timing = false;          // start-up, game-init stall and frame intervals printed
    std::string pad_path;         // empty: no pad button or stick is ever held
    std::vector<SimFocusLoss> focus_losses;  // in order, not overlapping
    std::string record_path;      // the session's first run kept here as a replay
    std::string board_url;        // the recorded run sent to this board, its answer printed
    std::string board_name;       // under this name
    std::string replay_path;      // this replay played and checked instead of a session
    int window_width = 0;         // 0: 640 x 480; shots then show the window, scaled
    int window_height = 0;
    std::string settings_path;    // empty: the default settings, never saved
    SimPractice practice;         // --stop-at, --seek, --take-over on the --replay run
    // Called after every presented frame, after the simulator's own work (for in-process tests).
    std::function<void(int frame)> observer;
    // Called for each tick of the pages open before `frame` (tests in the same process).
    std::function<void(int frame, int tick)> tick_observer;
};

enum class ParseOutcome { Run, Help, Bad };

constexpr int kMaxSimFrames = 100000000;  // about 19 days of play at 60 frames a second
constexpr int kMaxSimWindowSide = 8192;    // pixels
constexpr int kExitBadUsage = 2;

extern const char* const kSimUsage;

// Fills `config` from argv[1..argc-1]; on Bad, `error` says what was wrong.
ParseOutcome ParseSimArgs(int argc, const char* const* argv, SimConfig& config, std::string& error);

// A span written FRAME.TICK FRAME.TICK holds its keys over those ticks of the overlay's pages
// open before that frame (the game frozen); plain frames hold them in play.
struct KeySpan {
    int first;  // frames first..last inclusive
    int last;
    int code;   // 0..255
    int tick_first = 0;  // ticks tick_first..tick_last of frame `first`; 0: a span of frames
    int tick_last = 0;
};

struct KeyScript {
    std::vector<KeySpan> spans;
    // keys[0..255] for the frame: 1 where a span holds the key.
    void KeysFor(int frame, std::uint8_t keys[256]) const;
    // keys[0..255] for tick `tick` of the pages open before `frame`; whether any span of that
    // frame reaches this tick or a later one.
    bool KeysForTick(int frame, int tick, std::uint8_t keys[256]) const;
};

constexpr std::size_t kMaxKeyScriptBytes = 64u << 20;  // a script larger than this is refused

// Lines "FIRST LAST KEY [KEY...]", '#' to the end of a line is a comment. On failure `error`
// names the line and the fault, and `script` is left empty.
bool ParseKeyScript(std::string_view text, KeyScript& script, std::string& error);
bool LoadKeyScript(const std::string& path, KeyScript& script, std::string& error);
// A key name (Escape Z X C Space Up Down Left Right, the overlay's F1 F11 P Pause Return
// Backspace, any case) or a code 0..255; -1 otherwise.
int KeyCodeFromToken(std::string_view token);

// A pad file holds lines "FIRST LAST ITEM [ITEM...]" like a key script: an ITEM is a button
// (a b x y back start up down left right) held over the frames, or lx=VALUE / ly=VALUE, the
// left stick at VALUE (-32768..32767, negative left and up).
struct PadSpan {
    int first;
    int last;
    int button;  // PadButton, or -1 for a stick axis
    int axis;    // 0 lx, 1 ly
    int value;
    int tick_first = 0;  // as a KeySpan's
    int tick_last = 0;
};

struct PadScript {
    std::vector<PadSpan> spans;
    // The pad for the frame; a later line's stick value wins over an earlier one's.
    void PadFor(int frame, sim_hooks::PadInput& pad) const;
    // The pad's buttons for a tick of the overlay, as KeyScript::KeysForTick.
    bool PadForTick(int frame, int tick, sim_hooks::PadInput& pad) const;
};

bool ParsePadScript(std::string_view text, PadScript& script, std::string& error);
bool LoadPadScript(const std::string& path, PadScript& script, std::string& error);
