// The game's desktop icon: the player's own ship from the unit sheet, at each hicolor size.
#pragma once

#include <filesystem>
#include <vector>

#include "tools/assetgen/pictures.h"

namespace assetgen {

constexpr int kIconSizes[] = {32, 48, 64, 128, 256};  // pixels, square

// The ship (the top-left 32 x 32 cell of Unit.png) resampled to size x size: each icon pixel
// is the area-weighted average of the ship pixels it covers, so whole multiples stay crisp.
Image DrawIcon(const Image& unit_sheet, int size);

// Writes OUT/icons/<size>x<size>/blazewick.png for every size; false when the pictures hold no
// Unit.png or a file cannot be written.
bool WriteIcons(const std::filesystem::path& out, const std::vector<Picture>& pictures);

}  // namespace assetgen
