// The boss's contact and volleys; no state beyond boss_state.
#include "game/boss/boss_attacks.h"

#include "game/boss/boss.h"
#include "game/boss/boss_moves.h"
#include "game/enemies/enemy.h"
#include "game/game_progress.h"
#include "game/player/geometry.h"
#include "game/player/player.h"
#include "game/player/projectile.h"
#include "game/play_field.h"
#include "game/sound_slots.h"
#include "platform/kit.h"
#include "shell/sound.h"

namespace {

constexpr std::int32_t kLongShotDamagePerKind = 30;  // passed to bars, which take theirs from the level
constexpr std::int32_t kDown = 270;

// One bullet of a volley: its kind, its start as an offset from the boss centre (y grows
// downwards) and its angle (aimed shots take their own).
struct VolleyShot {
    std::int32_t kind;
    float dx;
    float dy;
    std::int32_t angle;
};

// The listed bullets, then a ring of `ring_count` slow shots from the centre at 0, step, 2 x step...
struct Volley {
    const VolleyShot* shots;
    int shot_count;
    int ring_count;
    std::int32_t ring_step;  // whole degrees
};

constexpr VolleyShot kAimedOne[] = {
    {BulletAimed, 0.0f, 32.0f, 0},
};
constexpr VolleyShot kAimedThree[] = {
    {BulletAimed, -40.0f, 0.0f, 0},
    {BulletAimed, 0.0f, 32.0f, 0},
    {BulletAimed, 40.0f, 0.0f, 0},
};
constexpr VolleyShot kAimedFive[] = {
    {BulletAimed, -64.0f, -12.0f, 0},
    {BulletAimed, -40.0f, 0.0f, 0},
    {BulletAimed, 0.0f, 32.0f, 0},
    {BulletAimed, 40.0f, 0.0f, 0},
    {BulletAimed, 64.0f, -12.0f, 0},
};
constexpr VolleyShot kBarPair[] = {
    {BulletBar, -8.0f, 32.0f, kDown},
    {BulletFastBar, 8.0f, 32.0f, kDown},
};
constexpr VolleyShot kAimedAndBars[] = {
    {BulletAimed, 0.0f, 32.0f, 0},
    {BulletBar, -48.0f, 0.0f, kDown},
    {BulletFastBar, -32.0f, 0.0f, kDown},
    {BulletBar, 32.0f, 0.0f, kDown},
    {BulletFastBar, 48.0f, 0.0f, kDown},
};

template <int N>
constexpr Volley Shots(const VolleyShot (&shots)[N]) { return {shots, N, 0, 0}; }
constexpr Volley Ring(int count, std::int32_t step) { return {nullptr, 0, count, step}; }

constexpr Volley kNoVolley = {nullptr, 0, 0, 0};
// Kind 5's last angles, 357 and 408, go past 359 and are used as they are.
constexpr Volley kRing5 = Ring(5, 72);
constexpr Volley kRing7 = Ring(7, 51);
constexpr Volley kRing9 = Ring(9, 51);
constexpr Volley kRing11 = Ring(11, 32);  // ends at 320: eleven, not twelve
constexpr Volley kRing15 = Ring(15, 24);
constexpr Volley kRing17 = Ring(17, 21);  // ends at 336

// The volley of the boss's kind; kinds 1 and 2 go by the step after this frame's movement,
// kind 9 by a coin toss.
Volley ChooseVolley() {
    const BossState& b = boss_state;
    const std::int32_t code = BossMoveTable[b.kind][b.step];
    switch (b.kind) {
        case 0: return Shots(kAimedOne);
        case 1:
            if (code == ToLeft || code == ToRight) return Shots(kAimedOne);
            if (code == Dive || code == Rise) return kRing5;
            return kNoVolley;
        case 2:
            if (code == AvoidPlayer) return Shots(kAimedThree);
            if (code == ChasePlayer) return Shots(kBarPair);
            return kNoVolley;
        case 3: return kRing7;
        case 4: return Shots(kAimedFive);
        case 5: return kRing9;
        case 6: return Shots(kAimedAndBars);
        case 7: return kRing11;
        case 8: return kRing15;
        case 9: return RandomUpTo(1) == 0 ? Shots(kAimedThree) : kRing17;
        default: return kNoVolley;
    }
}

// One bullet in the first free record at this moment; none free, no bullet.
void LaunchBullet(float x, float y, std::int32_t kind, std::int32_t angle) {
    Projectile* shot = FirstFreeEnemyShot();
    if (shot == nullptr) return;
    const std::int32_t damage = (boss_state.kind + 1) * kLongShotDamagePerKind;
    LaunchProjectile(*shot, x, y, kind, damage, angle);
}

// Kind 7 calls in one ordinary enemy of kind 1, 2 or 3 at its centre after each volley.
void SummonEnemy() {
    Enemy* enemy = FirstFreeEnemy();
    if (enemy == nullptr) return;  // a full pool brings no enemy and draws nothing
    const std::int32_t kind = EnemySpinner + RandomUpTo(EnemyWeaver - EnemySpinner);
    SpawnEnemy(*enemy, boss_state.x, boss_state.y, game_progress.level, kind);
}

constexpr std::int32_t kSummoningKind = 7;

}  // namespace

void CheckBossContact() {
    const BossState& b = boss_state;
    const PlayerState& p = player_state;
    if (!BoxesOverlap(static_cast<std::int32_t>(b.x), static_cast<std::int32_t>(b.y), b.width,
                      b.height, static_cast<std::int32_t>(p.x), static_cast<std::int32_t>(p.y),
                      p.width, p.height))
        return;
    // The sound plays on every frame of overlap, also while the ship is protected.
    PlaySlotAt(SlotShipHit, FieldPan(p.x));
    DamagePlayer(b.contact_damage);
}

void UpdateBossAttack() {
    BossState& b = boss_state;
    b.fire_timer += 1;
    // Below a third of its hit points the boss fires twice as often.
    if (b.hp < b.max_hp / 3) b.fire_timer += 1;
    if (b.fire_timer <= b.fire_interval) return;
    b.fire_timer = 0;
    PlaySlotAt(SlotHostileFire, FieldPan(b.x));  // even when the volley creates nothing
    FireBossVolley();
}

void FireBossVolley() {
    const BossState& b = boss_state;
    const Volley volley = ChooseVolley();
    for (int i = 0; i < volley.shot_count; ++i) {
        const VolleyShot& s = volley.shots[i];
        LaunchBullet(b.x + s.dx, b.y + s.dy, s.kind, s.angle);
    }
    for (int i = 0; i < volley.ring_count; ++i)
        LaunchBullet(b.x, b.y, BulletSlow, i * volley.ring_step);
    if (b.kind == kSummoningKind) SummonEnemy();
}
