// A kept run as the API shows it.
#pragma once

#include <nlohmann/json.hpp>

#include "board/store/store.h"

// {"id", "state", "score", "level", "frames", "rank", "of", "reason", "name", "board", "date"}:
// the numbers are the verifier's, null until it has played the run; "of" is how many runs its
// board lists, beside its rank.
nlohmann::json RunJson(const StoredRun& run);
// "open" or "daily/YYYY-MM-DD" as the API names a board.
