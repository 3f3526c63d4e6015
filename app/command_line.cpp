// Owns the option table and the command line's parse and answers.
#include "app/command_line.h"

#include "platform/system.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string_view>
#include <utility>

#ifndef BLAZEWICK_VERSION
#error "BLAZEWICK_VERSION (the project's version) comes from the build"
#endif

namespace {

// Turns the words after the program's name into a CommandLine and, for help, version or a mistake,
// prints the reply and yields an exit code. ParseCommandLine looks each option up in a span of
// OptionRow and lets the row's function write the result, so one table drives both the parse and
// the option list in the usage. AnswerCommandLine then switches on the action; for Play it gives
// no exit code, which tells the caller to go on.
constexpr int kExitAnswered = 0;
constexpr int kExitCannotWrite = 1;
constexpr int kExitUsageError = 2;  // the usual code for a command line that cannot be used

// These five match OptionRow::apply. Help and Version change the action, which ends the parse
// loop; the other three fill a field and leave the action at Play, so later words are still read.
void AskHelp(CommandLine& line, const char*) { line.action = CommandAction::Help; }
void AskVersion(CommandLine& line, const char*) { line.action = CommandAction::Version; }
// The text is copied into the string, so a repeated option overwrites the earlier one and the last
// wins. The argument is not null here, because the parser refuses a missing or empty one for a row
// that names an argument.
void AskReplay(CommandLine& line, const char* file) { line.replay = file; }
void AskBoard(CommandLine& line, const char* url) { line.board = url; }
void AskSendPending(CommandLine& line, const char*) { line.send_pending = true; }

// A non-null argument column is what makes the parser demand a value, and the same text is shown
// in the usage and in the "needs" message.
constexpr OptionRow kOptionRows[] = {
    // short   long         argument  summary
    {"-h",     "--help",    nullptr,  "print this help and exit",   AskHelp},
    {nullptr,  "--version", nullptr,  "print the version and exit", AskVersion},
    {nullptr,  "--replay",  "FILE",   "watch the run kept in FILE, then exit", AskReplay},
    {nullptr,  "--board",   "URL",    "send runs to the score board at URL, this start only", AskBoard},
    {nullptr,  "--send-pending", nullptr, "send the runs waiting for the board, then exit", AskSendPending},
};

// The default controls, as the usage lists them: keyboard, pad, what they do.
struct ControlRow {
    const char* key;
    const char* pad;
    const char* action;
};
constexpr ControlRow kControlRows[] = {
    {"Arrow keys",     "d-pad, left stick", "steer; press twice quickly to dash"},
    {"Z",              "A / Cross",         "fire; energy refills while it is up"},
    {"X",              "X / Square",        "switch weapon"},
    {"C",              "B / Circle",        "set off a bomb"},
    {"Space",          "Start",             "start a run, leave the result screen"},
    {"Escape",         "Back + Start, 1 s", "quit at once"},
    {"F11, Alt+Enter", "",                  "full screen and back"},
    {"F1",             "Back",              "the controls card"},
    {"P, Pause",       "Start (in play)",   "the menu; in a run it pauses"},
    {"Return, arrows", "",                  "on the title: its menu, also by a click"},
    {"R (on the title)", "",                "the kept runs, to watch"},
};
// The longest key text has 16 characters and ends at 18 with its indent; the longest pad texts
// have 17 and end at 37, so both columns keep a gap.
constexpr std::size_t kPadColumn = 20;  // characters from the line's start
constexpr std::size_t kActionColumn = 40;

constexpr const char* kAbout =
    "A vertical shoot-'em-up: steer a ship through waves of enemies and ten bosses.\n"
    "With no option the game opens its window.\n";

// Where settings.ini and Hiscore.sav are is the system's own (kHelpFilePlaces).
constexpr const char* kFiles =
    "  replays/      the latest 30 runs and the best 10, beside Hiscore.sav; while\n"
    "                one is watched: Left/Right 5 s back or on (with Shift 30 s),\n"
    "                Page Up/Page Down a level, Home/End its start and end, -/= speed\n"
    "                (1/4x to 8x), P pause, comma/period a frame back or on while\n"
    "                paused, T take over from that frame (a practice run: it never\n"
    "                sets the best score), Backspace stop\n"
    "  board-queue/  the runs waiting for the score board, and its answers, beside\n"
    "                Hiscore.sav; board.key there is the player's key for the\n"
    "                board, made on first use: keep it private\n";

// Starts from a fresh CommandLine, so whatever earlier options had set is dropped along with them.
CommandLine Mistake(std::string problem) {
    CommandLine line;
    line.action = CommandAction::UsageError;
    line.problem = std::move(problem);
    return line;
}

// Matches whole names only, with no abbreviations. A row may lack a short name but must have a
// long one, since that is compared without a null check. The result points into the caller's rows
// and lives as long as they do.
const OptionRow* FindOption(std::string_view name, std::span<const OptionRow> options) {
    for (const OptionRow& row : options)
        if ((row.short_name != nullptr && name == row.short_name) || name == row.long_name) return &row;
    return nullptr;
}

// "  -h, --help" or "      --name=ARG": the option's column in the usage.
std::string OptionColumn(const OptionRow& row) {
    // Six spaces are as wide as "  -h, ", so long names line up whether or not a row has a short
    // one.
    std::string text = row.short_name != nullptr ? std::string("  ") + row.short_name + ", " : "      ";
    text += row.long_name;
    if (row.argument != nullptr) text += std::string("=") + row.argument;
    return text;
}

// Measures from line_start because text already holds the earlier lines. A text at or past the
// column still gets one space: with column 20, 16 used characters add 4 and 25 add 1.
void PadTo(std::string& text, std::size_t line_start, std::size_t column) {
    const std::size_t used = text.size() - line_start;
    text.append(used < column ? column - used : 1, ' ');
}

int Print(const std::string& text, const char* what, std::FILE* out, std::FILE* err) {
    // Cleared first so that an older error is not reported as the reason when the write fails
    // without setting errno.
    errno = 0;
    // fputs may only fill the buffer, so a full disk can first show at the flush; both must
    // succeed for exit code 0.
    if (std::fputs(text.c_str(), out) >= 0 && std::fflush(out) == 0) return kExitAnswered;
    std::fprintf(err, "blazewick: cannot print the %s: %s\n", what,
                 errno != 0 ? std::strerror(errno) : "write error");
    return kExitCannotWrite;
}

}  // namespace

constinit const std::span<const OptionRow> kProgramOptions = kOptionRows;

// Not getopt_long: it keeps its place in globals and reorders argv, where this reading depends on
// the words and the table alone, so tests can give it both.
CommandLine ParseCommandLine(std::span<const char* const> words, std::span<const OptionRow> options) {
    CommandLine line;
    bool options_ended = false;
    // Once a row changes the action the remaining words are not looked at: "--help --bogus" prints
    // the help.
    for (std::size_t i = 0; i < words.size() && line.action == CommandAction::Play; ++i) {
        const std::string_view word = words[i];
        // Only the first "--" is a marker; a second one falls through and is refused as an
        // unexpected argument.
        if (!options_ended && word == "--") {
            options_ended = true;
            continue;
        }
        // A lone "-" and an empty word count as stray words. The size test comes before word[0],
        // which an empty word does not have.
        if (options_ended || word.size() < 2 || word[0] != '-')
            return Mistake("unexpected argument '" + std::string(word) + "'");
        // "--name=VALUE" carries its argument in the same word.
        const std::size_t equals = word.starts_with("--") ? word.find('=') : std::string_view::npos;
        // Without '=' the position is npos and substr takes the whole word. "--replay=a=b" splits
        // at the first '=' into "--replay" and "a=b", while "-h=x" is looked up whole and is
        // unknown.
        const std::string name(word.substr(0, equals));
        const OptionRow* row = FindOption(name, options);
        if (row == nullptr) return Mistake("unknown option '" + name + "'");
        const char* argument = nullptr;
        if (equals != std::string_view::npos) {
            if (row->argument == nullptr) return Mistake("option '" + name + "' takes no argument");
            argument = words[i] + equals + 1;
        } else if (row->argument != nullptr) {
            if (i + 1 == words.size()) return Mistake("option '" + name + "' needs " + row->argument);
            // Steps over the next word so the loop does not read it again. It is taken whatever it
            // looks like: "--replay --help" makes "--help" the file.
            argument = words[++i];
        }
        // An empty word names no file: "--replay=" or --replay "" would otherwise start the game.
        if (argument != nullptr && *argument == '\0')
            return Mistake("option '" + name + "' needs " + row->argument + ", not an empty word");
        row->apply(line, argument);
    }
    return line;
}

std::string UsageText(std::span<const OptionRow> options) {
    std::string text = "Usage: blazewick [OPTION]\n";
    text += kAbout;
    text += "\nOptions:\n";
    std::size_t width = 0;
    // The first pass finds the widest option so the summaries can line up: with the program's own
    // table "--send-pending" gives 20, and summaries start at column 22.
    for (const OptionRow& row : options) width = std::max(width, OptionColumn(row).size());
    for (const OptionRow& row : options) {
        const std::size_t start = text.size();
        text += OptionColumn(row);
        PadTo(text, start, width + 2);
        text += std::string(row.summary) + "\n";
    }
    text += "\n";
    text += "Files:\n";
    text += kHelpFilePlaces;
    text += kFiles;
    text += "\nKeys and pad buttons (the defaults; settings.ini can change them):\n";
    for (const ControlRow& row : kControlRows) {
        const std::size_t start = text.size();
        text += std::string("  ") + row.key;
        PadTo(text, start, kPadColumn);
        text += row.pad;
        PadTo(text, start, kActionColumn);
        text += std::string(row.action) + "\n";
    }
    return text;
}

std::string VersionText() { return "blazewick " BLAZEWICK_VERSION "\n"; }

// Play also covers --replay, --board and --send-pending, which leave the action alone and are for
// the caller to handle.
std::optional<int> AnswerCommandLine(const CommandLine& line, std::FILE* out, std::FILE* err) {
    switch (line.action) {
        case CommandAction::Play:
            return std::nullopt;
        case CommandAction::Help:
            return Print(UsageText(), "usage", out, err);
        case CommandAction::Version:
            return Print(VersionText(), "version", out, err);
        case CommandAction::UsageError:
            std::fprintf(err, "blazewick: %s\n\n%s", line.problem.c_str(), UsageText().c_str());
            return kExitUsageError;
    }
    return std::nullopt;
}
