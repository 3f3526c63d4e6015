// The handles of the game scene's pictures; loaded by InitGame, released by FinishGame.
#pragma once

#include <cstdint>

#include "shell/picture_files.h"

constexpr int kUnitCells = PictureFileOf(PictureUnit).grid.count;
constexpr int kShotCells = PictureFileOf(PictureShot).grid.count;
constexpr int kEffectCells = PictureFileOf(PictureEffect).grid.count;
constexpr int kItemCells = PictureFileOf(PictureItem).grid.count;
static_assert(PictureFileOf(PictureUnitVanish).grid.count == kUnitCells,
              "every unit's hit flash lies in the cell of the unit");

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
