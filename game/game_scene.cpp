// Set-up and tear-down of a run: its sounds, music and pictures, the clearing of every game
// record, and the best-score file. UpdateGame and DrawGame are in frame.cpp.
#include "game/game_scene.h"

#include <iterator>

#include "game/boss/boss.h"
#include "game/enemies/effect.h"
#include "game/enemies/enemy.h"
#include "game/enemies/item.h"
#include "game/game_images.h"
#include "game/game_progress.h"
#include "game/hiscore.h"
#include "game/level.h"
#include "game/player/bomb.h"
#include "game/player/player.h"
#include "game/player/projectile.h"
#include "game/sound_slots.h"
#include "platform/kit.h"
#include "scenes/result.h"
#include "shell/picture_files.h"
#include "shell/sound.h"

namespace {

// One of these plays for the whole run, chosen with equal chance.
constexpr const char* kTracks[] = {
    "Sound/nv_01.mp3",
    "Sound/tw023.mp3",
    "Sound/tw028.mp3",
    "Sound/tw045.mp3",
    "Sound/tw010.mp3",
};
constexpr int kLastTrack = 4;

struct GridPicture {
    PictureId picture;
    std::int32_t* handles;  // as many as the picture's grid has cells
};

// In loading order; released in the reverse order.
const GridPicture kGrids[] = {
    {PictureUnit, game_images.unit_images},
    {PictureUnitVanish, game_images.unit_vanish_images},
    {PictureShot, game_images.shot_images},
    {PictureEffect, game_images.effect_images},
    {PictureItem, game_images.item_images},
};

struct WholePicture {
    PictureId picture;
    std::int32_t* handle;
};

// In loading order; released in the reverse order.
const WholePicture kPictures[] = {
    {PictureLifeGauge, &game_images.life_gauge_image},
    {PictureBackground, &game_images.background_image},
    {PictureScoreSheet, &game_images.score_sheet_image},
    {PictureWeaponPanel, &game_images.weapon_panel_image},
    {PictureLevelUp, &game_images.level_up_image},
    {PictureGameStart, &game_images.game_start_image},
    {PictureBombEffect, &game_images.bomb_effect_image},
    {PictureBoss, &game_images.boss_image},
    {PictureBossVanish, &game_images.boss_vanish_image},
    {PictureEmergency, &game_images.emergency_image},
};

constexpr std::int32_t kFadeInFrames = 30;
constexpr float kStartScrollSpeed = 1.0f;  // pixels per frame

// Set by InitGame, cleared by FinishGame: a quit before the run was set up must neither
// release pictures nor overwrite the best score with one that was never read.
bool run_loaded = false;
// Cleared by InitGame when the best-score file is there but could not be read: the run's end
// then leaves it as it is.
bool may_save_high_score = false;

template <int kCount>
void ClearShots(Projectile (&pool)[kCount]) {
    for (Projectile& shot : pool) ClearProjectile(shot);
}

void ClearPools() {
    for (Enemy& enemy : enemy_pool) {
        enemy.x = 0.0f;
        enemy.y = 0.0f;
        enemy.width = 0;
        enemy.height = 0;
        enemy.kind = 0;
        enemy.speed = 0.0f;
        enemy.active = false;
        enemy.hit_flash = false;
    }
    for (Item& item : item_pool) {
        item.x = 0.0f;
        item.y = 0.0f;
        item.speed_x = 0.0f;
        item.speed_y = 0.0f;
        item.width = 0;
        item.height = 0;
        item.active = false;
    }
    for (Effect& effect : effect_pool) {
        effect.x = 0;
        effect.y = 0;
        effect.active = false;
    }
    ClearShots(player_shots);
    ClearShots(enemy_shots);
}

}  // namespace

void InitGame() {
    for (const EffectFile& effect : kEffectFiles) LoadSoundSlot(effect.slot, effect.path);
    StartSceneMusic(kTracks[RandomUpTo(kLastTrack)]);

    for (const GridPicture& grid : kGrids) {
        const PictureFile& file = PictureFileOf(grid.picture);
        LoadImageGrid(file.path, file.grid.count, file.grid.across, file.grid.down,
                      file.grid.cell_width, file.grid.cell_height, grid.handles, 0);
    }
    for (const WholePicture& picture : kPictures) {
        *picture.handle = LoadImageFile(PictureFileOf(picture.picture).path, 0);
    }

    bomb_state = BombState{};
    boss_state.x = 0.0f;
    boss_state.y = 0.0f;
    boss_state.width = 0;
    boss_state.height = 0;
    boss_state.speed = 0.0f;
    boss_state.max_speed = 0.0f;
    boss_state.active = false;

    game_progress.scroll_speed = kStartScrollSpeed;
    InitPlayer();
    const HighScoreRead best = ReadHighScore(kHighScorePath, game_progress.high_score);
    game_progress.high_score = best.score;
    may_save_high_score = best.may_save;
    game_progress.level = 1;
    game_progress.level_timer = kLevelTimerStart;
    game_progress.score = 0;
    StartBanner(BannerGameStart);

    ClearPools();

    StartFadeIn(MakeColor(255, 255, 255), kFadeInFrames);
    music_fade.mode = MusicFadeIn;
    run_loaded = true;
}

void FinishGame() {
    if (!run_loaded) return;
    run_loaded = false;

    for (int i = static_cast<int>(std::size(kPictures)) - 1; i >= 0; --i) {
        DeleteImage(*kPictures[i].handle, 0);
    }
    for (int i = static_cast<int>(std::size(kGrids)) - 1; i >= 0; --i) {
        const int cells = PictureFileOf(kGrids[i].picture).grid.count;
        for (int cell = 0; cell < cells; ++cell) DeleteImage(kGrids[i].handles[cell], 0);
    }
    // A failure is reported on standard error; the game goes on to the result all the same.
    if (may_save_high_score) SaveHighScore(kHighScorePath, game_progress.high_score);
    result_state.final_score = game_progress.score;
    ReleaseAudio();
}

const SceneRoutines game_scene = {InitGame, UpdateGame, DrawGame, FinishGame};
