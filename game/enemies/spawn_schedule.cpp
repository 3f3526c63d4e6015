// The wave formation table and the wave step; no state.
#include "game/enemies/spawn_schedule.h"

const std::int32_t SpawnSchedule[kScheduleRows][kScheduleColumns] = {};  // not built yet

void UpdateSpawnSchedule() {}  // not built yet
