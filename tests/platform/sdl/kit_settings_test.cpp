// The kit's pure desktop arithmetic: the settings file table, where the picture lies in a window
// of any size, the size a window opens at, and the pad map with its stick dead zone.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "platform/sdl/sdl_kit_internal.h"
#include "tests/platform/file_faults.h"

namespace {

using sdl_kit::DefaultSettings;
using sdl_kit::ParseSettings;
using sdl_kit::ScaleMode;
using sdl_kit::Settings;

// What one reading gives: the settings, and beside them the complaints as one string in which each
// complaint is a line ended by a line break. The tests below count those line breaks to count
// complaints.
struct Parsed {
    Settings settings;
    std::string complaints;
};

// Reads settings from a string, so no file on disk takes part. The name passed along is only what
// complaints start with, which is why the expected texts below begin with settings.ini and a line
// number counted from 1.
Parsed Parse(const std::string& text) {
    Parsed p;
    p.settings = ParseSettings(text, "settings.ini", p.complaints);
    return p;
}

// Compares with DefaultSettings field by field, so a failure names the key or button that strayed.
// The volumes are held against a plain 100 instead, which also pins that default here; the other
// defaults are pinned by value in the next test.
void ExpectDefaults(const Settings& s) {
    const Settings d = DefaultSettings();
    EXPECT_EQ(s.fullscreen, d.fullscreen);
    EXPECT_EQ(s.scale, d.scale);
    for (int i = 0; i < sdl_kit::kGameKeyCount; ++i) EXPECT_EQ(s.keys[i], d.keys[i]) << i;
    for (int i = 0; i < sdl_kit::kPadButtonCount; ++i) EXPECT_EQ(s.pad[i], d.pad[i]) << i;
    EXPECT_EQ(s.music_percent, 100);
    EXPECT_EQ(s.effects_percent, 100);
    EXPECT_EQ(s.escape, d.escape);
}

// Written out by value on purpose: most tests below compare with DefaultSettings or start from it,
// and would go on passing if a default changed. The swaps expected in the Binding tests also count
// on these keys, such as Escape for quit and Space for start.
TEST(SettingsFile, DefaultsAreTheGamesOwnKeysAndTheUsualPadMap) {
    const Settings d = DefaultSettings();
    EXPECT_FALSE(d.fullscreen);
    EXPECT_EQ(d.scale, ScaleMode::Auto);
    EXPECT_EQ(d.escape, sdl_kit::EscapeMode::QuitsAtOnce);
    EXPECT_EQ(d.keys[sdl_kit::GameKeyQuit], SDL_SCANCODE_ESCAPE);
    EXPECT_EQ(d.keys[sdl_kit::GameKeyFire], SDL_SCANCODE_Z);
    EXPECT_EQ(d.keys[sdl_kit::GameKeyStart], SDL_SCANCODE_SPACE);
    EXPECT_EQ(d.keys[sdl_kit::GameKeyRight], SDL_SCANCODE_RIGHT);
    EXPECT_EQ(d.pad[sdl_kit::PadA], sdl_kit::GameKeyFire);
    EXPECT_EQ(d.pad[sdl_kit::PadX], sdl_kit::GameKeyWeapon);
    EXPECT_EQ(d.pad[sdl_kit::PadB], sdl_kit::GameKeyBomb);
    EXPECT_EQ(d.pad[sdl_kit::PadStart], sdl_kit::GameKeyStart);
    EXPECT_EQ(d.pad[sdl_kit::PadBack], sdl_kit::kNoAction);
    EXPECT_EQ(d.pad[sdl_kit::PadLeft], sdl_kit::GameKeyLeft);
}

TEST(SettingsFile, EveryEntryIsReadCaseInsensitively) {
    // Capitals are mixed in headings, names and values alike, and "Keypad 4" shows that a value
    // may hold a space. Fire moves to J and start to Return, keys no other action has, so there is
    // no clash to settle.
    const Parsed p = Parse(
        "[Display]\nFullScreen = YES\nscale = Fit\n"
        "[keys]\nfire = J\nstart = Return\nleft = Keypad 4\n"
        "[pad]\na = bomb\nb = fire\ny = start\nstart = none\n"
        "[sound]\nmusic = 40\neffects = 0\n");
    // Silence alone proves little, since unknown entries are passed over without a word too; the
    // checks of each field below show that the entries were recognised.
    EXPECT_EQ(p.complaints, "");
    EXPECT_TRUE(p.settings.fullscreen);
    EXPECT_EQ(p.settings.scale, ScaleMode::Fit);
    EXPECT_EQ(p.settings.keys[sdl_kit::GameKeyFire], SDL_SCANCODE_J);
    EXPECT_EQ(p.settings.keys[sdl_kit::GameKeyStart], SDL_SCANCODE_RETURN);
    EXPECT_EQ(p.settings.keys[sdl_kit::GameKeyLeft], SDL_SCANCODE_KP_4);
    EXPECT_EQ(p.settings.keys[sdl_kit::GameKeyBomb], SDL_SCANCODE_C);  // untouched
    EXPECT_EQ(p.settings.pad[sdl_kit::PadA], sdl_kit::GameKeyBomb);
    EXPECT_EQ(p.settings.pad[sdl_kit::PadB], sdl_kit::GameKeyFire);
    EXPECT_EQ(p.settings.pad[sdl_kit::PadY], sdl_kit::GameKeyStart);
    // A button may be left with no action by writing none.
    EXPECT_EQ(p.settings.pad[sdl_kit::PadStart], sdl_kit::kNoAction);
    EXPECT_EQ(p.settings.music_percent, 40);
    EXPECT_EQ(p.settings.effects_percent, 0);
}

// Whatever is wrong with a line, the settings stay at their defaults and at most one complaint is
// made. Unknown sections and entries give no complaint, while a known entry with a bad value names
// the line, the value, what is accepted and the default kept.
TEST(SettingsFile, LenientReading) {
    struct Case {
        const char* what;
        std::string text;
        const char* complaint;  // what the one complaint line holds; nullptr: none
    };
    const Case cases[] = {
        {"empty", "", nullptr},
        {"comments and blank lines", "; one\n# two\n\n   \n[display] ; three\n", nullptr},
        {"unknown section and entries", "[mouse]\nspeed = 9\n[display]\ncolour = blue\n", nullptr},
        {"entry outside a section", "fullscreen = true\n", nullptr},
        {"bad boolean", "[display]\n\nfullscreen = maybe\n",
         "settings.ini:3: maybe for display.fullscreen, true or false; the default, false, is kept"},
        {"bad scale", "[display]\nscale = 3x\n",
         "settings.ini:2: 3x for display.scale, auto, whole or fit; the default, auto, is kept"},
        {"unknown key name", "[keys]\nfire = Banana\n",
         "settings.ini:2: Banana for keys.fire, a key name as SDL writes it; the default, Z, is kept"},
        {"pad cannot quit", "[pad]\nback = quit\n",
         "settings.ini:2: quit for pad.back, fire, weapon, bomb, start, up, down, left, right or "
         "none; the default, none, is kept"},
        {"volume above 100", "[sound]\nmusic = 150\n",
         "settings.ini:2: 150 for sound.music, 0 to 100; the default, 100, is kept"},
        {"volume not a number", "[sound]\neffects = 5x\n", "settings.ini:2: 5x for sound.effects, 0 to 100"},
        {"negative volume", "[sound]\nmusic = -1\n", "settings.ini:2: -1 for sound.music, 0 to 100"},
        {"not name = value", "[display]\nfullscreen true\n",
         "settings.ini:2: 'fullscreen true' is not 'name = value'; the line is ignored"},
        {"a heading left open", "\n[display\n", "settings.ini:2: '[display' has no closing ']'"},
        {"binary junk", std::string("[display]\n\x7f" "ELF\x01\x01\0\0\xff\n", 19),
         "settings.ini:2: binary junk, not text; the line is ignored"},
        {"a very long line", "[display]\nscale = " + std::string(5000, 'w') + "\n",
         "settings.ini:2: wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww... for display.scale"},
        {"a very long junk line", "[keys]\n" + std::string(5000, 'w') + "\n",
         "settings.ini:2: 'wwww"},
    };
    for (const Case& c : cases) {
        const Parsed p = Parse(c.text);
        // Checked for the silent cases too, so an entry outside a section, such as fullscreen =
        // true with no heading, must not take effect.
        ExpectDefaults(p.settings);
        if (!c.complaint) {
            EXPECT_EQ(p.complaints, "") << c.what;
            continue;
        }
        // A search and not an equality, so a case may give only the telling part of a complaint,
        // as the long lines do. The count after it makes sure that nothing else was said.
        EXPECT_NE(p.complaints.find(c.complaint), std::string::npos) << c.what << ": " << p.complaints;
        EXPECT_EQ(std::count(p.complaints.begin(), p.complaints.end(), '\n'), 1) << c.what << ": "
                                                                                  << p.complaints;
    }
}

TEST(SettingsFile, ABinaryFileIsSaidInAFewLinesNotOneALine) {
    std::string junk;
    // Each round adds one line, so all 500 lines are bad.
    for (int i = 0; i < 500; ++i) junk += std::string("\x01\x02garbage\x7f\n");
    const Parsed p = Parse(junk);
    ExpectDefaults(p.settings);
    // The first 10 bad lines get a complaint each and one closing line stands for the other 490,
    // which makes 11 line breaks.
    EXPECT_EQ(std::count(p.complaints.begin(), p.complaints.end(), '\n'), 11) << p.complaints;
    EXPECT_NE(p.complaints.find("settings.ini:10: binary junk"), std::string::npos) << p.complaints;
    EXPECT_NE(p.complaints.find("settings.ini: 490 more lines like these are not shown\n"),
              std::string::npos)
        << p.complaints;
}

// The reader, the writer and the defaults go by one table: every key and every pad button
// has exactly one entry, and each entry's default is a value it takes.
TEST(SettingsFile, EveryKeyAndPadButtonHasOneEntryWhoseDefaultReads) {
    // How many table entries stand for each key and each button, indexed by the entry's slot. In
    // the keys section a slot is a GameKey, in the pad section a button number.
    int keys[sdl_kit::kGameKeyCount] = {};
    int buttons[sdl_kit::kPadButtonCount] = {};
    for (const sdl_kit::SettingEntry& entry : sdl_kit::SettingEntries()) {
        Settings s = DefaultSettings();
        // The default is kept as text, so it has to pass the entry's own reader. Otherwise a
        // complaint could name a default that the player cannot write into the file.
        EXPECT_TRUE(entry.read(entry.default_value, entry.slot, s)) << entry.name;
        // The other direction: writing the default settings must give the very text the table
        // names, or the table and DefaultSettings have drifted apart.
        EXPECT_EQ(entry.write(DefaultSettings(), entry.slot), entry.default_value) << entry.name;
        if (std::string(entry.section) == "keys") {
            ++keys[entry.slot];
            // The slot and the name must belong together. If two rows had their slots exchanged,
            // the counts would still come out as one each, but the file would set the wrong
            // action.
            EXPECT_STREQ(entry.name, sdl_kit::kGameKeys[entry.slot].name);
        }
        if (std::string(entry.section) == "pad") {
            ++buttons[entry.slot];
            EXPECT_STREQ(entry.name, sdl_kit::kPadButtonNames[entry.slot]);
        }
    }
    // Zero would be a key the file cannot set, and two would be a key with two entries writing to
    // the same place.
    for (int count : keys) EXPECT_EQ(count, 1);
    for (int count : buttons) EXPECT_EQ(count, 1);
}

TEST(SettingsFile, GoodEntriesAroundBadOnesStillCount) {
    // The lines are: heading, overlong scale, fullscreen, heading, music, effects. The two bad
    // ones are 2 and 5, and each has a good entry after it that must still be read.
    const Parsed p = Parse("[display]\nscale = " + std::string(3000, 'x') +
                           "\nfullscreen = true\n[sound]\nmusic = loud\neffects = 30\n");
    EXPECT_TRUE(p.settings.fullscreen);
    EXPECT_EQ(p.settings.effects_percent, 30);
    EXPECT_EQ(p.settings.music_percent, 100);
    // The long line is line 2 however inih splits it; the bad volume is line 5.
    EXPECT_NE(p.complaints.find("settings.ini:2:"), std::string::npos) << p.complaints;
    EXPECT_NE(p.complaints.find("settings.ini:5: loud for sound.music"), std::string::npos) << p.complaints;
}

// Goes out through SettingsText and back through ParseSettings, with values that differ from the
// defaults, so a field the writer left out would come back as its default and fail.
TEST(SettingsFile, WrittenTextReadsBackTheSame) {
    Settings s = DefaultSettings();
    s.fullscreen = true;
    s.scale = ScaleMode::Fit;
    // The new key must be one that no other action holds, because a doubled key would be settled
    // on reading and the text would not come back the same.
    s.keys[sdl_kit::GameKeyWeapon] = SDL_SCANCODE_LSHIFT;
    // Set directly and not through BindPadButton, so b keeps bomb as well. Two buttons may share
    // an action and reading does not complain, whereas two actions on one key are settled as a
    // clash.
    s.pad[sdl_kit::PadY] = sdl_kit::GameKeyBomb;
    s.pad[sdl_kit::PadA] = sdl_kit::kNoAction;
    s.music_percent = 7;
    s.escape = sdl_kit::EscapeMode::AsksFirst;
    const Parsed p = Parse(sdl_kit::SettingsText(s));
    EXPECT_EQ(p.complaints, "");
    EXPECT_TRUE(p.settings.fullscreen);
    EXPECT_EQ(p.settings.scale, ScaleMode::Fit);
    for (int i = 0; i < sdl_kit::kGameKeyCount; ++i) EXPECT_EQ(p.settings.keys[i], s.keys[i]) << i;
    for (int i = 0; i < sdl_kit::kPadButtonCount; ++i) EXPECT_EQ(p.settings.pad[i], s.pad[i]) << i;
    EXPECT_EQ(p.settings.music_percent, 7);
    EXPECT_EQ(p.settings.effects_percent, 100);
    EXPECT_EQ(p.settings.escape, sdl_kit::EscapeMode::AsksFirst);
}

// Every field, as the file writes it: two settings are the same when their texts are.
std::string Text(const Settings& s) { return sdl_kit::SettingsText(s); }

// A file as a player leaves it: comments, odd spacing, a trailing comment, an entry given twice,
// an empty value, unknown entries and sections, and no [pad] or [menu] at all.
const std::string kPlayersFile =
    "; my settings\n"
    "[display]\n"
    "fullscreen=false\n"
    "  scale   :   whole    ; crisp please\n"
    "\n"
    "[keys]\n"
    "# arrows are for the weak\n"
    "up = W\n"
    "left = A\n"
    "fire = Z ; the usual\n"
    "fire = J\n"
    "wiggle = 3\n"
    "\n"
    "[mouse]\n"
    "speed = 9\n"
    "\n"
    "[sound]\n"
    "music =\n";

// Each case reads the player's file, makes one change, and has PatchSettingsText write it into the
// old text. The whole result is compared, so a comment, space or unknown entry lost anywhere shows
// up.
TEST(SettingsFile, AChangeRewritesOnlyTheLinesItChanges) {
    struct Case {
        const char* what;
        std::function<void(Settings&)> change;
        std::string from, to;  // the one place in kPlayersFile that changes, and what it becomes
    };
    using namespace sdl_kit;
    // An entry written twice is changed at its later line, the one that counts when reading. In
    // the swap, up takes A from left and left gets up's old W, so two lines change. With no [pad]
    // section, y takes bomb from b and b gets y's none, so both are written, b first. SDL names
    // the semicolon key with the character itself, which would start a comment in the file, hence
    // the spelled-out word.
    const Case cases[] = {
        {"nothing", [](Settings&) {}, "", ""},
        {"no spaces kept", [](Settings& s) { s.fullscreen = true; }, "fullscreen=false",
         "fullscreen=true"},
        {"spacing and comment kept", [](Settings& s) { s.scale = ScaleMode::Fit; },
         "  scale   :   whole    ; crisp please", "  scale   :   fit    ; crisp please"},
        {"the later of two lines", [](Settings& s) { BindKey(s, GameKeyFire, SDL_SCANCODE_K); },
         "fire = J\n", "fire = K\n"},
        {"an empty value", [](Settings& s) { s.music_percent = 70; }, "music =\n", "music = 70\n"},
        {"a swap changes both lines", [](Settings& s) { BindKey(s, GameKeyUp, SDL_SCANCODE_A); },
         "up = W\nleft = A\n", "up = A\nleft = W\n"},
        {"a missing entry ends its section",
         [](Settings& s) { BindKey(s, GameKeyDown, SDL_SCANCODE_S); }, "wiggle = 3\n",
         "wiggle = 3\ndown = S\n"},
        {"a missing section ends the file", [](Settings& s) { s.escape = EscapeMode::AsksFirst; },
         "music =\n", "music =\n\n[menu]\nescape = asks\n"},
        {"two entries of a missing section, in the file's order",
         [](Settings& s) { BindPadButton(s, PadY, GameKeyBomb); }, "music =\n",
         "music =\n\n[pad]\nb = none\ny = bomb\n"},
        {"a key the file cannot hold by its SDL name",
         [](Settings& s) { BindKey(s, GameKeyFire, SDL_SCANCODE_SEMICOLON); }, "fire = J\n",
         "fire = Semicolon\n"},
    };
    for (const Case& c : cases) {
        // The complaints are dropped here: the empty music value is always one, and what matters
        // is that the volume then stands at its default.
        Settings s = Parse(kPlayersFile).settings;
        c.change(s);
        std::string want = kPlayersFile;
        // An empty from marks the case without a change, where the text must come back exactly as
        // it was.
        if (!c.from.empty()) {
            const std::size_t at = want.find(c.from);
            // The first and the last place found must be the same. Were the text there twice, the
            // expected result could be changed in the wrong place, which matters for the two fire
            // lines.
            ASSERT_EQ(at, want.rfind(c.from)) << c.what << ": the place to change is not one";
            want.replace(at, c.from.size(), c.to);
        }
        const std::string patched = sdl_kit::PatchSettingsText(kPlayersFile, s);
        EXPECT_EQ(patched, want) << c.what;
        // The right text is not enough: reading it again must give the settings that were saved,
        // including the ones this case did not touch.
        EXPECT_EQ(Text(Parse(patched).settings), Text(s)) << c.what;
    }
}

// Covers where a new line goes and how it ends: after the last entry of its section and before the
// blank lines that follow, or right under a bare heading. It takes the file's own line ends, and a
// last line without one gets it first, so that two entries do not run together.
TEST(SettingsFile, ChangesFitTheFilesLineEndsAndItsLastLine) {
    struct Case {
        const char* what;
        std::string text;
        std::function<void(Settings&)> change;
        std::string want;
    };
    using namespace sdl_kit;
    // B is no action's default key and none of the files below use it, so only bomb changes and
    // just one line is added.
    const auto bomb_on_b = [](Settings& s) { BindKey(s, GameKeyBomb, SDL_SCANCODE_B); };
    // An indented line is an entry of its own and not more of the value above it. The line with
    // the bad volume is rewritten in place with its comment kept; adding a second music line would
    // leave the bad one to be complained about at each start.
    const Case cases[] = {
        {"an empty file", "", [](Settings& s) { s.fullscreen = true; }, "[display]\nfullscreen = true\n"},
        {"no line break at the end", "[keys]\nfire = Z", bomb_on_b, "[keys]\nfire = Z\nbomb = B\n"},
        {"line breaks kept", "[keys]\r\nfire = Z\r\n\r\n[sound]\r\n", bomb_on_b,
         "[keys]\r\nfire = Z\r\nbomb = B\r\n\r\n[sound]\r\n"},
        {"a section with only its heading", "[keys]\n\n; end\n", bomb_on_b,
         "[keys]\nbomb = B\n\n; end\n"},
        {"indented entries are entries", "[keys]\n  fire = J\n  weapon = K\n",
         [](Settings& s) { BindKey(s, GameKeyWeapon, SDL_SCANCODE_L); },
         "[keys]\n  fire = J\n  weapon = L\n"},
        {"a bad value is the line that counts", "[sound]\nmusic = loud ; ok\n",
         [](Settings& s) { s.music_percent = 40; }, "[sound]\nmusic = 40 ; ok\n"},
    };
    for (const Case& c : cases) {
        Settings s = Parse(c.text).settings;
        c.change(s);
        const std::string patched = sdl_kit::PatchSettingsText(c.text, s);
        EXPECT_EQ(patched, c.want) << c.what;
        EXPECT_EQ(Text(Parse(patched).settings), Text(s)) << c.what;
    }
}

// After the clash is settled a save writes what the game plays with, and the file then reads
// the same with nothing to say.
TEST(SettingsFile, ASaveAfterAClashLeavesAFileWithoutOne) {
    // Quit takes Space, the default key of start, so start is given quit's Escape even though the
    // file has no line for start.
    const std::string text = "[keys]\nquit = Space\n";
    const Parsed read = Parse(text);
    EXPECT_NE(read.complaints, "");
    const std::string saved = sdl_kit::PatchSettingsText(text, read.settings);
    // The line for start has to be added. With quit = Space alone, the next reading would meet the
    // same clash and say so again.
    EXPECT_EQ(saved, "[keys]\nquit = Space\nstart = Escape\n");
    const Parsed again = Parse(saved);
    EXPECT_EQ(again.complaints, "");
    EXPECT_EQ(Text(again.settings), Text(read.settings));
}

// Keys the file gives to two actions: the later line keeps the key, and the action it was
// taken from gets the one the later line's action had, as on the options screen.
TEST(Binding, ClashingKeysInTheFileAreSaidAndSettledSoEveryActionKeepsOne) {
    // One case per kind of clash. The wanted keys name only the actions that matter to the case,
    // while the complaints are given in full.
    struct Case {
        const char* what;
        std::string keys;                      // the [keys] section's lines
        std::vector<std::pair<sdl_kit::GameKey, SDL_Scancode>> want;
        std::string complaints;
    };
    using namespace sdl_kit;
    // The outcome is that of binding the lines in file order, each taking its key by a swap. With
    // fire = Space and bomb = Space: fire takes Space and start gets Z, then bomb takes Space from
    // fire, which gets bomb's C. An action's earlier line does not count at all: with fire = Space
    // and then fire = J, start keeps Space. Keys exchanged in full, such as up and down, leave
    // nothing doubled and are not mentioned.
    const Case cases[] = {
        {"quit on start's default key", "quit = Space\n",
         {{GameKeyQuit, SDL_SCANCODE_SPACE}, {GameKeyStart, SDL_SCANCODE_ESCAPE}},
         "settings.ini:2: quit = Space takes start's default key; start gets Escape\n"},
        {"quit written after start", "start = Space\nquit = Space\n",
         {{GameKeyQuit, SDL_SCANCODE_SPACE}, {GameKeyStart, SDL_SCANCODE_ESCAPE}},
         "settings.ini:2: start = Space clashes with quit = Space on line 3, the later line, "
         "which keeps it; start gets Escape\n"},
        {"start written after quit", "quit = Space\n; a comment\nstart = Space\n",
         {{GameKeyQuit, SDL_SCANCODE_ESCAPE}, {GameKeyStart, SDL_SCANCODE_SPACE}},
         "settings.ini:2: quit = Space clashes with start = Space on line 4, the later line, "
         "which keeps it; quit gets Escape\n"},
        {"two movement keys swapped", "up = Down\ndown = Up\n",
         {{GameKeyUp, SDL_SCANCODE_DOWN}, {GameKeyDown, SDL_SCANCODE_UP}}, ""},
        {"three keys turned round", "fire = X\nweapon = C\nbomb = Z\n",
         {{GameKeyFire, SDL_SCANCODE_X}, {GameKeyWeapon, SDL_SCANCODE_C}, {GameKeyBomb, SDL_SCANCODE_Z}},
         ""},
        {"three actions on one key", "fire = Space\nbomb = Space\n",
         {{GameKeyBomb, SDL_SCANCODE_SPACE}, {GameKeyFire, SDL_SCANCODE_C}, {GameKeyStart, SDL_SCANCODE_Z}},
         "settings.ini:2: fire = Space clashes with bomb = Space on line 3, the later line, which "
         "keeps it; fire gets C\n"
         "settings.ini:3: bomb = Space takes start's default key; start gets Z\n"},
        {"one action given twice is no clash", "fire = Space\nfire = J\n",
         {{GameKeyFire, SDL_SCANCODE_J}, {GameKeyStart, SDL_SCANCODE_SPACE}}, ""},
        {"a clash with a key that went free", "fire = X\nweapon = Left\nleft = Z\nup = X\n",
         {{GameKeyUp, SDL_SCANCODE_X}, {GameKeyFire, SDL_SCANCODE_UP}, {GameKeyWeapon, SDL_SCANCODE_LEFT},
          {GameKeyLeft, SDL_SCANCODE_Z}},
         "settings.ini:2: fire = X clashes with up = X on line 5, the later line, which keeps it; "
         "fire gets Up\n"},
    };
    for (const Case& c : cases) {
        const Parsed p = Parse("[keys]\n" + c.keys);
        for (const auto& [action, code] : c.want)
            EXPECT_EQ(p.settings.keys[action], code) << c.what << ": " << kGameKeys[action].name;
        // Compares each pair once, over every action and not just the wanted ones, so a key handed
        // on to an action the case does not list is caught as well.
        for (int i = 0; i < kGameKeyCount; ++i)
            for (int j = 0; j < i; ++j) EXPECT_NE(p.settings.keys[i], p.settings.keys[j]) << c.what;
        EXPECT_EQ(p.complaints, c.complaints) << c.what;
    }
}

// Each action bound once on the options screen, in some order, or written in that order in the
// file: the same keys.
TEST(Binding, TheFileSettlesAsTheOptionsScreenBindsKeys) {
    using namespace sdl_kit;
    using Bindings = std::vector<std::pair<GameKey, SDL_Scancode>>;
    // No list names an action twice, because in a file only the later line would count while the
    // options screen would carry out both. The fourth runs: bomb takes Z and fire gets C; weapon
    // takes Z and bomb gets X; fire takes X and bomb gets C; quit takes C and bomb ends on Escape.
    const Bindings cases[] = {
        {{GameKeyQuit, SDL_SCANCODE_SPACE}},
        {{GameKeyStart, SDL_SCANCODE_RETURN}, {GameKeyFire, SDL_SCANCODE_RETURN}},
        {{GameKeyUp, SDL_SCANCODE_DOWN}, {GameKeyLeft, SDL_SCANCODE_UP}, {GameKeyDown, SDL_SCANCODE_LEFT}},
        {{GameKeyBomb, SDL_SCANCODE_Z}, {GameKeyWeapon, SDL_SCANCODE_Z}, {GameKeyFire, SDL_SCANCODE_X},
         {GameKeyQuit, SDL_SCANCODE_C}},
        {{GameKeyRight, SDL_SCANCODE_D}, {GameKeyLeft, SDL_SCANCODE_D}, {GameKeyUp, SDL_SCANCODE_D},
         {GameKeyDown, SDL_SCANCODE_S}},
    };
    for (const Bindings& bindings : cases) {
        Settings bound = DefaultSettings();
        std::string text = "[keys]\n";
        // The same pairs go both ways in the same order, as calls on bound and as lines of text;
        // the order decides who ends up with which key.
        for (const auto& [action, code] : bindings) {
            BindKey(bound, action, code);
            text += std::string(kGameKeys[action].name) + " = " + SDL_GetScancodeName(code) + "\n";
        }
        // Only the settings are compared. Several of these lists clash, so reading them also gives
        // complaints, which the test above checks word for word.
        EXPECT_EQ(Text(Parse(text).settings), Text(bound)) << text;
    }
}

// Every key SDL has a name of its own for can be bound, saved and read back.
TEST(Binding, EveryNamedKeyReadsBackFromTheFile) {
    // Starts at 1 because 0 is SDL's unknown key, which cannot be bound.
    for (int code = 1; code < SDL_NUM_SCANCODES; ++code) {
        const char* name = SDL_GetScancodeName(static_cast<SDL_Scancode>(code));
        // Where two codes share a name, looking the name up gives only one of them, so the other
        // could not come back from a file that stores names.
        if (name[0] == '\0' || SDL_GetScancodeFromName(name) != code) continue;  // no name, or another's
        Settings s = DefaultSettings();
        // Fire takes keys that other actions hold by default as well. For Space, start gets Z, and
        // the file written from that must read back without a clash.
        sdl_kit::BindKey(s, sdl_kit::GameKeyFire, code);
        // Written by SettingsText and not by pasting in the SDL name, because some names are
        // characters that mean something in the file, such as the semicolon and the equals sign.
        const Parsed p = Parse(sdl_kit::SettingsText(s));
        EXPECT_EQ(p.settings.keys[sdl_kit::GameKeyFire], code) << name;
        EXPECT_EQ(p.complaints, "") << name;
    }
}

// BindKey keeps one key for each action: a key taken from another action is paid for with the
// taker's old key. Fire taking X from weapon leaves weapon with Z.
TEST(Binding, AKeyTakenFromAnotherActionSwapsSoEveryActionKeepsOne) {
    struct Case {
        sdl_kit::GameKey action;
        int scancode;
        sdl_kit::GameKey other;  // the action that held it
        // What the other action holds afterwards. For a free key, or a key the action already had,
        // this is what it held before.
        int other_gets;
    };
    const Case cases[] = {
        {sdl_kit::GameKeyFire, SDL_SCANCODE_X, sdl_kit::GameKeyWeapon, SDL_SCANCODE_Z},
        {sdl_kit::GameKeyQuit, SDL_SCANCODE_SPACE, sdl_kit::GameKeyStart, SDL_SCANCODE_ESCAPE},
        {sdl_kit::GameKeyUp, SDL_SCANCODE_W, sdl_kit::GameKeyDown, SDL_SCANCODE_DOWN},  // free key
        {sdl_kit::GameKeyBomb, SDL_SCANCODE_C, sdl_kit::GameKeyBomb, SDL_SCANCODE_C},   // its own
    };
    for (const Case& c : cases) {
        Settings s = DefaultSettings();
        const Settings before = s;
        sdl_kit::BindKey(s, c.action, c.scancode);
        EXPECT_EQ(s.keys[c.action], c.scancode) << c.action;
        EXPECT_EQ(s.keys[c.other], c.other_gets) << c.action;
        // Actions outside the swap must not move, and no two actions may share a key afterwards.
        // The inner loop compares each pair once.
        for (int i = 0; i < sdl_kit::kGameKeyCount; ++i) {
            if (i != c.action && i != c.other) {
                EXPECT_EQ(s.keys[i], before.keys[i]) << i;
            }
            for (int j = 0; j < i; ++j) EXPECT_NE(s.keys[i], s.keys[j]) << i << " and " << j;
        }
    }
}

// Buttons swap as keys do: b takes fire, and a, which had it, gets b's old bomb. The second step
// works on that result, so it is a and no longer b that loses bomb to y.
TEST(Binding, APadButtonTakenForAnActionGivesItsOldActionToTheButtonsThatHadIt) {
    Settings s = DefaultSettings();  // a: fire, b: bomb, y: none
    sdl_kit::BindPadButton(s, sdl_kit::PadB, sdl_kit::GameKeyFire);
    EXPECT_EQ(s.pad[sdl_kit::PadB], sdl_kit::GameKeyFire);
    EXPECT_EQ(s.pad[sdl_kit::PadA], sdl_kit::GameKeyBomb);
    sdl_kit::BindPadButton(s, sdl_kit::PadY, sdl_kit::GameKeyBomb);
    EXPECT_EQ(s.pad[sdl_kit::PadY], sdl_kit::GameKeyBomb);
    EXPECT_EQ(s.pad[sdl_kit::PadA], sdl_kit::kNoAction);  // y stood for nothing
    EXPECT_EQ(s.pad[sdl_kit::PadX], sdl_kit::GameKeyWeapon);
}

// Points XDG_CONFIG_HOME and HOME at a temporary folder for one test, so the player's own
// settings are never read or written.
class SettingsFolder : public ::testing::Test {
protected:
    // Makes a folder of its own for each test, named by process and test so that runs side by side
    // do not meet. The two variables are only saved here; the test that needs them sets them
    // itself, and the others hand a full path to the kit.
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("blazewick_settings_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
        Keep("XDG_CONFIG_HOME", saved_config_, had_config_);
        Keep("HOME", saved_home_, had_home_);
    }
    void TearDown() override {
        // Undoes the failing reads a test may have put in place, even when it stopped early at a
        // failed assertion. The calls are shared by the whole program, so a fault left in would
        // reach the tests after it.
        file_calls = kSystemFileCalls;
        Restore("XDG_CONFIG_HOME", saved_config_, had_config_);
        Restore("HOME", saved_home_, had_home_);
        std::error_code ec;
        // The error code version does not throw, so a folder that cannot be removed does not stop
        // the teardown.
        std::filesystem::remove_all(dir_, ec);
    }
    // Copies the value at once, because the pointer getenv gives may not hold after a later
    // setenv. The flag tells a variable that was unset from one that was empty, as both leave an
    // empty string in value.
    static void Keep(const char* name, std::string& value, bool& had) {
        const char* v = std::getenv(name);
        had = v != nullptr;
        value = v ? v : "";
    }
    // A variable that was not there is removed again and not set to an empty string, so the
    // environment ends as it began.
    static void Restore(const char* name, const std::string& value, bool had) {
        if (had) ::setenv(name, value.c_str(), 1);
        else ::unsetenv(name);
    }
    std::filesystem::path dir_;
    std::string saved_config_, saved_home_;
    bool had_config_ = false, had_home_ = false;
};

// XDG_CONFIG_HOME comes first, but only when it holds an absolute path; empty or relative counts
// as not set, and the path is then built from .config under HOME.
TEST_F(SettingsFolder, PathFollowsXdgConfigHomeThenHome) {
    ::setenv("XDG_CONFIG_HOME", (dir_ / "cfg").c_str(), 1);
    ::setenv("HOME", (dir_ / "home").c_str(), 1);
    EXPECT_EQ(sdl_kit::SettingsPath(), (dir_ / "cfg/blazewick/settings.ini").string());
    ::setenv("XDG_CONFIG_HOME", "", 1);
    EXPECT_EQ(sdl_kit::SettingsPath(), (dir_ / "home/.config/blazewick/settings.ini").string());
    ::setenv("XDG_CONFIG_HOME", "relative/dir", 1);  // not absolute: ignored
    EXPECT_EQ(sdl_kit::SettingsPath(), (dir_ / "home/.config/blazewick/settings.ini").string());
    ::unsetenv("XDG_CONFIG_HOME");
    ::unsetenv("HOME");
    // With neither variable there is no place for the file, and the answer is an empty string and
    // not a path relative to the current folder.
    EXPECT_EQ(sdl_kit::SettingsPath(), "");
}

// Reads in binary so that line ends are compared as they are on disk. A file that cannot be opened
// gives an empty string.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST_F(SettingsFolder, SavedIntoAFreshFolderAndLoadedBackWithNoTemporaryLeft) {
    // None of the folders from a downwards exist yet, so loading has to make them before it can
    // write the defaults.
    sdl_kit::SettingsFile file{(dir_ / "a/b/blazewick/settings.ini").string()};
    EXPECT_FALSE(std::filesystem::exists(file.path));
    ::testing::internal::CaptureStderr();
    ExpectDefaults(sdl_kit::LoadSettings(file));  // missing: the defaults, silently, and written
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(file.first_start);
    EXPECT_EQ(ReadAll(file.path), sdl_kit::SettingsText(DefaultSettings()));
    // A second SettingsFile on the same path stands for the next start of the game: the file is
    // there now, so first_start stays false.
    sdl_kit::SettingsFile again{file.path};
    ExpectDefaults(sdl_kit::LoadSettings(again));
    EXPECT_FALSE(again.first_start);
    Settings s = DefaultSettings();
    s.fullscreen = true;
    ASSERT_TRUE(sdl_kit::SaveSettings(file, s));
    EXPECT_TRUE(sdl_kit::LoadSettings(file).fullscreen);
    // Saves a second time, and back to the default, to show that a save replaces an existing file
    // and that false is written as well as true.
    s.fullscreen = false;
    ASSERT_TRUE(sdl_kit::SaveSettings(file, s));
    EXPECT_FALSE(sdl_kit::LoadSettings(file).fullscreen);
    // Counts what is in the folder. Only the settings file may be there; a temporary file left
    // from any of the saves would make it two.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_ / "a/b/blazewick"),
                            std::filesystem::directory_iterator()),
              1);
}

// A save keeps the player's file as it is on disk at the save, lines edited in since it was
// read included, and changes only the line of what changed.
TEST_F(SettingsFolder, ASaveKeepsThePlayersLines) {
    const std::string path = (dir_ / "settings.ini").string();
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before it is loaded.
    std::ofstream(path, std::ios::binary) << kPlayersFile;
    sdl_kit::SettingsFile file{path};
    ::testing::internal::CaptureStderr();
    Settings s = sdl_kit::LoadSettings(file);
    ::testing::internal::GetCapturedStderr();  // the empty music value is said
    EXPECT_FALSE(file.first_start);
    // Added after loading, so it can survive only if the save reads the file again and does not
    // work from the text it saw at the start.
    std::ofstream(path, std::ios::binary | std::ios::app) << "; written while the game ran\n";
    s.fullscreen = true;
    ASSERT_TRUE(sdl_kit::SaveSettings(file, s));
    std::string want = kPlayersFile + "; written while the game ran\n";
    // 16 is the length of fullscreen=false. The player's spelling without spaces is kept, and the
    // added line must still stand at the end.
    want.replace(want.find("fullscreen=false"), 16, "fullscreen=true");
    EXPECT_EQ(ReadAll(path), want);
}

// A settings file that is there but cannot be read is the player's to mend: it is said once,
// the defaults are played with, and a later save (F11) does not replace it.
TEST_F(SettingsFolder, AFileThatCannotBeReadIsSaidOnceAndNeverWrittenOver) {
    const std::string path = (dir_ / "settings.ini").string();
    // The first two lines alone put it 28 bytes over the limit. They set fullscreen to true so
    // that a reader that took only the beginning would be caught by the check for defaults.
    const std::string huge = "[display]\nfullscreen = true\n" + std::string(sdl_kit::kMaxSettingsBytes, '#');
    struct Case {
        const char* what;
        std::function<void()> make;
        std::function<void()> check;  // that it is as it was
        std::string reason;
    };
    // Opening a named pipe for reading normally waits for a writer, so the kind of file has to be
    // found out without getting stuck on it. The folder holds another one, which would show if it
    // had been emptied or replaced.
    const Case cases[] = {
        {"too large", [&] { std::ofstream(path, std::ios::binary) << huge; },
         [&] { EXPECT_EQ(ReadAll(path), huge); }, "larger than 65536 bytes"},
        {"a named pipe", [&] { ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0); },
         [&] { EXPECT_TRUE(std::filesystem::is_fifo(path)); }, "a named pipe, not a regular file"},
        {"a folder", [&] { std::filesystem::create_directories(path + "/inside"); },
         [&] { EXPECT_TRUE(std::filesystem::is_directory(path + "/inside")); },
         "a folder, not a regular file"},
        {"a read error", [&] {
             // The file is sound and is written before reads are made to fail, so the failing read
             // is the only reason not to use its fullscreen = true.
             std::ofstream(path) << "[display]\nfullscreen = true\n";
             FailRead();
             ArmFault(1, EIO);
         },
         [&] { EXPECT_EQ(ReadAll(path), "[display]\nfullscreen = true\n"); }, "Input/output error"},
    };
    for (const Case& c : cases) {
        // Clears away what the last case left, be it file, pipe or folder; nothing being there is
        // no error.
        std::filesystem::remove_all(path);
        c.make();
        sdl_kit::SettingsFile file{path};
        ::testing::internal::CaptureStderr();
        const Settings s = sdl_kit::LoadSettings(file);
        file_calls = kSystemFileCalls;  // readable now: still not to be written over
        // With the calls working again, the refusal has to come from what file remembers of the
        // load. This is why the same object must go to both the load and the save.
        EXPECT_FALSE(sdl_kit::SaveSettings(file, s)) << c.what;
        // The capture spans the load and the save, and the comparison below is exact, so a second
        // message from the save would fail the test.
        const std::string said = ::testing::internal::GetCapturedStderr();
        ExpectDefaults(s);
        EXPECT_TRUE(file.unreadable) << c.what;
        EXPECT_EQ(said, "blazewick: cannot read the settings from settings.ini in " + dir_.string() +
                            " (" + c.reason +
                            "); the defaults are used and the file is left as it is\n")
            << c.what;
        c.check();
    }
}

TEST_F(SettingsFolder, AFolderInTheWayOfASaveIsSaidOnce) {
    // Never read (the settings came from elsewhere): the save itself finds the folder.
    const std::string blocked = (dir_ / "blocked.ini").string();
    std::filesystem::create_directories(blocked + "/inside");
    ::testing::internal::CaptureStderr();
    // This SettingsFile was never loaded, so it carries no mark of being unreadable and the save
    // has to notice the folder by itself.
    EXPECT_FALSE(sdl_kit::SaveSettings(sdl_kit::SettingsFile{blocked}, DefaultSettings()));
    const std::string complaint = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(complaint.find("blocked.ini"), std::string::npos) << complaint;
    EXPECT_EQ(std::count(complaint.begin(), complaint.end(), '\n'), 1) << complaint;
    EXPECT_TRUE(std::filesystem::is_directory(blocked + "/inside"));
}

// The picture is 640 by 480. Whole takes the largest multiple that fits both ways and centres it:
// 1920 by 1080 allows 3 across but 2 down, so 1280 by 960, with 320 left at the side and 60 above.
// Odd remainders round down, as 639 does to 319.
TEST(PictureRect, WholeMultiplesCentredOrFitKeepingFourToThree) {
    struct Case {
        int w, h;
        ScaleMode mode;
        SDL_Rect want;
    };
    // At 400 by 200 not even 1x fits, so the height decides: 200 rows give 266 columns, rounded
    // down, and 67 beside them. A width or height of zero or less gives an empty rectangle. For
    // Auto, 960 of 1129 rows is just over 85 % and 960 of 1130 just under; both come out 1280 by
    // 960, since the width limits the fitted picture as well.
    const Case cases[] = {
        {640, 480, ScaleMode::Whole, {0, 0, 640, 480}},
        {1280, 960, ScaleMode::Whole, {0, 0, 1280, 960}},
        {1279, 960, ScaleMode::Whole, {319, 240, 640, 480}},  // 2x is one pixel too wide
        {1920, 1080, ScaleMode::Whole, {320, 60, 1280, 960}},
        {3840, 2160, ScaleMode::Whole, {640, 120, 2560, 1920}},  // 4x on 4K
        {1920, 1080, ScaleMode::Fit, {240, 0, 1440, 1080}},      // bars left and right
        {640, 900, ScaleMode::Fit, {0, 210, 640, 480}},          // bars above and below
        {800, 600, ScaleMode::Fit, {0, 0, 800, 600}},
        {320, 240, ScaleMode::Whole, {0, 0, 320, 240}},  // 1x does not fit: fit instead
        {400, 200, ScaleMode::Whole, {67, 0, 266, 200}},
        {0, 480, ScaleMode::Whole, {0, 0, 0, 0}},  // minimised
        {640, -1, ScaleMode::Fit, {0, 0, 0, 0}},
        // Auto: whole while a multiple fills 85 % of the height or more, else fit.
        {1366, 768, ScaleMode::Auto, {171, 0, 1024, 768}},   // 1x would fill 62 %
        {1920, 1080, ScaleMode::Auto, {320, 60, 1280, 960}},  // 2x fills 89 %
        {1280, 1024, ScaleMode::Auto, {0, 32, 1280, 960}},    // 94 %
        {1280, 1129, ScaleMode::Auto, {0, 84, 1280, 960}},    // 85.03 %: still whole
        {1280, 1130, ScaleMode::Auto, {0, 85, 1280, 960}},    // 84.96 %: fit, 1280 wide too
        {800, 600, ScaleMode::Auto, {0, 0, 800, 600}},        // 80 %
        {640, 480, ScaleMode::Auto, {0, 0, 640, 480}},
        {320, 240, ScaleMode::Auto, {0, 0, 320, 240}},
    };
    // Indexed by the mode's number, so the names must stand in the order of ScaleMode. They are
    // used only in the failure message.
    const char* mode_names[] = {"auto", "whole", "fit"};
    for (const Case& c : cases) {
        const SDL_Rect r = sdl_kit::PictureRect(c.w, c.h, c.mode);
        EXPECT_TRUE(r.x == c.want.x && r.y == c.want.y && r.w == c.want.w && r.h == c.want.h)
            << c.w << "x" << c.h << " " << mode_names[static_cast<int>(c.mode)] << ": got " << r.x
            << "," << r.y << " " << r.w << "x" << r.h;
    }
}

// The window may take 90 % of the screen each way, while Auto's 85 % rule still measures against
// the whole height. On 1600 by 1200, 2x would fill 80 %, so the size is fitted into 1440 by 1080
// instead.
TEST(StartSize, AsLargeAsFitsByThePicturesOwnRule) {
    struct Case {
        int w, h;
        ScaleMode mode;
        int want_w, want_h;
    };
    // 90 % of 768 is 691 rows, and the largest exact 4:3 size within that is 920 by 690. At 1920
    // by 1060 the limit is 954 rows, so 2x with its 960 is just too tall and 1272 by 954 is taken.
    // Screens too small for 1x still get 640 by 480.
    const Case cases[] = {
        {1366, 768, ScaleMode::Auto, 920, 690},     // 1x fills 62 %: fit to 691 rows, 4:3
        {1920, 1080, ScaleMode::Auto, 1280, 960},   // 2x fills 89 %
        {3840, 2160, ScaleMode::Auto, 2560, 1920},  // 4x fills 89 %
        {1600, 1200, ScaleMode::Auto, 1440, 1080},  // 2x fills only 80 %
        {2560, 1440, ScaleMode::Auto, 1728, 1296},  // 2x fills 67 %
        {1920, 1060, ScaleMode::Auto, 1272, 954},   // a taskbar: 2x is past 90 %
        {640, 1200, ScaleMode::Auto, 640, 480},     // a tall screen: the width decides
        {1024, 768, ScaleMode::Whole, 640, 480},    // whole multiples only
        {1600, 1200, ScaleMode::Whole, 1280, 960},
        {1920, 1080, ScaleMode::Fit, 1296, 972},    // always as large as fits
        {320, 200, ScaleMode::Auto, 640, 480},      // never below 1x
        {0, 0, ScaleMode::Fit, 640, 480},
    };
    for (const Case& c : cases) {
        const SDL_Point size = sdl_kit::StartSize(c.w, c.h, c.mode);
        EXPECT_TRUE(size.x == c.want_w && size.y == c.want_h)
            << c.w << "x" << c.h << " mode " << static_cast<int>(c.mode) << ": got " << size.x << "x" << size.y;
    }
}

// 30 % of 32767 is 9830.1, so 9830 is still at rest and 9831 counts. Only the direction comes
// back, not how far the stick is pushed. -32768 is tried because its positive counterpart does not
// fit in 16 bits.
TEST(PadMap, StickDeadZoneIsThirtyPercentEachWay) {
    struct Case {
        int axis, want;
    };
    const Case cases[] = {{0, 0},      {9830, 0},  {9831, 1},  {-9830, 0}, {-9831, -1},
                          {32767, 1},  {-32768, -1}, {5000, 0}, {-16000, -1}};
    for (const Case& c : cases) EXPECT_EQ(sdl_kit::StickDirection(c.axis), c.want) << c.axis;
}

TEST(PadMap, ButtonsAndStickBecomeTheKeysOfTheMap) {
    Settings s = DefaultSettings();
    std::uint8_t keys[256] = {};
    sim_hooks::PadInput pad{};
    pad.buttons[sdl_kit::PadA] = true;
    pad.buttons[sdl_kit::PadBack] = true;  // stands for nothing
    // Both axes are well past the dead zone: negative x is left and positive y is down.
    pad.lx = -20000;
    pad.ly = 20000;
    sdl_kit::MergePad(pad, s, keys);
    int held = 0;
    // Each held key is 1, so the sum is their number: fire, left and down. The back button must
    // add nothing.
    for (int k = 0; k < 256; ++k) held += keys[k];
    EXPECT_EQ(held, 3);
    // The places in this array are not SDL scancodes: SDL's number for Z, the default fire key, is
    // 29 and not 44.
    EXPECT_EQ(keys[44], 1);   // fire
    EXPECT_EQ(keys[203], 1);  // left
    EXPECT_EQ(keys[208], 1);  // down

    // Remapped: a sets off a bomb and fire is on y.
    s.pad[sdl_kit::PadA] = sdl_kit::GameKeyBomb;
    s.pad[sdl_kit::PadY] = sdl_kit::GameKeyFire;
    // A fresh array, so that keys held from the first press cannot be mistaken for results of the
    // new map.
    std::uint8_t remapped[256] = {};
    pad = sim_hooks::PadInput{};
    pad.buttons[sdl_kit::PadA] = true;
    sdl_kit::MergePad(pad, s, remapped);
    EXPECT_EQ(remapped[46], 1);
    // Fire is now on y, which is not pressed, so a must no longer set it along with the bomb.
    EXPECT_EQ(remapped[44], 0);
}

}  // namespace
