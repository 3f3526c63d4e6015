// The game kit: every operation the game asks of the platform (window and loop, keyboard,
// sound, pictures, randomness), and the few calls by which the program meets the kit's own
// menus and its list of kept runs. The SDL2 implementation (platform/sdl, hosting the menus of
// platform/menu) or the recording fake (platform/fake, hosting the same menus) is chosen at
// link time.
// This is the game's one way to the kit, but not its only platform header, none of which knows
// SDL: game/hiscore.cpp keeps the best score through the atomic writer (platform/save_file.h);
// the shell's replays (shell/run_replay.cpp) read and keep runs through platform/replay and
// platform/save_file.h and take the snapshot's keys from platform/keys/game_keys.h; the
// program's entry (app/main.cpp) settles its folders through platform/files, platform/replay
// and platform/save_file.h.
#pragma once

#include <cstdint>

#include "platform/keys/directinput.h"

// A colour made by MakeColor: 0x00RRGGBB.
using Color = std::uint32_t;

// Every operation returns -1 on failure unless noted; the game stores the result and carries on.

// --- start-up and loop ---
int ChangeWindowMode(int windowed);          // 1: a window instead of the whole screen
int SetWindowCaption(const char* caption);   // before InitPlatform
int SetLogFileEnabled(int enabled);          // 0: no log file
int InitPlatform();                          // window, renderer, sound, keyboard; -1 when no window
int SetArchiveExtension(const char* extension);  // "data": Graphics.data stands in for Graphics/
// The one draw target: the frame being built, shown by PresentFrame.
constexpr int kBackBuffer = -2;
int SetDrawTarget(int target);               // kBackBuffer
int ProcessMessage();                        // pumps the window; non-zero when the program must quit
int IsKeyDown(int key_code);                 // 1 when held right now, 0 otherwise
int ClearDrawTarget();                       // back buffer to black
int PresentFrame();                          // shows the frame and paces the loop at 60 frames a second
int DeleteAllImages(int log_flag);
int DeleteAllMusic();
int DeleteAllSounds(int log_flag);
int ShutdownPlatform();

// --- keyboard: 256 entries, DirectInput scan-code numbering, 1 held / 0 not held ---
int ReadKeyboard(std::uint8_t keys[256]);
// The snapshot's entries for the keys the game reads, for ReadKeyboard and IsKeyDown: each is
// the code of its default key. The player's bindings (platform/keys/game_keys.h) fill them.
enum KeyCode : int {
    KeyEscape = keys::DikEscape,  // quits
    KeyFire = keys::DikZ,
    KeyWeapon = keys::DikX,
    KeyBomb = keys::DikC,
    KeySpace = keys::DikSpace,    // starts
    KeyUp = keys::DikUp,
    KeyLeft = keys::DikLeft,
    KeyRight = keys::DikRight,
    KeyDown = keys::DikDown,
};

// --- sound (volumes 0..255) ---
int LoadSoundFile(const char* path, int buffers, int unused);  // handle > 0, or -1
int SetSoundHandleVolume(int volume, int handle);
// Play type 1: in the background. `pan` places it between the speakers: -100 at the left edge of
// what the player sees, 0 in the middle, 100 at the right edge (kept gentle, and in the middle
// when the player's settings want mono).
int PlaySoundHandle(int handle, int play_type, int from_start, int pan);
int DeleteSoundHandle(int handle, int log_flag);                // 0 released, -1 not a valid handle
int PlayMusicFile(const char* path, int play_type);             // play type 3: loop in the background
int SetMusicVolume(int volume);
int StopMusicPlayback();

// --- pictures and drawing: one screen of kScreenWidth x kScreenHeight, (0,0) top left ---
// The kit's fixed drawing area; the game sets no size and every coordinate it draws at
// assumes this one.
constexpr int kScreenWidth = 640;   // pixels
constexpr int kScreenHeight = 480;  // pixels

int LoadImageFile(const char* path, int flag);
// Cuts `count` cells of cell_w x cell_h row by row into handles[0..count-1].
int LoadImageGrid(const char* path, int count, int across, int down, int cell_w, int cell_h,
                  int* handles, int flag);
int DeleteImage(int handle, int log_flag);
int DrawImage(int x, int y, int handle, int transparent);  // (x, y): top-left corner
// (x, y): the picture's centre; scaled about it, turned clockwise for a positive angle (radians).
int DrawImageRotated(int x, int y, double scale, double angle, int handle, int transparent,
                     int flip);
// Draws the source rectangle (sx, sy, w, h) with its top-left corner at (dx, dy); nothing when
// w or h is 0 or less.
int DrawImageRegion(int dx, int dy, int sx, int sy, int w, int h, int handle, int transparent,
                    int flip);
// Covers x1 <= x < x2, y1 <= y < y2 (filled) or its outline (filled 0).
int DrawRectangle(int x1, int y1, int x2, int y2, Color color, int filled);
int DrawText(int x, int y, const char* text, Color color, Color edge_color);
int SetTextSize(int size);
enum BlendMode : int {
    BlendNone = 0,   // drawn as it is; param unused
    BlendAlpha = 1,  // param = opacity 0..255
};
int SetBlendMode(BlendMode mode, int param);
int SetDrawTint(int red, int green, int blue);  // multiplies pictures drawn after it
Color MakeColor(int red, int green, int blue);

// --- randomness: uniform 0..n inclusive from the kit's seeded generator ---
int RandomUpTo(int n);
// The generator's whole state: taken at a run's start and put back to play the run again.
std::uint64_t GetRandomState();
int SetRandomState(std::uint64_t state);

// --- watching a kept run: told by the shell's watch (shell/run_replay.h), which owns it ---
// 1 from the watched run's first shown frame until watching it is over, 0 after. While it is 1
// P, the pad's Start and the title's keys and clicks open no page (P is the watch's pause), and
// the watching keys are shown along the bottom.
int SetWatching(int watching);
// A label at the top left ("REPLAY 2x") and a message across the middle, drawn over the shown
// picture until changed; nullptr or "" for none. Only drawn: it tells the kit nothing more.
int SetWatchOverlay(const char* label, const char* message);
// The watched run's timeline, a thin bar along the bottom of the picture above the watching
// keys: the part played up to the watch, the part known beyond it, where the watch is, a mark
// at each level's start and each boss, and one line of text over it ("2:05 / 20:13   1/2x   T take over"). The kit copies
// what it needs (marks past kMaxWatchTimelineMarks are left out); nullptr hides the timeline.
constexpr int kMaxWatchTimelineMarks = 128;
struct WatchTimelineView {
    std::uint32_t length;  // frames of the whole run; 0 draws no bar
    std::uint32_t frame;   // where the watch is, 0..length
    std::uint32_t known;   // frames played so far at least once, 0..length
    const std::uint32_t* level_starts;  // frames, ascending
    int level_count;
    const std::uint32_t* boss_starts;   // frames, ascending
    int boss_count;
    const char* text;
};
int SetWatchTimeline(const WatchTimelineView* view);

// 1 while frames are played unseen (a seek in a watched run plays forward to its target): every
// drawing call and every effect's play does nothing, until 0. Loading, the music's volume and
// the generator carry on as ever.
int SetUnseenFrames(int unseen);

// --- the kit's own menus over the picture: where the program is, so they know what to offer ---
// The pause menu opens from the pad's Start only in play, and the title carries a hint line.
enum ShownScene : int { ShownTitle = 0, ShownPlay = 1, ShownResult = 2 };
int SetShownScene(int scene);  // before each frame's scene runs

// --- the list of kept runs (R on the title; Replays in the menu on the title and the result) ---
// 1 when the player chose a run in the list since the last call to watch it, 2 to practise it
// (Practice: it opens paused at its last level's start), the path of its file (from the working
// folder) in path[0..size-1]; 0 when none was chosen.
int TakeChosenReplay(char* path, int size);
// Watching the chosen run is over, or it could not be read: the list shows again, on the pages
// it was opened from. -1 when no run was chosen from the list.
int ReturnToReplayList();

// --- a run from a given seed: the title's "Daily run", once a board is set ---
// 1 with *seed set when the player chose, since the last call, to begin the next run from that
// generator state (the kit gives the game its start tap too); 0 when not. The program asks as
// the game scene is about to begin, and starts that run from the seed with the background at
// rest, as the simulator's --run-seed does: an ordinary run, from a given seed.
int TakeChosenRunSeed(std::uint64_t* seed);
