// The menus' view of the board (platform/menu's BoardView) kept by the kit from the link's
// answers, and the menus' requests to the link.
#pragma once

#include <cstdint>

#include "platform/menu/menu.h"

namespace sdl_kit {

// The link's answers copied into the menus' record (polling the link first when `poll`: while
// pages are open no frame is shown to poll it), and the menus told.
void RefreshBoardView(bool poll);
// The menus' MenuHost::board_ask and board_state_of_run.
void AskBoard(menu::BoardAsk ask, std::int64_t id, const char* path);
void BoardStateText(const char* file_name, char* text, int size);
// After the Board page changed a setting: the link restarted on the new ones.
void FollowBoardSettings();

}  // namespace sdl_kit
