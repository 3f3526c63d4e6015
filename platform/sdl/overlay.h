// The overlay record: the menus and cards the kit shows over the scene's picture (controls
// card, pause menu, options, key and pad binding, the quit question), the pages open, and
// what the player is pointing at. Part of the platform record. While a page is open the game is
// frozen as on focus loss.
#pragma once

#include <SDL.h>

#include <cstdint>

#include "platform/settings/pad_buttons.h"

namespace sdl_kit {

// One kind of page, a row of the page table (overlay_pages.cpp).
enum OverlayPage {
    PageCard, PagePause, PageOptions, PageKeys, PagePad, PageQuitAsk, PageReplays, kOverlayPageCount
};

// What one input asks of the page showing.
enum class OverlayCommand { None, Up, Down, Left, Right, Choose, Back, Close, Card, Quit };

// One input while a page is open, from the keyboard, a pad or the mouse.
struct OverlayInput {
    enum Kind { Key, PadButton, MouseMove, MouseClick, Wheel } kind;
    int scancode;  // Key: SDL scancode
    int button;    // PadButton: sdl_kit::PadButton
    int x, y;      // mouse: in the 640 x 480 picture's pixels
    int wheel;     // Wheel: positive away from the player
};

constexpr int kMaxOverlayDepth = 4;  // pages open at once: pause, options, keys, card

// A row of a page as shown: up to three columns ("" for none).
struct RowText {
    char label[40];
    char value[64];
    char extra[40];
};

// The list of kept runs, read from the replays folder each time it opens: newest first.
constexpr int kMaxListedReplays = 64;     // the keep rule leaves 40; a folder filled by hand is cut
constexpr int kReplayNameBytes = 64;     // a kept run's name is 38 characters
constexpr int kReplayPathBytes = 96;     // "replays/" and the name
constexpr int kMaxReportedReplays = 256;  // unreadable files said once each, up to this many
struct ListedReplay {
    char path[kReplayPathBytes];  // from the working folder, where the replays folder lies
    RowText text;
    bool readable;
};
struct ReplayList {
    ListedReplay rows[kMaxListedReplays];
    int count;               // 0: the page says the folder holds none
    char chosen[kReplayPathBytes];  // the run the player chose to watch, "" none
    // The pages open when a run was chosen, shown again when watching it is over.
    OverlayPage return_pages[kMaxOverlayDepth];
    int return_cursor[kMaxOverlayDepth];
    int return_depth;
    char reported[kMaxReportedReplays][kReplayNameBytes];  // names of unreadable files already said
    int reported_count;
};

struct OverlayState {
    OverlayPage pages[kMaxOverlayDepth];  // bottom first; the top one shows
    int cursor[kMaxOverlayDepth];         // the highlighted row of each
    int depth;                            // 0: none open, the game runs
    bool binding;        // the top page waits for a key or button for its highlighted row
    const char* note;    // one line under the rows (a key that cannot be bound); nullptr none
    int shown_scene = -1;  // ShownScene of the picture under the overlay; -1 until the program says
    bool first_start;    // no settings file at start-up: the card shows over the title once
    bool quit;           // the player chose to quit
    // Scripted runs: frames' time spent in pages so far, and the inputs of the last tick.
    int ticks;
    std::uint8_t script_keys[256];
    bool script_pad[kPadButtonCount];
    // Before each frame: the keys and pad of the last frame, for presses in the scripts.
    std::uint8_t frame_keys[256];
    bool frame_pad[kPadButtonCount];
    bool back_alone;     // the pad's Back is down and no other button came since
    int pointer_x, pointer_y;  // the mouse's last place in the picture, for its wheel
    int blips_played;    // the effects volume's sample, played so far
    ReplayList replays;
};

// --- overlay_pages.cpp ---
void OpenPage(OverlayPage page);
// Carries out one command on the top page (closing it, opening others, changing settings).
void RunCommand(OverlayCommand command);
// A key or pad button pressed while the top page waits for one: bound, or refused with a note.
void BindPressed(const OverlayInput& input);
// The rows of `page` now: how many, and each one's text.
int PageRowCount(OverlayPage page);
void PageRow(OverlayPage page, int row, RowText& text);
const char* PageTitle(OverlayPage page);
// Whether the page's rows can be highlighted and chosen (the card's cannot).
bool PageHasCursor(OverlayPage page);
// The settings changed: applied to the window, sound and pads, and saved.
void ApplyAndSave();
// The display name of a key (the settings file's) and of a pad button.
const char* KeyName(int scancode);
const char* PadButtonName(int button);

// --- overlay_input.cpp ---
// A key pressed while the game runs: whether it opens a page (and so is the overlay's).
bool OverlayTakesKey(int scancode);
// A pad button pressed or let go while the game runs: whether the overlay takes it.
bool OverlayTakesPadButton(int button, bool down);
// Before each frame: the first start's card, and with scripted keys or pad the presses that
// open a page.
void CheckOpeners();
// While a page is open: the game frozen, the pages shown and driven until the last closes.
void RunOverlays();
// What one input asks of the top page.
OverlayCommand CommandOf(const OverlayInput& input);

// --- overlay_replays.cpp ---
// Reads the headers of the kept runs into the list (an unreadable one is a row saying so,
// and one line on standard error the first time).
void LoadReplayList();
void ReplayListRow(int row, RowText& text);
int ReplayListRows();
// Enter on a row: a readable run is chosen and every page closed, to be watched.
void ChooseListedReplay(int row);
// Whether the REPLAY label shows: the watching keys are the watch's, not the pages'.
bool WatchShowing();
// R on the title opens the list unless R stands for one of the player's actions.
bool OpensReplayList(int scancode);

// --- overlay_draw.cpp ---
// The open pages, or the title's hint, into the window of w x h drawable pixels where the
// picture lies at `place`. The window is the render target.
void DrawOverlays(int w, int h, const SDL_Rect& place);
// The row of the top page at (x, y) of the picture, or -1.
int RowAt(int x, int y);
// A window position (SDL's window coordinates) in the picture's pixels.
void WindowToPicture(int wx, int wy, int& x, int& y);

// --- overlay_blip.cpp ---
// A short tone of our own at the effects volume, so the player hears the level chosen.
void PlayBlip();
void FreeBlip();

}  // namespace sdl_kit
