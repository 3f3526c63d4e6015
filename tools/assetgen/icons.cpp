// The desktop icons, drawn from the ship picture of the unit sheet.
#include "tools/assetgen/icons.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "tools/assetgen/png_writer.h"

namespace assetgen {

namespace {

constexpr int kShipCell = 32;  // pixels: the ship is cell 0 of the 32 x 32 unit grid
constexpr const char* kUnitSheet = "Unit.png";
constexpr const char* kIconName = "blazewick.png";

// How much of source pixel `s` the output pixel `o` covers along one axis, in source pixels.
float Overlap(int o, int s, int size) {
    const float lo = static_cast<float>(o) * kShipCell / static_cast<float>(size);
    const float hi = static_cast<float>(o + 1) * kShipCell / static_cast<float>(size);
    return std::max(0.0f, std::min(hi, static_cast<float>(s + 1)) - std::max(lo, static_cast<float>(s)));
}

}  // namespace

Image DrawIcon(const Image& unit_sheet, int size) {
    Image icon(size, size);
    if (unit_sheet.w < kShipCell || unit_sheet.h < kShipCell || size <= 0) return icon;
    const float area = static_cast<float>(kShipCell) * kShipCell / (static_cast<float>(size) * size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Colours are averaged weighted by their alpha, so no dark fringe comes from the
            // transparent pixels around the hull.
            const int sy0 = y * kShipCell / size, sy1 = std::min(kShipCell - 1, (y + 1) * kShipCell / size);
            const int sx0 = x * kShipCell / size, sx1 = std::min(kShipCell - 1, (x + 1) * kShipCell / size);
            float r = 0, g = 0, b = 0, a = 0;
            for (int sy = sy0; sy <= sy1; ++sy)
                for (int sx = sx0; sx <= sx1; ++sx) {
                    const float w = Overlap(y, sy, size) * Overlap(x, sx, size) / area;
                    const Rgba& p = unit_sheet.At(sx, sy);
                    r += p.r * p.a * w;
                    g += p.g * p.a * w;
                    b += p.b * p.a * w;
                    a += p.a * w;
                }
            icon.At(x, y) = a > 0 ? Rgba{r / a, g / a, b / a, std::min(a, 1.0f)} : Rgba{};
        }
    return icon;
}

bool WriteIcons(const std::filesystem::path& out, const std::vector<Picture>& pictures) {
    const auto unit = std::find_if(pictures.begin(), pictures.end(),
                                   [](const Picture& p) { return p.name == kUnitSheet; });
    if (unit == pictures.end()) {
        std::fprintf(stderr, "assetgen: no %s to draw the icons from\n", kUnitSheet);
        return false;
    }
    bool ok = true;
    for (int size : kIconSizes) {
        const std::filesystem::path folder = out / "icons" / (std::to_string(size) + "x" + std::to_string(size));
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
        ok = WriteFile((folder / kIconName).string(), EncodePng(DrawIcon(unit->image, size))) && ok;
    }
    return ok;
}

}  // namespace assetgen
