// Test support for the ship, its weapons and projectiles: every game record back to program
// start, stand-in sound handles in every slot, and frames driven through the real keyboard
// snapshot.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "game/player/player.h"
#include "platform/fake/fake_kit.h"
#include "shell/keyboard.h"
#include "shell/sound.h"
#include "tests/game/game_records.h"

namespace player_test {

constexpr int kHandleBase = 100;  // slot n holds the stand-in handle 100 + n

class PlayerFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ResetGameRecords();
        for (int slot = 0; slot < kSoundSlotCount; ++slot) sound_slots.slots[slot] = kHandleBase + slot;
        // Long idle before the run, so no first press counts as the second of a double tap.
        for (int i = 0; i < 30; ++i) UpdateKeyboard();
    }

    // A ship in the middle of the field, at rest, with full life and energy.
    static void ShipAtRest(float x = 240.0f, float y = 240.0f) {
        InitPlayer();
        player_state.x = x;
        player_state.y = y;
        player_state.vy = 0.0f;
    }

    // One frame of the ship: the keys held in this frame's snapshot, the ship step, and the
    // clearing of `flash` that the draw does.
    static void Frame(std::initializer_list<int> keys = {}) {
        fake_kit::ReleaseAllKeys();
        for (int key : keys) fake_kit::SetKey(key, true);
        UpdateKeyboard();
        UpdatePlayer();
        player_state.flash = false;
    }

    // Times the effect of `slot` was played since the log was cleared.
    static int Plays(int slot) {
        int count = 0;
        for (const auto& call : fake_kit::CallsNamed("PlaySoundHandle"))
            if (static_cast<int>(call.args[0]) == kHandleBase + slot) ++count;
        return count;
    }

    static int RandomDraws() { return static_cast<int>(fake_kit::CallsNamed("RandomUpTo").size()); }

    static int ActiveEffects() {
        int count = 0;
        for (const Effect& e : effect_pool) count += e.active ? 1 : 0;
        return count;
    }
};

}  // namespace player_test
