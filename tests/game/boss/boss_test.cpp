// The boss's arrival by kind, its damage and defeat, and its drawing.
#include <gtest/gtest.h>

#include <vector>

#include "game/boss/boss.h"
#include "game/enemies/effect.h"
#include "game/enemies/item.h"
#include "game/game_images.h"
#include "game/game_progress.h"
#include "game/level.h"
#include "game/player/player.h"
#include "game/player/projectile.h"
#include "game/sound_slots.h"
#include "shell/scene_manager.h"
#include "tests/game/boss/boss_fixture.h"

namespace {

using boss_test::BossFixture;

// The tests set hit points directly to reach a threshold in one hit. PlaceBoss must come first,
// because it starts the boss and would overwrite them.
class BossTest : public BossFixture {};

// The values a kind must start with. The hit points serve for both the current and the maximum
// value.
struct ArrivalCase {
    std::int32_t level;
    std::int32_t kind;
    std::int32_t hp;
    float max_speed;
    std::int32_t contact_damage;
    std::int32_t fire_interval;
    std::int32_t step_duration;
};

class BossArrivalTest : public BossFixture, public ::testing::WithParamInterface<ArrivalCase> {};

// This calls StartBoss itself, because PlaceBoss would replace the starting position and step that
// are checked here.
TEST_P(BossArrivalTest, StartsAboveTheFieldWithTheValuesOfItsKind) {
    const ArrivalCase& c = GetParam();
    game_progress.level = c.level;
    // These leftovers differ from the values expected below, so the test fails if StartBoss
    // forgets to reset one of them.
    boss_state.speed = 2.5f;  // left over from an earlier boss
    boss_state.hit_flash = true;
    boss_state.fire_timer = 17;
    StartBoss();
    const BossState& b = boss_state;
    EXPECT_TRUE(b.active);
    EXPECT_EQ(b.kind, c.kind);
    EXPECT_EQ(b.hp, c.hp);
    EXPECT_EQ(b.max_hp, c.hp);
    EXPECT_EQ(b.max_speed, c.max_speed);
    EXPECT_EQ(b.contact_damage, c.contact_damage);
    EXPECT_EQ(b.fire_interval, c.fire_interval);
    EXPECT_EQ(b.step_duration, c.step_duration);
    EXPECT_EQ(b.x, 240.0f);
    // With a height of 50 the box ends at y -39, so the boss starts wholly above the field.
    EXPECT_EQ(b.y, -64.0f);
    EXPECT_EQ(b.width, 156);
    EXPECT_EQ(b.height, 50);
    EXPECT_EQ(b.step, 0);
    EXPECT_EQ(b.speed, 0.0f);
    EXPECT_EQ(b.fire_timer, 0);
    EXPECT_FALSE(b.hit_flash);
}

INSTANTIATE_TEST_SUITE_P(Kinds, BossArrivalTest,
                         ::testing::Values(
                             //          level kind hp    cap    contact fire step
                             ArrivalCase{9,    0,   3000, 3.0f,  5,      30,  500},
                             ArrivalCase{19,   1,   3300, 4.0f,  10,     50,  500},
                             ArrivalCase{29,   2,   3600, 5.0f,  15,     40,  1000},
                             ArrivalCase{39,   3,   3900, 6.0f,  20,     50,  60},
                             ArrivalCase{49,   4,   4200, 7.0f,  25,     30,  500},
                             ArrivalCase{59,   5,   4500, 8.0f,  30,     40,  50},
                             ArrivalCase{69,   6,   4800, 9.0f,  35,     40,  500},
                             ArrivalCase{79,   7,   5100, 10.0f, 40,     30,  500},
                             ArrivalCase{89,   8,   5400, 11.0f, 45,     40,  30},
                             ArrivalCase{99,   9,   5700, 12.0f, 50,     30,  60}));

// The table above pins single values; this pins the formulas behind them. Kind 4 has (4 + 10) *
// 300 = 4200 hit points, a top speed of 7 and a contact damage of 25.
TEST_F(BossTest, EveryKindFollowsTheRulesForHitPointsSpeedAndContact) {
    for (std::int32_t kind = 0; kind < kBossKinds; ++kind) {
        game_progress.level = kind * 10 + 9;
        StartBoss();
        EXPECT_EQ(boss_state.kind, kind);
        EXPECT_EQ(boss_state.hp, (kind + 10) * 300) << "kind " << kind;
        EXPECT_EQ(boss_state.max_speed, static_cast<float>(kind + 3)) << "kind " << kind;
        EXPECT_EQ(boss_state.contact_damage, (kind + 1) * 5) << "kind " << kind;
    }
}

// A kind-0 boss on its line, shot with straight shots of 10 through the real projectile step.
TEST_F(BossTest, AKindZeroBossFallsToShotsOfTenIn382HitsAndTheLevelRisesInTheSameFrame) {
    PlaceBoss(9);
    // Starting from zero makes sure that the rise checked further down comes from the defeat and
    // not from time already played.
    game_progress.level_timer = 0.0f;
    const std::int32_t exp_before = player_state.weapon_exp[player_state.weapon];
    fake_kit::ClearCalls();

    int hits = 0;
    int blasts = 0;
    std::int32_t hp_after_291 = 0;
    // The first 291 hits take 10 each, leaving 3000 - 2910 = 90. From there each takes 1, and 91
    // more bring the boss to -1, which makes 382. The limit of 1000 stops the loop if the boss
    // never falls.
    while (boss_state.active && hits < 1000) {
        Projectile& shot = player_shots[0];
        // The shot starts inside the boss's box, which spans y 39 to 89, so a single step is
        // enough to hit. Launching it into the same record each time keeps the pool out of the
        // count.
        LaunchProjectile(shot, 240.0f, 70.0f, ShotStraight, 10, 90);
        UpdateProjectile(shot);
        ++hits;
        if (hits == 291) hp_after_291 = boss_state.hp;
        // The effects are cleared after every hit. Otherwise blasts would pile up, be counted
        // again, and in the end find no free record.
        for (Effect& e : effect_pool) {
            if (e.active && e.kind == EffectBossBurst) ++blasts;
            e = Effect{};
        }
    }
    EXPECT_EQ(hits, 382);
    EXPECT_EQ(hp_after_291, 90);
    EXPECT_EQ(boss_state.hp, -1);
    EXPECT_EQ(blasts, 92);  // every hit from the one that left 90
    EXPECT_EQ(Plays(SlotBossWounded), 92);
    EXPECT_EQ(game_progress.score, 382 + 6250);

    // The rest of the frame: the boss is gone, the level rises at once.
    UpdateBoss();
    // The defeat only prepares the rise; UpdateLevel carries it out, in the same frame and without
    // waiting for the rest of the level.
    UpdateLevel();
    EXPECT_EQ(game_progress.level, 10);
    EXPECT_EQ(game_progress.level_timer, 1.0f);

    int items = 0;
    for (const Item& item : item_pool) items += item.active ? 1 : 0;
    EXPECT_EQ(items, 10);
    EXPECT_EQ(player_state.weapon_exp[player_state.weapon], exp_before + 10);
    // The defeat also starts a white fade that lasts 10 frames.
    EXPECT_EQ(screen_fade.state, FadeIn);
    EXPECT_EQ(screen_fade.color, MakeColor(255, 255, 255));
    EXPECT_EQ(screen_fade.duration, 10);
}

// One hit on a kind 0 boss. The blast and the destruction are separate results, because a hit can
// blast without destroying.
struct HitCase {
    std::int32_t hp_before;
    std::int32_t amount;
    std::int32_t hp_after;
    bool blast;
    bool destroyed;
};

class BossDamageAmountTest : public BossFixture, public ::testing::WithParamInterface<HitCase> {};

// The hit points before the hit decide the damage: from 100 up the full amount, below that 1. The
// hit points after it decide the rest: below 100 there is a blast, below 0 the boss is gone. So
// 120 - 40 = 80 takes full damage and still blasts.
TEST_P(BossDamageAmountTest, FullDamageDownTo100ThenOneAHitWithABlast) {
    const HitCase& c = GetParam();
    PlaceBoss(9);
    boss_state.hp = c.hp_before;
    fake_kit::ClearCalls();
    DamageBoss(c.amount);
    EXPECT_EQ(boss_state.hp, c.hp_after);
    EXPECT_TRUE(boss_state.hit_flash);
    EXPECT_EQ(Plays(SlotBossWounded), c.blast ? 1 : 0);
    int blasts = 0;
    for (const Effect& e : effect_pool) blasts += (e.active && e.kind == EffectBossBurst) ? 1 : 0;
    EXPECT_EQ(blasts, c.blast ? 1 : 0);
    EXPECT_EQ(boss_state.active, !c.destroyed);
    // Every hit scores one point, and the one that destroys the boss adds the bonus to it.
    EXPECT_EQ(game_progress.score, 1 + (c.destroyed ? 6250 : 0));
}

INSTANTIATE_TEST_SUITE_P(Hits, BossDamageAmountTest,
                         ::testing::Values(
                             //      before amount after blast  destroyed
                             HitCase{3000,  10,    2990, false, false},
                             HitCase{150,   50,    100,  false, false},
                             HitCase{100,   100,   0,    true,  false},  // 0 still lives
                             HitCase{120,   40,    80,   true,  false},
                             HitCase{99,    500,   98,   true,  false},  // 1, whatever the hit
                             HitCase{0,     1,     -1,   true,  true},
                             HitCase{0,     500,   -1,   true,  true},
                             HitCase{100,   250,   -150, true,  true}));  // one blast, then gone

// Zero hit points are not yet a defeat; only a negative value is. The defeat then sets the level
// timer to its full length, which UpdateLevel later turns into the rise.
TEST_F(BossTest, TheHitAfterTheOneThatLeavesZeroDestroysTheBoss) {
    PlaceBoss(9);
    boss_state.hp = 100;
    DamageBoss(100);
    EXPECT_TRUE(boss_state.active);
    EXPECT_EQ(boss_state.hp, 0);
    DamageBoss(1);
    EXPECT_FALSE(boss_state.active);
    EXPECT_EQ(game_progress.level_timer, kLevelFrames);
}

// The offset is the draw minus half its range, x before y: 160 - 80 = 80 and 0 - 32 = -32. The sum
// is truncated only after adding, so 200.5 + 80 becomes 280.
TEST_F(BossTest, ABlastLandsAtTheDrawnOffsetsFromTheCentre) {
    PlaceBoss(9, 200.5f, 100.0f);
    boss_state.hp = 50;
    fake_kit::QueueRandom({160, 0});  // dx +80, dy -32
    DamageBoss(10);
    EXPECT_EQ(effect_pool[0].kind, EffectBossBurst);
    EXPECT_EQ(effect_pool[0].x, 280);  // 280.5 truncated
    EXPECT_EQ(effect_pool[0].y, 68);
    const auto draws = fake_kit::CallsNamed("RandomUpTo");
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0].args[0], 160);
    EXPECT_EQ(draws[1].args[0], 64);
}

// The sound and the damage do not depend on a free effect record. The offsets are drawn only once
// a record is found, so a full pool leaves the random sequence untouched.
TEST_F(BossTest, AFullEffectPoolSilencesNothingButDrawsNoOffsets) {
    PlaceBoss(9);
    boss_state.hp = 50;
    for (Effect& e : effect_pool) e.active = true;
    fake_kit::ClearCalls();
    DamageBoss(10);
    EXPECT_EQ(boss_state.hp, 49);
    EXPECT_EQ(Plays(SlotBossWounded), 1);
    EXPECT_EQ(RandomDraws(), 0);
}

// The kind comes from the draw by lower bounds: 80 and up is a coin, 55 a life, 35 an energy, 25 a
// bomb, and anything below that a power item. The queued draws lie on both sides of each bound.
TEST_F(BossTest, TenItemsScatterWithKindsByTheDrawnShare) {
    PlaceBoss(9, 240.0f, 64.0f);
    boss_state.hp = 0;
    // The blast first, then dx, dy and the kind draw of each item.
    fake_kit::QueueRandom({80, 32,
                           0, 0, 99,     160, 64, 80,  80, 32, 79,  80, 32, 55,  80, 32, 54,
                           80, 32, 35,   80, 32, 34,   80, 32, 25,  80, 32, 24,  80, 32, 0});
    DamageBoss(1);
    const std::vector<std::int32_t> kinds = {ItemCoin,   ItemCoin,   ItemLife, ItemLife,  ItemEnergy,
                                             ItemEnergy, ItemBomb,   ItemBomb, ItemPower, ItemPower};
    for (int i = 0; i < 10; ++i) {
        const Item& item = item_pool[i];
        EXPECT_TRUE(item.active) << i;
        EXPECT_EQ(item.kind, kinds[i]) << i;
        EXPECT_EQ(item.width, 16);
        EXPECT_EQ(item.height, 16);
    }
    // The first item has draws of 0 and 0, the second 160 and 64, so they land at the two extremes
    // of the scatter: 80 pixels to either side and 32 up or down.
    EXPECT_EQ(item_pool[0].x, 160.0f);
    EXPECT_EQ(item_pool[0].y, 32.0f);
    EXPECT_EQ(item_pool[1].x, 320.0f);
    EXPECT_EQ(item_pool[1].y, 96.0f);
    EXPECT_EQ(item_pool[2].x, 240.0f);
    EXPECT_FALSE(item_pool[10].active);
    // Two draws for the blast and three for each of the ten items make 32.
    EXPECT_EQ(RandomDraws(), 32);
}

// Without a free record an item is given up before its draws, so only the two of the blast remain.
// The bonus and the level timer are still set.
TEST_F(BossTest, AFullItemPoolLosesTheItemsButNotTheBonusOrTheRise) {
    PlaceBoss(19);
    boss_state.hp = 0;
    for (std::int32_t i = 0; i < kItemCount; ++i) item_pool[i].active = true;
    fake_kit::ClearCalls();
    DamageBoss(1);
    EXPECT_EQ(RandomDraws(), 2);  // the blast only
    EXPECT_EQ(game_progress.score, 1 + 16250);
    EXPECT_EQ(game_progress.level_timer, kLevelFrames);
}

// The bonus is 6250 plus 10000 for each kind above the first. The score is cleared in every round,
// and the extra 1 is the point for the hit itself.
TEST_F(BossTest, TheBonusGrowsWithTheKind) {
    const std::int32_t bonus[kBossKinds] = {6250,  16250, 26250, 36250, 46250,
                                            56250, 66250, 76250, 86250, 96250};
    for (std::int32_t kind = 0; kind < kBossKinds; ++kind) {
        PlaceBoss(kind * 10 + 9);
        boss_state.hp = 0;
        game_progress.score = 0;
        DamageBoss(1);
        EXPECT_EQ(game_progress.score, 1 + bonus[kind]) << "kind " << kind;
    }
}

// A defeat normally starts its own white fade. While the ship is down that must not happen, or the
// cover already held at 30 of 30 would start to clear. Score, experience and items are still
// given.
TEST_F(BossTest, DestroyedWhileTheShipIsDestroyedKeepsTheWhiteCoverAndStillPays) {
    PlaceBoss(99);
    boss_state.hp = 0;
    player_state.alive = false;
    screen_fade.state = FadeFull;  // the ship's white cover, held
    screen_fade.counter = 30;
    screen_fade.duration = 30;
    const std::int32_t exp_before = player_state.weapon_exp[player_state.weapon];
    DamageBoss(15);
    EXPECT_FALSE(boss_state.active);
    EXPECT_EQ(screen_fade.state, FadeFull);
    EXPECT_EQ(screen_fade.counter, 30);
    EXPECT_EQ(game_progress.score, 1 + 96250);
    EXPECT_EQ(player_state.weapon_exp[player_state.weapon], exp_before + 10);
    EXPECT_TRUE(item_pool[9].active);

    // At the top level the rise is swallowed: the level stays 99 and nothing new comes.
    game_progress.level = 99;
    UpdateLevel();
    EXPECT_EQ(game_progress.level, 99);
    EXPECT_FALSE(boss_state.active);
}

// Drawing uses up the hit flag: the first call shows the hit picture, the second the normal one.
// The centre is truncated, so x 240.9 gives 240 - 80 = 160. The picture is placed by its own half
// size, not by that of the smaller contact box.
TEST_F(BossTest, AHitShowsTheHitPictureForOneDrawing) {
    game_images.boss_image = 7;
    game_images.boss_vanish_image = 8;
    PlaceBoss(9, 240.9f, 64.0f);
    DamageBoss(10);
    fake_kit::ClearCalls();
    DrawBoss();
    DrawBoss();
    const auto pictures = fake_kit::CallsNamed("DrawImage");
    ASSERT_EQ(pictures.size(), 2u);
    EXPECT_EQ(pictures[0].args, (std::vector<double>{160, 32, 8, 1}));
    EXPECT_EQ(pictures[1].args, (std::vector<double>{160, 32, 7, 1}));
    EXPECT_FALSE(boss_state.hit_flash);
}

// The width is 440 * hp / max_hp, rounded down: 2999 gives 439, 7 gives 1 and 6 gives 0. Both
// rectangles are drawn even at zero width.
TEST_F(BossTest, TheBarShrinksWithTheHitPoints) {
    struct Case {
        std::int32_t hp;
        double w;
    };
    const Case cases[] = {{3000, 440}, {2999, 439}, {1500, 220}, {6, 0}, {7, 1}, {0, 0}};
    PlaceBoss(9);
    // Recorded arguments are compared as doubles, so the colours are converted to match.
    const double black = MakeColor(0, 0, 0);
    const double red = MakeColor(200, 0, 0);
    for (const Case& c : cases) {
        boss_state.hp = c.hp;
        fake_kit::ClearCalls();
        DrawBoss();
        const auto bars = fake_kit::CallsNamed("DrawRectangle");
        ASSERT_EQ(bars.size(), 2u);
        // The black bar lies one pixel right and down, and it must come first so that the red one
        // covers it and leaves only a shadow.
        EXPECT_EQ(bars[0].args, (std::vector<double>{21, 11, 21 + c.w, 31, black, 1})) << c.hp;
        EXPECT_EQ(bars[1].args, (std::vector<double>{20, 10, 20 + c.w, 30, red, 1})) << c.hp;
    }
}

// An inactive boss must cause no call at all, neither picture, bar nor sound, even with a hit flag
// left over. The unchanged y shows that UpdateBoss does not move it either.
TEST_F(BossTest, NoBossDrawsNothing) {
    PlaceBoss(9);
    boss_state.active = false;
    boss_state.hit_flash = true;
    fake_kit::ClearCalls();
    DrawBoss();
    UpdateBoss();
    EXPECT_TRUE(fake_kit::Calls().empty());
    EXPECT_EQ(boss_state.y, 64.0f);
}

}  // namespace
