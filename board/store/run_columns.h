// The columns a run is read back with, in the order both stores' readers expect them.
#pragma once

inline constexpr const char* kRunColumns =
    "id, state, reason, name, board, score, level, frames, claimed_score, claimed_level, claimed_frames, "
    "game_version, run_date, random_state, scroll_bits, received_at, verified_at, verifications, "
    "CASE WHEN hidden THEN 1 ELSE 0 END, figures";
inline constexpr int kRunColumnCount = 20;

// Listed: verified and not hidden. Best first; of equal scores, the first sent.
inline constexpr const char* kListedOrder = "score DESC, id ASC";
