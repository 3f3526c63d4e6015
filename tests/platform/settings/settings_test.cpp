// The settings text, on every build: the table's defaults, lenient reading, the keys' settling
// and refusals, and the in-place rewrite with its read-back property over a table of files.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/keys/key_names.h"
#include "platform/keys/scancodes.h"
#include "platform/settings/settings.h"
#include "tests/platform/settings/players_file.h"

namespace {

using sdl_kit::DefaultSettings;
using sdl_kit::ParseSettings;
using sdl_kit::ScaleMode;
using sdl_kit::Settings;

// One reading's result: the settings as settled, and what was said about the text, each complaint
// ending in a line break, so that counting line breaks counts complaints.
struct Parsed {
    Settings settings;
    std::string complaints;
};

// The name passed in is only what complaints begin with, as in "settings.ini:3: ..."; no file is
// opened, so these tests need no disk.
Parsed Parse(const std::string& text) {
    Parsed p;
    p.settings = ParseSettings(text, "settings.ini", p.complaints);
    return p;
}

// Compares field by field, so a failure names the key or button that differs. The volumes and
// stereo are held to literal values, which also pins the defaults themselves and not just
// agreement with DefaultSettings.
void ExpectDefaults(const Settings& s) {
    const Settings d = DefaultSettings();
    EXPECT_EQ(s.fullscreen, d.fullscreen);
    EXPECT_EQ(s.scale, d.scale);
    for (int i = 0; i < sdl_kit::kGameKeyCount; ++i) EXPECT_EQ(s.keys[i], d.keys[i]) << i;
    for (int i = 0; i < sdl_kit::kPadButtonCount; ++i) EXPECT_EQ(s.pad[i], d.pad[i]) << i;
    EXPECT_EQ(s.music_percent, 100);
    EXPECT_EQ(s.effects_percent, 100);
    EXPECT_TRUE(s.stereo);
    EXPECT_EQ(s.escape, d.escape);
}

// These are spelled out by hand because most other tests compare with DefaultSettings and would
// follow a changed default without failing. The swap tests below also count on them: fire on Z,
// start on Space and quit on Escape.
TEST(SettingsFile, DefaultsAreTheGamesOwnKeysAndTheUsualPadMap) {
    const Settings d = DefaultSettings();
    EXPECT_FALSE(d.fullscreen);
    EXPECT_EQ(d.scale, ScaleMode::Auto);
    EXPECT_EQ(d.escape, sdl_kit::EscapeMode::QuitsAtOnce);
    EXPECT_EQ(d.keys[sdl_kit::GameKeyQuit], keys::ScanEscape);
    EXPECT_EQ(d.keys[sdl_kit::GameKeyFire], keys::ScanZ);
    EXPECT_EQ(d.keys[sdl_kit::GameKeyStart], keys::ScanSpace);
    EXPECT_EQ(d.keys[sdl_kit::GameKeyRight], keys::ScanRight);
    EXPECT_EQ(d.pad[sdl_kit::PadA], sdl_kit::GameKeyFire);
    EXPECT_EQ(d.pad[sdl_kit::PadX], sdl_kit::GameKeyWeapon);
    EXPECT_EQ(d.pad[sdl_kit::PadB], sdl_kit::GameKeyBomb);
    EXPECT_EQ(d.pad[sdl_kit::PadStart], sdl_kit::GameKeyStart);
    EXPECT_EQ(d.pad[sdl_kit::PadBack], sdl_kit::kNoAction);
    EXPECT_EQ(d.pad[sdl_kit::PadLeft], sdl_kit::GameKeyLeft);
}

// Section names, entry names and values are each given in mixed case. The same entry name may
// occur in two sections: start under [keys] is an action that gets Return, while start under [pad]
// is a button that is given no action.
TEST(SettingsFile, EveryEntryIsReadCaseInsensitively) {
    const Parsed p = Parse(
        "[Display]\nFullScreen = YES\nscale = Fit\n"
        "[keys]\nfire = J\nstart = Return\nleft = Keypad 4\n"
        "[pad]\na = bomb\nb = fire\ny = start\nstart = none\nrb = down\n"
        "[sound]\nmusic = 40\neffects = 0\nStereo = Off\n");
    // No complaint also means no clash: J, Return and Keypad 4 are on no other action, so the
    // three bindings displace nothing. Buttons are not held to that rule, as x and lb both stand
    // for switching weapon by default.
    EXPECT_EQ(p.complaints, "");
    EXPECT_FALSE(p.settings.stereo);
    EXPECT_TRUE(p.settings.fullscreen);
    EXPECT_EQ(p.settings.scale, ScaleMode::Fit);
    EXPECT_EQ(p.settings.keys[sdl_kit::GameKeyFire], keys::ScanJ);
    EXPECT_EQ(p.settings.keys[sdl_kit::GameKeyStart], keys::ScanReturn);
    EXPECT_EQ(p.settings.keys[sdl_kit::GameKeyLeft], keys::ScanKp4);
    EXPECT_EQ(p.settings.keys[sdl_kit::GameKeyBomb], keys::ScanC);  // untouched
    EXPECT_EQ(p.settings.pad[sdl_kit::PadA], sdl_kit::GameKeyBomb);
    EXPECT_EQ(p.settings.pad[sdl_kit::PadB], sdl_kit::GameKeyFire);
    EXPECT_EQ(p.settings.pad[sdl_kit::PadY], sdl_kit::GameKeyStart);
    EXPECT_EQ(p.settings.pad[sdl_kit::PadStart], sdl_kit::kNoAction);
    // The shoulder buttons: switch weapon unless the file says otherwise.
    EXPECT_EQ(p.settings.pad[sdl_kit::PadLb], sdl_kit::GameKeyWeapon);
    EXPECT_EQ(p.settings.pad[sdl_kit::PadRb], sdl_kit::GameKeyDown);
    EXPECT_EQ(p.settings.music_percent, 40);
    EXPECT_EQ(p.settings.effects_percent, 0);
}

// Each text here must leave the defaults whole and say at most one thing. Unknown sections,
// unknown entries and entries before the first heading pass in silence, so a file with additions
// of the player's own still loads quietly; a known entry with a value it does not take is said.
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
         "settings.ini:2: Banana for keys.fire, a key name (Z, Space, Left Shift, Keypad 8, <>, ...); the default, Z, is kept"},
        {"pad cannot quit", "[pad]\nback = quit\n",
         "settings.ini:2: quit for pad.back, fire, weapon, bomb, start, up, down, left, right or "
         "none; the default, none, is kept"},
        {"volume above 100", "[sound]\nmusic = 150\n",
         "settings.ini:2: 150 for sound.music, 0 to 100; the default, 100, is kept"},
        {"volume not a number", "[sound]\neffects = 5x\n", "settings.ini:2: 5x for sound.effects, 0 to 100"},
        {"negative volume", "[sound]\nmusic = -1\n", "settings.ini:2: -1 for sound.music, 0 to 100"},
        {"stereo neither", "[sound]\nstereo = left\n",
         "settings.ini:2: left for sound.stereo, true or false; the default, true, is kept"},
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
        ExpectDefaults(p.settings);
        if (!c.complaint) {
            EXPECT_EQ(p.complaints, "") << c.what;
            continue;
        }
        // Only a part is looked for, so a case may give just the beginning of its complaint. The
        // count of line breaks below then makes sure that nothing else was said.
        EXPECT_NE(p.complaints.find(c.complaint), std::string::npos) << c.what << ": " << p.complaints;
        EXPECT_EQ(std::count(p.complaints.begin(), p.complaints.end(), '\n'), 1) << c.what << ": "
                                                                                  << p.complaints;
    }
}

// The number of complaints is capped: of 500 junk lines the first 10 are said one by one, and an
// eleventh line sums up the other 490. The cap keeps a wrong file from flooding the terminal.
TEST(SettingsFile, ABinaryFileIsSaidInAFewLinesNotOneALine) {
    std::string junk;
    for (int i = 0; i < 500; ++i) junk += std::string("\x01\x02garbage\x7f\n");
    const Parsed p = Parse(junk);
    ExpectDefaults(p.settings);
    EXPECT_EQ(std::count(p.complaints.begin(), p.complaints.end(), '\n'), 11) << p.complaints;
    EXPECT_NE(p.complaints.find("settings.ini:10: binary junk"), std::string::npos) << p.complaints;
    EXPECT_NE(p.complaints.find("settings.ini: 490 more lines like these are not shown\n"),
              std::string::npos)
        << p.complaints;
}

// The reader, the writer and the defaults go by one table: every key and every pad button
// has exactly one entry, and each entry's default is a value it takes.
TEST(SettingsFile, EveryKeyAndPadButtonHasOneEntryWhoseDefaultReads) {
    // Counts the entries found for each slot, the slot being the index of a key or button in
    // Settings. After the loop a 0 would be one that is neither read nor saved, and a 2 one that
    // two entries compete for.
    int keys[sdl_kit::kGameKeyCount] = {};
    int buttons[sdl_kit::kPadButtonCount] = {};
    for (const sdl_kit::SettingEntry& entry : sdl_kit::SettingEntries()) {
        Settings s = DefaultSettings();
        // Reading the default's text must succeed, and writing the default settings must give that
        // same text. A table entry whose default and DefaultSettings had drifted apart fails the
        // second check even when its text still reads.
        EXPECT_TRUE(entry.read(entry.default_value, entry.slot, s)) << entry.name;
        EXPECT_EQ(entry.write(DefaultSettings(), entry.slot), entry.default_value) << entry.name;
        if (std::string(entry.section) == "keys") {
            ++keys[entry.slot];
            // The entry's name must be the one at its own slot in the names' table. Otherwise a
            // line could be read into one action while complaints and the options screen named
            // another.
            EXPECT_STREQ(entry.name, sdl_kit::kGameKeys[entry.slot].name);
        }
        if (std::string(entry.section) == "pad") {
            ++buttons[entry.slot];
            EXPECT_STREQ(entry.name, sdl_kit::kPadButtonNames[entry.slot]);
        }
    }
    for (int count : keys) EXPECT_EQ(count, 1);
    for (int count : buttons) EXPECT_EQ(count, 1);
}

TEST(SettingsFile, GoodEntriesAroundBadOnesStillCount) {
    const Parsed p = Parse("[display]\nscale = " + std::string(3000, 'x') +
                           "\nfullscreen = true\n[sound]\nmusic = loud\neffects = 30\n");
    EXPECT_TRUE(p.settings.fullscreen);
    EXPECT_EQ(p.settings.effects_percent, 30);
    EXPECT_EQ(p.settings.music_percent, 100);
    EXPECT_NE(p.complaints.find("settings.ini:2:"), std::string::npos) << p.complaints;
    EXPECT_NE(p.complaints.find("settings.ini:5: loud for sound.music"), std::string::npos) << p.complaints;
}

// The changes are made directly in the fields, so they must form a state the reader accepts
// unchanged. Left Shift is on no other action, so nothing clashes. Both b and y then stand for
// bomb, which is allowed for buttons, and a stands for nothing, which must be written as a value
// and not left out.
TEST(SettingsFile, WrittenTextReadsBackTheSame) {
    Settings s = DefaultSettings();
    s.fullscreen = true;
    s.scale = ScaleMode::Fit;
    s.keys[sdl_kit::GameKeyWeapon] = keys::ScanLeftShift;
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

// Each change is applied to the settings read from the player's file, the text is patched, and the
// result is compared byte for byte with the file edited by hand in one place. Comments, odd
// spacing and unknown entries are thereby checked in each case.
TEST(SettingsFile, AChangeRewritesOnlyTheLinesItChanges) {
    struct Case {
        const char* what;
        std::function<void(Settings&)> change;
        std::string from, to;  // the one place in kPlayersFile that changes, and what it becomes
    };
    using namespace sdl_kit;
    // Binding up to A takes the key from left, which gets up's old W, so two lines change. Giving
    // y the bomb leaves b with nothing, and the two new lines follow the order of the table, b
    // before y, not the order of the change. With nothing changed, even the empty music line
    // stays, since it already counts as the default.
    const Case cases[] = {
        {"nothing", [](Settings&) {}, "", ""},
        {"no spaces kept", [](Settings& s) { s.fullscreen = true; }, "fullscreen=false",
         "fullscreen=true"},
        {"spacing and comment kept", [](Settings& s) { s.scale = ScaleMode::Fit; },
         "  scale   :   whole    ; crisp please", "  scale   :   fit    ; crisp please"},
        {"the later of two lines", [](Settings& s) { BindKey(s, GameKeyFire, keys::ScanK); },
         "fire = J\n", "fire = K\n"},
        {"an empty value", [](Settings& s) { s.music_percent = 70; }, "music =\n", "music = 70\n"},
        {"a swap changes both lines", [](Settings& s) { BindKey(s, GameKeyUp, keys::ScanA); },
         "up = W\nleft = A\n", "up = A\nleft = W\n"},
        {"a missing entry ends its section",
         [](Settings& s) { BindKey(s, GameKeyDown, keys::ScanS); }, "wiggle = 3\n",
         "wiggle = 3\ndown = S\n"},
        {"a missing section ends the file", [](Settings& s) { s.escape = EscapeMode::AsksFirst; },
         "music =\n", "music =\n\n[menu]\nescape = asks\n"},
        {"two entries of a missing section, in the file's order",
         [](Settings& s) { BindPadButton(s, PadY, GameKeyBomb); }, "music =\n",
         "music =\n\n[pad]\nb = none\ny = bomb\n"},
        {"a key the file cannot hold by its SDL name",
         [](Settings& s) { BindKey(s, GameKeyFire, keys::ScanSemicolon); }, "fire = J\n",
         "fire = Semicolon\n"},
    };
    for (const Case& c : cases) {
        // The settings must start from this same file. Starting from the defaults would make each
        // entry the player had set look like a change, and the patch would rewrite those lines
        // too.
        Settings s = Parse(kPlayersFile).settings;
        c.change(s);
        std::string want = kPlayersFile;
        if (!c.from.empty()) {
            const std::size_t at = want.find(c.from);
            // The text to replace must occur once, or the expected file would be ambiguous. That
            // is why the case for fire names J: the file gives fire twice, Z and then J, and the
            // later line is the one that counts and is rewritten.
            ASSERT_EQ(at, want.rfind(c.from)) << c.what << ": the place to change is not one";
            want.replace(at, c.from.size(), c.to);
        }
        const std::string patched = sdl_kit::PatchSettingsText(kPlayersFile, s);
        EXPECT_EQ(patched, want) << c.what;
        // The read-back property: the patched file, read again, gives the settings that were
        // saved. Matching the expected text alone would not catch an expectation that was itself
        // written wrongly.
        EXPECT_EQ(Text(Parse(patched).settings), Text(s)) << c.what;
    }
}

// The edges of the in-place rewrite: where a new line goes, which line break it gets, and how a
// value is put in without disturbing what stands beside it.
TEST(SettingsFile, ChangesFitTheFilesLineEndsAndItsLastLine) {
    struct Case {
        const char* what;
        std::string text;
        std::function<void(Settings&)> change;
        std::string want;
    };
    using namespace sdl_kit;
    // B is on no action in these files, so this binding swaps nothing and adds or changes the bomb
    // entry alone.
    const auto bomb_on_b = [](Settings& s) { BindKey(s, GameKeyBomb, keys::ScanB); };
    // A new entry goes after its section's last entry, or its heading, and before the blank lines
    // that follow. It takes the file's own kind of line break, and a last line without one is
    // given one first. Filling "down=;x" needs blanks on both sides, "down= J ;x", because "J;x"
    // would read as one value. An unclosed heading does not end its section: the fire line after
    // "[open" still belongs to [keys].
    const Case cases[] = {
        {"an empty file", "", [](Settings& s) { s.fullscreen = true; }, "[display]\nfullscreen = true\n"},
        {"no line break at the end", "[keys]\nfire = Z", bomb_on_b, "[keys]\nfire = Z\nbomb = B\n"},
        {"line breaks kept", "[keys]\r\nfire = Z\r\n\r\n[sound]\r\n", bomb_on_b,
         "[keys]\r\nfire = Z\r\nbomb = B\r\n\r\n[sound]\r\n"},
        {"a section with only its heading", "[keys]\n\n; end\n", bomb_on_b,
         "[keys]\nbomb = B\n\n; end\n"},
        {"indented entries are entries", "[keys]\n  fire = J\n  weapon = K\n",
         [](Settings& s) { BindKey(s, GameKeyWeapon, keys::ScanL); },
         "[keys]\n  fire = J\n  weapon = L\n"},
        {"a bad value is the line that counts", "[sound]\nmusic = loud ; ok\n",
         [](Settings& s) { s.music_percent = 40; }, "[sound]\nmusic = 40 ; ok\n"},
        {"a line of 306 bytes", "[sound]\nmusic=" + std::string(300, '5') + "\n",
         [](Settings& s) { s.music_percent = 90; }, "[sound]\nmusic=90\n"},
        {"a long comment after a long value", "[sound]\nmusic = " + std::string(300, '5') + " ; " +
             std::string(500, 'c') + "\n",
         [](Settings& s) { s.music_percent = 9; }, "[sound]\nmusic = 9 ; " + std::string(500, 'c') + "\n"},
        {"an empty last line and a line put in after it", "[keys]\ndown =",
         [](Settings& s) {
             // Two edits meet at the end of the text: the value goes into the last line, and a new
             // line goes after it. The value must come first and the missing line break between
             // them, giving "down = J" and then "bomb = B".
             BindKey(s, GameKeyDown, keys::ScanJ);
             BindKey(s, GameKeyBomb, keys::ScanB);
         },
         "[keys]\ndown = J\nbomb = B\n"},
        {"an empty value before a comment", "[keys]\ndown = ; to choose\n",
         [](Settings& s) { BindKey(s, GameKeyDown, keys::ScanJ); }, "[keys]\ndown = J ; to choose\n"},
        {"an empty value against its comment", "[keys]\ndown=;x\r\n",
         [](Settings& s) { BindKey(s, GameKeyDown, keys::ScanJ); }, "[keys]\ndown= J ;x\r\n"},
        {"a value against its separator", "[keys]\r\ndown:K\r\n",
         [](Settings& s) { BindKey(s, GameKeyDown, keys::ScanS); }, "[keys]\r\ndown:S\r\n"},
        {"a byte order mark and a spaced heading", "\xEF\xBB\xBF[ keys ]\nfire = Z\n",
         [](Settings& s) { BindKey(s, GameKeyFire, keys::ScanJ); }, "\xEF\xBB\xBF[ keys ]\nfire = J\n"},
        {"a line put in at the end and a new section after it", "[sound]\nmusic = 5",
         [](Settings& s) {
             // Both additions belong at the end of the text. The line for [sound] has to come
             // before the new [menu] section, or effects would be read as an entry of [menu] and
             // lost.
             s.effects_percent = 50;
             s.escape = EscapeMode::AsksFirst;
         },
         "[sound]\nmusic = 5\neffects = 50\n\n[menu]\nescape = asks\n"},
        {"a section given twice grows at its last line", "[keys]\nfire = Z\n[sound]\n[keys]\nup = W\n\n",
         [](Settings& s) { BindKey(s, GameKeyBomb, keys::ScanB); },
         "[keys]\nfire = Z\n[sound]\n[keys]\nup = W\nbomb = B\n\n"},
        {"junk lines stay as they are", "[keys]\nfire true\n\x01\x02\n[open\nfire = Z\n",
         [](Settings& s) { BindKey(s, GameKeyFire, keys::ScanJ); },
         "[keys]\nfire true\n\x01\x02\n[open\nfire = J\n"},
        {"a heading's trailing words", "[keys] ; the keys\nfire = Z ; mine\n",
         [](Settings& s) { BindKey(s, GameKeyFire, keys::ScanSemicolon); },
         "[keys] ; the keys\nfire = Semicolon ; mine\n"},
        {"the value that counts is not the first", "[keys]\nfire = J\nfire = Banana\n",
         [](Settings& s) { BindKey(s, GameKeyFire, keys::ScanZ); }, "[keys]\nfire = J\nfire = Z\n"},
    };
    for (const Case& c : cases) {
        // Some of these texts hold values that do not read, such as "music = loud". The change is
        // then made on top of the default that was kept, and the bad line itself is replaced, with
        // no second line added after it.
        Settings s = Parse(c.text).settings;
        c.change(s);
        const std::string patched = sdl_kit::PatchSettingsText(c.text, s);
        EXPECT_EQ(patched, c.want) << c.what;
        EXPECT_EQ(Text(Parse(patched).settings), Text(s)) << c.what;
    }
}

// After a clash or a refusal is settled a save writes what the game plays with, and the file
// then reads the same with nothing to say.
TEST(SettingsFile, ASaveAfterAClashOrARefusalLeavesAFileWithoutOne) {
    // The file before the save and after it. Each text is one whose reading has something to say.
    struct Case {
        std::string text, saved;
    };
    // In the first file fire takes X, so weapon is played with Z; weapon has no line, and one is
    // added. In the other two the refused line is rewritten to the key the action kept, Escape for
    // quit and Space for start, with the trailing comment left in place.
    const Case cases[] = {
        {"[keys]\nfire = X\n", "[keys]\nfire = X\nweapon = Z\n"},
        {"[keys]\nquit = Space\n", "[keys]\nquit = Escape\n"},
        {"[keys]\nstart = Escape ; why not\n", "[keys]\nstart = Space ; why not\n"},
    };
    for (const Case& c : cases) {
        const Parsed read = Parse(c.text);
        EXPECT_NE(read.complaints, "") << c.text;
        // The settings patched in are the very ones this text was read into, and yet the text must
        // change. The patch therefore has to go by what the lines themselves say and not by what
        // they settle to; comparing settled settings would find no difference and leave the clash
        // in the file.
        const std::string saved = sdl_kit::PatchSettingsText(c.text, read.settings);
        EXPECT_EQ(saved, c.saved);
        const Parsed again = Parse(saved);
        // Were anything still said here, the same complaint would come back at each start,
        // although the file had been saved since.
        EXPECT_EQ(again.complaints, "") << saved;
        EXPECT_EQ(Text(again.settings), Text(read.settings)) << saved;
    }
}

// A [keys] section as a file gives it, and what its settling leaves.
struct SettlingCase {
    const char* what;
    std::string keys;                                               // the section's lines
    std::vector<std::pair<sdl_kit::GameKey, keys::Scancode>> want;  // actions and their keys
    std::string complaints;                                         // all that is said
};

// Reads the section: the actions named have their keys, every action keeps a key of its own,
// and what is said is exactly the complaints.
void ExpectSettled(const SettlingCase& c) {
    using namespace sdl_kit;
    const Parsed p = Parse("[keys]\n" + c.keys);
    for (const auto& [action, code] : c.want)
        EXPECT_EQ(p.settings.keys[action], code) << c.what << ": " << kGameKeys[action].name;
    // Compares each pair of actions once. A key on two actions would leave one press with two
    // meanings, so this is checked over the whole set and not only for the actions a case names.
    for (int i = 0; i < kGameKeyCount; ++i)
        for (int j = 0; j < i; ++j) EXPECT_NE(p.settings.keys[i], p.settings.keys[j]) << c.what;
    // The whole text is compared, so a complaint too many fails as surely as a missing one.
    EXPECT_EQ(p.complaints, c.complaints) << c.what;
}

// Keys the file gives to two actions: the later line keeps the key, and the action it was
// taken from gets the one the later line's action had, as on the options screen.
TEST(Binding, ClashingKeysInTheFileAreSaidAndSettledSoEveryActionKeepsOne) {
    using namespace sdl_kit;
    // With three actions on J, bomb first takes it from fire, which gets bomb's C; then start
    // takes it from bomb, which gets Space. When fire is given twice only its last line counts:
    // had "fire = Space" been carried out first, start would have lost Space for good. Lines that
    // merely trade keys, like up and down, are not a clash and nothing is said.
    const SettlingCase cases[] = {
        {"a key on another's default key", "fire = X\n",
         {{GameKeyFire, keys::ScanX}, {GameKeyWeapon, keys::ScanZ}},
         "settings.ini:2: fire = X takes weapon's default key; weapon gets Z\n"},
        {"the later of two lines keeps it", "fire = J\nbomb = J\n",
         {{GameKeyBomb, keys::ScanJ}, {GameKeyFire, keys::ScanC}},
         "settings.ini:2: fire = J clashes with bomb = J on line 3, the later line, which keeps "
         "it; fire gets C\n"},
        {"two movement keys swapped", "up = Down\ndown = Up\n",
         {{GameKeyUp, keys::ScanDown}, {GameKeyDown, keys::ScanUp}}, ""},
        {"three keys turned round", "fire = X\nweapon = C\nbomb = Z\n",
         {{GameKeyFire, keys::ScanX}, {GameKeyWeapon, keys::ScanC}, {GameKeyBomb, keys::ScanZ}},
         ""},
        {"three actions on one key", "fire = J\nbomb = J\nstart = J\n",
         {{GameKeyStart, keys::ScanJ}, {GameKeyFire, keys::ScanC}, {GameKeyBomb, keys::ScanSpace}},
         "settings.ini:2: fire = J clashes with start = J on line 4, the later line, which keeps "
         "it; fire gets C\n"
         "settings.ini:3: bomb = J clashes with start = J on line 4, the later line, which keeps "
         "it; bomb gets Space\n"},
        {"one action given twice is no clash", "fire = Space\nfire = J\n",
         {{GameKeyFire, keys::ScanJ}, {GameKeyStart, keys::ScanSpace}}, ""},
        {"a clash with a key that went free", "fire = X\nweapon = Left\nleft = Z\nup = X\n",
         {{GameKeyUp, keys::ScanX}, {GameKeyFire, keys::ScanUp}, {GameKeyWeapon, keys::ScanLeft},
          {GameKeyLeft, keys::ScanZ}},
         "settings.ini:2: fire = X clashes with up = X on line 5, the later line, which keeps it; "
         "fire gets Up\n"},
    };
    for (const SettlingCase& c : cases) ExpectSettled(c);
}

// Each action bound once on the options screen, in some order, or written in that order in the
// file: the same keys, and the same refusals, when the lines clash.
TEST(Binding, TheFileSettlesAsTheOptionsScreenBindsKeys) {
    using namespace sdl_kit;
    using Bindings = std::vector<std::pair<GameKey, keys::Scancode>>;
    // In the fourth case bomb takes Z and fire gets C; weapon takes Z and bomb gets X; fire takes
    // X and bomb gets C. Quit on C would then hand Escape to bomb, so it is refused, and quit
    // stays on Escape. In the third case each step moves a key on, and the three actions end with
    // their keys turned round.
    const Bindings cases[] = {
        {{GameKeyQuit, keys::ScanSpace}},
        {{GameKeyStart, keys::ScanReturn}, {GameKeyFire, keys::ScanReturn}},
        {{GameKeyUp, keys::ScanDown}, {GameKeyLeft, keys::ScanUp}, {GameKeyDown, keys::ScanLeft}},
        {{GameKeyBomb, keys::ScanZ}, {GameKeyWeapon, keys::ScanZ}, {GameKeyFire, keys::ScanX},
         {GameKeyQuit, keys::ScanC}},
        {{GameKeyRight, keys::ScanD}, {GameKeyLeft, keys::ScanD}, {GameKeyUp, keys::ScanD},
         {GameKeyDown, keys::ScanS}},
    };
    for (const Bindings& bindings : cases) {
        Settings bound = DefaultSettings();
        std::string text = "[keys]\n";
        for (const auto& [action, code] : bindings) {
            // The refusal has to be asked for first, because BindKey itself refuses nothing: it
            // would put quit on Space and give start Escape in return.
            if (KeyBindingRefusal(bound, action, code) == nullptr) BindKey(bound, action, code);
            // The line is written even when the screen refused the binding, so the reader has to
            // come to the same refusal by itself.
            text += std::string(kGameKeys[action].name) + " = " + keys::ScancodeName(code) + "\n";
        }
        EXPECT_EQ(Text(Parse(text).settings), Text(bound)) << text;
    }
}

// Space always starts and Escape always quits: a line that would take either from that meaning
// keeps the key the action would otherwise have, and is said.
TEST(Binding, ALineThatWouldTakeSpaceOrEscapeAwayIsRefusedAndSaid) {
    using namespace sdl_kit;
    // Space and Escape stay protected when no action holds them: once start has moved to Return,
    // quit still cannot have Space. A swap is refused too if it would pass Escape on, as when quit
    // takes X from weapon. But with "weapon = C" also in the file, weapon has a key of its own
    // line and is not handed Escape, so quit may have X.
    const SettlingCase cases[] = {
        {"quit on Space", "quit = Space\n",
         {{GameKeyQuit, keys::ScanEscape}, {GameKeyStart, keys::ScanSpace}},
         "settings.ini:2: quit = Space is refused (Space always starts a run: quit cannot have it); "
         "quit keeps Escape\n"},
        {"quit on Space after start left it", "start = Return\nquit = Space\n",
         {{GameKeyQuit, keys::ScanEscape}, {GameKeyStart, keys::ScanReturn}},
         "settings.ini:3: quit = Space is refused (Space always starts a run: quit cannot have it); "
         "quit keeps Escape\n"},
        {"start on Escape", "start = Escape\n",
         {{GameKeyQuit, keys::ScanEscape}, {GameKeyStart, keys::ScanSpace}},
         "settings.ini:2: start = Escape is refused (Escape always quits: choose another key); start "
         "keeps Space\n"},
        {"fire on Escape after quit left it", "quit = Q\nfire = Escape\n",
         {{GameKeyQuit, keys::ScanQ}, {GameKeyFire, keys::ScanZ}},
         "settings.ini:3: fire = Escape is refused (Escape always quits: choose another key); fire "
         "keeps Z\n"},
        {"quit on a key whose action would get Escape", "quit = X\nweapon = X\n",
         {{GameKeyQuit, keys::ScanEscape}, {GameKeyWeapon, keys::ScanX}},
         "settings.ini:2: quit = X is refused (Escape always quits: choose another key); quit keeps "
         "Escape\n"},
        {"the refused line's own key is free for another", "quit = Space\nfire = Q\n",
         {{GameKeyQuit, keys::ScanEscape}, {GameKeyFire, keys::ScanQ}},
         "settings.ini:2: quit = Space is refused (Space always starts a run: quit cannot have it); "
         "quit keeps Escape\n"},
        {"lines giving each its own key take them whatever their order",
         "quit = X\nweapon = C\nbomb = V\n",
         {{GameKeyQuit, keys::ScanX}, {GameKeyWeapon, keys::ScanC}, {GameKeyBomb, keys::ScanV}},
         ""},
    };
    for (const SettlingCase& c : cases) ExpectSettled(c);
}

// However two lines of the file clash, the settling never gives quit Space, nor another action
// Escape, and leaves every action a key of its own.
TEST(Binding, SettlingNeverGivesSpaceOrEscapeAwayThroughASwap) {
    using namespace sdl_kit;
    // Besides the two protected keys, these are the default keys of fire, weapon and up, which
    // cause swaps, and J, which no action has by default.
    const keys::Scancode keys[] = {keys::ScanSpace, keys::ScanEscape, keys::ScanZ,
                                 keys::ScanX, keys::ScanUp, keys::ScanJ};
    // Tries each pair of actions with each pair of keys, in both orders, the same action twice
    // included. The third line is there to disturb what the first two settled to; it visits only
    // each fourth action and two keys, which keeps the number of texts down.
    for (int a = 0; a < kGameKeyCount; ++a)
        for (keys::Scancode ka : keys)
            for (int b = 0; b < kGameKeyCount; ++b)
                for (keys::Scancode kb : keys)
                    for (int c = 0; c < kGameKeyCount; c += 4)
                        for (keys::Scancode kc : {keys::ScanSpace, keys::ScanX}) {
                            const std::string text =
                                std::string("[keys]\n") + kGameKeys[a].name + " = " +
                                keys::ScancodeName(ka) + "\n" + kGameKeys[b].name + " = " +
                                keys::ScancodeName(kb) + "\n" + kGameKeys[c].name + " = " +
                                keys::ScancodeName(kc) + "\n";
                            const Settings s = Parse(text).settings;
                            // Assertions that stop the test are used here, so that a broken rule
                            // reports the first failing text and not thousands of them.
                            ASSERT_NE(s.keys[GameKeyQuit], keys::ScanSpace) << text;
                            for (int k = 0; k < kGameKeyCount; ++k) {
                                if (k != GameKeyQuit) {
                                    ASSERT_NE(s.keys[k], keys::ScanEscape) << text;
                                }
                                for (int j = 0; j < k; ++j) ASSERT_NE(s.keys[k], s.keys[j]) << text;
                            }
                        }
}

// BindKey alone, without the refusals: a key in use goes to the new action, and the action that
// held it gets the new one's old key. Since the two are exchanged, no action is left without a key
// and none shares one.
TEST(Binding, AKeyTakenFromAnotherActionSwapsSoEveryActionKeepsOne) {
    struct Case {
        sdl_kit::GameKey action;
        int scancode;
        sdl_kit::GameKey other;  // the action that held it
        int other_gets;
    };
    // Quit on Space gives start Escape, which shows that whoever calls BindKey must check for a
    // refusal beforehand. A free key displaces nobody: up moves to W and down stays on Down.
    // Binding an action to the key it already has must change nothing.
    const Case cases[] = {
        {sdl_kit::GameKeyFire, keys::ScanX, sdl_kit::GameKeyWeapon, keys::ScanZ},
        {sdl_kit::GameKeyQuit, keys::ScanSpace, sdl_kit::GameKeyStart, keys::ScanEscape},
        {sdl_kit::GameKeyUp, keys::ScanW, sdl_kit::GameKeyDown, keys::ScanDown},  // free key
        {sdl_kit::GameKeyBomb, keys::ScanC, sdl_kit::GameKeyBomb, keys::ScanC},   // its own
    };
    for (const Case& c : cases) {
        Settings s = DefaultSettings();
        const Settings before = s;
        sdl_kit::BindKey(s, c.action, c.scancode);
        EXPECT_EQ(s.keys[c.action], c.scancode) << c.action;
        EXPECT_EQ(s.keys[c.other], c.other_gets) << c.action;
        for (int i = 0; i < sdl_kit::kGameKeyCount; ++i) {
            // A swap touches two actions at most. For a free key or the action's own key, this
            // leaves only the bound action to change.
            if (i != c.action && i != c.other) {
                EXPECT_EQ(s.keys[i], before.keys[i]) << i;
            }
            for (int j = 0; j < i; ++j) EXPECT_NE(s.keys[i], s.keys[j]) << i << " and " << j;
        }
    }
}

TEST(Binding, APadButtonTakenForAnActionGivesItsOldActionToTheButtonsThatHadIt) {
    Settings s = DefaultSettings();  // a: fire, b: bomb, y: none
    // Button b gives up bomb for fire, so a, which stood for fire, gets bomb. Without the exchange
    // no face button would drop bombs any more.
    sdl_kit::BindPadButton(s, sdl_kit::PadB, sdl_kit::GameKeyFire);
    EXPECT_EQ(s.pad[sdl_kit::PadB], sdl_kit::GameKeyFire);
    EXPECT_EQ(s.pad[sdl_kit::PadA], sdl_kit::GameKeyBomb);
    // By now bomb is on a, not b, so it is a that gets y's old action.
    sdl_kit::BindPadButton(s, sdl_kit::PadY, sdl_kit::GameKeyBomb);
    EXPECT_EQ(s.pad[sdl_kit::PadY], sdl_kit::GameKeyBomb);
    EXPECT_EQ(s.pad[sdl_kit::PadA], sdl_kit::kNoAction);  // y stood for nothing
    // A button that had neither of the two actions keeps its own through both exchanges.
    EXPECT_EQ(s.pad[sdl_kit::PadX], sdl_kit::GameKeyWeapon);
}

}  // namespace

namespace {

// The board's entries go through the same reader as the rest, but two of them are free text and
// may be empty. An empty address means that the board is off.
TEST(BoardSettings, OffByDefaultAndEachValueReadsBackOrKeepsItsDefault) {
    const Settings d = DefaultSettings();
    EXPECT_EQ(d.board_address, "") << "the game must never reach the network unless asked";
    EXPECT_EQ(d.board_name, "");
    EXPECT_TRUE(d.board_send);
    struct Case {
        const char* text;
        std::string address, name;
        bool send;
        const char* complaint;  // in the complaints, or "" for none
    };
    // Only the first separator splits an entry, so the colons of an address stay in its value. An
    // empty address or name is accepted in silence, unlike an empty volume. A name may hold
    // letters beyond ASCII, and a trailing comment is still cut from it. The address under
    // [display] shows that the section decides which entry is meant.
    const Case cases[] = {
        {"[board]\naddress = https://board.example:8443/x\nname = Ana B\nsend = false\n",
         "https://board.example:8443/x", "Ana B", false, ""},
        {"[board]\naddress =\nname =\n", "", "", true, ""},
        {"[BOARD]\nAddress = http://127.0.0.1:9\n", "http://127.0.0.1:9", "", true, ""},
        {"[board]\nsend = maybe\n", "", "", true, "maybe for board.send, true or false; the default, true, is kept"},
        {"[board]\nname = Zoë ; a comment\n", "", "Zoë", true, ""},
        {"[display]\naddress = https://elsewhere\n", "", "", true, ""},  // not the board's
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const Parsed p = Parse(c.text);
        EXPECT_EQ(p.settings.board_address, c.address);
        EXPECT_EQ(p.settings.board_name, c.name);
        EXPECT_EQ(p.settings.board_send, c.send);
        if (*c.complaint == 0) {
            EXPECT_EQ(p.complaints, "");
        } else {
            EXPECT_NE(p.complaints.find(c.complaint), std::string::npos) << p.complaints;
        }
    }
}

TEST(BoardSettings, TheBoardIsWrittenInItsOwnSectionAndAddedToAnOlderFile) {
    // Send is turned off because its default is on; left alone, it would read back right even if
    // it were never written.
    Settings s = DefaultSettings();
    s.board_address = "https://board.example";
    s.board_name = "Ana";
    s.board_send = false;
    const std::string text = sdl_kit::SettingsText(s);
    // The line breaks on both sides make sure that the heading stands on a line of its own.
    EXPECT_NE(text.find("\n[board]\n"), std::string::npos) << text;
    const Parsed back = Parse(text);
    EXPECT_EQ(back.complaints, "");
    EXPECT_EQ(back.settings.board_address, "https://board.example");
    EXPECT_EQ(back.settings.board_name, "Ana");
    EXPECT_FALSE(back.settings.board_send);
    // The defaults' text reads back as off, with nothing to complain of.
    const Parsed off = Parse(sdl_kit::SettingsText(DefaultSettings()));
    EXPECT_EQ(off.complaints, "");
    EXPECT_EQ(off.settings.board_address, "");

    const std::string old = "[sound]\nmusic = 50\n";
    // The new settings start from the old file's, so music stays at 50 and the board's two entries
    // are the only difference to write.
    const std::string patched = sdl_kit::PatchSettingsText(old, [&] {
        Settings t = Parse(old).settings;
        t.board_address = "http://192.168.1.4:8080";
        t.board_name = "Ana";
        return t;
    }());
    // The new section goes after a blank line at the end. There is no line for send, because it
    // still has its default and the older file never gave it.
    EXPECT_EQ(patched, old + "\n[board]\naddress = http://192.168.1.4:8080\nname = Ana\n");
    // And back to off: the address line stays, emptied.
    Settings off_again = Parse(patched).settings;
    off_again.board_address = "";
    // An entry that goes back to its default is rewritten where it stands and not taken out, so
    // the player's line and its place are kept. The name is untouched by this.
    const std::string emptied = sdl_kit::PatchSettingsText(patched, off_again);
    EXPECT_EQ(Parse(emptied).settings.board_address, "");
    EXPECT_NE(emptied.find("address ="), std::string::npos) << emptied;
}

}  // namespace
