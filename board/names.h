// Players' names and keys: what a name may hold, what a key looks like, and the hashes the
// board keeps in their place.
#pragma once

#include <string>
#include <string_view>

constexpr int kMaxNameCharacters = 16;

// A name is 1..16 characters of valid UTF-8: letters of any script, digits, space, '-', '_'
// and '.', with no control or invisible character, and no space at either end. On refusal
// `reason` says why, without repeating the name.
bool CheckName(std::string_view name, std::string& reason);

// 32 lowercase hex digits: the game's random 128 bits.
bool CheckKey(std::string_view key);

// Lowercase hex SHA-256 of `bytes`.
std::string Sha256Hex(std::string_view bytes);
