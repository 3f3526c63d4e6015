// The settings file a player leaves, shared by the tests of the text and of the file on disk.
// Header-only: the text's tests are built for the browser too.
#pragma once

#include <string>

// A file as a player leaves it: comments, odd spacing, a trailing comment, an entry given twice,
// an empty value, unknown entries and sections, and no [pad] or [menu] at all.
inline const std::string kPlayersFile =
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
