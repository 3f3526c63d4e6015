// The kit's side of the list of kept runs: the run the player chose, handed to the program,
// and the list shown again when watching it is over.
#include "platform/sdl/sdl_kit_internal.h"

int TakeChosenReplay(char* path, int size) { return menu::TakeChosenReplay(sdl_kit::Kit().overlay.menu, path, size); }

int ReturnToReplayList() { return menu::ReturnToReplayList(sdl_kit::Kit().overlay.menu); }
