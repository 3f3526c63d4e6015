// What each key, button or mouse action means on an open page (the same on every page), and
// which presses open a page while the game runs.
#include "platform/menu/menu.h"
#include "platform/menu/menu_layout.h"

namespace menu {

namespace {

using sdl_kit::EscapeMode;

bool QuitAsks(const Menu& m) { return m.settings->escape == EscapeMode::AsksFirst; }

bool IsQuitKey(const Menu& m, int key) {
    return key == keys::ScanEscape || key == m.settings->keys[sdl_kit::GameKeyQuit];
}

bool IsPauseKey(int key) { return key == keys::ScanP || key == keys::ScanPause; }

bool IsStartKey(const Menu& m, int key) {
    return key == keys::ScanSpace || key == m.settings->keys[sdl_kit::GameKeyStart];
}

// The menus' own meaning of a key, before any binding of the game's: the arrows, Enter,
// Backspace. None for any other key.
Command OwnMeaning(int key) {
    switch (key) {
        case keys::ScanUp: return Command::Up;
        case keys::ScanDown: return Command::Down;
        case keys::ScanLeft: return Command::Left;
        case keys::ScanRight: return Command::Right;
        case keys::ScanReturn:
        case keys::ScanKpEnter: return Command::Choose;
        case keys::ScanBackspace: return Command::Back;
        default: return Command::None;
    }
}

// While the top page waits for a key or button: Backspace and Escape keep the old one (so a
// newcomer's Escape never quits from here), a click too; anything else is bound or refused.
void WhileBinding(Menu& m, const Input& input) {
    const bool cancel = (input.kind == Input::Key &&
                         (input.scancode == keys::ScanBackspace || input.scancode == keys::ScanEscape)) ||
                        input.kind == Input::MouseClick;
    if (cancel) {
        m.binding = false;
        m.note[0] = '\0';
        return;
    }
    if (TopPage(m) == PageKeys && input.kind == Input::Key) BindKeyRowPressed(m, input.scancode);
    else if (TopPage(m) == PagePad && input.kind == Input::Pad) BindPadRowPressed(m, input.button);
    // A key while a button is awaited, or the other way round, is nothing.
}

}  // namespace

Command CommandOf(const Menu& m, const Input& input) {
    const Settings& s = *m.settings;
    const bool card = m.depth > 0 && TopPage(m) == PageCard;
    switch (input.kind) {
        case Input::Key: {
            const int key = input.scancode;
            if (IsQuitKey(m, key)) return Command::Quit;
            if (key == keys::ScanF1) return Command::Card;
            if (IsPauseKey(key)) return Command::Close;
            if (card) return Command::Back;  // any other key puts the card away
            // The menus' own keys keep their meaning whatever the game's keys are bound to.
            const Command own = OwnMeaning(key);
            if (own != Command::None) return own;
            if (key == s.keys[sdl_kit::GameKeyUp]) return Command::Up;
            if (key == s.keys[sdl_kit::GameKeyDown]) return Command::Down;
            if (key == s.keys[sdl_kit::GameKeyLeft]) return Command::Left;
            if (key == s.keys[sdl_kit::GameKeyRight]) return Command::Right;
            if (key == s.keys[sdl_kit::GameKeyFire]) return Command::Choose;
            if (key == s.keys[sdl_kit::GameKeyWeapon]) return Command::Back;
            return Command::None;
        }
        case Input::Pad:
            switch (input.button) {
                case sdl_kit::PadStart: return Command::Close;
                case sdl_kit::PadBack: return Command::Card;
                default: break;
            }
            if (card) return Command::Back;
            switch (input.button) {
                case sdl_kit::PadUp: return Command::Up;
                case sdl_kit::PadDown: return Command::Down;
                case sdl_kit::PadLeft: return Command::Left;
                case sdl_kit::PadRight: return Command::Right;
                case sdl_kit::PadA: return Command::Choose;
                case sdl_kit::PadB: return Command::Back;
                default: return Command::None;
            }
        case Input::MouseClick:
            if (input.button == MouseRight || card) return Command::Back;
            return input.button == MouseLeft ? Command::Choose : Command::None;
        case Input::Wheel: return input.wheel > 0 ? Command::Right : Command::Left;
        default: return Command::None;
    }
}

void Feed(Menu& m, const Input& input) {
    if (m.depth == 0) return;
    if (m.binding) {
        if (input.kind == Input::Key || input.kind == Input::Pad || input.kind == Input::MouseClick)
            WhileBinding(m, input);
        return;
    }
    // While a text row is typed in every key is the typing's: Z types z, never fires.
    if (m.editing) {
        WhileEditing(m, input);
        return;
    }
    if (input.kind == Input::Text) return;  // text typed with no row to take it
    const Page top = TopPage(m);
    // The replays page's two tabs: Tab, the pad's shoulder buttons, or a click on its title.
    if (top == PageReplays || top == PageBoardRuns) {
        const bool tab = (input.kind == Input::Key && input.scancode == keys::ScanTab) ||
                         (input.kind == Input::Pad && (input.button == sdl_kit::PadLb || input.button == sdl_kit::PadRb)) ||
                         (input.kind == Input::MouseClick && input.button == MouseLeft && OnTitle(m, input.x, input.y));
        if (tab) {
            SwitchReplayTab(m);
            return;
        }
    }
    const bool mouse = input.kind == Input::MouseMove || input.kind == Input::MouseClick || input.kind == Input::Wheel;
    const int row = mouse ? RowAt(m, input.x, input.y) : -1;
    const bool pointable = PageHasCursor(m, top) && row >= 0;
    if (input.kind == Input::MouseMove || input.kind == Input::MouseClick) {
        m.pointer_x = input.x;
        m.pointer_y = input.y;
    }
    switch (input.kind) {
        case Input::MouseMove:
            if (pointable) m.cursor[m.depth - 1] = row;
            return;
        case Input::MouseClick:
            // Clicking anywhere closes the card; on a list it chooses the row under the pointer.
            if (input.button == MouseLeft && top != PageCard) {
                if (!pointable) return;
                m.cursor[m.depth - 1] = row;
                // By touch there is no Right: a kept run's right end (its third column) practises it.
                if (m.touch && top == PageReplays && input.x >= LayoutOf(m, top).x + ShapeOf(top).extra_x) {
                    RunCommand(m, Command::Right);
                    return;
                }
            }
            break;
        case Input::Wheel:
            // The wheel changes values; on the list of kept runs Right is Practice, not a value.
            if (!pointable || top == PageReplays || top == PageBoardRuns) return;
            m.cursor[m.depth - 1] = row;
            break;
        default: break;
    }
    RunCommand(m, CommandOf(m, input));
}

bool TakesKey(Menu& m, int scancode) {
    // While a run is watched P is the watch's pause, not the menu's.
    const bool pause_key = IsPauseKey(scancode) && !m.watching;
    const bool title = m.scene == SceneTitle && !m.watching;
    if (scancode == keys::ScanF1) OpenPage(m, PageCard);
    else if (pause_key) OpenPage(m, PageMenu);
    else if (title && scancode == keys::ScanR && !m.watching) {
        // R on the title opens the list unless R stands for one of the player's actions.
        for (const int key : m.settings->keys)
            if (key == keys::ScanR) return false;
        OpenPage(m, PageReplays);
    } else if (title && OwnMeaning(scancode) != Command::None && scancode != keys::ScanBackspace &&
               !IsStartKey(m, scancode)) {
        OpenPage(m, PageMenu);  // Enter or an arrow on the title: the title's menu
    } else if (IsQuitKey(m, scancode) && QuitAsks(m)) {
        OpenPage(m, PageQuitAsk);
    } else {
        return false;
    }
    return true;
}

bool TakesClick(Menu& m, int button) {
    if (m.depth > 0 || m.watching || button != MouseLeft) return false;
    // By touch a tap is the start key: the page's menu button opens the menu.
    if (m.touch && (m.scene == SceneTitle || m.scene == SceneResult)) {
        m.start_run = true;
        return true;
    }
    if (m.scene != SceneTitle) return false;
    OpenPage(m, PageMenu);
    return true;
}

bool TakesPadButton(Menu& m, int button, bool down, bool back_held) {
    if (button == sdl_kit::PadBack) {
        if (down) m.back_alone = true;
        else if (m.back_alone) OpenPage(m, PageCard);
        if (!down) m.back_alone = false;
        return false;  // Back may stand for a key, and with Start it quits
    }
    if (!down) return false;
    const bool back = m.back_alone || back_held;
    m.back_alone = false;
    // On the title and the result screen Start stands for its key; Back + Start quits.
    if (button == sdl_kit::PadStart && m.scene == ScenePlay && !back && !m.watching) {
        OpenPage(m, PageMenu);
        return true;
    }
    return false;
}

}  // namespace menu
