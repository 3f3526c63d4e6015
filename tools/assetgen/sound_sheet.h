// The sound sheet: every sound's name, waveform, spectrogram, loudness and true peak on one
// picture, to see the whole palette at a glance.
#pragma once

#include <vector>

#include "tools/assetgen/mix.h"
#include "tools/assetgen/raster.h"

namespace assetgen {

// One row a sound, in the order given. Needs the lettering font to be open.
Image DrawSoundSheet(const std::vector<LevelledSound>& sounds);

}  // namespace assetgen
