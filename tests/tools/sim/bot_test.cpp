// The bot's choices from hand-set game records: Space on the front screens, a dodge from a
// bullet coming down on the ship, the fire key rested and resumed, bombs spent on the boss,
// a weapon fed on another gun's volleys, and the same keys for the same seed.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "game/boss/boss.h"
#include "game/enemies/enemy.h"
#include "game/enemies/item.h"
#include "game/player/bomb.h"
#include "game/player/player.h"
#include "game/player/weapons.h"
#include "game/player/projectile.h"
#include "shell/keyboard.h"
#include "shell/scene_manager.h"
#include "tests/tools/sim/live_run.h"
#include "tools/sim/bot.h"

namespace {

class Bot : public ::testing::Test {
protected:
    void SetUp() override {
        ResetToLiveRun();
        player_state.y = 400.0f;
        player_state.width = 10;
        player_state.height = 10;
        player_state.speed = 8.0f;
        StartBot(7, false);
    }

    std::vector<std::uint8_t> Keys(int frame) {
        std::vector<std::uint8_t> keys(256);
        BotKeysFor(frame, keys.data());
        return keys;
    }
};

TEST_F(Bot, PressesSpaceAgainAndAgainOnTheTitleAndTheResultScreen) {
    for (const std::int32_t scene : {SceneTitle, SceneResult}) {
        scene_manager.current_scene = scene;
        int presses = 0;
        bool was_down = false;
        for (int frame = 1; frame <= 32; ++frame) {
            const std::vector<std::uint8_t> keys = Keys(frame);
            for (int k = 0; k < 256; ++k) {
                if (k == KeySpace) continue;
                ASSERT_EQ(keys[k], 0) << "key " << k << " in scene " << scene;
            }
            if (keys[KeySpace] && !was_down) ++presses;
            was_down = keys[KeySpace] != 0;
        }
        EXPECT_GE(presses, 3) << "scene " << scene;
    }
}

TEST_F(Bot, DodgesAColumnOfBulletsComingStraightDownOnTheShip) {
    // The real ship step and bullet flight, with the bot's keys as the keyboard.
    for (int i = 0; i < 4; ++i) {
        Projectile& b = enemy_shots[i];
        b.active = true;
        b.x = 240.0f;
        b.y = 300.0f - 30.0f * static_cast<float>(i);
        b.width = 8;
        b.height = 8;
        b.speed = 3.0f;
        b.max_speed = 3.0f;
        b.angle = 270;
        b.kind = BulletSlow;
        b.damage = 10;
        b.target = kHostileTarget;
    }
    for (int frame = 100; frame < 200; ++frame) {
        const std::vector<std::uint8_t> keys = Keys(frame);
        std::memcpy(keyboard_state.previous, keyboard_state.current, 256);
        for (int k = 0; k < 256; ++k) {
            keyboard_state.current[k] = keys[k];
            keyboard_state.frames_since_down[k] = kMaxFramesSinceDown;  // no double taps
        }
        keyboard_state.current[KeyFire] = 0;  // no shots: only the dodge is under test
        UpdatePlayer();
        for (Projectile& b : enemy_shots) UpdateProjectile(b);
        player_state.flash = false;  // the draw's part
        ASSERT_EQ(player_state.life, 1000) << "hit in frame " << frame << " at x " << player_state.x;
    }
    EXPECT_NE(player_state.x, 240.0f);
}

// Plays `frames` frames of the real ship step with the bot's keys, energy kept full, and counts
// the volleys each weapon fired and the frames each weapon was selected.
struct WeaponTally {
    int volleys[kWeaponCount];
    int selected[kWeaponCount];
};

WeaponTally PlayShipFrames(int first_frame, int frames) {
    WeaponTally tally{};
    for (int frame = first_frame; frame < first_frame + frames; ++frame) {
        std::uint8_t keys[256];
        BotKeysFor(frame, keys);
        std::memcpy(keyboard_state.previous, keyboard_state.current, 256);
        for (int k = 0; k < 256; ++k) {
            keyboard_state.current[k] = keys[k];
            keyboard_state.frames_since_down[k] = kMaxFramesSinceDown;
        }
        player_state.energy = kMaxEnergy;
        const std::int32_t firing = player_state.weapon;  // the switch comes after the fire step
        UpdatePlayer();
        bool fired = false;
        for (Projectile& shot : player_shots) {
            fired = fired || shot.active;
            shot.active = false;
        }
        if (fired) ++tally.volleys[firing];
        ++tally.selected[player_state.weapon];
    }
    return tally;
}

TEST_F(Bot, FeedsAWeaponOnAnotherGunsVolleysUntilItHitsOnItsOwn) {
    FeedBotWeapon(WeaponHoming);
    player_state.weapon_level[WeaponSpread] = 4;
    const WeaponTally feeding = PlayShipFrames(100, 400);
    // Spread volleys come, the harmless launcher never fires, and it is selected for long
    // stretches while the volleys are in flight.
    EXPECT_GE(feeding.volleys[WeaponSpread], 5);
    EXPECT_EQ(feeding.volleys[WeaponHoming], 0);
    EXPECT_EQ(feeding.volleys[WeaponStraight], 0);
    EXPECT_GE(feeding.selected[WeaponHoming], 400 / 3);

    // Until the gun has climbed, the gun alone is fired and selected.
    player_state.weapon_level[WeaponSpread] = 3;
    PlayShipFrames(500, 30);  // time to switch back to the gun
    const WeaponTally climbing = PlayShipFrames(530, 200);
    EXPECT_EQ(climbing.selected[WeaponSpread], 200);
    EXPECT_GE(climbing.volleys[WeaponSpread], 9);

    // From level 2 on the fed weapon fires itself.
    player_state.weapon_level[WeaponHoming] = 2;
    PlayShipFrames(730, 30);
    const WeaponTally fed = PlayShipFrames(760, 200);
    EXPECT_EQ(fed.selected[WeaponHoming], 200);
    EXPECT_GE(fed.volleys[WeaponHoming], 200 / 11 - 1);
}

TEST_F(Bot, StaysPutWhenNothingThreatensAndTheTargetIsOverhead) {
    Enemy& e = enemy_pool[0];
    e.active = true;
    e.kind = EnemyDart;
    e.x = 240.0f;
    e.y = 100.0f;
    e.width = 32;
    e.height = 32;
    e.speed = 1.0f;
    player_state.y = 390.0f;
    const std::vector<std::uint8_t> keys = Keys(100);
    EXPECT_EQ(keys[KeyLeft], 0);
    EXPECT_EQ(keys[KeyRight], 0);
    EXPECT_EQ(keys[KeyFire], 1);
}

TEST_F(Bot, LetsTheFireKeyGoOnLowEnergyUntilEnoughIsBack) {
    struct Step {
        std::int32_t energy;
        bool fires;
    };
    const Step steps[] = {{1000, true}, {60, false}, {300, false}, {501, true}, {300, true}};
    int frame = 100;
    for (const Step& s : steps) {
        player_state.energy = s.energy;
        EXPECT_EQ(Keys(++frame)[KeyFire] != 0, s.fires) << "energy " << s.energy;
    }
}

TEST_F(Bot, SpendsSpareBombsOnTheBossButKeepsTheLastOne) {
    boss_state.active = true;
    boss_state.x = 240.0f;
    boss_state.y = 64.0f;
    boss_state.width = 156;
    boss_state.height = 50;
    player_state.bombs = 3;
    EXPECT_EQ(Keys(100)[KeyBomb], 1);
    player_state.bombs = 1;
    EXPECT_EQ(Keys(102)[KeyBomb], 0);
}

TEST_F(Bot, TheSameSeedGivesTheSameKeys) {
    auto run = [this] {
        StartBot(99, false);
        std::vector<std::uint8_t> all;
        for (int frame = 1; frame <= 3000; ++frame) {
            // A bullet sweeping across keeps the steering busy.
            enemy_shots[0] = Projectile{};
            enemy_shots[0].active = true;
            enemy_shots[0].x = static_cast<float>(frame % 480);
            enemy_shots[0].y = 380.0f;
            enemy_shots[0].width = 8;
            enemy_shots[0].height = 8;
            enemy_shots[0].speed = 3.0f;
            enemy_shots[0].max_speed = 3.0f;
            enemy_shots[0].angle = 180;
            const std::vector<std::uint8_t> keys = Keys(frame);
            all.insert(all.end(), keys.begin(), keys.end());
        }
        return all;
    };
    const std::vector<std::uint8_t> first = run();
    EXPECT_EQ(first, run());
}

}  // namespace
