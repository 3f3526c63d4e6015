// Test support: the fake kit, the shell records and every game record back to program start,
// and a working directory of its own for tests that touch files.
#pragma once

#include "game/game_records.h"
#include "tests/shell/shell_records.h"
#include "tests/temp_working_directory.h"

inline void ResetGameRecords() {
    ResetShellRecords();
    ClearGameRecords();
}
