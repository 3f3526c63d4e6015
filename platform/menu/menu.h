// The menus' model: the pages over the game's picture (the title's menu, the pause menu,
// options, key and pad binding, the quit question, the controls card, the kept runs), the
// pages open, the cursor, what each input means and what it changes in the settings. Plain
// records and functions with no SDL: keys come as keys::Scancode, pad buttons as PadButton,
// and the host (the SDL kit, or the fake kit in tests) translates its events into Input,
// draws what the pages say, and answers the few questions of MenuHost.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/keys/scancodes.h"
#include "platform/settings/pad_buttons.h"
#include "platform/settings/settings.h"

namespace menu {

using sdl_kit::PadButton;
using sdl_kit::Settings;

// One kind of page, a row of the page table (menu_pages.cpp).
enum Page {
    PageCard, PageMenu, PageOptions, PageKeys, PagePad, PageQuitAsk, PageReplays, PageTouch, PageBoard,
    PageDaily, PageBoardRuns, kPageCount
};

// What one input asks of the page showing.
enum class Command { None, Up, Down, Left, Right, Choose, Back, Close, Card, Quit };

// Mouse buttons by the numbers SDL gives them.
enum MouseButton { MouseLeft = 1, MouseMiddle = 2, MouseRight = 3 };

// One input while a page is open, from the keyboard, a pad or the mouse, or text typed or
// pasted (UTF-8, as the window system gives it) while a text row is being typed in.
struct Input {
    enum Kind { Key, Pad, MouseMove, MouseClick, Wheel, Text } kind;
    int scancode;  // Key: keys::Scancode
    int button;    // Pad: PadButton; MouseClick: MouseButton
    int x, y;      // mouse: in the 640 x 480 picture's pixels
    int wheel;     // Wheel: positive away from the player
    const char* text;  // Text: the caller's, read during Feed only
};
Input KeyInput(int scancode);
Input PadInput(int button);
Input MouseMoveInput(int x, int y);
Input ClickInput(int x, int y, int button);
Input WheelInput(int x, int y, int wheel);
Input TextInput(const char* text);

// The deepest real path: Menu or Paused › Options › Keys (or Pad) › the card › Quit?. The card
// and the question each open once: asked for again, the pages above them close.
constexpr int kMaxDepth = 5;

// A row of a page as shown: up to four columns ("" for none).
struct RowText {
    char label[48];
    char value[64];
    char extra[40];
    char board[40];  // the replays list's: the run's state on the board
};

// The list of kept runs, read from the replays folder each time it opens: newest first. Each
// file is read whole and checked as the watch reads it, the answer kept by its size and time.
constexpr int kMaxListedReplays = 64;  // the keep rule leaves 40; a folder filled by hand is cut
constexpr int kReplayNameBytes = 64;   // a kept run's name is 38 characters
constexpr int kReplayPathBytes = 96;   // "replays/" and the name
constexpr int kReasonBytes = 72;       // why a file cannot be watched, as the page says it
constexpr int kMaxReportedReplays = 256;  // unreadable files said once each, up to this many
struct ListedReplay {
    char path[kReplayPathBytes];  // from the working folder, where the replays folder lies
    RowText text;                 // its board column: the state's mark ("rank 12 of 340")
    bool readable;
    char reason[kReasonBytes];  // "" when readable
    char board_state[kReasonBytes];  // the whole state ("refused: REASON"), "" none
};
// The replays list's mark of a run's state on the board: "rank 12 of 340" for a verified run,
// "refused", "waiting", "sending"; the whole text is the footer's while a refused run is
// highlighted.
void BoardMark(const char* state, char* mark, std::size_t size);
struct ReplayList {
    ListedReplay rows[kMaxListedReplays];
    int count;                      // 0: the page says the folder holds none
    char chosen[kReplayPathBytes];  // the run the player chose to watch, "" none
    bool chosen_to_practise;        // chosen by Practice: it opens at its last level's start
    // The pages open when a run was chosen, shown again when watching it is over.
    Page return_pages[kMaxDepth];
    int return_cursor[kMaxDepth];
    int return_depth;
    int return_scene;  // Scene: the watch leaves for where the list was opened
    char reported[kMaxReportedReplays][kReplayNameBytes];  // unreadable files already said
    int reported_count;
};

// What the board link last said, as the host copies it in (the SDL kit once a frame, and while
// pages are open); the pages read only this, and ask through MenuHost::board_ask.
enum class Fetch { Idle, Fetching, Ready, Failed };
constexpr int kMaxBoardRuns = 20;   // the board's first page of best runs
constexpr int kBoardNameBytes = 68; // 16 characters of up to four bytes
struct BoardRun {
    std::int64_t id, rank, score, level;
    char name[kBoardNameBytes];
};
struct BoardView {
    bool on;  // a board is set and the link runs
    Fetch daily;
    char daily_date[12];
    std::uint64_t daily_seed;
    bool daily_has_best;
    std::int64_t daily_best_score;
    char daily_best_name[kBoardNameBytes];
    char daily_reason[kReasonBytes];
    Fetch list;
    BoardRun runs[kMaxBoardRuns];
    int run_count;
    char list_reason[kReasonBytes];
    Fetch download;
    std::int64_t download_id;
    char download_path[kReplayPathBytes];
    char download_reason[kReasonBytes];
    char last_run_state[kReasonBytes];  // the last kept run's state ("verified: rank 12 of 340"), "" none
};
enum class BoardAsk { Daily, List, Replay };

// Where the program is, as the kit is told (ShownScene): what the menu page offers.
enum Scene { SceneUnknown = -1, SceneTitle = 0, ScenePlay = 1, SceneResult = 2 };

// What the model asks of its host.
struct MenuHost {
    void (*settings_changed)();             // apply the settings changed, and save them
    void (*play_tone)();                    // the effects volume's sample, so the level is heard
    bool (*pad_connected)();                // whether any pad is plugged in
    // How wide a text is in the picture's pixels at `size`, in the font the pages are drawn
    // with; nullptr: texts are never cut to fit.
    int (*text_width)(int size, const char* text);
    // Whether `name` is a name the board takes, else why not in reason[0..size-1]; nullptr: a
    // plain check of the name's length, ends and control characters only.
    bool (*check_name)(const char* name, char* reason, int size);
    // The same for a board's address, by the rule the game's link goes by; nullptr: only its
    // scheme, host and spaces are looked at.
    bool (*check_address)(const char* address, char* reason, int size);
    // Asks the board for the day's run, its best runs, or run `id`'s replay (into
    // `path`); the answers come into Menu::board. nullptr: no board in this build.
    void (*board_ask)(BoardAsk ask, std::int64_t id, const char* path);
    // The board's state of the kept run named `file_name` ("verified: rank 12 of 340"), "" when
    // it was never queued; nullptr: none.
    void (*board_state_of_run)(const char* file_name, char* text, int size);
};

constexpr int kNoteBytes = 96;
constexpr int kEditBytes = 256;  // the longest text a row can be typed in, with its end

struct Menu {
    Settings* settings;  // the player's, changed by the pages
    MenuHost host;
    Page pages[kMaxDepth];  // bottom first; the top one shows
    int cursor[kMaxDepth];  // the highlighted row of each
    int depth;              // 0: none open, the game runs
    bool binding;           // the top page waits for a key or button for its highlighted row
    bool editing;           // the Board page's text row edit_row is being typed in
    int edit_row;
    char edit_text[kEditBytes];  // what is typed so far, kept in the settings on Enter
    char note[kNoteBytes];  // one line under the rows ("Weapon moved to Z"); "" none
    int scene = SceneUnknown;
    bool watching;          // a kept run is being watched: its keys are the watch's
    // The player plays by touch (the page's controls, since the last touch and no key or pad
    // after it): the card shows the touch controls, the hints say tap, a tap on the title or
    // the scores starts, and the options offer the controls' own page.
    bool touch;
    bool first_start;       // no settings file at start-up: the card shows over the title once
    bool first_card;        // the card showing is that one: Escape puts it away, never quits
    bool quit;              // the player chose to quit
    bool start_run;         // the player chose Start: the host gives the game one tap of it
    bool back_alone;        // the pad's Back is down and no other button came since
    int pointer_x, pointer_y;  // the mouse's last place in the picture, for its wheel
    ReplayList replays;
    BoardView board;
    std::int64_t awaited_run;  // the board's run chosen and being downloaded, 0 none
    bool run_seed_chosen;      // Daily run chosen: the run the start tap begins starts from run_seed
    std::uint64_t run_seed;
};

// A menu with no page open, over `settings`.
void ResetMenu(Menu& m, Settings* settings, const MenuHost& host);

// --- the pages (menu_pages.cpp) ---
void OpenPage(Menu& m, Page page);
// The card a new player sees over the title once, at the first start.
void OpenFirstStartCard(Menu& m);
// Carries out one command on the top page (closing it, opening others, changing settings).
void RunCommand(Menu& m, Command command);
// The rows of `page` now: how many, and each one's text.
int PageRowCount(const Menu& m, Page page);
void PageRow(const Menu& m, Page page, int row, RowText& text);
// The top page's rows as "label | value | extra" (empty columns left out), none when no page is
// open: what tests and the simulator's scripts read of the pages.
std::vector<std::string> TopPageLines(const Menu& m);
const char* PageTitle(const Menu& m, Page page);
// What the keys do on the top page, or the note it holds.
const char* Footer(const Menu& m);
bool FooterIsNote(const Menu& m);
// Whether the page's rows can be highlighted and chosen (the card's cannot, nor an empty list).
bool PageHasCursor(const Menu& m, Page page);
Page TopPage(const Menu& m);
const char* PadButtonName(int button);
// The title's hint line: Space starts, the player's own start key beside it when it differs.
void TitleHint(const Menu& m, char* text, int size);
// The watching keys, shown at the bottom while a kept run plays.
const char* WatchHint();

// A key or pad button pressed while the Keys or Pad page waits for one: bound (a swap said in
// the note), or refused with its reason in the note.
void BindKeyRowPressed(Menu& m, int scancode);
void BindPadRowPressed(Menu& m, int button);

// --- the Board page (menu_board.cpp) ---
int BoardPageRows();
void BoardPageRow(const Menu& m, int row, RowText& text);
// Enter (step 0) or Left/Right on a row: a text row starts being typed in, "Send my runs" turns.
void ChooseOrChangeBoard(Menu& m, int row, int step);
// One input while a text row is typed in: text added, Backspace, Enter keeps (once the text
// passes its checks; else the note says why and the typing goes on), Escape puts it back.
void WhileEditing(Menu& m, const Input& input);
const char* BoardFooter(const Menu& m);

// --- input (menu_input.cpp) ---
// One input on the open pages.
void Feed(Menu& m, const Input& input);
// What one input asks of the top page.
Command CommandOf(const Menu& m, const Input& input);
// A key pressed while the game runs: whether it opens a page (and so is the menus').
bool TakesKey(Menu& m, int scancode);
// A click while the game runs: on the title it opens the menu; by touch, on the title or the
// scores, it starts (start_run).
bool TakesClick(Menu& m, int button);
// A pad button pressed or let go while the game runs: whether the menus take it.
bool TakesPadButton(Menu& m, int button, bool down, bool back_held);

// --- the kept runs (menu_replays.cpp) ---
void LoadReplayList(Menu& m);
int ReplayListRows(const Menu& m);
void ReplayListRow(const Menu& m, int row, RowText& text);
// Enter on a row (Watch), or Right (Practise): a readable run is chosen and every page closed,
// to be watched; an unreadable one says why on the page.
enum class ChosenTo { Watch, Practise };
void ChooseListedReplay(Menu& m, int row, ChosenTo to);
// The same for a replay file at `path` (a board's run, downloaded and checked).
void ChooseReplayFile(Menu& m, const char* path, ChosenTo to);
// The chosen run's path once after it was chosen, and 1 to watch it, 2 to practise it; 0 when
// none.
int TakeChosenReplay(Menu& m, char* path, int size);
// Watching the chosen run is over: the list shows again, on the pages it was opened from.
int ReturnToReplayList(Menu& m);

// --- the daily run and the board's best runs (menu_board_runs.cpp) ---
int DailyPageRows();
void DailyPageRow(const Menu& m, int row, RowText& text);
void ChooseDailyRow(Menu& m, int row);
const char* DailyFooter(const Menu& m);
int BoardRunsRows(const Menu& m);
void BoardRunsRow(const Menu& m, int row, RowText& text);
// Enter on a row: its replay is asked for; once it is downloaded and checked it is watched as
// a kept run (ChosenTo as for the list).
void ChooseBoardRun(Menu& m, int row, ChosenTo to);
const char* BoardRunsFooter(const Menu& m);
// The list of kept runs and the board's best runs are two tabs of one page: Tab goes across.
void SwitchReplayTab(Menu& m);
// After the host copied new answers into m.board: a run awaited is watched, or the page says
// why it cannot be.
void BoardNews(Menu& m);
// The seed of the Daily run chosen since the last call, for the run the start tap begins.
bool TakeChosenRunSeed(Menu& m, std::uint64_t& seed);

}  // namespace menu
