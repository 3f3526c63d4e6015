// Owns kGameRunFacts: the game's records of play, read and set for a run's replay.
#include "app/run_facts.h"

#include <cstring>

#include "dump/dump.h"
#include "game/game_records.h"

#if !defined(BLAZEWICK_VERSION_MAJOR) || !defined(BLAZEWICK_VERSION_MINOR) || !defined(BLAZEWICK_VERSION_PATCH)
#error "the project's version numbers come from the build"
#endif

namespace {

// Small functions that read and write the game's global records, gathered at the end into one
// table for the replay code to call. ForEachPlayRecord decides which records are visited; sizing,
// saving and loading all go through it, so a saved block can be read back only while the records,
// their sizes and their order stay the same.
std::int32_t Score() { return game_progress.score; }
std::int32_t Level() { return game_progress.level; }
std::int32_t BestScore() { return game_progress.high_score; }
void SetBestScore(std::int32_t score) { game_progress.high_score = score; }
// memcpy, not std::bit_cast: the browser build's C++ library (emscripten 3.1.6) has none.
std::uint32_t ScrollBits() {
    std::uint32_t bits;
    std::memcpy(&bits, &game_progress.scroll_y, sizeof bits);
    return bits;
}
void SetScrollBits(std::uint32_t bits) { std::memcpy(&game_progress.scroll_y, &bits, sizeof bits); }

void ClearRecordsButBest() {
    // Held aside and put back, so the best score outlives the wipe even when the walk clears the
    // record it sits in.
    const std::int32_t best = game_progress.high_score;
    ForEachPlayRecord([](const char*, auto& records, const auto&) { std::memset(&records, 0, sizeof records); });
    game_progress.high_score = best;
}

std::size_t PlayBytes() {
    std::size_t bytes = 0;
    ForEachPlayRecord([&bytes](const char*, const auto& records, const auto&) { bytes += sizeof records; });
    return bytes;
}

// The buffer must have room for PlayBytes() bytes; the records are packed end to end as raw bytes.
void SavePlay(unsigned char* to) {
    ForEachPlayRecord([&to](const char*, const auto& records, const auto&) {
        std::memcpy(to, &records, sizeof records);
        to += sizeof records;
    });
}

void LoadPlay(const unsigned char* from) {
    ForEachPlayRecord([&from](const char*, auto& records, const auto&) {
        std::memcpy(&records, from, sizeof records);
        from += sizeof records;
    });
}

bool BossPresent() { return boss_state.active; }

}  // namespace

// The entries are positional and must follow the order of RunFacts' fields. The version packs into
// one number, 1.2.3 giving 0x010203, so minor and patch must stay below 256 to keep out of their
// neighbours' bits.
constinit const RunFacts kGameRunFacts = {
    GameRecordsDigest, Score, Level, BestScore, SetBestScore, ClearRecordsButBest, ScrollBits, SetScrollBits,
    BLAZEWICK_VERSION_MAJOR << 16 | BLAZEWICK_VERSION_MINOR << 8 | BLAZEWICK_VERSION_PATCH,
    PlayBytes, SavePlay, LoadPlay, BossPresent,
};
