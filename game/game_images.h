// The handles of the game scene's pictures; loaded by InitGame, released by FinishGame.
#pragma once

#include <cstdint>

constexpr int kUnitCells = 16;        // 32 x 32, 4 across, 4 down
constexpr int kShotCells = 16;        // 16 x 16, 4 across, 4 down
constexpr int kEffectCells = 32;      // first 32 cells of an 8 x 8 grid of 64 x 64
constexpr int kItemCells = 16;        // 16 x 16, 4 across, 4 down

struct GameImages {
    std::int32_t unit_images[kUnitCells];         // cell 0 the ship, cells 1..3 the enemy kinds
    std::int32_t unit_vanish_images[kUnitCells];  // hit overlays, same cells
    std::int32_t shot_images[kShotCells];         // cell = projectile `image`
    std::int32_t effect_images[kEffectCells];     // 8 pictures a row, one row per effect kind
    std::int32_t item_images[kItemCells];         // cell = item kind; 2 bomb icon, 15 level marker
    std::int32_t life_gauge_image;
    std::int32_t background_image;
    std::int32_t score_sheet_image;
    std::int32_t weapon_panel_image;
    std::int32_t level_up_image;
    std::int32_t game_start_image;
    std::int32_t bomb_effect_image;
    std::int32_t boss_image;
    std::int32_t boss_vanish_image;
    std::int32_t emergency_image;
};

extern GameImages game_images;
