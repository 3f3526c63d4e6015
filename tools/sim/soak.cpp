// The soak's invariants, checked after every frame: ranges of the ship's and the run's numbers,
// positions where the game's limits put them, finite floats in every record, valid kinds in
// every active pool record, and a best score on disk that never falls.
#include "tools/sim/soak.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <type_traits>

#include "game/boss/boss.h"
#include "game/enemies/effect.h"
#include "game/enemies/enemy.h"
#include "game/enemies/item.h"
#include "game/game_progress.h"
#include "game/game_records.h"
#include "game/hiscore.h"
#include "game/player/bomb.h"
#include "game/player/player.h"
#include "game/player/projectile.h"
#include "shell/scene_manager.h"
#include "shell/sound.h"

// Tests the game's global records against fixed limits and remembers the first breach. StartSoak
// must run first, to clear the state and read the baseline score; CheckSoakFrame then runs the
// groups of checks, some on each call and others only during play or when the scene changes. The
// checks return nothing: they report through Range, RangeF, Finite and Fail into one shared
// failure record, which CheckSoakFrame turns into its result and message.
SoakState soak_state;

namespace {

constexpr float kShipMin = 16.0f;        // the ship's centre, both axes
constexpr float kShipMax = 464.0f;
constexpr float kEnemyMinX = 16.0f;      // spawn columns and the weave limits
constexpr float kEnemyMaxX = 464.0f;
// An exclusive limit, unlike the others here: an active enemy at exactly 512 fails.
constexpr float kEnemyGoneY = 512.0f;    // an enemy this low has been removed
constexpr float kBossMinX = 80.0f;
constexpr float kBossMaxX = 400.0f;
constexpr float kShotMinX = -64.0f;      // a player shot outside these has been dropped
constexpr float kShotMaxX = 544.0f;
constexpr float kShotMinY = -16.0f;
constexpr float kShotMaxY = 544.0f;

struct Failure {
    int frame;
    char text[256];
    bool failed;
};

// Sticky until StartSoak clears it, so once a check has failed, later calls of CheckSoakFrame
// return false too.
Failure failure;

// Keeps the first failure only, since later ones are often its consequences. Text past 255
// characters is cut, and vsnprintf still ends it with a zero.
void Fail(const char* format, ...) {
    if (failure.failed) return;
    failure.failed = true;
    va_list args;
    va_start(args, format);
    std::vsnprintf(failure.text, sizeof failure.text, format, args);
    va_end(args);
}

void Finite(const char* record, const char* field, int index, float value) {
    if (!std::isfinite(value))
        Fail("%s.%s[%d] is not finite (%g)", record, field, index, static_cast<double>(value));
}

// Both ends are allowed. The values are widened to long long so that one function and one format
// serve every integer field.
void Range(const char* what, int index, long long value, long long low, long long high) {
    if (value < low || value > high)
        Fail("%s[%d] = %lld outside %lld..%lld", what, index, value, low, high);
}

// Written as a negated "inside" test because comparisons with NaN are false: NaN fails here, while
// "value < low || value > high" would let it pass.
void RangeF(const char* what, int index, float value, float low, float high) {
    if (!(value >= low && value <= high))
        Fail("%s[%d] = %.9g outside %g..%g", what, index, static_cast<double>(value),
             static_cast<double>(low), static_cast<double>(high));
}

// Every float field of every record of play, in every record of a pool, active or not.
void CheckFloats() {
    ForEachPlayRecord([](const char* name, const auto& records, const auto& fields) {
        ForEachIndexedRecord(records, [name, &fields](int index, const auto& record) {
            ForEachField(record, fields, [name, index](const char* field, const auto& value) {
                // Decided at compile time for each field type, so fields that are not float
                // produce no call and need no conversion.
                if constexpr (std::is_same_v<std::remove_cvref_t<decltype(value)>, float>)
                    Finite(name, field, index, value);
            });
        });
    });
    Finite("music_fade", "volume", 0, music_fade.volume);
}

// These limits hold in every scene, so they are tested on each call, even before a run has begun.
void CheckNumbers() {
    const PlayerState& p = player_state;
    Range("player_state.life", 0, p.life, 0, kMaxLife);
    Range("player_state.energy", 0, p.energy, 0, kMaxEnergy);
    Range("player_state.weapon", 0, p.weapon, 0, kWeaponCount - 1);
    Range("player_state.bombs", 0, p.bombs, 0, kMaxBombs);
    for (int w = 0; w < kWeaponCount; ++w) {
        Range("player_state.weapon_level", w, p.weapon_level[w], 0, 6);
        Range("player_state.weapon_exp", w, p.weapon_exp[w], 0, 1000000);
    }
    Range("game_progress.score", 0, game_progress.score, 0, kScoreCap);
    Range("game_progress.high_score", 0, game_progress.high_score, 0, kScoreCap);
    // Relies on the order of the enumerators: a scene added after SceneResult would fail until
    // this bound is moved. The kind checks in CheckPlay depend on their enums in the same way.
    Range("scene_manager.current_scene", 0, scene_manager.current_scene, SceneTitle, SceneResult);
    Range("screen_fade.state", 0, screen_fade.state, FadeNone, FadeIn);
    RangeF("music_fade.volume", 0, music_fade.volume, 0.0f, kMusicVolumeMax);
    Range("bomb_state.active", 0, bomb_state.active, 0, 1);
}

// Positions and kinds, only meaningful while a run is on screen.
void CheckPlay() {
    const PlayerState& p = player_state;
    RangeF("player_state.x", 0, p.x, kShipMin, kShipMax);
    RangeF("player_state.y", 0, p.y, kShipMin, kShipMax);
    Range("game_progress.level", 0, game_progress.level, 1, 99);
    for (int i = 0; i < kEnemyCount; ++i) {
        const Enemy& e = enemy_pool[i];
        // A free slot is skipped because its position and kind need not mean anything; its floats
        // were still tested by CheckFloats.
        if (!e.active) continue;
        RangeF("enemy_pool.x", i, e.x, kEnemyMinX, kEnemyMaxX);
        if (!(e.y < kEnemyGoneY)) Fail("enemy_pool.y[%d] = %g is active below the field", i,
                                       static_cast<double>(e.y));
        Range("enemy_pool.kind", i, e.kind, EnemySpinner, EnemyWeaver);
    }
    for (int i = 0; i < kPlayerShotCount; ++i) {
        const Projectile& s = player_shots[i];
        if (!s.active) continue;
        RangeF("player_shots.x", i, s.x, kShotMinX, kShotMaxX);
        RangeF("player_shots.y", i, s.y, kShotMinY, kShotMaxY);
        Range("player_shots.kind", i, s.kind, ShotStraight, ShotHoming);
    }
    // Only the kind is tested for enemy shots and items; their positions have no limits here.
    for (int i = 0; i < kEnemyShotCount; ++i)
        if (enemy_shots[i].active)
            Range("enemy_shots.kind", i, enemy_shots[i].kind, BulletAimed, BulletFastBar);
    for (int i = 0; i < kItemCount; ++i)
        if (item_pool[i].active) Range("item_pool.kind", i, item_pool[i].kind, ItemLife, ItemCoin);
    for (int i = 0; i < kEffectCount; ++i) {
        const Effect& e = effect_pool[i];
        if (!e.active) continue;
        Range("effect_pool.frame", i, e.frame, 0, kEffectFrames - 1);
        Range("effect_pool.kind", i, e.kind, EffectBurst, EffectBossBurst);
    }
    if (boss_state.active) {
        RangeF("boss_state.x", 0, boss_state.x, kBossMinX, kBossMaxX);
        Range("boss_state.kind", 0, boss_state.kind, 0, kBossKinds - 1);
        // Hit points below zero pass, so a boss at -3 is accepted; one above its own max_hp is
        // not.
        Range("boss_state.hp", 0, boss_state.hp, -1000000, boss_state.max_hp);
    }
}

// The file is read when a scene changes, which is when the game writes it.
void CheckDisk() {
    const std::int32_t on_disk = ReadHighScore(kHighScorePath, soak_state.best_on_disk).score;
    if (on_disk < soak_state.best_on_disk)
        Fail("\"%s\" fell from %d to %d", kHighScorePath, soak_state.best_on_disk, on_disk);
    // On the result screen the file must already hold at least the score just made. A run of 7000
    // with 5000 on disk fails even though the file never fell.
    if (scene_manager.current_scene == SceneResult && on_disk < game_progress.score)
        Fail("\"%s\" holds %d, below the run's score %d", kHighScorePath, on_disk,
             game_progress.score);
    // The baseline only rises. After reads of 5000 and 7000, a later 6000 fails, though it is
    // above the first.
    if (on_disk > soak_state.best_on_disk) soak_state.best_on_disk = on_disk;
}

}  // namespace

void StartSoak() {
    soak_state = SoakState{};
    // No scene has been seen yet, so the first checked frame counts as a change and reads the
    // file.
    soak_state.last_scene = -1;
    soak_state.best_on_disk = ReadHighScore(kHighScorePath, 0).score;
    failure = Failure{};
}

bool CheckSoakFrame(int frame, std::string& message) {
    CheckFloats();
    CheckNumbers();
    // While init_pending is set the scene is already current but its init is still to come, so the
    // records may hold values from before the run.
    if (scene_manager.current_scene == SceneGame && !scene_manager.init_pending) CheckPlay();
    // The file is read on changes only, which spares a disk read per frame. It also means a result
    // screen is counted once, on entry, however long it stays.
    if (scene_manager.current_scene != soak_state.last_scene) {
        CheckDisk();
        if (scene_manager.current_scene == SceneResult) ++soak_state.results_seen;
        soak_state.last_scene = scene_manager.current_scene;
    }
    ++soak_state.checked_frames;
    if (!failure.failed) return true;
    // The frame is the one passed to this call while the text is that of the first failure, so the
    // two belong together only on the first false; EndOfFrame stops checking after it.
    message = "frame " + std::to_string(frame) + ": invariant broken: " + failure.text;
    return false;
}
