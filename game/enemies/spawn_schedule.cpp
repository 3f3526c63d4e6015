// The wave formation table and the wave step; the table is const and the step keeps no state.
#include "game/enemies/spawn_schedule.h"

#include "game/enemies/enemy.h"
#include "game/game_progress.h"
#include "platform/kit.h"

namespace {

// One digit of a formation; a character other than 0..3 stops the build, and the reference
// to a 16-char array accepts only formations of exactly 15 digits.
constexpr std::int32_t FormationDigit(const char (&formation)[16], int column) {
    const char digit = formation[column];
    if (digit < '0' || digit > '3') throw "a formation digit is 0 (empty) or an enemy kind 1..3";
    return digit - '0';
}

}  // namespace

#define F(s)                                                                                  \
    {FormationDigit(s, 0),  FormationDigit(s, 1),  FormationDigit(s, 2),  FormationDigit(s, 3),  \
     FormationDigit(s, 4),  FormationDigit(s, 5),  FormationDigit(s, 6),  FormationDigit(s, 7),  \
     FormationDigit(s, 8),  FormationDigit(s, 9),  FormationDigit(s, 10), FormationDigit(s, 11), \
     FormationDigit(s, 12), FormationDigit(s, 13), FormationDigit(s, 14)}

// Each formation reads left to right, column 0 at x 16 to column 14 at x 464:
// 0 empty, 1 spinner, 2 dart, 3 weaver. One line per block of levels, formations 0 to 9.
// clang-format off
constinit const std::int32_t SpawnSchedule[kScheduleRows][kScheduleColumns] = {
    /*  1- 9 */ F("000000010000000"), F("000000101000000"), F("000100020001000"), F("000000000000000"), F("000002030200000"), F("000000202000000"), F("000000313000000"), F("001002000200100"), F("000200030002000"), F("000012000210000"),
    /* 10-19 */ F("000000111000000"), F("011100000001110"), F("000002030200000"), F("000200111002000"), F("300300010003003"), F("000001010100000"), F("000000202000000"), F("000200020002000"), F("000010111010000"), F("000003000300000"),
    /* 20-29 */ F("000111000111000"), F("000000222000000"), F("000300030003000"), F("000011111110000"), F("000022000220000"), F("003300000003300"), F("000001111100000"), F("000022030220000"), F("011100000001110"), F("000001333100000"),
    /* 30-39 */ F("000003111300000"), F("000011232110000"), F("020202020202020"), F("010101010101010"), F("001110030011100"), F("003330000033300"), F("000001222100000"), F("010000333000010"), F("011111111111110"), F("000001030100000"),
    /* 40-49 */ F("000000111000000"), F("011100000000000"), F("000000000001110"), F("001020102010200"), F("011100030001110"), F("000030303030000"), F("200000000000002"), F("333000000000333"), F("111100000001111"), F("000033333330000"),
    /* 50-59 */ F("000011111110000"), F("000000000001111"), F("111100000000000"), F("111100011111111"), F("111111110001111"), F("331120000021133"), F("303030303030303"), F("010101010101010"), F("002020202020200"), F("000000333000000"),
    /* 60-69 */ F("000000111000000"), F("000333000333000"), F("002000131000200"), F("000020000020000"), F("000001111100000"), F("000030030030000"), F("000002000200000"), F("000300131003000"), F("000011131110000"), F("000133101331000"),
    /* 70-79 */ F("021000030000100"), F("010002000200010"), F("021000313000100"), F("020100202001000"), F("021000333000100"), F("010001010100010"), F("021001303100100"), F("020131020131000"), F("021010202010100"), F("010001111100010"),
    /* 80-89 */ F("032100030001230"), F("032010303010230"), F("032100202001230"), F("032010333010230"), F("032100111001230"), F("032012000210230"), F("032100111001230"), F("032010232010230"), F("032102000201230"), F("031010131010130"),
    /* 90-99 */ F("132033303330231"), F("132111111111231"), F("332001232100233"), F("332011111110233"), F("332020333020233"), F("332032111230233"), F("332001131100233"), F("332001111100233"), F("132033000330231"), F("132001333100231"),
};
// clang-format on
#undef F

namespace {

constexpr std::int32_t kWaveEvery = 100;         // frames of level timer between waves
constexpr std::int32_t kWaveSlotLevels = 5;      // the wave's frame within the 100 moves every 5 levels
constexpr std::int32_t kFormationsPerBlock = 10;
constexpr std::int32_t kLevelsPerBlock = 10;
constexpr std::int32_t kColumnWidth = 32;        // pixels
constexpr float kEntryY = -32.0f;                // one sprite height above the field

}  // namespace

void UpdateSpawnSchedule() {
    const std::int32_t level = game_progress.level;
    // Truncating remainder: negative while the first level's timer is below 0, so no wave then.
    const std::int32_t timer = static_cast<std::int32_t>(game_progress.level_timer);
    if (timer % kWaveEvery != level / kWaveSlotLevels) return;

    const std::int32_t block = level / kLevelsPerBlock;
    // The level stays within 1..99; a block outside the table brings no wave.
    if (block < 0 || block >= kScheduleRows / kFormationsPerBlock) return;
    const std::int32_t row = RandomUpTo(kFormationsPerBlock - 1) + kFormationsPerBlock * block;

    for (std::int32_t column = 0; column < kScheduleColumns; ++column) {
        const std::int32_t kind = SpawnSchedule[row][column];
        if (kind == 0) continue;
        Enemy* const enemy = FirstFreeEnemy();
        if (enemy == nullptr) continue;  // a full pool drops the rest of the wave
        SpawnEnemy(*enemy, static_cast<float>(kColumnWidth * column + kColumnWidth / 2), kEntryY,
                   level, kind);
    }
}
