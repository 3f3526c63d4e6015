// A captured frame written as a PNG file: the SDL simulator's (sim_picture.cpp); the headless
// one captures none (sim_picture_none.cpp).
#pragma once

#include <cstdint>
#include <string>

// `pixels` is RGBA, row by row, width x height. False when the file cannot be written.
bool SavePicture(const std::uint8_t* pixels, int width, int height, const std::string& path);
