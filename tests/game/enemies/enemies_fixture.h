// Test support for the enemies and items: every game record back to program start, stand-in
// sound handles in every slot, a ship placed out of the way, and readers of the fake's log.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "game/enemies/effect.h"
#include "game/enemies/enemy.h"
#include "game/enemies/item.h"
#include "game/game_progress.h"
#include "game/player/player.h"
#include "game/player/projectile.h"
#include "platform/fake/fake_kit.h"
#include "shell/sound.h"
#include "tests/game/game_records.h"

namespace enemies_test {

constexpr int kHandleBase = 100;  // slot n holds the stand-in handle 100 + n

class EnemiesFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ResetGameRecords();
        for (int slot = 0; slot < kSoundSlotCount; ++slot) sound_slots.slots[slot] = kHandleBase + slot;
        game_progress.level = 1;
        // A live ship far below the field's usual traffic, unprotected.
        InitPlayer();
        player_state.x = 240.0f;
        player_state.y = 2000.0f;
    }

    // Times the effect of `slot` was played since the log was cleared.
    static int Plays(int slot) {
        int count = 0;
        for (const auto& call : fake_kit::CallsNamed("PlaySoundHandle"))
            if (static_cast<int>(call.args[0]) == kHandleBase + slot) ++count;
        return count;
    }
    static int AnyPlays() { return static_cast<int>(fake_kit::CallsNamed("PlaySoundHandle").size()); }

    // The bound n of every RandomUpTo(n) since the log was cleared, in order.
    static std::vector<int> RandomBounds() {
        std::vector<int> bounds;
        for (const auto& call : fake_kit::CallsNamed("RandomUpTo")) bounds.push_back(static_cast<int>(call.args[0]));
        return bounds;
    }

    static std::vector<int> ActiveEnemyIndices() {
        std::vector<int> indices;
        for (int i = 0; i < kEnemyCount; ++i)
            if (enemy_pool[i].active) indices.push_back(i);
        return indices;
    }

    static int ActiveEnemyShots() {
        int count = 0;
        for (const Projectile& p : enemy_shots) count += p.active ? 1 : 0;
        return count;
    }
};

}  // namespace enemies_test
