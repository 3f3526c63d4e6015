// The game's entry point: answers the command line, settles where assets and the best score
// live, then runs the program.
#include <span>

#include "app/app.h"
#include "app/command_line.h"
#include "platform/files/game_folders.h"

int main(int argc, char** argv) {
    // --help, --version and mistakes are answered before SDL or any folder is touched.
    const std::span<const char* const> words(argv + 1, argc > 0 ? argc - 1 : 0);
    if (const auto exit_code = AnswerCommandLine(ParseCommandLine(words), stdout, stderr)) return *exit_code;
    SettleGameFolders();
    return RunProgram();
}
