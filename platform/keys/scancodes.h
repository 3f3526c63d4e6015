// Physical keys by their USB HID keyboard usage numbers, the numbering SDL's scancodes use, so
// that code with no SDL in it (the menus, the settings file) names keys as the SDL kit sees them.
#pragma once

namespace keys {

// Gives fixed numbers to the physical keys, shared by the code that binds, stores and names them.
// The numbers index the name table in key_names.cpp, where each key here except ScanUnknown has a
// row. They leave gaps, and a code in a gap is still valid below kScancodeCount: it gets a
// numbered name there. A key added here without a row keeps its numbered name too.
enum Scancode : int {
    // Stands for no key: ScancodeFromName returns it when nothing matches, and ScancodeName gives
    // nullptr for it.
    ScanUnknown = 0,
    // Letters start at 4 because the HID page uses 1 to 3 for keyboard error reports, not keys.
    ScanA = 4, ScanB = 5, ScanC = 6, ScanD = 7, ScanE = 8, ScanF = 9, ScanG = 10, ScanH = 11,
    ScanI = 12, ScanJ = 13, ScanK = 14, ScanL = 15, ScanM = 16, ScanN = 17, ScanO = 18, ScanP = 19,
    ScanQ = 20, ScanR = 21, ScanS = 22, ScanT = 23, ScanU = 24, ScanV = 25, ScanW = 26, ScanX = 27,
    ScanY = 28, ScanZ = 29,
    // The digits run 1 to 9 and then 0, as on the keyboard. Scan1 + d - 1 works for d from 1 to 9
    // only; for 0 it gives 29, which is ScanZ.
    Scan1 = 30, Scan2 = 31, Scan3 = 32, Scan4 = 33, Scan5 = 34, Scan6 = 35, Scan7 = 36, Scan8 = 37,
    Scan9 = 38, Scan0 = 39,
    ScanReturn = 40, ScanEscape = 41, ScanBackspace = 42, ScanTab = 43, ScanSpace = 44,
    ScanMinus = 45, ScanEquals = 46, ScanLeftBracket = 47, ScanRightBracket = 48, ScanBackslash = 49,
    ScanNonUsHash = 50, ScanSemicolon = 51, ScanApostrophe = 52, ScanGrave = 53, ScanComma = 54,
    ScanPeriod = 55, ScanSlash = 56, ScanCapsLock = 57,
    ScanF1 = 58, ScanF2 = 59, ScanF3 = 60, ScanF4 = 61, ScanF5 = 62, ScanF6 = 63, ScanF7 = 64,
    ScanF8 = 65, ScanF9 = 66, ScanF10 = 67, ScanF11 = 68, ScanF12 = 69,
    ScanPrintScreen = 70, ScanScrollLock = 71, ScanPause = 72, ScanInsert = 73, ScanHome = 74,
    ScanPageUp = 75, ScanDelete = 76, ScanEnd = 77, ScanPageDown = 78,
    // The order is right, left, down, up, unlike GameKey's up, down, left, right, so one cannot be
    // turned into the other by adding an offset.
    ScanRight = 79, ScanLeft = 80, ScanDown = 81, ScanUp = 82,
    ScanNumLock = 83, ScanKpDivide = 84, ScanKpMultiply = 85, ScanKpMinus = 86, ScanKpPlus = 87,
    // The keypad's keys have codes apart from their twins on the main block: Enter here is 88 and
    // ScanReturn is 40, so the two can be told apart and bound separately. Its digits also end
    // with 0.
    ScanKpEnter = 88, ScanKp1 = 89, ScanKp2 = 90, ScanKp3 = 91, ScanKp4 = 92, ScanKp5 = 93,
    ScanKp6 = 94, ScanKp7 = 95, ScanKp8 = 96, ScanKp9 = 97, ScanKp0 = 98, ScanKpPeriod = 99,
    ScanNonUsBackslash = 100,  // the ISO key between left Shift and Z: <> on most of Europe's
    ScanApplication = 101, ScanPower = 102, ScanKpEquals = 103,
    // Does not continue from ScanF12: 69 + 1 is ScanPrintScreen, so the function keys are two
    // runs, 58 to 69 and 104 to 115.
    ScanF13 = 104, ScanF14 = 105, ScanF15 = 106, ScanF16 = 107, ScanF17 = 108, ScanF18 = 109,
    ScanF19 = 110, ScanF20 = 111, ScanF21 = 112, ScanF22 = 113, ScanF23 = 114, ScanF24 = 115,
    ScanExecute = 116, ScanHelp = 117, ScanMenu = 118, ScanSelect = 119, ScanStop = 120,
    ScanAgain = 121, ScanUndo = 122, ScanCut = 123, ScanCopy = 124, ScanPaste = 125, ScanFind = 126,
    ScanMute = 127, ScanVolumeUp = 128, ScanVolumeDown = 129,
    ScanLockingCapsLock = 130, ScanLockingNumLock = 131, ScanLockingScrollLock = 132,
    ScanKpComma = 133, ScanKpEqualsAs400 = 134,
    // The Japanese, Brazilian and Korean keyboards' own keys.
    ScanInternational1 = 135, ScanInternational2 = 136, ScanInternational3 = 137,
    ScanInternational4 = 138, ScanInternational5 = 139, ScanInternational6 = 140,
    ScanInternational7 = 141, ScanInternational8 = 142, ScanInternational9 = 143,
    ScanLang1 = 144, ScanLang2 = 145, ScanLang3 = 146, ScanLang4 = 147, ScanLang5 = 148,
    ScanLang6 = 149, ScanLang7 = 150, ScanLang8 = 151, ScanLang9 = 152,
    ScanAltErase = 153, ScanSysReq = 154, ScanCancel = 155, ScanClear = 156, ScanPrior = 157,
    ScanReturn2 = 158,  // a second Return, as some keyboards report it
    ScanSeparator = 159, ScanOut = 160, ScanOper = 161, ScanClearAgain = 162, ScanCrSel = 163,
    ScanExSel = 164,
    // Codes 165 to 175 are skipped before this row and are named by number, "Scancode 165" and so
    // on.
    ScanKp00 = 176, ScanKp000 = 177, ScanThousandsSeparator = 178, ScanDecimalSeparator = 179,
    ScanCurrencyUnit = 180, ScanCurrencySubUnit = 181, ScanKpLeftParen = 182,
    ScanKpRightParen = 183, ScanKpLeftBrace = 184, ScanKpRightBrace = 185, ScanKpTab = 186,
    ScanKpBackspace = 187, ScanKpA = 188, ScanKpB = 189, ScanKpC = 190, ScanKpD = 191,
    ScanKpE = 192, ScanKpF = 193, ScanKpXor = 194, ScanKpPower = 195, ScanKpPercent = 196,
    ScanKpLess = 197, ScanKpGreater = 198, ScanKpAmpersand = 199, ScanKpDblAmpersand = 200,
    ScanKpVerticalBar = 201, ScanKpDblVerticalBar = 202, ScanKpColon = 203, ScanKpHash = 204,
    ScanKpSpace = 205, ScanKpAt = 206, ScanKpExclam = 207, ScanKpMemStore = 208,
    ScanKpMemRecall = 209, ScanKpMemClear = 210, ScanKpMemAdd = 211, ScanKpMemSubtract = 212,
    ScanKpMemMultiply = 213, ScanKpMemDivide = 214, ScanKpPlusMinus = 215, ScanKpClear = 216,
    ScanKpClearEntry = 217, ScanKpBinary = 218, ScanKpOctal = 219, ScanKpDecimal = 220,
    ScanKpHexadecimal = 221,
    // The modifiers follow a gap at 222 and 223. Each right-hand key is its left-hand one plus 4:
    // Left Shift 225, Right Shift 229.
    ScanLeftCtrl = 224, ScanLeftShift = 225, ScanLeftAlt = 226, ScanLeftGui = 227,
    ScanRightCtrl = 228, ScanRightShift = 229, ScanRightAlt = 230, ScanRightGui = 231,
    // Past the HID keyboard page: the keys SDL numbers from 257 on.
    ScanModeSwitch = 257, ScanAudioNext = 258, ScanAudioPrev = 259, ScanAudioStop = 260,
    ScanAudioPlay = 261, ScanAudioMute = 262, ScanMediaSelect = 263, ScanWww = 264, ScanMail = 265,
    ScanCalculator = 266, ScanComputer = 267, ScanAcSearch = 268, ScanAcHome = 269,
    ScanAcBack = 270, ScanAcForward = 271, ScanAcStop = 272, ScanAcRefresh = 273,
    ScanAcBookmarks = 274, ScanBrightnessDown = 275, ScanBrightnessUp = 276,
    ScanDisplaySwitch = 277, ScanKbdIllumToggle = 278, ScanKbdIllumDown = 279,
    ScanKbdIllumUp = 280, ScanEject = 281, ScanSleep = 282, ScanApp1 = 283, ScanApp2 = 284,
    ScanAudioRewind = 285, ScanAudioFastForward = 286, ScanSoftLeft = 287, ScanSoftRight = 288,
    // The last key with a name of its own; 291 to 511 have numbered names.
    ScanCall = 289, ScanEndCall = 290,
};

// A bound on codes, not a count of the keys above: valid codes are 0 to 511. It sizes the name
// table and ends the searches through it, so it must stay above the highest code in the enum, now
// 290.
constexpr int kScancodeCount = 512;  // SDL_NUM_SCANCODES: every code a key event can carry

}  // namespace keys
