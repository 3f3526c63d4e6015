// A run's replay verified before the board lists it: read, then played again to its end by the
// rules on the headless kit, in this process. Accepted only when every digest, the score, the
// level and the frame count match the file; the score listed is the one the play reached.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/replay/replay_file.h"

// The input figures that tell human play from a script's, computed from the run's keys and play.
// They are shown beside a run, never used to refuse one.
struct RunFigures {
    // Changes of any of the nine keys (a press or a release counts one each), per second of
    // the run (60 frames); the snapshot before the first frame is the starting point.
    double key_changes_per_second;
    // The fewest frames any key was held in one press that ended within the run; 0 when no
    // press ended.
    int shortest_press_frames;
    // Of the key changes, the share that came on the very frame after a game event the player
    // could react to: a frame on which an enemy or an enemy shot appeared in a slot that was
    // empty the frame before. 0 when no key changed.
    double exact_reaction_share;
    // The most frames in a row on which some key was held (no idle frame among them).
    int longest_busy_frames;
};

constexpr std::uint32_t kDefaultMaxVerifyFrames = 4u * 60u * 60u * 60u;  // four hours of play

struct VerifyLimits {
    // A run longer than this is refused unplayed, and no play goes on past it (plus the frames
    // before the run starts), so a run that never ends cannot hold a verifier.
    std::uint32_t max_frames = kDefaultMaxVerifyFrames;
};

// The refusals a board tells apart: a verifier that died, timed out or answered garbage starts
// its reason with this, and sets `retry`; the job is taken again.
constexpr std::string_view kVerifierFailed = "verifier failed: ";

struct VerifyOutcome {
    bool accepted = false;
    std::string reason;          // why it was refused; "" when accepted
    ReplayHeader header{};       // as the file says (zero when it could not be read)
    std::int32_t score = 0;      // as the play reached them
    std::int32_t level = 0;
    std::uint32_t frames = 0;    // frames of the run played
    RunFigures figures{};
    // The run ended as the game ends it (the last life lost, on to the result), not quit or cut
    // short by its player.
    bool finished = false;
    bool retry = false;          // the verifier failed, not the run: verify it again later
};

// Opens no file: the best score the game reads and saves around a run lives in memory
// (verify_files.h). Not thread-safe: the rules' records are the process's own, one run at a time.
VerifyOutcome VerifyRunBytes(std::string_view bytes, const VerifyLimits& limits);

// The figures of a run from its keys and the frames on which something appeared:
// appeared[f] for frame f of the run (1 for the first; appeared[0] unused), the rest false.
RunFigures FiguresOfRun(const Replay& replay, const std::vector<bool>& appeared);
