// The fake kit's menus: the real model (platform/menu) over a settings record of the fake's,
// fed the keys, buttons and clicks a test gives it, with the saves it asks for counted.
#include <cstdio>
#include <string>
#include <vector>

#include "platform/fake/fake_kit.h"
#include "platform/menu/menu.h"
#include "platform/menu/menu_layout.h"

namespace fake_kit {
namespace {

// Holds one shared state, reached through F(), that the functions below either feed or read. Keys,
// buttons, clicks, text and wheel turns become menu inputs, and the model answers through the
// callbacks given to it in ResetMenu, which count saves and tones. ResetMenu has to run before the
// first input, since it is what ties the model to the settings and callbacks.
struct FakeMenu {
    sdl_kit::Settings settings = sdl_kit::DefaultSettings();
    sdl_kit::Settings saved = sdl_kit::DefaultSettings();
    int saves = 0;
    int tones = 0;
    bool pad_connected = true;
    bool start_tap = false;  // Start chosen: the next keyboard read holds the start key once
    menu::Menu menu;
};

FakeMenu& F() {
    // Never deleted, so references handed out by Menu() and MenuSettings() stay valid across
    // resets.
    static FakeMenu* state = new FakeMenu;  // the model is large: kept off the stack
    return *state;
}

void Saved() {
    ++F().saves;
    // A copy, so later edits to the settings leave the saved record alone until the next save.
    F().saved = F().settings;
}

}  // namespace

void ResetMenu() {
    FakeMenu& f = F();
    f.settings = sdl_kit::DefaultSettings();
    f.saved = f.settings;
    f.saves = 0;
    f.tones = 0;
    f.pad_connected = true;
    f.start_tap = false;
    // The pad callback reads the flag at each call, so SetPadConnected works without another
    // reset.
    menu::ResetMenu(f.menu, &f.settings,
                    menu::MenuHost{Saved, [] { ++F().tones; }, [] { return F().pad_connected; }, nullptr, nullptr, nullptr,
                                   nullptr, nullptr});
}

menu::Menu& Menu() { return F().menu; }
sdl_kit::Settings& MenuSettings() { return F().settings; }
const sdl_kit::Settings& SavedSettings() { return F().saved; }
int SettingsSaves() { return F().saves; }
int TonesPlayed() { return F().tones; }
void SetPadConnected(bool connected) { F().pad_connected = connected; }

void PressKey(int scancode) {
    menu::Menu& m = F().menu;
    if (m.depth > 0) menu::Feed(m, menu::KeyInput(scancode));
    else menu::TakesKey(m, scancode);
    // Moves the model's request into start_tap, so it is handed over once, by TakeStartTap.
    if (m.start_run) {
        m.start_run = false;
        F().start_tap = true;
    }
}

void PressPad(int button) {
    menu::Menu& m = F().menu;
    if (m.depth > 0) menu::Feed(m, menu::PadInput(button));
    else if (!menu::TakesPadButton(m, button, true, false)) return;
    menu::TakesPadButton(m, button, false, false);
}

void Click(int x, int y, int button) {
    menu::Menu& m = F().menu;
    if (m.depth > 0) menu::Feed(m, menu::ClickInput(x, y, button));
    else menu::TakesClick(m, button);
    if (m.start_run) {
        m.start_run = false;
        F().start_tap = true;
    }
}

void MoveMouse(int x, int y) { menu::Feed(F().menu, menu::MouseMoveInput(x, y)); }

void TypeText(const char* text) { menu::Feed(F().menu, menu::TextInput(text)); }

void Wheel(int wheel) {
    menu::Menu& m = F().menu;
    menu::Feed(m, menu::WheelInput(m.pointer_x, m.pointer_y, wheel));
}

std::vector<std::string> PagesOpen() {
    const menu::Menu& m = F().menu;
    std::vector<std::string> pages;
    for (int i = 0; i < m.depth; ++i) pages.push_back(menu::PageTitle(m, m.pages[i]));
    return pages;
}

int MenuCursor() {
    const menu::Menu& m = F().menu;
    // Depth is tested first, so an empty stack never indexes cursor[-1]; with two pages open the
    // row comes from cursor[1].
    return m.depth > 0 && menu::PageHasCursor(m, menu::TopPage(m)) ? m.cursor[m.depth - 1] : -1;
}

std::vector<std::string> MenuRows() { return menu::TopPageLines(F().menu); }

std::string MenuFooter() { return menu::Footer(F().menu); }
bool MenuQuit() { return F().menu.quit; }

bool TakeStartTap() {
    const bool tap = F().start_tap;
    // Reading clears the flag, so two Starts before one call still count as one.
    F().start_tap = false;
    return tap;
}

}  // namespace fake_kit
