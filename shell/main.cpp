// The game's entry point: settles where assets and the best score live, then runs the program.
#include "platform/files/game_folders.h"
#include "shell/app.h"

int main() {
    SettleGameFolders();
    return RunProgram();
}
