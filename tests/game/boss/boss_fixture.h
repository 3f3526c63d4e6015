// Test support for the boss and the bomb: every game record back to program start, stand-in
// sound handles in every slot, a ship far from the boss, and a boss placed on its cruising line.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "game/boss/boss.h"
#include "game/game_progress.h"
#include "game/player/player.h"
#include "game/sound_slots.h"
#include "platform/fake/fake_kit.h"
#include "shell/sound.h"
#include "tests/game/game_records.h"

namespace boss_test {

constexpr int kHandleBase = 100;  // slot n holds the stand-in handle 100 + n

class BossFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ResetGameRecords();
        for (int slot = 0; slot < kSoundSlotCount; ++slot) sound_slots.slots[slot] = kHandleBase + slot;
        game_progress.level = 9;
        InitPlayer();
        player_state.x = 240.0f;
        player_state.y = 440.0f;  // below the boss's lines, out of its reach
    }

    // The boss of `level` started and brought to (x, y) at entry `step` of its row, as if the
    // step before had just ended there.
    static void PlaceBoss(std::int32_t level, float x = 240.0f, float y = 64.0f,
                          std::int32_t step = 1) {
        game_progress.level = level;
        StartBoss();
        boss_state.x = x;
        boss_state.y = y;
        boss_state.step = step;
        boss_state.step_timer = boss_state.step_duration;
    }

    // Times the effect of `slot` was played since the log was cleared.
    static int Plays(int slot) {
        int count = 0;
        for (const auto& call : fake_kit::CallsNamed("PlaySoundHandle"))
            if (static_cast<int>(call.args[0]) == kHandleBase + slot) ++count;
        return count;
    }

    static int RandomDraws() { return static_cast<int>(fake_kit::CallsNamed("RandomUpTo").size()); }
};

}  // namespace boss_test
