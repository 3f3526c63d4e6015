// The keyboard snapshot's numbering: DirectInput keyboard scan codes, by name, for the keys of
// a standard keyboard that the kit reports. No SDL in it: the game, the shell and the tools
// name these codes too.
#pragma once

namespace keys {

enum DirectInputKey : int {
    DikEscape = 1,
    Dik1 = 2, Dik2 = 3, Dik3 = 4, Dik4 = 5, Dik5 = 6, Dik6 = 7, Dik7 = 8, Dik8 = 9, Dik9 = 10,
    Dik0 = 11, DikMinus = 12, DikEquals = 13, DikBackspace = 14, DikTab = 15,
    DikQ = 16, DikW = 17, DikE = 18, DikR = 19, DikT = 20, DikY = 21, DikU = 22, DikI = 23,
    DikO = 24, DikP = 25, DikLeftBracket = 26, DikRightBracket = 27, DikReturn = 28,
    DikLeftCtrl = 29,
    DikA = 30, DikS = 31, DikD = 32, DikF = 33, DikG = 34, DikH = 35, DikJ = 36, DikK = 37,
    DikL = 38, DikSemicolon = 39, DikApostrophe = 40, DikGrave = 41, DikLeftShift = 42,
    DikBackslash = 43,
    DikZ = 44, DikX = 45, DikC = 46, DikV = 47, DikB = 48, DikN = 49, DikM = 50, DikComma = 51,
    DikPeriod = 52, DikSlash = 53, DikRightShift = 54, DikKpMultiply = 55, DikLeftAlt = 56,
    DikSpace = 57, DikCapsLock = 58,
    DikF1 = 59, DikF2 = 60, DikF3 = 61, DikF4 = 62, DikF5 = 63, DikF6 = 64, DikF7 = 65,
    DikF8 = 66, DikF9 = 67, DikF10 = 68,
    DikNumLock = 69, DikScrollLock = 70,
    DikKp7 = 71, DikKp8 = 72, DikKp9 = 73, DikKpMinus = 74, DikKp4 = 75, DikKp5 = 76,
    DikKp6 = 77, DikKpPlus = 78, DikKp1 = 79, DikKp2 = 80, DikKp3 = 81, DikKp0 = 82,
    DikKpPeriod = 83,
    DikNonUsBackslash = 86,  // the ISO key between left Shift and Z
    DikF11 = 87, DikF12 = 88, DikF13 = 100, DikF14 = 101, DikF15 = 102,
    DikKana = 112, DikRo = 115, DikConvert = 121, DikNoConvert = 123, DikYen = 125,
    DikKpEquals = 141, DikKpEnter = 156, DikRightCtrl = 157, DikKpComma = 179,
    DikKpDivide = 181, DikPrintScreen = 183, DikRightAlt = 184, DikPause = 197, DikHome = 199,
    DikUp = 200, DikPageUp = 201, DikLeft = 203, DikRight = 205, DikEnd = 207, DikDown = 208,
    DikPageDown = 209, DikInsert = 210, DikDelete = 211,
    DikLeftGui = 219, DikRightGui = 220, DikApplication = 221,
};

}  // namespace keys
