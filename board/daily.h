// The daily run: each UTC day's seed, derived with an HMAC from the board's own secret, and the
// window in which a day's runs are taken.
#pragma once

#include <cstdint>
#include <string>

// The secret in DIR/daily.secret, made at the first start. False with `error` set when it
// cannot be read or made; a file that cannot be read is never written over. Never printed.
bool LoadDailySecret(const std::string& data_dir, std::string& secret, std::string& error);

// "YYYY-MM-DD" of the UTC day holding `seconds` since 1970.
std::string DayOf(std::int64_t seconds);
// Seconds since 1970 at the start of the UTC day holding `seconds`.
std::int64_t DayStart(std::int64_t seconds);
// True with `start` set for a well-formed, real "YYYY-MM-DD".
bool ParseDay(const std::string& day, std::int64_t& start);

// The generator's state every daily run of `day` starts from.
std::uint64_t DailySeed(const std::string& secret, const std::string& day);
