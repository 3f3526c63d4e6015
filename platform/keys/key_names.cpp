// Owns the table of key names: ours for every scancode, SDL's where SDL has a name of its own.
#include "platform/keys/key_names.h"

#include <cstddef>

namespace keys {
namespace {

// Builds, while compiling, one table with a name for each scancode from 1 to 511, and answers
// lookups both ways from it. MakeNames first writes a numbered name for each code, then lays the
// rows of kNamedKeys over those that have a name of their own. ScancodeName indexes the finished
// table; ScancodeFromName searches the same table without regard to case, then the few extra
// spellings that are read but not written. Since both use one table, a name that was written out
// reads back as the code it came from, so long as no two rows share a name.
struct NamedKey {
    Scancode code;
    const char* name;
};

// Every key with a name of its own. SDL's names, but for Semicolon and Return 2 (SDL writes
// ";" and "Return", which read back as Return's code), and the keys SDL 2 leaves unnamed: the
// ISO key, the locking keys and the international and language keys.
constexpr NamedKey kNamedKeys[] = {
    {ScanA, "A"}, {ScanB, "B"}, {ScanC, "C"}, {ScanD, "D"}, {ScanE, "E"}, {ScanF, "F"},
    {ScanG, "G"}, {ScanH, "H"}, {ScanI, "I"}, {ScanJ, "J"}, {ScanK, "K"}, {ScanL, "L"},
    {ScanM, "M"}, {ScanN, "N"}, {ScanO, "O"}, {ScanP, "P"}, {ScanQ, "Q"}, {ScanR, "R"},
    {ScanS, "S"}, {ScanT, "T"}, {ScanU, "U"}, {ScanV, "V"}, {ScanW, "W"}, {ScanX, "X"},
    {ScanY, "Y"}, {ScanZ, "Z"}, {Scan1, "1"}, {Scan2, "2"}, {Scan3, "3"}, {Scan4, "4"},
    {Scan5, "5"}, {Scan6, "6"}, {Scan7, "7"}, {Scan8, "8"}, {Scan9, "9"}, {Scan0, "0"},
    {ScanReturn, "Return"}, {ScanEscape, "Escape"}, {ScanBackspace, "Backspace"}, {ScanTab, "Tab"},
    {ScanSpace, "Space"}, {ScanMinus, "-"}, {ScanEquals, "="}, {ScanLeftBracket, "["},
    {ScanRightBracket, "]"}, {ScanBackslash, "\\"}, {ScanNonUsHash, "#"},
    {ScanSemicolon, "Semicolon"}, {ScanApostrophe, "'"}, {ScanGrave, "`"}, {ScanComma, ","},
    {ScanPeriod, "."}, {ScanSlash, "/"}, {ScanCapsLock, "CapsLock"}, {ScanF1, "F1"}, {ScanF2, "F2"},
    {ScanF3, "F3"}, {ScanF4, "F4"}, {ScanF5, "F5"}, {ScanF6, "F6"}, {ScanF7, "F7"}, {ScanF8, "F8"},
    {ScanF9, "F9"}, {ScanF10, "F10"}, {ScanF11, "F11"}, {ScanF12, "F12"},
    {ScanPrintScreen, "PrintScreen"}, {ScanScrollLock, "ScrollLock"}, {ScanPause, "Pause"},
    {ScanInsert, "Insert"}, {ScanHome, "Home"}, {ScanPageUp, "PageUp"}, {ScanDelete, "Delete"},
    {ScanEnd, "End"}, {ScanPageDown, "PageDown"}, {ScanRight, "Right"}, {ScanLeft, "Left"},
    {ScanDown, "Down"}, {ScanUp, "Up"}, {ScanNumLock, "Numlock"}, {ScanKpDivide, "Keypad /"},
    {ScanKpMultiply, "Keypad *"}, {ScanKpMinus, "Keypad -"}, {ScanKpPlus, "Keypad +"},
    {ScanKpEnter, "Keypad Enter"}, {ScanKp1, "Keypad 1"}, {ScanKp2, "Keypad 2"},
    {ScanKp3, "Keypad 3"}, {ScanKp4, "Keypad 4"}, {ScanKp5, "Keypad 5"}, {ScanKp6, "Keypad 6"},
    {ScanKp7, "Keypad 7"}, {ScanKp8, "Keypad 8"}, {ScanKp9, "Keypad 9"}, {ScanKp0, "Keypad 0"},
    {ScanKpPeriod, "Keypad ."}, {ScanNonUsBackslash, "<>"}, {ScanApplication, "Application"},
    {ScanPower, "Power"}, {ScanKpEquals, "Keypad ="}, {ScanF13, "F13"}, {ScanF14, "F14"},
    {ScanF15, "F15"}, {ScanF16, "F16"}, {ScanF17, "F17"}, {ScanF18, "F18"}, {ScanF19, "F19"},
    {ScanF20, "F20"}, {ScanF21, "F21"}, {ScanF22, "F22"}, {ScanF23, "F23"}, {ScanF24, "F24"},
    {ScanExecute, "Execute"}, {ScanHelp, "Help"}, {ScanMenu, "Menu"}, {ScanSelect, "Select"},
    {ScanStop, "Stop"}, {ScanAgain, "Again"}, {ScanUndo, "Undo"}, {ScanCut, "Cut"},
    {ScanCopy, "Copy"}, {ScanPaste, "Paste"}, {ScanFind, "Find"}, {ScanMute, "Mute"},
    {ScanVolumeUp, "VolumeUp"}, {ScanVolumeDown, "VolumeDown"},
    {ScanLockingCapsLock, "Locking CapsLock"}, {ScanLockingNumLock, "Locking Numlock"},
    {ScanLockingScrollLock, "Locking ScrollLock"}, {ScanKpComma, "Keypad ,"},
    {ScanKpEqualsAs400, "Keypad = (AS400)"}, {ScanInternational1, "Ro"},
    {ScanInternational2, "Katakana Hiragana"}, {ScanInternational3, "Yen"},
    {ScanInternational4, "Henkan"}, {ScanInternational5, "Muhenkan"},
    {ScanInternational6, "International 6"}, {ScanInternational7, "International 7"},
    {ScanInternational8, "International 8"}, {ScanInternational9, "International 9"},
    {ScanLang1, "Hangul"}, {ScanLang2, "Hanja"}, {ScanLang3, "Katakana"}, {ScanLang4, "Hiragana"},
    {ScanLang5, "Zenkaku Hankaku"}, {ScanLang6, "Lang 6"}, {ScanLang7, "Lang 7"},
    {ScanLang8, "Lang 8"}, {ScanLang9, "Lang 9"}, {ScanAltErase, "AltErase"},
    {ScanSysReq, "SysReq"}, {ScanCancel, "Cancel"}, {ScanClear, "Clear"}, {ScanPrior, "Prior"},
    {ScanReturn2, "Return 2"}, {ScanSeparator, "Separator"}, {ScanOut, "Out"}, {ScanOper, "Oper"},
    {ScanClearAgain, "Clear / Again"}, {ScanCrSel, "CrSel"}, {ScanExSel, "ExSel"},
    {ScanKp00, "Keypad 00"}, {ScanKp000, "Keypad 000"},
    {ScanThousandsSeparator, "ThousandsSeparator"}, {ScanDecimalSeparator, "DecimalSeparator"},
    {ScanCurrencyUnit, "CurrencyUnit"}, {ScanCurrencySubUnit, "CurrencySubUnit"},
    {ScanKpLeftParen, "Keypad ("}, {ScanKpRightParen, "Keypad )"}, {ScanKpLeftBrace, "Keypad {"},
    {ScanKpRightBrace, "Keypad }"}, {ScanKpTab, "Keypad Tab"},
    {ScanKpBackspace, "Keypad Backspace"}, {ScanKpA, "Keypad A"}, {ScanKpB, "Keypad B"},
    {ScanKpC, "Keypad C"}, {ScanKpD, "Keypad D"}, {ScanKpE, "Keypad E"}, {ScanKpF, "Keypad F"},
    {ScanKpXor, "Keypad XOR"}, {ScanKpPower, "Keypad ^"}, {ScanKpPercent, "Keypad %"},
    {ScanKpLess, "Keypad <"}, {ScanKpGreater, "Keypad >"}, {ScanKpAmpersand, "Keypad &"},
    {ScanKpDblAmpersand, "Keypad &&"}, {ScanKpVerticalBar, "Keypad |"},
    {ScanKpDblVerticalBar, "Keypad ||"}, {ScanKpColon, "Keypad :"}, {ScanKpHash, "Keypad #"},
    {ScanKpSpace, "Keypad Space"}, {ScanKpAt, "Keypad @"}, {ScanKpExclam, "Keypad !"},
    {ScanKpMemStore, "Keypad MemStore"}, {ScanKpMemRecall, "Keypad MemRecall"},
    {ScanKpMemClear, "Keypad MemClear"}, {ScanKpMemAdd, "Keypad MemAdd"},
    {ScanKpMemSubtract, "Keypad MemSubtract"}, {ScanKpMemMultiply, "Keypad MemMultiply"},
    {ScanKpMemDivide, "Keypad MemDivide"}, {ScanKpPlusMinus, "Keypad +/-"},
    {ScanKpClear, "Keypad Clear"}, {ScanKpClearEntry, "Keypad ClearEntry"},
    {ScanKpBinary, "Keypad Binary"}, {ScanKpOctal, "Keypad Octal"},
    {ScanKpDecimal, "Keypad Decimal"}, {ScanKpHexadecimal, "Keypad Hexadecimal"},
    {ScanLeftCtrl, "Left Ctrl"}, {ScanLeftShift, "Left Shift"}, {ScanLeftAlt, "Left Alt"},
    {ScanLeftGui, "Left GUI"}, {ScanRightCtrl, "Right Ctrl"}, {ScanRightShift, "Right Shift"},
    {ScanRightAlt, "Right Alt"}, {ScanRightGui, "Right GUI"}, {ScanModeSwitch, "ModeSwitch"},
    {ScanAudioNext, "AudioNext"}, {ScanAudioPrev, "AudioPrev"}, {ScanAudioStop, "AudioStop"},
    {ScanAudioPlay, "AudioPlay"}, {ScanAudioMute, "AudioMute"}, {ScanMediaSelect, "MediaSelect"},
    {ScanWww, "WWW"}, {ScanMail, "Mail"}, {ScanCalculator, "Calculator"},
    {ScanComputer, "Computer"}, {ScanAcSearch, "AC Search"}, {ScanAcHome, "AC Home"},
    {ScanAcBack, "AC Back"}, {ScanAcForward, "AC Forward"}, {ScanAcStop, "AC Stop"},
    {ScanAcRefresh, "AC Refresh"}, {ScanAcBookmarks, "AC Bookmarks"},
    {ScanBrightnessDown, "BrightnessDown"}, {ScanBrightnessUp, "BrightnessUp"},
    {ScanDisplaySwitch, "DisplaySwitch"}, {ScanKbdIllumToggle, "KBDIllumToggle"},
    {ScanKbdIllumDown, "KBDIllumDown"}, {ScanKbdIllumUp, "KBDIllumUp"}, {ScanEject, "Eject"},
    {ScanSleep, "Sleep"}, {ScanApp1, "App1"}, {ScanApp2, "App2"}, {ScanAudioRewind, "AudioRewind"},
    {ScanAudioFastForward, "AudioFastForward"}, {ScanSoftLeft, "SoftLeft"},
    {ScanSoftRight, "SoftRight"}, {ScanCall, "Call"}, {ScanEndCall, "EndCall"},
};

// SDL's names that the table writes otherwise, read as SDL meant them.
constexpr NamedKey kOtherNames[] = {{ScanSemicolon, ";"}};

// The trailing space is part of the name. Changing this text changes what ScancodeFromName
// accepts, so a "Scancode 165" already in a settings file would no longer be found.
constexpr char kUnnamedPrefix[] = "Scancode ";

// The array sits in a struct because a function cannot return a bare array, and MakeNames has to
// return the whole table. Entry 0 stays an empty string.
struct NameTable {
    char names[kScancodeCount][kMaxKeyNameBytes];
};

// Copies at most kMaxKeyNameBytes - 1 characters and then the NUL, so `to` needs room for
// kMaxKeyNameBytes. A longer name is cut without a word, which is why NameFits checks the rows
// separately.
constexpr void Copy(const char* from, char* to) {
    int i = 0;
    for (; from[i] != '\0' && i < kMaxKeyNameBytes - 1; ++i) to[i] = from[i];
    to[i] = '\0';
}

// Filled at compile time: the named keys, then "Scancode N" for each code left.
constexpr NameTable MakeNames() {
    // The braces zero the table; entry 0, which the loop passes over, stays empty because of them.
    NameTable table{};
    for (int code = 1; code < kScancodeCount; ++code) {
        char* name = table.names[code];
        Copy(kUnnamedPrefix, name);
        // sizeof counts the NUL, so this is 10 - 1 = 9: the index of the NUL that Copy wrote,
        // where the first digit goes.
        int at = sizeof kUnnamedPrefix - 1;
        // Codes stop at 511, so three digits are the most ever stored here. The longest numbered
        // name, "Scancode 511", takes 12 characters and its NUL.
        char digits[4] = {};
        int count = 0;
        // Digits come out lowest first: 165 gives '5', '6', '1'. The loop after this takes them
        // from the end, so the name reads "Scancode 165".
        for (int n = code; n > 0; n /= 10) digits[count++] = static_cast<char>('0' + n % 10);
        while (count > 0) name[at++] = digits[--count];
        // The first digit overwrote the prefix's NUL, so the name has to be ended again.
        name[at] = '\0';
    }
    // Has to follow the numbering loop, which would otherwise overwrite these names. A shorter
    // name leaves old characters behind its NUL: entry 4 holds "A", a NUL, then "ancode 4";
    // readers stop at the NUL. If two rows had the same code, the later one would win.
    for (const NamedKey& key : kNamedKeys) Copy(key.name, table.names[key.code]);
    return table;
}

// Being constexpr, the table is ready before any code runs and lasts as long as the program, so
// pointers into it stay valid.
constexpr NameTable kNames = MakeNames();

// Measures the names in kNamedKeys, not in the finished table, where a long one would already be
// cut and look as if it fitted.
constexpr bool NameFits() {
    for (const NamedKey& key : kNamedKeys) {
        int size = 0;
        while (key.name[size] != '\0') ++size;
        // The NUL needs a byte too: 23 characters pass, 24 do not.
        if (size >= kMaxKeyNameBytes) return false;
    }
    return true;
}
// Stops the build on a name that Copy would cut, since a cut name could come to equal another and
// would not be found by its full spelling.
static_assert(NameFits(), "a key name longer than kMaxKeyNameBytes - 1");

// Folds A to Z only and leaves other bytes alone, whatever the locale: 'Q' becomes 'q', '[' stays
// '['.
constexpr char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// `a` need not end in a NUL, so its size bounds the loop, while `b` is watched for its NUL to
// avoid reading past it.
bool SameName(std::string_view a, const char* b) {
    std::size_t i = 0;
    for (; i < a.size(); ++i)
        if (b[i] == '\0' || Lower(a[i]) != Lower(b[i])) return false;
    // `b` must end here as well, or a mere beginning would match: "Return" against "Return 2" gets
    // this far and fails on the space.
    return b[i] == '\0';
}

}  // namespace

// The pointer leads into kNames, so the caller neither frees it nor needs to copy it to keep it.
const char* ScancodeName(int code) {
    // Also keeps negative codes and codes of 512 or more from indexing outside the table.
    if (code <= ScanUnknown || code >= kScancodeCount) return nullptr;
    return kNames.names[code];
}

// Goes through the table from code 1 up, so the lowest code would win if two names were equal. A
// numbered name is found only where no named key replaced it: "scancode 165" gives 165, but
// "Scancode 4" gives ScanUnknown, because entry 4 is "A".
int ScancodeFromName(std::string_view name) {
    // Neither case could match: the entries searched are not empty, and none has more than 23
    // characters.
    if (name.empty() || name.size() >= kMaxKeyNameBytes) return ScanUnknown;
    for (int code = 1; code < kScancodeCount; ++code)
        if (SameName(name, kNames.names[code])) return code;
    // Tried after the table, so a name in the table goes first. ";" gives ScanSemicolon, which
    // ScancodeName then writes as "Semicolon".
    for (const NamedKey& key : kOtherNames)
        if (SameName(name, key.name)) return key.code;
    return ScanUnknown;
}

}  // namespace keys
