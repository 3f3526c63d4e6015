// The boss's body contact, the rhythm of its attack counter and every kind's volley.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/boss/boss.h"
#include "game/boss/boss_attacks.h"
#include "game/enemies/enemy.h"
#include "game/player/geometry.h"
#include "game/player/player.h"
#include "game/player/projectile.h"
#include "game/sound_slots.h"
#include "tests/game/boss/boss_fixture.h"

namespace {

using boss_test::BossFixture;

// Single scenarios live here, and the parameterised suites below derive from the same fixture, so
// every test starts from reset records, level 9 and a ship at (240, 440).
class BossAttacksTest : public BossFixture {};

// The marker lies outside the angles listed in this file, which run from 0 to 408, so it cannot be
// taken for a real one.
constexpr std::int32_t kAimed = -1000;  // an aimed shot: its angle is its own aim at the ship

// One expected shot. Position and angle are compared exactly, without a tolerance, so a case must
// list the very values the volley code stores.
struct Bullet {
    std::int32_t kind;
    float x;
    float y;
    std::int32_t angle;
};

// Builds the expected ring around a boss at (240, 64): the bullet at index i flies at i * step.
// Ring(5, 72) gives 0, 72, 144, 216 and 288. The angles are not wrapped at 360.
std::vector<Bullet> Ring(int count, std::int32_t step) {
    std::vector<Bullet> ring;
    for (int i = 0; i < count; ++i) ring.push_back({BulletSlow, 240.0f, 64.0f, i * step});
    return ring;
}

// The muzzle is 32 pixels below the centre of a boss at y 64. In the triple the order left,
// middle, right counts, because the test compares bullet i with pool record i.
const std::vector<Bullet> kOneAimed = {{BulletAimed, 240.0f, 96.0f, kAimed}};
const std::vector<Bullet> kThreeAimed = {{BulletAimed, 200.0f, 64.0f, kAimed},
                                         {BulletAimed, 240.0f, 96.0f, kAimed},
                                         {BulletAimed, 280.0f, 64.0f, kAimed}};

// The level picks the kind (29 is kind 2) and step is an index into that kind's row, not a move
// name. An empty bullet list means the volley must launch nothing.
struct VolleyCase {
    std::string name;
    std::int32_t level;
    std::int32_t step;
    std::vector<int> randoms;
    std::vector<Bullet> bullets;
};

class BossVolleyTest : public BossFixture, public ::testing::WithParamInterface<VolleyCase> {};

// The pool is empty after the fixture's reset, so a volley fills it from record 0 upward and its
// firing order can be read straight from the indexes.
TEST_P(BossVolleyTest, EachKindFiresItsOwnVolleyInOrder) {
    const VolleyCase& c = GetParam();
    PlaceBoss(c.level, 240.0f, 64.0f, c.step);
    for (int r : c.randoms) fake_kit::QueueRandom({r});
    FireBossVolley();
    for (std::size_t i = 0; i < c.bullets.size(); ++i) {
        const Bullet& want = c.bullets[i];
        const Projectile& shot = enemy_shots[i];
        ASSERT_TRUE(shot.active) << "bullet " << i;
        EXPECT_EQ(shot.kind, want.kind) << "bullet " << i;
        EXPECT_EQ(shot.x, want.x) << "bullet " << i;
        EXPECT_EQ(shot.y, want.y) << "bullet " << i;
        // The aim is worked out from each bullet's own muzzle, not from the boss's centre, so the
        // three shots of an aimed triple get three different angles.
        const std::int32_t angle =
            want.angle == kAimed ? AimAngle(want.x, want.y, player_state.x, player_state.y) : want.angle;
        EXPECT_EQ(shot.angle, angle) << "bullet " << i;
    }
    // The first record behind the volley must still be free, which catches one bullet too many.
    // With an empty list this checks record 0.
    EXPECT_FALSE(enemy_shots[c.bullets.size()].active);
}

// Kinds 1 and 2 choose their volley by the current step, so they appear once per distinct step.
// Kind 9 chooses by a draw, so its two cases queue 0 and 1. Kind 7's queued 0 feeds the draw for
// the enemy it calls in and leaves the ring unchanged.
INSTANTIATE_TEST_SUITE_P(
    Kinds, BossVolleyTest,
    ::testing::Values(
        VolleyCase{"Kind0", 9, 1, {}, kOneAimed},
        VolleyCase{"Kind1ToLeft", 19, 1, {}, kOneAimed},
        VolleyCase{"Kind1ToRight", 19, 4, {}, kOneAimed},
        VolleyCase{"Kind1Dive", 19, 2, {}, Ring(5, 72)},
        VolleyCase{"Kind1Rise", 19, 3, {}, Ring(5, 72)},
        VolleyCase{"Kind1Enter", 19, 0, {}, {}},
        VolleyCase{"Kind2Avoid", 29, 1, {}, kThreeAimed},
        VolleyCase{"Kind2Chase", 29, 2, {},
                   {{BulletBar, 232.0f, 96.0f, 270}, {BulletFastBar, 248.0f, 96.0f, 270}}},
        VolleyCase{"Kind2Enter", 29, 0, {}, {}},
        VolleyCase{"Kind3", 39, 1, {}, Ring(7, 51)},
        VolleyCase{"Kind4", 49, 1, {},
                   {{BulletAimed, 176.0f, 52.0f, kAimed},
                    {BulletAimed, 200.0f, 64.0f, kAimed},
                    {BulletAimed, 240.0f, 96.0f, kAimed},
                    {BulletAimed, 280.0f, 64.0f, kAimed},
                    {BulletAimed, 304.0f, 52.0f, kAimed}}},
        VolleyCase{"Kind5", 59, 1, {}, Ring(9, 51)},  // up to 408, used as it is
        VolleyCase{"Kind6", 69, 1, {},
                   {{BulletAimed, 240.0f, 96.0f, kAimed},
                    {BulletBar, 192.0f, 64.0f, 270},
                    {BulletFastBar, 208.0f, 64.0f, 270},
                    {BulletBar, 272.0f, 64.0f, 270},
                    {BulletFastBar, 288.0f, 64.0f, 270}}},
        VolleyCase{"Kind7", 79, 1, {0}, Ring(11, 32)},  // ends at 320
        VolleyCase{"Kind8", 89, 1, {}, Ring(15, 24)},
        VolleyCase{"Kind9Heads", 99, 1, {0}, kThreeAimed},
        VolleyCase{"Kind9Tails", 99, 1, {1}, Ring(17, 21)}),  // ends at 336
    [](const ::testing::TestParamInfo<VolleyCase>& info) { return info.param.name; });

// Nine bullets 51 apart end at 8 * 51 = 408, which is 48 past a full turn. The stored angle must
// stay 408 and not be reduced to 48.
TEST_F(BossAttacksTest, RingsEndOnTheirLastListedAngle) {
    PlaceBoss(59);
    FireBossVolley();
    EXPECT_EQ(enemy_shots[8].angle, 408);
    EXPECT_FALSE(enemy_shots[9].active);
}

// A volley takes free records in ascending order and drops what does not fit. Of the fifteen shots
// only 0, 24 and 48 find a place, in records 7, 42 and 199.
TEST_F(BossAttacksTest, AKindEightVolleyWithThreeFreeRecordsFiresItsFirstThreeShots) {
    PlaceBoss(89);
    // Only the active flag is set, so the other fields keep their reset values and show later
    // whether a volley wrote into a record in use.
    for (Projectile& shot : enemy_shots) shot.active = true;
    enemy_shots[7].active = false;
    enemy_shots[42].active = false;
    enemy_shots[199].active = false;
    FireBossVolley();
    EXPECT_EQ(enemy_shots[7].angle, 0);
    EXPECT_EQ(enemy_shots[42].angle, 24);
    EXPECT_EQ(enemy_shots[199].angle, 48);
    for (int i : {7, 42, 199}) {
        EXPECT_TRUE(enemy_shots[i].active);
        EXPECT_EQ(enemy_shots[i].kind, BulletSlow);
    }
    EXPECT_EQ(enemy_shots[0].kind, 0);  // the records in use are left alone
    EXPECT_EQ(enemy_shots[0].max_speed, 0.0f);
}

TEST_F(BossAttacksTest, AFullPoolStillSoundsTheVolleyAndResetsTheCounter) {
    PlaceBoss(9);
    for (Projectile& shot : enemy_shots) shot.active = true;
    // A counter equal to the interval fires on the next update, so one call is enough.
    boss_state.fire_timer = boss_state.fire_interval;
    fake_kit::ClearCalls();
    UpdateBossAttack();
    EXPECT_EQ(Plays(SlotHostileFire), 1);
    EXPECT_EQ(boss_state.fire_timer, 0);
    // A launched shot would have a speed limit, so zero in every record proves that nothing was
    // overwritten.
    for (const Projectile& shot : enemy_shots) EXPECT_EQ(shot.max_speed, 0.0f);
}

// The period is the interval plus one frame, or half the interval plus one when hit points are
// below a third. For kind 0 that is 30 + 1 = 31 and 30 / 2 + 1 = 16.
struct RhythmCase {
    std::int32_t level;
    std::int32_t hp;
    int period;
};

class BossRhythmTest : public BossFixture, public ::testing::WithParamInterface<RhythmCase> {};

// A volley is recognised by its sound, so the test does not depend on free shot records. Three
// periods in a row show that the counter restarts from zero after each volley.
TEST_P(BossRhythmTest, VolleysComeEveryIntervalAndOneOrTwiceAsOftenBelowAThird) {
    const RhythmCase& c = GetParam();
    PlaceBoss(c.level);
    boss_state.hp = c.hp;
    fake_kit::ClearCalls();
    std::vector<int> volley_frames;
    for (int frame = 1; frame <= 3 * c.period; ++frame) {
        const int before = Plays(SlotHostileFire);
        UpdateBossAttack();
        if (Plays(SlotHostileFire) > before) volley_frames.push_back(frame);
    }
    EXPECT_EQ(volley_frames, (std::vector<int>{c.period, 2 * c.period, 3 * c.period}));
}

INSTANTIATE_TEST_SUITE_P(Kinds, BossRhythmTest,
                         ::testing::Values(RhythmCase{9, 3000, 31},
                                           RhythmCase{9, 1000, 31},  // a third exactly
                                           RhythmCase{9, 999, 16},
                                           RhythmCase{19, 3300, 51},
                                           RhythmCase{19, 1099, 26},
                                           RhythmCase{29, 3600, 41},
                                           RhythmCase{29, 0, 21}));

TEST_F(BossAttacksTest, TheVolleyFollowsTheStepCurrentAfterTheMove) {
    // An AvoidPlayer step ending in this frame: the volley is already ChasePlayer's.
    PlaceBoss(29, 240.0f, 64.0f, 1);
    // A step timer already at zero ends the step in this update, and the full attack counter makes
    // the volley fall in the same frame.
    boss_state.step_timer = 0;
    boss_state.fire_timer = boss_state.fire_interval;
    UpdateBoss();
    ASSERT_EQ(boss_state.step, 2);
    EXPECT_EQ(enemy_shots[0].kind, BulletBar);
    EXPECT_EQ(enemy_shots[1].kind, BulletFastBar);
    EXPECT_FALSE(enemy_shots[2].active);

    // ChasePlayer ending: the row starts again at AvoidPlayer, which fires aimed triples.
    for (Projectile& shot : enemy_shots) shot = Projectile{};
    // The step change reloaded the step timer and the volley cleared the attack counter, so both
    // must be forced again.
    boss_state.step_timer = 0;
    boss_state.fire_timer = boss_state.fire_interval;
    UpdateBoss();
    ASSERT_EQ(boss_state.step, 1);
    EXPECT_EQ(enemy_shots[0].kind, BulletAimed);
    EXPECT_EQ(enemy_shots[2].kind, BulletAimed);
    EXPECT_FALSE(enemy_shots[3].active);
}

// Before the move the boxes are apart, 162 against 160; after it they overlap, 159 against 160. A
// hit sound therefore proves that contact is tested after the move, and the order of the two
// sounds proves that the volley comes last.
TEST_F(BossAttacksTest, ContactIsTestedWhereTheMoveLeftTheBossThenTheVolleyFollows) {
    PlaceBoss(9, 240.0f, 64.0f, 1);  // ToLeft; its box starts at x 162
    boss_state.speed = 2.7f;         // 3.0 this frame: the box moves to 159
    boss_state.fire_timer = boss_state.fire_interval;
    player_state.width = 20;
    player_state.height = 20;
    player_state.x = 150.0f;  // its box ends at x 160
    player_state.y = 64.0f;
    fake_kit::ClearCalls();
    UpdateBoss();
    ASSERT_EQ(boss_state.x, 237.0f);
    // Subtracting the handle base turns each recorded handle back into its slot number, which
    // keeps the order of the sounds that Plays would lose.
    std::vector<int> slots;
    for (const auto& call : fake_kit::CallsNamed("PlaySoundHandle"))
        slots.push_back(static_cast<int>(call.args[0]) - boss_test::kHandleBase);
    EXPECT_EQ(slots, (std::vector<int>{SlotShipHit, SlotHostileFire}));
}

// One draw with an upper bound of 1 decides the whole volley: 0 gives the aimed triple, 1 the ring
// of seventeen. A second draw would shift every later random number.
TEST_F(BossAttacksTest, KindNineTossesACoin) {
    PlaceBoss(99);
    fake_kit::QueueRandom({1});
    FireBossVolley();
    const auto draws = fake_kit::CallsNamed("RandomUpTo");
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].args[0], 1);
}

// A draw of 2, the highest possible, calls in a weaver at the boss's own x. Only the first draw is
// checked, so the number of draws after it is left open here.
TEST_F(BossAttacksTest, KindSevenCallsInOneEnemyOfAKindFromOneToThree) {
    PlaceBoss(79, 300.0f, 64.0f);
    fake_kit::QueueRandom({2});
    FireBossVolley();
    const auto draws = fake_kit::CallsNamed("RandomUpTo");
    ASSERT_FALSE(draws.empty());
    EXPECT_EQ(draws[0].args[0], 2);
    EXPECT_TRUE(enemy_pool[0].active);
    EXPECT_EQ(enemy_pool[0].kind, EnemyWeaver);
    EXPECT_EQ(enemy_pool[0].x, 300.0f);
    EXPECT_FALSE(enemy_pool[1].active);
}

// The free enemy record is looked for before anything is drawn, so a full pool uses up no random
// number. The ring of eleven still fills records 0 to 10.
TEST_F(BossAttacksTest, KindSevenWithAFullEnemyPoolFiresButCallsInNothing) {
    PlaceBoss(79);
    for (Enemy& e : enemy_pool) e.active = true;
    FireBossVolley();
    EXPECT_EQ(RandomDraws(), 0);
    EXPECT_TRUE(enemy_shots[10].active);
    EXPECT_FALSE(enemy_shots[11].active);
}

struct ContactCase {
    float ship_x;
    float ship_y;
    bool touches;
};

class BossContactTest : public BossFixture, public ::testing::WithParamInterface<ContactCase> {};

// Touching edges count, and the ship's position is truncated first. At y 99.9 the ship counts as
// 99, its top edge is 89 and it touches; at 28.9 it counts as 28, its bottom edge is 38 and it
// misses 39.
TEST_P(BossContactTest, TouchingBoxesCostTheShipTheContactDamage) {
    const ContactCase& c = GetParam();
    PlaceBoss(19);  // contact damage 10
    player_state.width = 20;
    player_state.height = 20;
    player_state.x = c.ship_x;
    player_state.y = c.ship_y;
    const std::int32_t life = player_state.life;
    fake_kit::ClearCalls();
    CheckBossContact();
    EXPECT_EQ(Plays(SlotShipHit), c.touches ? 1 : 0);
    EXPECT_EQ(player_state.life, life - (c.touches ? 10 : 0));
}

// The boss box spans x 162..318 and y 39..89; the ship's reaches 10 either side.
INSTANTIATE_TEST_SUITE_P(Edges, BossContactTest,
                         ::testing::Values(ContactCase{240.0f, 99.9f, true},
                                           ContactCase{240.0f, 100.0f, false},
                                           ContactCase{240.0f, 29.0f, true},
                                           ContactCase{240.0f, 28.9f, false},
                                           ContactCase{328.9f, 64.0f, true},
                                           ContactCase{329.0f, 64.0f, false},
                                           ContactCase{152.0f, 64.0f, true},
                                           ContactCase{151.0f, 64.0f, false}));

// The sound plays on every frame of contact, but life falls only when the ship is unprotected. The
// hit in frame 1 protects frames 2 to 6, and frame 7 hurts again.
TEST_F(BossAttacksTest, TenFramesOfContactSoundTenTimesAndHurtWhenUnprotected) {
    PlaceBoss(9);
    player_state.x = 240.0f;
    player_state.y = 90.0f;
    for (int frame = 0; frame < 10; ++frame) {
        // The ship's own protection count, as its step does it, then the draw's clearing.
        if (player_state.invuln_frames > 0) {
            player_state.invuln_frames -= 1;
            player_state.flash = true;
        }
        // Contact must be tested between the countdown and the clearing of the flash. In frame 6
        // the count has already reached zero, and only the flash still protects the ship.
        CheckBossContact();
        player_state.flash = false;
    }
    EXPECT_EQ(Plays(SlotShipHit), 10);
    EXPECT_EQ(player_state.life, 1000 - 2 * 5);  // frames 1 and 7
}

}  // namespace
