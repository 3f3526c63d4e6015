// Verifying a run in this process: the reader's checks, the board's own refusals (another game
// version, a practice run, too long a run), then the run played again on the headless kit
// under the watch's check, which compares every digest and the run's end.
#include "board/verify/verify_run.h"

#include <cstring>

#include "app/app.h"
#include "app/run_facts.h"
#include "board/verify/verify_files.h"
#include "game/enemies/enemy.h"
#include "game/game_progress.h"
#include "game/player/projectile.h"
#include "platform/headless/headless_kit.h"
#include "platform/sdl/sim_hooks.h"
#include "shell/run_replay.h"
#include "shell/scene_manager.h"

namespace {

// The format of a replay taken over from another: practice, never ranked.
constexpr unsigned kPracticeReplayFormat = 2;
// Title frames the program shows before a watched run's first frame; past the run's own
// frames and these, play is cut off.
constexpr std::uint32_t kFramesBeforeRun = 600;

VerifyOutcome Refuse(VerifyOutcome outcome, std::string reason) {
    outcome.accepted = false;
    outcome.reason = std::move(reason);
    return outcome;
}

// The format version at the front of a replay's bytes, or 0 when they are no replay's.
unsigned FormatVersionOf(std::string_view bytes) {
    if (bytes.size() < sizeof kReplayMagic + 2 || std::memcmp(bytes.data(), kReplayMagic, sizeof kReplayMagic) != 0)
        return 0;
    return static_cast<unsigned char>(bytes[8]) | static_cast<unsigned>(static_cast<unsigned char>(bytes[9])) << 8;
}

// What the frame hook sees of the play: the score and level as the run goes, and the frames
// on which an enemy or an enemy shot appeared.
struct PlayWatch {
    std::vector<bool> appeared;
    bool enemy_was_active[kEnemyCount];
    bool shot_was_active[kEnemyShotCount];
    std::uint32_t seen_frame;  // the run's frame last seen
    std::int32_t score;
    std::int32_t level;
    bool finished;             // the run's last frame seen led to the result
    bool capped;
};

// After each shown frame: one frame of the run has played while the watch plays it, and the last
// one too when it has just ended (the switch to the result may already have left the run).
void SeeFrame(PlayWatch& play) {
    if (watch.frame == 0 || play.seen_frame == watch.frame ||
        (watch.status != WatchStatus::Playing && watch.status != WatchStatus::Ended))
        return;
    play.seen_frame = watch.frame;
    play.finished = scene_manager.current_scene == SceneResult;
    play.score = game_progress.score;
    play.level = game_progress.level;
    bool appeared = false;
    for (int i = 0; i < kEnemyCount; ++i) {
        appeared = appeared || (enemy_pool[i].active && !play.enemy_was_active[i]);
        play.enemy_was_active[i] = enemy_pool[i].active;
    }
    for (int i = 0; i < kEnemyShotCount; ++i) {
        appeared = appeared || (enemy_shots[i].active && !play.shot_was_active[i]);
        play.shot_was_active[i] = enemy_shots[i].active;
    }
    if (watch.frame < play.appeared.size()) play.appeared[watch.frame] = appeared;
}

}  // namespace

VerifyOutcome VerifyRunBytes(std::string_view bytes, const VerifyLimits& limits) {
    VerifyOutcome outcome;
    if (FormatVersionOf(bytes) == kPracticeReplayFormat)
        return Refuse(outcome, "a practice run, taken over from a replay, is not ranked");
    Replay replay;
    std::string reason;
    if (!DecodeReplay(bytes, replay, reason)) return Refuse(outcome, "the replay cannot be read: " + reason);
    outcome.header = replay.header;
    const std::uint32_t ours = kGameRunFacts.game_version;
    if (replay.header.game_version != ours)
        return Refuse(outcome, "the run was played on version " + GameVersionText(replay.header.game_version) +
                                   " and this board plays version " + GameVersionText(ours) +
                                   ", whose rules may differ");
    if (replay.header.frames > limits.max_frames)
        return Refuse(outcome, "the run lasts " + std::to_string(replay.header.frames) +
                                   " frames, more than the board plays (" + std::to_string(limits.max_frames) + ")");

    PlayWatch play{};
    play.appeared.assign(static_cast<std::size_t>(replay.header.frames) + 1, false);
    const long long cut_off = static_cast<long long>(limits.max_frames) + kFramesBeforeRun;
    sim_hooks::SimOptions options;
    options.headless = true;
    options.no_wait = true;
    options.no_render = true;
    options.fixed_seed = true;  // the watched run sets the generator from its header
    options.frame_hook = [&play, cut_off](int frame) {
        SeeFrame(play);
        if (frame > cut_off) {
            play.capped = true;
            sim_hooks::RequestQuit();
        }
    };
    // The rules never read a picture or a sound: nothing is opened. The best score the game
    // reads and saves around a run lives in memory.
    headless_kit::SetLooksAtAssets(false);
    const FilesInMemory files;
    StartWatching(replay, WatchMode::Check);
    sim_hooks::SetSimOptions(options);
    const int program_exit = RunProgram();
    sim_hooks::ClearSimOptions();
    headless_kit::SetLooksAtAssets(true);
    const WatchStatus status = watch.status;
    const std::string mismatch = watch.mismatch;
    outcome.frames = watch.frame;
    watch = Watch{};

    outcome.score = play.score;
    outcome.finished = play.finished;
    outcome.level = play.level;
    outcome.figures = FiguresOfRun(replay, play.appeared);
    if (program_exit != 0) {
        outcome.retry = true;
        return Refuse(outcome, std::string(kVerifierFailed) + "the headless kit could not start");
    }
    if (play.capped)
        return Refuse(outcome, "the run did not end within " + std::to_string(cut_off) + " frames");
    if (status == WatchStatus::Mismatch) return Refuse(outcome, "the play left the recorded run at " + mismatch);
    if (status != WatchStatus::Ended)
        return Refuse(outcome, "the play stopped at frame " + std::to_string(outcome.frames) + " of " +
                                   std::to_string(replay.header.frames));
    // The watch compared the end as the rules reached it; the board lists what they reached.
    if (outcome.frames != replay.header.frames || outcome.score != replay.header.score ||
        outcome.level != replay.header.level)
        return Refuse(outcome, "the play ended with score " + std::to_string(outcome.score) + ", level " +
                                   std::to_string(outcome.level) + " after " + std::to_string(outcome.frames) +
                                   " frames, not as the file says");
    outcome.accepted = true;
    return outcome;
}
