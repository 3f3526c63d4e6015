// What the shell's run replay asks of the game: the one place that hands the game's records to it.
#pragma once

#include "shell/run_replay.h"

extern const RunFacts kGameRunFacts;
