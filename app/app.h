// The program: kit start-up, the frame loop, shutdown. main() and the simulator both run it.
#pragma once

// Returns the exit code: 0 after a normal quit, -1 when the kit cannot start.
int RunProgram();
