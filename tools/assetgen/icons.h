// The game's icons: the player's own ship from the unit sheet at each hicolor size, and the
// window's icon, built into the game.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "tools/assetgen/pictures.h"

namespace assetgen {

constexpr int kIconSizes[] = {32, 48, 64, 128, 256};  // pixels, square
constexpr int kWindowIconSize = 64;                    // pixels: the one the window shows
// The installed page's icons, which a phone may cut to any shape: the ship at half the size
// in the middle (inside the circle every such shape keeps), on an opaque ground.
constexpr int kMaskableIconSizes[] = {192, 512};        // pixels, square
constexpr std::uint32_t kMaskableGround = 0x0b1026;    // RGB; the page's manifest's theme colour

// The ship at size x size. Whole multiples of its 32-pixel cell in Unit.png enlarge that cell
// pixel for pixel; any other size is the ship drawn afresh at that size, as crisp as the cell.
Image DrawIcon(const Image& unit_sheet, int size);
// The ship at size / 2 in the middle of size x size of kMaskableGround, every pixel opaque.
Image DrawMaskableIcon(const Image& unit_sheet, int size);

// Writes OUT/icons/<size>x<size>/blazewick.png for every size, and OUT/icons/window_icon.inc:
// the window icon's PNG file bytes as a C++ initialiser list, and OUT/icons/web/maskable-<size>.png
// for the page. False when the pictures hold no
// Unit.png or a file cannot be written.
bool WriteIcons(const std::filesystem::path& out, const std::vector<Picture>& pictures);

}  // namespace assetgen
