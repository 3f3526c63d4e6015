// The recording fake of the game kit, for unit tests: every kit operation is logged with its
// arguments; keys, random values and failing loads are scripted; nothing ever waits.
#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/menu/menu.h"

namespace fake_kit {

struct Call {
    std::string op;             // the kit operation's name, e.g. "DrawImage"
    std::vector<double> args;   // numeric arguments in order (colours as their integer value)
    std::string text;           // the path, caption or text argument, if any
};

// Back to a fresh kit: no calls, no keys held, no scripted randoms, no failing paths,
// handles numbered from 1 again, recording on.
void Reset();

const std::vector<Call>& Calls();
void ClearCalls();
// The logged calls of one operation, in order.
std::vector<Call> CallsNamed(const std::string& op);
// Stops (or restarts) logging, for long runs that only need the state.
void SetRecording(bool on);

// What ReadKeyboard and IsKeyDown report from now on.
void SetKey(int code, bool held);
void ReleaseAllKeys();

// RandomUpTo returns these values in order (each limited to 0..n); when they run out it falls
// back to the generator below.
void QueueRandom(std::initializer_list<int> values);
// The fallback for RandomUpTo once the queue is empty; the default always returns 0.
void SetRandomFunction(std::function<int(int)> generator);

// Loads of this exact path fail (-1).
void FailPath(const std::string& path);
// InitPlatform returns -1.
void FailInit(bool fail);
// ProcessMessage returns non-zero from the given call on (1 = the first call); 0 never.
void QuitAtMessage(int call_number);

// The image handle the kit gave for a path (the first cell for a grid), or -1.
int ImageHandleFor(const std::string& path);
// The sound handle the kit gave for a path (the latest load), or -1.
int SoundHandleFor(const std::string& path);
// Image handles loaded and not yet deleted.
int LiveImageCount();
// Sound handles loaded and not yet deleted.
int LiveSoundCount();

// --- the menus: the real model (platform/menu) over settings of the fake's own ---
// Reset() starts it afresh too: no page open, the defaults, a pad connected, nothing saved.
void ResetMenu();
menu::Menu& Menu();
// The settings the pages change, the last ones they saved, and how many saves they asked for.
sdl_kit::Settings& MenuSettings();
const sdl_kit::Settings& SavedSettings();
int SettingsSaves();
int TonesPlayed();  // the effects volume's sample, played on each change of it
void SetPadConnected(bool connected);
// A key pressed and let go: with no page open, one that opens a page opens it (else the game
// has it); with a page open, the top page takes it. Keys by keys::Scancode.
void PressKey(int scancode);
void PressPad(int button);  // by PadButton, pressed and let go
// Mouse actions in the picture's pixels; a click with no page open opens the title's menu.
void Click(int x, int y, int button);
void MoveMouse(int x, int y);
// Text typed or pasted (UTF-8), as the window system gives it to the top page.
void TypeText(const char* text);
void Wheel(int wheel);
// What the pages show: their titles bottom first, the top one's highlighted row (-1 for none),
// its rows ("label | value | extra") and its footer line.
std::vector<std::string> PagesOpen();
int MenuCursor();
std::vector<std::string> MenuRows();
std::string MenuFooter();
bool MenuQuit();  // the player chose to quit
// Whether Start was chosen in the title's menu since the last call: the game's next keyboard
// read holds the start key once.
bool TakeStartTap();

}  // namespace fake_kit
