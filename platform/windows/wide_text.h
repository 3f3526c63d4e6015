// UTF-8, the game's text everywhere, to and from the UTF-16 of Windows' wide calls.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

// "" for text that is not valid UTF-8 (or empty).
std::wstring Widen(std::string_view utf8);
std::string Narrow(std::wstring_view wide);
// Windows' own words for an error, on one line.
std::string SystemMessage(DWORD error);
