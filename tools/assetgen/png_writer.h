// PNG output through libpng: 8-bit RGBA, no time stamp, so the same picture gives the same bytes.
#pragma once

#include <string>
#include <vector>

#include "tools/assetgen/raster.h"

namespace assetgen {

// The picture as PNG file bytes; `level` is zlib's, 1 (fast) to 9 (small).
std::vector<unsigned char> EncodePng(const Image& img, int level = 9);
// False when the file cannot be written.
bool WriteFile(const std::string& path, const std::vector<unsigned char>& bytes);

}  // namespace assetgen
