// The game's worst-case frame: every pool full (50 enemies, 100 player shots, 200 hostile
// bullets, 50 items, 100 effects) and the boss present. UpdateGame alone, and a whole frame
// (clear, update, draw, present) through SDL's software renderer, headless and unpaced.
// Every iteration starts from the same saved records; the cost of restoring them is measured
// on its own (BM_RestoreRecords) so it can be taken off.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstring>
#include <vector>

#include "app/scene_table.h"
#include "game/boss/boss.h"
#include "game/enemies/effect.h"
#include "game/enemies/enemy.h"
#include "game/enemies/item.h"
#include "game/game_progress.h"
#include "game/game_records.h"
#include "game/game_scene.h"
#include "game/player/bomb.h"
#include "game/player/player.h"
#include "game/player/projectile.h"
#include "platform/kit.h"
#include "platform/sdl/sim_hooks.h"
#include "shell/keyboard.h"
#include "shell/scene_manager.h"
#include "shell/sound.h"

namespace {

constexpr std::int32_t kBossLevel = 9;        // the first boss
constexpr std::int32_t kEnduringHp = 1000000;  // nothing dies during a measured frame

// Every record of play, byte for byte in the game's list order, and the shell's records the
// frame reads.
struct Records {
    std::vector<unsigned char> play;
    KeyboardState keyboard;
    ScreenFade fade;
    MusicFade music;
};

Records saved;
bool ready = false;

void Save(Records& r) {
    r.play.clear();
    ForEachPlayRecord([&r](const char*, const auto& records, const auto&) {
        const auto* bytes = reinterpret_cast<const unsigned char*>(&records);
        r.play.insert(r.play.end(), bytes, bytes + sizeof records);
    });
    r.keyboard = keyboard_state;
    r.fade = screen_fade;
    r.music = music_fade;
}

void Restore(const Records& r) {
    const unsigned char* from = r.play.data();
    ForEachPlayRecord([&from](const char*, auto& records, const auto&) {
        std::memcpy(&records, from, sizeof records);
        from += sizeof records;
    });
    keyboard_state = r.keyboard;
    screen_fade = r.fade;
    music_fade = r.music;
}

// The kit headless and the game scene loaded, then every pool filled.
bool SetUpWorstCase() {
    if (ready) return true;
    if (chdir(BLAZEWICK_ASSET_DIR) != 0) return false;
    sim_hooks::SimOptions options;
    options.headless = true;
    options.no_wait = true;
    options.fixed_seed = true;
    options.seed = 1;
    sim_hooks::SetSimOptions(options);
    ChangeWindowMode(1);
    SetLogFileEnabled(0);
    if (InitPlatform() != 0) return false;
    SetArchiveExtension("data");
    SetDrawTarget(kBackBuffer);
    StartSceneManager(kSceneTable);
    scene_manager.current_scene = SceneGame;
    scene_manager.init_pending = false;
    InitGame();

    game_progress.level = kBossLevel;
    StartBoss();
    boss_state.y = 120.0f;  // in the field, fighting
    boss_state.hp = boss_state.max_hp = kEnduringHp;

    player_state.y = 440.0f;
    player_state.invuln_frames = kEnduringHp;  // protected: hits are tested, the run goes on
    keyboard_state.current[KeyFire] = 1;          // firing every frame
    keyboard_state.previous[KeyFire] = 1;

    for (int i = 0; i < kEnemyCount; ++i) {
        const float x = 16.0f + 32.0f * static_cast<float>(i % 15);
        const float y = 40.0f + 40.0f * static_cast<float>(i / 15);
        SpawnEnemy(enemy_pool[i], x, y, kBossLevel, 1 + i % 3);
        enemy_pool[i].hp = kEnduringHp;
    }
    for (int i = 0; i < kPlayerShotCount; ++i)
        LaunchProjectile(player_shots[i], 20.0f + 4.5f * static_cast<float>(i), 300.0f + static_cast<float>(i % 7),
                         i % 3, 1, 90);
    for (int i = 0; i < kEnemyShotCount; ++i)
        LaunchProjectile(enemy_shots[i], 10.0f + 2.3f * static_cast<float>(i), 200.0f + static_cast<float>(i % 50),
                         BulletAimed + i % 4, 10, 270);
    for (int i = 0; i < kItemCount; ++i) {
        Item& it = item_pool[i];
        it.active = true;
        it.kind = i % 5;
        it.x = 20.0f + 9.0f * static_cast<float>(i);
        it.y = 250.0f;
        it.width = it.height = 16;
    }
    for (int i = 0; i < kEffectCount; ++i) SpawnEffect(20 + 4 * i, 100 + i % 200, i % 3);
    Save(saved);
    ready = true;
    return true;
}

void BM_RestoreRecords(benchmark::State& state) {
    if (!SetUpWorstCase()) {
        state.SkipWithError("the kit could not start");
        return;
    }
    for (auto _ : state) {
        Restore(saved);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_RestoreRecords);

void BM_WorstCaseUpdateGame(benchmark::State& state) {
    if (!SetUpWorstCase()) {
        state.SkipWithError("the kit could not start");
        return;
    }
    for (auto _ : state) {
        Restore(saved);
        UpdateGame();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_WorstCaseUpdateGame);

void BM_WorstCaseWholeFrame(benchmark::State& state) {
    if (!SetUpWorstCase()) {
        state.SkipWithError("the kit could not start");
        return;
    }
    for (auto _ : state) {
        Restore(saved);
        ProcessMessage();
        ClearDrawTarget();
        UpdateGame();
        DrawGame();
        PresentFrame();
    }
}
BENCHMARK(BM_WorstCaseWholeFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
