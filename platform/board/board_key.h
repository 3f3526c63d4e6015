// The player's key for the board: 128 bits from the system's random source, as 32 lowercase
// hex digits, made on first use and kept in the save folder. Never shown, logged or put in the
// settings file.
#pragma once

#include <string>

constexpr int kBoardKeyDigits = 32;

// Reads the key file at `path`, making it when it is missing. False with `error` one line
// (the file, its folder and why) when it cannot be read or made, or holds no key: a file that
// could not be read, or that holds something else, is never written over. The error never
// holds the key or the file's bytes.
bool LoadBoardKey(const std::string& path, std::string& key, std::string& error);

// Whether `text` is 32 lowercase hex digits.
bool IsBoardKey(const std::string& text);
