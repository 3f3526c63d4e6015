// The packer's commands (create, list, extract, verify), callable in-process by tests.
// Stateless apart from the reader's open archives, which each command leaves closed.
#pragma once

#include <ostream>
#include <string>
#include <vector>

// Runs one command line (without the program name); returns the exit status: 0 done,
// 1 failed, 2 misused.
int RunPackCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
