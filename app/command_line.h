// The program's command line: the table of options, the parse, and the answers that end the
// program before the game starts (usage, version, a usage error).
#pragma once

#include <cstdio>
#include <optional>
#include <span>
#include <string>

enum class CommandAction { Play, Help, Version, UsageError };

struct CommandLine {
    CommandAction action = CommandAction::Play;
    std::string problem;  // for a usage error: what was wrong, in words
    std::string replay;   // --replay: the kept run to watch instead of playing ("" for none)
    std::string board;    // --board: the score board for this start ("" for the settings' own)
    bool send_pending = false;  // --send-pending: send the board's queue without a window, then exit
};

// One option. An option with an argument takes it as "--name=VALUE" or as the next word.
struct OptionRow {
    const char* short_name;  // "-h", or nullptr
    const char* long_name;   // "--help"
    const char* argument;    // the argument's name in the usage ("FILE"), or nullptr for none
    const char* summary;     // its line in the usage
    void (*apply)(CommandLine& line, const char* argument);  // argument is nullptr for none
};

extern const std::span<const OptionRow> kProgramOptions;

// The words after the program's name, in order. Reading stops at the first option that ends
// the program (help, version) or at the first mistake: an unknown option, a stray word, a
// missing or unwanted argument. "--" ends the options; the game takes no other words.
CommandLine ParseCommandLine(std::span<const char* const> words,
                             std::span<const OptionRow> options = kProgramOptions);

// The usage: options (from the table), files and keys.
std::string UsageText(std::span<const OptionRow> options = kProgramOptions);
// "blazewick VERSION", the version the package carries.
std::string VersionText();

// Prints what the command line asks for and returns the exit code: 0 for help and version, 2
// for a usage error (the problem and the usage on `err`), 1 when `out` cannot be written.
// Nothing for a command line that plays.
std::optional<int> AnswerCommandLine(const CommandLine& line, std::FILE* out, std::FILE* err);
