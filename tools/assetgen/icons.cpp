// The desktop and window icons, drawn from the ship picture of the unit sheet.
#include "tools/assetgen/icons.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "shell/picture_files.h"
#include "tools/assetgen/png_writer.h"

namespace assetgen {

namespace {

// Pixels: the ship is cell 0 of the unit sheet's grid.
constexpr int kShipCell = PictureFileOf(PictureUnit).grid.cell_width;
// DrawIcon uses this one length for both axes, so a cell with unequal sides has to stop the build.
static_assert(PictureFileOf(PictureUnit).grid.cell_height == kShipCell, "the ship's cell is square");
constexpr const char* kIconName = "blazewick.png";
constexpr const char* kWindowIconSource = "window_icon.inc";
constexpr int kBytesPerLine = 16;  // of the initialiser list

// The bytes as "0x89, 0x50, ...", a line at a time, for a C++ array's braces.
std::string InitialiserList(const std::vector<unsigned char>& bytes) {
    std::string text = "// Made by blazewick-assetgen: the window icon's PNG file bytes.\n";
    // The longest item, "0xff,", takes five characters and a terminator, so eight bytes hold it.
    char item[8];
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        std::snprintf(item, sizeof item, "0x%02x,", bytes[i]);
        text += item;
        // A line ends after every sixteenth byte and after the last: 20 bytes give a line of 16
        // and a line of 4. The comma after the final byte is legal in an initialiser list.
        text += (i + 1) % kBytesPerLine == 0 || i + 1 == bytes.size() ? '\n' : ' ';
    }
    return text;
}

}  // namespace

Image DrawIcon(const Image& unit_sheet, int size) {
    if (size <= 0) return Image();
    // With a 32-pixel cell, 48 leaves a remainder of 16 and is drawn afresh without reading the
    // sheet, while 64, 128 and 256 go on to the enlargement below.
    if (size % kShipCell != 0) return DrawShipAt(size);
    Image icon(size, size);
    // A sheet smaller than one cell would be read out of bounds, so the icon is returned with
    // nothing drawn on it.
    if (unit_sheet.w < kShipCell || unit_sheet.h < kShipCell) return icon;
    // At size 128, k is 4 and x runs to 127, so x / k ends at 31, the cell's last column; the
    // neighbouring cell is not reached.
    const int k = size / kShipCell;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const Rgba& p = unit_sheet.At(x / k, y / k);
            // Colour stored under a fully transparent pixel is dropped here, so it doesn't reach
            // the icon.
            icon.At(x, y) = p.a > 0 ? p : Rgba{};
        }
    return icon;
}

Image DrawMaskableIcon(const Image& unit_sheet, int size) {
    if (size <= 0) return Image();
    const Rgba ground = Hex(kMaskableGround);
    Image icon(size, size, ground);
    // Size 192 asks for a ship of 96, three times the cell, and 512 for one of 256, eight times,
    // so both stay exact enlargements.
    const Image ship = DrawIcon(unit_sheet, size / 2);
    const int at = (size - ship.w) / 2;
    for (int y = 0; y < ship.h; ++y)
        for (int x = 0; x < ship.w; ++x) {
            const Rgba& p = ship.At(x, y);
            // The ship's soft edges are blended into the ground by their own alpha, then alpha is
            // forced to 1 to keep the result opaque.
            icon.At(at + x, at + y) = WithAlpha(Mix(ground, p, p.a), 1.0f);
        }
    return icon;
}

bool WriteIcons(const std::filesystem::path& out, const std::vector<Picture>& pictures) {
    const auto unit = std::find_if(pictures.begin(), pictures.end(),
                                   [](const Picture& p) { return p.id == PictureUnit; });
    if (unit == pictures.end()) {
        std::fprintf(stderr, "assetgen: no %s to draw the icons from\n", PictureFileName(PictureUnit));
        return false;
    }
    bool ok = true;
    for (int size : kIconSizes) {
        const std::filesystem::path folder = out / "icons" / (std::to_string(size) + "x" + std::to_string(size));
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
        const std::vector<unsigned char> png = EncodePng(DrawIcon(unit->image, size));
        // The write stands before "&& ok" so that one failure doesn't stop the remaining files
        // from being written.
        ok = WriteFile((folder / kIconName).string(), png) && ok;
        // The list is made inside this loop from the bytes just encoded, so kWindowIconSize must
        // be one of kIconSizes or no list is written.
        if (size == kWindowIconSize) {
            const std::string list = InitialiserList(png);
            ok = WriteFile((out / "icons" / kWindowIconSource).string(),
                           std::vector<unsigned char>(list.begin(), list.end())) && ok;
        }
    }
    const std::filesystem::path web = out / "icons" / "web";
    std::error_code ec;
    std::filesystem::create_directories(web, ec);
    for (int size : kMaskableIconSizes)
        ok = WriteFile((web / ("maskable-" + std::to_string(size) + ".png")).string(),
                       EncodePng(DrawMaskableIcon(unit->image, size))) && ok;
    return ok;
}

}  // namespace assetgen
