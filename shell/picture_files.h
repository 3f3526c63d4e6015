// The game's pictures: every file under Graphics/ that a scene loads, its size, the grid it is
// cut into where it is one, and what it shows. The scenes load by it, the art generator draws a
// file for each row, and the tests check both against it.
#pragma once

#include <iterator>
#include <string_view>

// A picture's row in kPictureFiles.
enum PictureId : int {
    PictureUnit = 0,
    PictureUnitVanish = 1,
    PictureShot = 2,
    PictureEffect = 3,
    PictureItem = 4,
    PictureLifeGauge = 5,
    PictureBackground = 6,
    PictureScoreSheet = 7,
    PictureWeaponPanel = 8,
    PictureLevelUp = 9,
    PictureGameStart = 10,
    PictureEmergency = 11,
    PictureBombEffect = 12,
    PictureBoss = 13,
    PictureBossVanish = 14,
    PictureTitleLogo = 15,
    PictureTitlePrompt = 16,
    PictureResultSheet = 17,
};

// Cells cut row by row from the top left, `across` to a row; a picture loaded whole has count 0.
struct PictureGrid {
    int count;
    int across;
    int down;
    int cell_width;   // pixels
    int cell_height;  // pixels
};

struct PictureFile {
    PictureId id;
    const char* path;  // as the game loads it: under Graphics/, or a member of Graphics.data
    int width;         // pixels
    int height;        // pixels
    PictureGrid grid;
    const char* shows;
};

inline constexpr char kPictureFolder[] = "Graphics/";

inline constexpr PictureFile kPictureFiles[] = {
    {PictureUnit, "Graphics/Unit.png", 128, 128, {16, 4, 4, 32, 32},
     "the ship (cell 0) and the three enemy kinds (cells 1 to 3)"},
    {PictureUnitVanish, "Graphics/UnitVanish.png", 128, 128, {16, 4, 4, 32, 32},
     "the flash of a hit over each unit, cell for cell"},
    {PictureShot, "Graphics/Shot.png", 64, 64, {16, 4, 4, 16, 16},
     "the projectiles, a cell for each projectile image"},
    // Only the first four rows of the grid are cut: one row of eight frames per effect kind.
    {PictureEffect, "Graphics/Effect.png", 512, 512, {32, 8, 8, 64, 64},
     "the explosions, eight frames to a row"},
    {PictureItem, "Graphics/Item.png", 64, 64, {16, 4, 4, 16, 16},
     "the items by kind, the bomb icon (cell 2) and the level-timer marker (cell 15)"},
    {PictureLifeGauge, "Graphics/LifeGauge.png", 140, 32, {},
     "the LP bar over the EP bar"},
    {PictureBackground, "Graphics/BackGround.png", 640, 480, {},
     "the background, a tile repeated downwards"},
    {PictureScoreSheet, "Graphics/Score.png", 128, 116, {},
     "the score panel's labels, small digits and large digits"},
    {PictureWeaponPanel, "Graphics/ShotLv.png", 150, 125, {},
     "the weapon panel: a row per weapon, the level digits and the cursor"},
    {PictureLevelUp, "Graphics/LevelUp.png", 480, 96, {},
     "the banner of a new level"},
    {PictureGameStart, "Graphics/GameStart.png", 480, 96, {},
     "the banner that opens a run"},
    {PictureEmergency, "Graphics/Emergency.png", 480, 96, {},
     "the banner of a boss's arrival"},
    {PictureBombEffect, "Graphics/BomEffect.png", 100, 100, {},
     "the bomb's disc at scale 1"},
    {PictureBoss, "Graphics/Boss.png", 160, 64, {},
     "the boss"},
    {PictureBossVanish, "Graphics/BossVanish.png", 160, 64, {},
     "the flash of a hit over the boss"},
    {PictureTitleLogo, "Graphics/TitleLogo.png", 640, 480, {},
     "the title's logo over the whole window"},
    {PictureTitlePrompt, "Graphics/TitleLogo_Key.png", 640, 480, {},
     "the title's blinking prompt over the whole window"},
    {PictureResultSheet, "Graphics/EndScore.png", 512, 250, {},
     "the result's heading, digits and prompt"},
};

constexpr const PictureFile& PictureFileOf(PictureId id) { return kPictureFiles[id]; }

// The file's name inside Graphics/ and Graphics.data: "Unit.png".
constexpr const char* PictureFileName(PictureId id) {
    return PictureFileOf(id).path + std::size(kPictureFolder) - 1;
}

static_assert(
    [] {
        for (int row = 0; row < static_cast<int>(std::size(kPictureFiles)); ++row) {
            const PictureFile& file = kPictureFiles[row];
            const PictureGrid& grid = file.grid;
            if (file.id != row) return false;
            if (!std::string_view(file.path).starts_with(kPictureFolder)) return false;
            if (file.width <= 0 || file.height <= 0) return false;
            if (grid.count == 0) continue;
            if (grid.count > grid.across * grid.down) return false;
            if (grid.across * grid.cell_width > file.width) return false;
            if (grid.down * grid.cell_height > file.height) return false;
        }
        return true;
    }(),
    "kPictureFiles: row n is picture n, under Graphics/, and every grid lies inside its picture");
