// The headless simulator takes no pictures: its kit captures none, and --shot is refused before
// a run (sim_kit.cpp), so nothing comes here.
#include "tools/sim/sim_picture.h"

bool SavePicture(const std::uint8_t*, int, int, const std::string&) { return false; }
