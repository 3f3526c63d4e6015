// The kit's side of the board link: started from the player's settings (or the command line's
// board) when the kit starts, polled once a shown frame, stopped when the kit shuts down.
#pragma once

#include <cstdint>
#include <string>

#include "platform/board/board_link.h"
#include "platform/settings/settings.h"

namespace sdl_kit {

// Set before the kit starts: `--board URL`, for this start only ("": the settings' address),
// and the game's version, for the replays downloaded from the board.
void SetBoardStart(const std::string& address_override, std::uint32_t game_version);

// The link's settings: the [board] entries of `settings`, the override's address in place of
// theirs when one was given.
BoardLinkConfig BoardConfigOf(const Settings& settings);

// (Re)starts the link from the kit's settings, as the Board options page does after a change.
// A refused address is one line on standard error, and the link stays off.
void RestartBoardLink();

// Queues the kept run at `path` for the board (the shell's run-kept hook); a failure is one
// line on standard error.
void QueueKeptRunForBoard(const std::string& path);
// The file name (no folder) of the last run queued this session, "" none: the result screen's
// line follows its state.
const std::string& LastQueuedRunName();

}  // namespace sdl_kit
