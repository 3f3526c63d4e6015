// The game's entry point: answers the command line, settles where assets and the best score
// live, then runs the program.
#include <filesystem>
#include <span>
#include <string>

#include "app/app.h"
#include "app/command_line.h"
#include "app/run_facts.h"
#include "platform/board/board_link.h"
#include "platform/files/game_folders.h"
#include "platform/replay/replay_folder.h"
#include "platform/save_file.h"
#include "platform/sdl/kit_board.h"
#include "platform/settings/settings_file.h"
#include "shell/run_replay.h"

namespace {

constexpr int kExitNoReplay = 1;
constexpr int kExitUnanswered = 1;
// How long --send-pending waits for the board's verifier to play the runs it took.
constexpr double kVerdictWaitSeconds = 120;

// The replay's path from where the game was started: the folders' settling moves away from there.
std::string FromStart(const std::string& path) {
    if (path.empty()) return path;
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(path, ec);
    return ec ? path : absolute.string();
}

}  // namespace

int main(int argc, char** argv) {
    // --help, --version and mistakes are answered before SDL or any folder is touched.
    const std::span<const char* const> words(argv + 1, argc > 0 ? argc - 1 : 0);
    const CommandLine line = ParseCommandLine(words);
    if (const auto exit_code = AnswerCommandLine(line, stdout, stderr)) return *exit_code;
    const std::string replay = FromStart(line.replay);
    SettleGameFolders();
    RememberSaveFolder();  // made again should the player remove it while the game runs
    sdl_kit::SetBoardStart(line.board, kGameRunFacts.game_version);
    if (line.send_pending) {
        sdl_kit::SettingsFile file;
        file.path = sdl_kit::SettingsPath();
        const sdl_kit::Settings settings = file.path.empty() ? sdl_kit::DefaultSettings() : sdl_kit::LoadSettings(file);
        return SendPendingRuns(sdl_kit::BoardConfigOf(settings), stdout, kVerdictWaitSeconds) ? 0 : kExitUnanswered;
    }
    SetRunKeptHook(sdl_kit::QueueKeptRunForBoard);
    // Watching a run keeps no replay of its own; a practice run taken over from it is kept.
    RecordRunsInFolder(kReplayFolder);
    if (!replay.empty() && !StartWatching(replay.c_str(), WatchMode::Show)) return kExitNoReplay;
    return RunProgram();
}
