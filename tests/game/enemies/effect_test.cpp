// Explosion effects: the first free record, a full pool, eight updates of life, and the
// seven or eight pictures shown by where in the frame an effect starts.
#include <gtest/gtest.h>

#include <vector>

#include "game/enemies/effect.h"
#include "game/game_images.h"
#include "platform/fake/fake_kit.h"
#include "tests/game/game_records.h"

namespace {

// Drives the effect pool through its spawn, update and draw calls, and reads the outcome from the
// pool's records and the fake's draw log. Each picture gets a known handle before a test runs, so
// a drawn handle can be turned back into its cell number. The timing cases repeat the calls frame
// by frame, because a spawn before the update shows one picture fewer than a spawn after it.
class EffectTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetGameRecords();
        for (int cell = 0; cell < kEffectCells; ++cell) game_images.effect_images[cell] = 200 + cell;
    }
};

TEST_F(EffectTest, StartsInTheFirstFreeRecord) {
    effect_pool[0].active = true;
    effect_pool[2].active = true;
    // Leftovers of an earlier use: the spawn must put both counters back to 0, or the new effect
    // would begin partway through its life.
    effect_pool[1].frame = 5;
    effect_pool[1].tick = 3;
    SpawnEffect(-7, 500, EffectBossBurst);
    const Effect& e = effect_pool[1];
    EXPECT_TRUE(e.active);
    EXPECT_EQ(e.x, -7);
    EXPECT_EQ(e.y, 500);
    EXPECT_EQ(e.frame, 0);
    EXPECT_EQ(e.tick, 0);
    EXPECT_EQ(e.kind, EffectBossBurst);
    EXPECT_FALSE(effect_pool[3].active);
}

TEST_F(EffectTest, AFullPoolStartsNothingAndOverwritesNothing) {
    for (Effect& e : effect_pool) {
        e.active = true;
        e.x = 1;
        e.kind = EffectBurst;
    }
    EXPECT_EQ(FirstFreeEffect(), nullptr);
    SpawnEffect(99, 99, EffectShipDestroyed);
    for (const Effect& e : effect_pool) {
        EXPECT_EQ(e.x, 1);
        EXPECT_EQ(e.kind, EffectBurst);
    }
}

struct TimingCase {
    bool before_update;  // started by the enemies or projectiles, not the bomb or boss
    std::int32_t kind;
    std::vector<double> cells;
};

class EffectTimingTest : public EffectTest, public ::testing::WithParamInterface<TimingCase> {};

TEST_P(EffectTimingTest, ShowsSevenOrEightPicturesByWhereItStarts) {
    const TimingCase c = GetParam();
    std::vector<double> drawn;
    for (int frame = 0; frame < 12; ++frame) {
        // Spawned here, the effect is already at its second cell when first drawn, and its eighth
        // update ends it before frame 7 is drawn.
        if (frame == 0 && c.before_update) SpawnEffect(100, 200, c.kind);
        UpdateEffects();
        if (frame == 0 && !c.before_update) SpawnEffect(100, 200, c.kind);
        fake_kit::ClearCalls();
        DrawEffects();
        for (const auto& call : fake_kit::CallsNamed("DrawImage")) {
            // The picture is placed 32 pixels left of and above the effect's position: 100 - 32 =
            // 68, 200 - 32 = 168.
            EXPECT_EQ(call.args[0], 68);
            EXPECT_EQ(call.args[1], 168);
            EXPECT_EQ(call.args[3], 1);
            drawn.push_back(call.args[2] - 200);
        }
    }
    EXPECT_EQ(drawn, c.cells);
    EXPECT_FALSE(effect_pool[0].active);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EffectTimingTest,
    ::testing::Values(TimingCase{true, EffectBurst, {1, 2, 3, 4, 5, 6, 7}},
                      TimingCase{false, EffectBurst, {0, 1, 2, 3, 4, 5, 6, 7}},
                      TimingCase{false, EffectShipDestroyed, {8, 9, 10, 11, 12, 13, 14, 15}},
                      TimingCase{true, EffectBossBurst, {17, 18, 19, 20, 21, 22, 23}}));

TEST_F(EffectTest, AnEndedEffectFreesItsRecordForTheNextStart) {
    SpawnEffect(1, 1, EffectBurst);
    UpdateEffects();
    SpawnEffect(2, 2, EffectBurst);  // record 1
    // These bring record 0 to its eighth update, which ends it, but record 1 only to its seventh.
    for (int i = 0; i < 7; ++i) UpdateEffects();
    EXPECT_FALSE(effect_pool[0].active);
    EXPECT_TRUE(effect_pool[1].active);
    SpawnEffect(3, 3, EffectBossBurst);
    EXPECT_TRUE(effect_pool[0].active);
    EXPECT_EQ(effect_pool[0].x, 3);
}

}  // namespace
