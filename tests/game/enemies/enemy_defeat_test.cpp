// A hit on an enemy and its destruction: points, push-back, flash, bursts, experience,
// energy and the item it leaves.
#include "game/sound_slots.h"
#include "tests/game/enemies/enemies_fixture.h"

namespace enemies_test {
namespace {

// Sets up one enemy at a time, hits it through DamageEnemy and checks what the hit changes in the
// shared records. Every hit scores a point, pushes the enemy up one pixel and sets its flash. If
// no hit points remain, the enemy is also removed, with its points, sound, bursts, experience,
// energy and item. Random draws are queued or counted, and the tests that loop over cases call
// SetUp again so that pools, score and log start afresh each round.
class EnemyDefeatTest : public EnemiesFixture {
protected:
    // An enemy at (x, y) with `hp` and `drop`, worth 40 points.
    static Enemy& Target(int hp, int drop = 0, float x = 120.7f, float y = 200.4f) {
        Enemy& e = enemy_pool[3];
        // The record is blanked first so that nothing from an earlier enemy, such as its flash or
        // its drop, can decide a later result.
        e = Enemy{};
        e.active = true;
        e.kind = EnemySpinner;
        e.x = x;
        e.y = y;
        e.hp = hp;
        e.drop = drop;
        e.score_value = 40;
        return e;
    }
    static int ActiveEffects() {
        int count = 0;
        for (const Effect& e : effect_pool) count += e.active ? 1 : 0;
        return count;
    }
    static int ActiveItems() {
        int count = 0;
        for (const Item& i : item_pool) count += i.active ? 1 : 0;
        return count;
    }
};

TEST_F(EnemyDefeatTest, HitThatLeavesHitPointsScoresPushesAndFlashes) {
    Enemy& e = Target(5);
    DamageEnemy(e, 3);
    EXPECT_EQ(e.hp, 2);
    EXPECT_EQ(game_progress.score, 1);
    EXPECT_EQ(e.y, 199.4f);
    EXPECT_TRUE(e.hit_flash);
    EXPECT_TRUE(e.active);
    EXPECT_TRUE(RandomBounds().empty());
    EXPECT_EQ(AnyPlays(), 0);  // the caller plays the hit sound
    EXPECT_EQ(ActiveEffects(), 0);
}

TEST_F(EnemyDefeatTest, HitPointsAtOrBelowZeroDestroy) {
    struct Case {
        int hp, amount;
        bool destroyed;
    };
    // What counts is the hit points left after the subtraction: 5 - 5 = 0 destroys, 5 - 4 = 1 does
    // not. A hit of 0 still destroys an enemy already at or below zero, and still scores its point
    // on one that survives.
    const Case cases[] = {{0, 0, true}, {0, 1, true}, {5, 5, true}, {5, 4, false}, {-3, 0, true}, {1, 0, false}};
    for (const Case& c : cases) {
        SetUp();
        Enemy& e = Target(c.hp);
        DamageEnemy(e, c.amount);
        EXPECT_EQ(e.active, !c.destroyed) << "hp " << c.hp << " amount " << c.amount;
        EXPECT_TRUE(e.hit_flash);
        // One point for the hit, plus the enemy's own 40 when it is destroyed.
        EXPECT_EQ(game_progress.score, c.destroyed ? 41 : 1);
    }
}

TEST_F(EnemyDefeatTest, DestructionLeavesFiveBurstsAroundThePushedBackPosition) {
    Enemy& e = Target(1, 0, 120.7f, 200.4f);  // after the push: 120.7, 199.4 -> 120, 199
    // Each burst takes two draws, x then y, and subtracts 16 from each, so it lands up to 16
    // pixels either way. The first pair gives 120 + 0 - 16 = 104 and 199 + 32 - 16 = 215.
    fake_kit::QueueRandom({0, 32, 16, 16, 32, 0, 1, 2, 31, 30});
    DamageEnemy(e, 1);
    EXPECT_EQ(Plays(SlotEnemyDestroyed), 1);
    EXPECT_EQ(RandomBounds(), std::vector<int>(10, 32));
    const int expected[5][2] = {{104, 215}, {120, 199}, {136, 183}, {105, 185}, {135, 213}};
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(effect_pool[i].active);
        EXPECT_EQ(effect_pool[i].kind, EffectBurst);
        EXPECT_EQ(effect_pool[i].x, expected[i][0]) << "burst " << i;
        EXPECT_EQ(effect_pool[i].y, expected[i][1]) << "burst " << i;
    }
    EXPECT_FALSE(effect_pool[5].active);
}

TEST_F(EnemyDefeatTest, BurstsOnlyForFreeEffectRecordsAndDrawsOnlyForThose) {
    for (int free_records : {0, 2, 5}) {
        SetUp();
        for (Effect& fx : effect_pool) fx.active = true;
        // The free records are spread out at 3, 13, 23 and so on, so the bursts have to search
        // past occupied ones.
        for (int i = 0; i < free_records; ++i) effect_pool[10 * i + 3].active = false;
        Enemy& e = Target(1);
        DamageEnemy(e, 1);
        EXPECT_EQ(RandomBounds().size(), static_cast<size_t>(2 * free_records)) << free_records << " free";
        for (int i = 0; i < free_records; ++i) EXPECT_TRUE(effect_pool[10 * i + 3].active);
        EXPECT_FALSE(e.active);  // the rest of the defeat goes on
        EXPECT_EQ(game_progress.score, 41);
    }
}

TEST_F(EnemyDefeatTest, DestructionGivesExperienceAndEnergyByLevel) {
    struct Case {
        int level, energy_before, energy_after;
    };
    // The energy gained is half the level, rounded down: level 99 gives 49, and level 1 gives
    // nothing. The total stops at 1000, so 990 + 49 ends there.
    const Case cases[] = {{1, 500, 500}, {2, 500, 501}, {10, 500, 505}, {99, 500, 549}, {99, 990, 1000}, {99, 1000, 1000}};
    for (const Case& c : cases) {
        SetUp();
        game_progress.level = c.level;
        // Weapon 1 is selected so that the checks can tell the weapon in use, which gains the
        // experience, from weapon 0, which must not.
        player_state.weapon = 1;
        player_state.weapon_exp[1] = 10;
        player_state.energy = c.energy_before;
        Enemy& e = Target(1);
        DamageEnemy(e, 1);
        EXPECT_EQ(player_state.energy, c.energy_after) << "level " << c.level;
        EXPECT_EQ(player_state.weapon_exp[1], 11);
        EXPECT_EQ(player_state.weapon_exp[0], 0);
    }
}

// The destruction sound comes first; the weapon's level-up sound only with the experience after it.
TEST_F(EnemyDefeatTest, DestructionSoundsBeforeTheWeaponLevelsUp) {
    player_state.weapon = 0;
    player_state.weapon_exp[0] = 99;  // one short of the next level
    Enemy& e = Target(1);
    DamageEnemy(e, 1);
    std::vector<int> slots;
    for (const auto& call : fake_kit::CallsNamed("PlaySoundHandle"))
        slots.push_back(static_cast<int>(call.args[0]) - kHandleBase);
    EXPECT_EQ(slots, (std::vector<int>{SlotEnemyDestroyed, SlotPowerUp}));
    EXPECT_EQ(player_state.weapon_level[0], 1);
}

TEST_F(EnemyDefeatTest, DropLeavesItsItemWhereTheEnemyWasPushedTo) {
    struct Case {
        int drop;
        int kind;  // -1: nothing
    };
    const Case cases[] = {{0, -1}, {1, ItemLife}, {2, ItemEnergy}, {3, ItemBomb}, {4, ItemPower}, {5, ItemCoin}};
    for (const Case& c : cases) {
        SetUp();
        item_pool[0].active = true;  // the item takes the first free record
        Enemy& e = Target(1, c.drop, 120.7f, 200.4f);
        DamageEnemy(e, 1);
        if (c.kind < 0) {
            EXPECT_EQ(ActiveItems(), 1) << "drop " << c.drop;
            continue;
        }
        const Item& item = item_pool[1];
        EXPECT_TRUE(item.active) << "drop " << c.drop;
        EXPECT_EQ(item.kind, c.kind);
        // The item keeps the fractions of the enemy's position, unlike the bursts, which start at
        // whole pixels.
        EXPECT_EQ(item.x, 120.7f);
        EXPECT_EQ(item.y, 199.4f);
        EXPECT_EQ(item.width, 16);
        EXPECT_EQ(item.height, 16);
    }
}

TEST_F(EnemyDefeatTest, FullItemPoolLosesTheItem) {
    for (Item& i : item_pool) {
        i.active = true;
        i.kind = ItemLife;
    }
    // Drop 5 would leave a coin, so a record overwritten in the full pool would no longer read as
    // ItemLife.
    Enemy& e = Target(1, 5);
    DamageEnemy(e, 1);
    EXPECT_FALSE(e.active);
    for (const Item& i : item_pool) EXPECT_EQ(i.kind, ItemLife);
}

}  // namespace
}  // namespace enemies_test
