// The game's pictures, drawn afresh on every call, and the contact sheet that shows them all.
#pragma once

#include <string>
#include <vector>

#include "shell/picture_files.h"
#include "tools/assetgen/raster.h"

namespace assetgen {

struct Picture {
    PictureId id;
    std::string name;  // file name under Graphics/, e.g. "Unit.png"
    Image image;
};

// One picture the game loads, at the size of its row of kPictureFiles. Needs the lettering font
// to be open.
Image DrawPicture(PictureId id);
// Every picture the game loads, in the order of kPictureFiles.
std::vector<Picture> DrawAllPictures();
// The player's ship alone on a size x size picture, drawn at that size (its cell in Unit.png is
// 32 x 32).
Image DrawShipAt(int size);
// All pictures on one sheet with their names, and a mock play field to judge how they read.
Image DrawContactSheet(const std::vector<Picture>& pictures);

}  // namespace assetgen
