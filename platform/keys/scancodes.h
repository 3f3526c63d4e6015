// Physical keys by their USB HID keyboard usage numbers, the numbering SDL's scancodes use, so
// that code with no SDL in it (the menus, the settings file) names keys as the SDL kit sees them.
#pragma once

namespace keys {

enum Scancode : int {
    ScanUnknown = 0,
    ScanA = 4, ScanB = 5, ScanC = 6, ScanD = 7, ScanE = 8, ScanF = 9, ScanG = 10, ScanH = 11,
    ScanI = 12, ScanJ = 13, ScanK = 14, ScanL = 15, ScanM = 16, ScanN = 17, ScanO = 18, ScanP = 19,
    ScanQ = 20, ScanR = 21, ScanS = 22, ScanT = 23, ScanU = 24, ScanV = 25, ScanW = 26, ScanX = 27,
    ScanY = 28, ScanZ = 29,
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
    ScanRight = 79, ScanLeft = 80, ScanDown = 81, ScanUp = 82,
    ScanKpEnter = 88,
    ScanNonUsBackslash = 100,  // the ISO key between left Shift and Z
    ScanLeftCtrl = 224, ScanLeftShift = 225, ScanLeftAlt = 226, ScanLeftGui = 227,
    ScanRightCtrl = 228, ScanRightShift = 229, ScanRightAlt = 230, ScanRightGui = 231,
};

constexpr int kScancodeCount = 512;  // SDL_NUM_SCANCODES: every code a key event can carry

}  // namespace keys
