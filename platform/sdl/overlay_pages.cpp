// The overlay's pages as tables: the pause menu's items, the options and what each changes, the
// key and pad binding lists, the quit question and the controls card; and the commands that move
// through them. Every change of a setting applies at once and is saved.
#include <SDL.h>

#include <cstdio>
#include <cstring>

#include "platform/keys/key_names.h"
#include "platform/sdl/sdl_kit_internal.h"

namespace sdl_kit {
namespace {

constexpr int kVolumeStep = 10;  // percent
constexpr int kMaxPercent = 100;

OverlayState& O() { return Kit().overlay; }
Settings& S() { return Kit().desktop.settings; }

void CopyText(char* to, std::size_t size, const char* from) { std::snprintf(to, size, "%s", from); }

OverlayPage Top() { return O().pages[O().depth - 1]; }
int& Cursor() { return O().cursor[O().depth - 1]; }

void ClosePage() {
    OverlayState& o = O();
    o.binding = false;
    o.note = nullptr;
    if (o.depth > 0) --o.depth;
}

void CloseAll() {
    while (O().depth > 0) ClosePage();
}

void QuitNow() {
    O().quit = true;
    CloseAll();
}

// --- the pause menu: a row per item; a new item is one more row ---

struct MenuItem {
    const char* label;
    void (*choose)();
    bool in_play;  // offered in a run too; otherwise only on the title and the result screen
};
// Watching a run takes the game's records and scene: a run in play could not go on after it.
constexpr MenuItem kPauseItems[] = {
    {"Resume",   CloseAll,                        true},
    {"Options",  [] { OpenPage(PageOptions); },   true},
    {"Controls", [] { OpenPage(PageCard); },      true},
    {"Replays",  [] { OpenPage(PageReplays); },   false},
    {"Quit",     QuitNow,                         true},
};
constexpr MenuItem kQuitAskItems[] = {
    {"Yes, quit",      QuitNow,  true},
    {"No, play on",    CloseAll, true},
};

bool Offered(const MenuItem& item) { return item.in_play || O().shown_scene != ShownPlay; }

// The pause menu's row `row` among the items offered where the player is.
const MenuItem& PauseItem(int row) {
    for (const MenuItem& item : kPauseItems)
        if (Offered(item) && row-- == 0) return item;
    return kPauseItems[0];
}

int PauseRows() {
    int rows = 0;
    for (const MenuItem& item : kPauseItems) rows += Offered(item) ? 1 : 0;
    return rows;
}

// --- the options ---

void ChangePercent(int& percent, int step) {
    percent += step * kVolumeStep;
    percent = percent < 0 ? 0 : percent > kMaxPercent ? kMaxPercent : percent;
}

constexpr const char* kScaleWords[] = {"auto", "whole multiples", "fit"};  // ScaleMode's order
constexpr int kScaleModes = 3;

struct OptionItem {
    const char* label;
    void (*value)(char* text, std::size_t size);  // nullptr: no value shown
    void (*change)(int step);                      // Left -1, Right and Enter +1; nullptr: none
    void (*choose)();                              // Enter; nullptr: as Right
};
constexpr OptionItem kOptionItems[] = {
    {"Music volume",
     [](char* t, std::size_t n) { std::snprintf(t, n, "%d", S().music_percent); },
     [](int step) { ChangePercent(S().music_percent, step); }, [] {}},
    {"Effects volume",
     [](char* t, std::size_t n) { std::snprintf(t, n, "%d", S().effects_percent); },
     [](int step) {
         ChangePercent(S().effects_percent, step);
         PlayBlip();  // after the new level is applied: heard at it
     },
     [] {}},
    {"Full screen", [](char* t, std::size_t n) { CopyText(t, n, S().fullscreen ? "on" : "off"); },
     [](int) { S().fullscreen = !S().fullscreen; }, nullptr},
    {"Scale", [](char* t, std::size_t n) { CopyText(t, n, kScaleWords[static_cast<int>(S().scale)]); },
     [](int step) {
         S().scale = static_cast<ScaleMode>((static_cast<int>(S().scale) + step + kScaleModes) % kScaleModes);
     },
     nullptr},
    {"Escape",
     [](char* t, std::size_t n) {
         CopyText(t, n, S().escape == EscapeMode::AsksFirst ? "asks first" : "quits at once");
     },
     [](int) {
         S().escape = S().escape == EscapeMode::AsksFirst ? EscapeMode::QuitsAtOnce : EscapeMode::AsksFirst;
     },
     nullptr},
    {"Keys", nullptr, nullptr, [] { OpenPage(PageKeys); }},
    {"Pad", nullptr, nullptr, [] { OpenPage(PagePad); }},
    {"Defaults", nullptr, nullptr, [] {
         S() = DefaultSettings();
         ApplyAndSave();
     }},
};

// --- the actions the player binds, and the card's lines ---

struct ActionRow {
    GameKey key;
    const char* label;
};
constexpr ActionRow kBindable[] = {
    {GameKeyFire, "Fire"},   {GameKeyWeapon, "Switch weapon"}, {GameKeyBomb, "Bomb"},
    {GameKeyStart, "Start"}, {GameKeyUp, "Up"},                {GameKeyDown, "Down"},
    {GameKeyLeft, "Left"},   {GameKeyRight, "Right"},
};
constexpr int kBindableCount = sizeof kBindable / sizeof kBindable[0];

constexpr const char* kPadNames[kPadButtonCount] = {"A", "B", "X", "Y", "Back", "Start",
                                                    "d-pad up", "d-pad down", "d-pad left", "d-pad right"};

// The pad buttons that stand for `action`, as "A, Y", or "none".
void ButtonsFor(int action, char* text, std::size_t size) {
    text[0] = '\0';
    for (int b = 0; b < kPadButtonCount; ++b) {
        if (S().pad[b] != action) continue;
        const std::size_t used = std::strlen(text);
        std::snprintf(text + used, size - used, "%s%s", used ? ", " : "", kPadNames[b]);
    }
    if (!text[0]) CopyText(text, size, "none");
}

// The card: what each control does, the keys bound to it and its pad buttons.
constexpr int kCardRows = 9;
void CardRow(int row, RowText& t) {
    const Settings& s = S();
    switch (row) {
        case 0:
            CopyText(t.label, sizeof t.label, "Steer (twice quickly: dash)");
            std::snprintf(t.value, sizeof t.value, "%s %s %s %s", KeyName(s.keys[GameKeyUp]),
                          KeyName(s.keys[GameKeyDown]), KeyName(s.keys[GameKeyLeft]),
                          KeyName(s.keys[GameKeyRight]));
            CopyText(t.extra, sizeof t.extra, "d-pad, left stick");
            return;
        case 1: case 2: case 3: case 4: {
            static constexpr GameKey kKeys[] = {GameKeyFire, GameKeyWeapon, GameKeyBomb, GameKeyStart};
            static constexpr const char* kLabels[] = {"Fire (hold)", "Switch weapon", "Bomb",
                                                      "Start a run"};
            CopyText(t.label, sizeof t.label, kLabels[row - 1]);
            CopyText(t.value, sizeof t.value, KeyName(s.keys[kKeys[row - 1]]));
            ButtonsFor(kKeys[row - 1], t.extra, sizeof t.extra);
            return;
        }
        case 5:
            CopyText(t.label, sizeof t.label, "Pause menu");
            CopyText(t.value, sizeof t.value, "P, Pause");
            CopyText(t.extra, sizeof t.extra, "Start (in play)");
            return;
        case 6:
            CopyText(t.label, sizeof t.label, "This card");
            CopyText(t.value, sizeof t.value, "F1");
            CopyText(t.extra, sizeof t.extra, "Back");
            return;
        case 7:
            CopyText(t.label, sizeof t.label, "Full screen");
            CopyText(t.value, sizeof t.value, "F11, Alt+Enter");
            return;
        default:
            CopyText(t.label, sizeof t.label,
                     s.escape == EscapeMode::AsksFirst ? "Quit (asks first)" : "Quit at once");
            CopyText(t.value, sizeof t.value, KeyName(s.keys[GameKeyQuit]));
            CopyText(t.extra, sizeof t.extra, "Back + Start, 1 s");
            return;
    }
}

// Keys the overlay keeps for itself: never bound to an action.
bool Reserved(int scancode) {
    return scancode == SDL_SCANCODE_ESCAPE || scancode == SDL_SCANCODE_F1 || scancode == SDL_SCANCODE_F11 ||
           scancode == SDL_SCANCODE_P || scancode == SDL_SCANCODE_PAUSE;
}

// Left/Right (step -1/+1) or Enter (step 0) on the highlighted row of the top page.
void ChooseOrChange(int step) {
    const int row = Cursor();
    switch (Top()) {
        case PagePause:
            if (step == 0) PauseItem(row).choose();
            return;
        case PageReplays:
            if (step == 0) ChooseListedReplay(row);
            return;
        case PageQuitAsk:
            if (step == 0) kQuitAskItems[row].choose();
            return;
        case PageOptions: {
            const OptionItem& item = kOptionItems[row];
            if (step == 0 && item.choose) {
                item.choose();
                return;
            }
            if (!item.change) return;
            item.change(step == 0 ? 1 : step);
            ApplyAndSave();
            return;
        }
        case PageKeys:
        case PagePad:
            if (step == 0) O().binding = true;
            return;
        default:
            return;
    }
}

}  // namespace

const char* KeyName(int scancode) {
    const char* name = keys::ScancodeName(scancode);  // as the settings file writes it
    return name ? name : "none";
}

const char* PadButtonName(int button) {
    return button >= 0 && button < kPadButtonCount ? kPadNames[button] : "?";
}

void OpenPage(OverlayPage page) {
    OverlayState& o = O();
    if (o.depth >= kMaxOverlayDepth) return;
    o.pages[o.depth] = page;
    o.cursor[o.depth] = page == PageQuitAsk ? 1 : 0;  // "no" first: a second press never quits by chance
    if (page == PageReplays) LoadReplayList();
    ++o.depth;
    o.binding = false;
    o.note = nullptr;
}

void RunCommand(OverlayCommand command) {
    OverlayState& o = O();
    if (o.depth == 0) return;
    const int rows = PageRowCount(Top());
    switch (command) {
        case OverlayCommand::Up:
            if (PageHasCursor(Top())) Cursor() = (Cursor() + rows - 1) % rows;
            break;
        case OverlayCommand::Down:
            if (PageHasCursor(Top())) Cursor() = (Cursor() + 1) % rows;
            break;
        case OverlayCommand::Left: ChooseOrChange(-1); break;
        case OverlayCommand::Right: ChooseOrChange(1); break;
        case OverlayCommand::Choose:
            if (Top() == PageCard) ClosePage();
            else ChooseOrChange(0);
            break;
        case OverlayCommand::Back: ClosePage(); break;
        case OverlayCommand::Close: CloseAll(); break;
        case OverlayCommand::Quit:
            // As in play: at once, or by the question (asked again, it is a no).
            if (S().escape == EscapeMode::QuitsAtOnce) QuitNow();
            else if (Top() == PageQuitAsk) ClosePage();
            else OpenPage(PageQuitAsk);
            break;
        case OverlayCommand::Card:
            if (Top() == PageCard) ClosePage();
            else OpenPage(PageCard);
            break;
        case OverlayCommand::None: break;
    }
    o.note = o.binding ? o.note : nullptr;
}

void BindPressed(const OverlayInput& input) {
    OverlayState& o = O();
    const GameKey action = kBindable[Cursor()].key;
    const bool cancel = (input.kind == OverlayInput::Key && input.scancode == SDL_SCANCODE_BACKSPACE) ||
                        input.kind == OverlayInput::MouseClick;
    if (cancel) {
        o.binding = false;
        o.note = nullptr;
        return;
    }
    if (Top() == PageKeys && input.kind == OverlayInput::Key) {
        if (Reserved(input.scancode)) {
            o.note = "Escape, F1, F11 and P are the game's own: choose another key";
            return;
        }
        BindKey(S(), action, input.scancode);
    } else if (Top() == PagePad && input.kind == OverlayInput::PadButton) {
        BindPadButton(S(), static_cast<PadButton>(input.button), action);
    } else {
        return;  // a key while a button is awaited, or the other way round
    }
    o.binding = false;
    o.note = nullptr;
    ApplyAndSave();
}

int PageRowCount(OverlayPage page) {
    switch (page) {
        case PageCard: return kCardRows;
        case PagePause: return PauseRows();
        case PageReplays: return ReplayListRows();
        case PageOptions: return static_cast<int>(sizeof kOptionItems / sizeof kOptionItems[0]);
        case PageKeys:
        case PagePad: return kBindableCount;
        case PageQuitAsk: return static_cast<int>(sizeof kQuitAskItems / sizeof kQuitAskItems[0]);
        default: return 0;
    }
}

void PageRow(OverlayPage page, int row, RowText& t) {
    t = RowText{};
    const bool waiting = O().binding && O().depth > 0 && Top() == page && Cursor() == row;
    switch (page) {
        case PageCard: CardRow(row, t); return;
        case PagePause: CopyText(t.label, sizeof t.label, PauseItem(row).label); return;
        case PageReplays: ReplayListRow(row, t); return;
        case PageQuitAsk: CopyText(t.label, sizeof t.label, kQuitAskItems[row].label); return;
        case PageOptions:
            CopyText(t.label, sizeof t.label, kOptionItems[row].label);
            if (kOptionItems[row].value) kOptionItems[row].value(t.value, sizeof t.value);
            return;
        case PageKeys:
            CopyText(t.label, sizeof t.label, kBindable[row].label);
            CopyText(t.value, sizeof t.value, waiting ? "press a key" : KeyName(S().keys[kBindable[row].key]));
            return;
        case PagePad:
            CopyText(t.label, sizeof t.label, kBindable[row].label);
            if (waiting) CopyText(t.value, sizeof t.value, "press a button");
            else ButtonsFor(kBindable[row].key, t.value, sizeof t.value);
            return;
        default: return;
    }
}

const char* PageTitle(OverlayPage page) {
    constexpr const char* kTitles[kOverlayPageCount] = {"Controls", "Paused", "Options", "Keys", "Pad", "Quit?",
                                                                "Replays"};
    return kTitles[page];
}

bool PageHasCursor(OverlayPage page) { return page != PageCard; }

void ApplyAndSave() {
    KitState& k = Kit();
    DesktopState& d = k.desktop;
    // The window follows the setting; a toggle that fails puts the setting back.
    if (d.settings.fullscreen != d.fullscreen) {
        d.settings.fullscreen = d.fullscreen;
        ToggleFullscreen();
    }
    ApplySoundSettings();
    SaveSettings(d.settings_file, d.settings);
}

}  // namespace sdl_kit
