// The board link started, polled and stopped with the kit.
#include "platform/sdl/kit_board.h"

#include <cstdio>

#include "platform/sdl/sdl_kit_internal.h"

namespace sdl_kit {
namespace {

// Kept apart from the player's settings, so a restart after the settings change still uses the
// override and version given before the start.
struct BoardStart {
    std::string address_override;
    std::uint32_t game_version = 0;
};
BoardStart board_start;
std::string last_queued;

}  // namespace

void SetBoardStart(const std::string& address_override, std::uint32_t game_version) {
    board_start = {address_override, game_version};
}

BoardLinkConfig BoardConfigOf(const Settings& settings) {
    BoardLinkConfig config;
    // A given override wins at every restart; name and send still come from the settings.
    config.address = board_start.address_override.empty() ? settings.board_address : board_start.address_override;
    config.name = settings.board_name;
    config.send = settings.board_send;
    config.game_version = board_start.game_version;
    return config;
}

void RestartBoardLink() {
    std::string error;
    if (!StartBoardLink(BoardConfigOf(Kit().desktop.settings), error))
        std::fprintf(stderr, "blazewick: %s\n", error.c_str());
}

void QueueKeptRunForBoard(const std::string& path) {
    std::string error;
    if (!QueueRunForBoard(path, error)) {
        std::fprintf(stderr, "blazewick: %s\n", error.c_str());
        // Leaves last_queued naming the earlier run that did queue.
        return;
    }
    // "runs/a.rec" gives "a.rec"; a path without a slash is kept whole.
    const std::size_t slash = path.find_last_of('/');
    last_queued = slash == std::string::npos ? path : path.substr(slash + 1);
}

// The reference follows later queueing, so a caller comparing over time must copy the string.
const std::string& LastQueuedRunName() { return last_queued; }

}  // namespace sdl_kit
