// The level progression; its state is in game_progress, reset by InitGame.
#include "game/level.h"

#include "game/boss/boss.h"
#include "game/game_progress.h"
#include "game/player/player.h"
#include "game/sound_slots.h"
#include "platform/kit.h"
#include "shell/scene_manager.h"
#include "shell/sound.h"

namespace {

constexpr std::int32_t kBossFlashFrames = 60;
constexpr std::int32_t kLevelUpFlashFrames = 10;

}  // namespace

void UpdateLevel() {
    game_progress.level_timer += 1.0f;
    // The boss keeps the level from rising while it lives.
    if (boss_state.active) {
        game_progress.level_timer = 0.0f;
        return;
    }
    // Exactly 750 is not enough: the level rises when the timer passes it.
    if (!(game_progress.level_timer > kLevelFrames)) return;
    game_progress.level += 1;
    game_progress.level_timer -= kLevelFrames;
    if (game_progress.level > kTopLevel) {
        // The top level: the timer still turns over, silently.
        game_progress.level = kTopLevel;
        return;
    }

    PlaySlot(SlotLevelUp);
    if (game_progress.level % kBombEveryLevels == 0) {
        player_state.bombs += 1;
        if (player_state.bombs > kMaxBombs) player_state.bombs = kMaxBombs;
    }
    game_progress.scroll_speed += kScrollSpeedStep;

    // A flash would replace the white cover of a destroyed ship, so none comes then.
    if (game_progress.level % 10 == kBossLevelDigit) {
        PlaySlot(SlotSiren);
        StartBoss();
        StartBanner(BannerWarning);
        if (player_state.alive) StartFadeIn(MakeColor(200, 0, 0), kBossFlashFrames);
    } else {
        StartBanner(BannerLevelUp);
        if (player_state.alive) StartFadeIn(MakeColor(255, 255, 255), kLevelUpFlashFrames);
    }
}
