// Every scancode's name reads back as that scancode, the names SDL gave read as they always
// did, and the settings file keeps every key.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "platform/keys/key_names.h"
#include "platform/settings/settings.h"

namespace {

using keys::kScancodeCount;
using keys::ScancodeFromName;
using keys::ScancodeName;

std::string Cased(std::string name, int (*change)(int)) {
    for (char& c : name) c = static_cast<char>(change(static_cast<unsigned char>(c)));
    return name;
}

TEST(KeyNames, EveryScancodeHasANameThatReadsBackAsItself) {
    EXPECT_EQ(ScancodeName(keys::ScanUnknown), nullptr);
    for (int code = 1; code < kScancodeCount; ++code) {
        const char* name = ScancodeName(code);
        ASSERT_NE(name, nullptr) << code;
        const std::string text = name;
        ASSERT_FALSE(text.empty()) << code;
        EXPECT_LT(text.size(), static_cast<std::size_t>(keys::kMaxKeyNameBytes)) << code;
        // Text a settings line keeps whole: printable, no space at either end.
        for (char c : text) EXPECT_TRUE(c > ' ' - 1 && c <= '~') << code << " '" << text << "'";
        EXPECT_NE(text.front(), ' ') << code;
        EXPECT_NE(text.back(), ' ') << code;
        EXPECT_EQ(ScancodeFromName(text), code) << "'" << text << "'";
        EXPECT_EQ(ScancodeFromName(Cased(text, ::toupper)), code) << text;
        EXPECT_EQ(ScancodeFromName(Cased(text, ::tolower)), code) << text;
    }
}

TEST(KeyNames, TheKeysSdlLeftUnnamedHaveNamesOfTheirOwn) {
    struct Case {
        int code;
        const char* name;
    };
    const Case cases[] = {
        {keys::ScanNonUsBackslash, "<>"},       {keys::ScanInternational1, "Ro"},
        {keys::ScanInternational3, "Yen"},      {keys::ScanInternational9, "International 9"},
        {keys::ScanLang1, "Hangul"},            {keys::ScanLang2, "Hanja"},
        {keys::ScanLang9, "Lang 9"},            {keys::ScanLockingCapsLock, "Locking CapsLock"},
        {keys::ScanReturn2, "Return 2"},        {keys::ScanSemicolon, "Semicolon"},
        {1, "Scancode 1"},                      {165, "Scancode 165"},
        {232, "Scancode 232"},                  {256, "Scancode 256"},
        {291, "Scancode 291"},                  {kScancodeCount - 1, "Scancode 511"},
    };
    for (const Case& c : cases) EXPECT_STREQ(ScancodeName(c.code), c.name) << c.code;
    // Each of the international and language keys by a name, not by its number.
    for (int code = keys::ScanInternational1; code <= keys::ScanLang9; ++code)
        EXPECT_EQ(std::string(ScancodeName(code)).find("Scancode"), std::string::npos) << code;
}

TEST(KeyNames, NamesOfNoKeyReadAsNone) {
    for (const char* name : {"", " ", "Spacebar", "Space ", " Space", "none", "Scancode 0",
                             "Scancode 512", "Scancode 01", "Scancode", "Keypad", "Return2",
                             "Semicolon;", "Z\tZ"})
        EXPECT_EQ(ScancodeFromName(name), keys::ScanUnknown) << "'" << name << "'";
    EXPECT_EQ(ScancodeFromName(std::string("Z\0", 2)), keys::ScanUnknown);
    EXPECT_EQ(ScancodeFromName(std::string(200, 'A')), keys::ScanUnknown);
    EXPECT_EQ(ScancodeName(-1), nullptr);
    EXPECT_EQ(ScancodeName(kScancodeCount), nullptr);
}

// A settings file written with SDL's names reads the same: each name SDL gives reads as the
// key SDL reads it as ("Return", which SDL gives RETURN2 too, as Return).
TEST(KeyNames, TheNamesSdlGaveReadAsTheyDid) {
    int named = 0;
    for (int code = 1; code < SDL_NUM_SCANCODES; ++code) {
        const char* sdl = SDL_GetScancodeName(static_cast<SDL_Scancode>(code));
        if (sdl[0] == '\0') continue;
        ++named;
        EXPECT_EQ(ScancodeFromName(sdl), SDL_GetScancodeFromName(sdl)) << code << " " << sdl;
        // The file writes SDL's name wherever that name is the key's own.
        if (SDL_GetScancodeFromName(sdl) == code && code != keys::ScanSemicolon) {
            EXPECT_STREQ(ScancodeName(code), sdl) << code;
        }
    }
    EXPECT_EQ(named, 227);  // SDL 2.26 names 227 of 511 codes; the table covers every one
    // Our numbering is SDL's.
    constexpr auto same = [](int ours, int sdl) { return ours == sdl; };
    static_assert(same(kScancodeCount, SDL_NUM_SCANCODES));
    static_assert(same(keys::ScanSpace, SDL_SCANCODE_SPACE) && same(keys::ScanEscape, SDL_SCANCODE_ESCAPE));
    static_assert(same(keys::ScanNonUsBackslash, SDL_SCANCODE_NONUSBACKSLASH));
    static_assert(same(keys::ScanInternational1, SDL_SCANCODE_INTERNATIONAL1));
    static_assert(same(keys::ScanLang9, SDL_SCANCODE_LANG9) && same(keys::ScanReturn2, SDL_SCANCODE_RETURN2));
    static_assert(same(keys::ScanKpHexadecimal, SDL_SCANCODE_KP_HEXADECIMAL));
    static_assert(same(keys::ScanRightGui, SDL_SCANCODE_RGUI) && same(keys::ScanModeSwitch, SDL_SCANCODE_MODE));
    static_assert(same(keys::ScanEndCall, SDL_SCANCODE_ENDCALL));
}

// Any key bound is written in the file, and reads back as the same key, from a new file and
// from a line the player wrote with a comment after it.
TEST(KeyNames, TheSettingsFileWritesAndReadsEveryKey) {
    using namespace sdl_kit;
    const std::string players = "[keys]\nfire = Z   ; my key\nquit = Escape\n";
    for (int code = 1; code < kScancodeCount; ++code) {
        const GameKey action = code == keys::ScanEscape ? GameKeyQuit : GameKeyFire;
        Settings s = DefaultSettings();
        ASSERT_EQ(KeyBindingRefusal(s, action, code), nullptr) << code;
        BindKey(s, action, code);
        const std::string name = ScancodeName(code);
        for (const std::string& text : {SettingsText(s), PatchSettingsText(players, s)}) {
            std::string complaints;
            const Settings read = ParseSettings(text, "settings.ini", complaints);
            EXPECT_EQ(read.keys[action], code) << name << " in\n" << text;
            EXPECT_EQ(complaints, "") << name;
        }
        EXPECT_NE(PatchSettingsText(players, s).find(kGameKeys[action].name + std::string(" = ") + name),
                  std::string::npos)
            << name;
    }
}

}  // namespace
