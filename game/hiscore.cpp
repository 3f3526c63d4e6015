// Reading and writing the best-score file; no state.
#include "game/hiscore.h"

std::int32_t ReadHighScore(const char* /*path*/, std::int32_t current) {
    return current;  // not built yet
}
bool WriteHighScore(const char* /*path*/, std::int32_t /*value*/) {
    return false;  // not built yet
}
