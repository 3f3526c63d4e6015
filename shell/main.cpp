// The game's entry point: no command line, no environment, just the program.
#include "shell/app.h"

int main() { return RunProgram(); }
