// The game's entry point: settles where assets and the best score live, then runs the program.
#include "app/app.h"
#include "platform/game_folders.h"

int main() {
    SettleGameFolders();
    return RunProgram();
}
