// The command line: the parse against a table of cases, the usage built from the option table,
// and what each answer prints and returns.
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace {

// The words leave out the program's own name: an empty list is a start with no arguments, and it
// plays.
struct ParseCase {
    std::vector<const char*> words;
    CommandAction action;
    // The message alone, or empty when the words are accepted. The program name before it and the
    // usage after it are added by AnswerCommandLine.
    std::string problem;
};

// With one argument ParseCommandLine reads by the program's own options; the tests further down
// pass a table of their own as the second.
CommandLine Parse(const std::vector<const char*>& words) { return ParseCommandLine(words); }

TEST(CommandLineTest, TheProgramsOptionsParse) {
    // Reading goes left to right and stops at the first answer or problem, so --bogus before
    // --help is an error while --help before --bogus is help. After "--" a word is no longer an
    // option, which makes "--help" there an unexpected argument, and a lone "-" counts as an
    // argument too. An unknown option is reported without its value: "--bogus=3" gives '--bogus'.
    const ParseCase cases[] = {
        {{},                        CommandAction::Play,       ""},
        {{"--"},                    CommandAction::Play,       ""},
        {{"--help"},                CommandAction::Help,       ""},
        {{"-h"},                    CommandAction::Help,       ""},
        {{"--version"},             CommandAction::Version,    ""},
        {{"--help", "--bogus"},     CommandAction::Help,       ""},  // the first answer ends the reading
        {{"--version", "stray"},    CommandAction::Version,    ""},
        {{"--bogus", "--help"},     CommandAction::UsageError, "unknown option '--bogus'"},
        {{"--bogus=3"},             CommandAction::UsageError, "unknown option '--bogus'"},
        {{"-help"},                 CommandAction::UsageError, "unknown option '-help'"},
        {{"--HELP"},                CommandAction::UsageError, "unknown option '--HELP'"},
        {{"stray"},                 CommandAction::UsageError, "unexpected argument 'stray'"},
        {{"-"},                     CommandAction::UsageError, "unexpected argument '-'"},
        {{""},                      CommandAction::UsageError, "unexpected argument ''"},
        {{"--", "--help"},          CommandAction::UsageError, "unexpected argument '--help'"},
        {{"--help=yes"},            CommandAction::UsageError, "option '--help' takes no argument"},
    };
    for (const ParseCase& c : cases) {
        std::string shown;
        for (const char* w : c.words) shown += std::string("[") + w + "]";
        // The brackets keep an empty word visible in a failure: {""} shows as [] and {} as
        // nothing.
        SCOPED_TRACE(shown);
        const CommandLine line = Parse(c.words);
        EXPECT_EQ(line.action, c.action);
        EXPECT_EQ(line.problem, c.problem);
    }
}

TEST(CommandLineTest, ReplayTakesTheFileToWatch) {
    struct Case {
        std::vector<const char*> words;
        CommandAction action;
        // Expected empty in the error rows, even where a file was read first: "--replay a stray"
        // must not hand back "a".
        std::string replay;
        std::string problem;
    };
    // A repeated option replaces the earlier file, so a then b leaves b. No word at all and an
    // empty word are two different messages, and the empty one ends the reading before a later
    // --help can answer.
    const Case cases[] = {
        {{"--replay", "run.replay"},          CommandAction::Play,       "run.replay", ""},
        {{"--replay=dir/run.replay"},         CommandAction::Play,       "dir/run.replay", ""},
        {{"--replay", "a", "--replay", "b"},  CommandAction::Play,       "b", ""},
        {{"--replay"},                        CommandAction::UsageError, "", "option '--replay' needs FILE"},
        {{"--replay="},                       CommandAction::UsageError, "", "option '--replay' needs FILE, not an empty word"},
        {{"--replay", ""},                    CommandAction::UsageError, "", "option '--replay' needs FILE, not an empty word"},
        {{"--replay", "", "--help"},          CommandAction::UsageError, "", "option '--replay' needs FILE, not an empty word"},
        {{"--replay", "a", "stray"},          CommandAction::UsageError, "", "unexpected argument 'stray'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words.size());
        const CommandLine line = Parse(c.words);
        EXPECT_EQ(line.action, c.action);
        EXPECT_EQ(line.replay, c.replay);
        EXPECT_EQ(line.problem, c.problem);
    }
}

TEST(CommandLineTest, BoardAndSendPendingAreTakenWithTheirArguments) {
    struct Case {
        std::vector<const char*> words;
        CommandAction action;
        std::string board;
        bool send_pending;
        std::string problem;
    };
    // --send-pending is a plain flag, so giving it a value is an error, and it works with or
    // without --board. As with the replay file, the fields stay at their defaults in the error
    // rows.
    const Case cases[] = {
        {{"--board", "https://board.example"},              CommandAction::Play, "https://board.example", false, ""},
        {{"--board=http://127.0.0.1:8080", "--send-pending"}, CommandAction::Play, "http://127.0.0.1:8080", true, ""},
        {{"--send-pending"},                                CommandAction::Play, "", true, ""},
        {{"--board"},                    CommandAction::UsageError, "", false, "option '--board' needs URL"},
        {{"--board="},                   CommandAction::UsageError, "", false, "option '--board' needs URL, not an empty word"},
        {{"--send-pending=yes"},         CommandAction::UsageError, "", false, "option '--send-pending' takes no argument"},
    };
    for (const Case& c : cases) {
        // Takes the first word unchecked, so a case added here needs at least one.
        SCOPED_TRACE(c.words[0]);
        const CommandLine line = Parse(c.words);
        EXPECT_EQ(line.action, c.action);
        EXPECT_EQ(line.board, c.board);
        EXPECT_EQ(line.send_pending, c.send_pending);
        EXPECT_EQ(line.problem, c.problem);
    }
}

// An option with an argument, as the program's own table will have one.
std::vector<std::string> given;  // the arguments the option was given, in order
// Builds a string from the argument, so it must not be null. The parse has to refuse an absent or
// empty FILE before calling this, which the cases check by expecting nothing in `given`.
void Remember(CommandLine&, const char* argument) { given.push_back(argument); }
// Setting the action is what marks the line as answered; the argument is unused because this
// option's row names none.
void Help(CommandLine& line, const char*) { line.action = CommandAction::Help; }
// Short name, long name, argument name, help text, handler. A null short name leaves the option
// its long form alone, and a null argument name means it takes no value. The argument name also
// appears in messages ("needs FILE") and in the usage ("--replay=FILE").
const OptionRow kRowsWithArgument[] = {
    {"-r",    "--replay", "FILE",  "play FILE back",  Remember},
    {nullptr, "--help",   nullptr, "print the help",  Help},
};

struct ArgumentCase {
    std::vector<const char*> words;
    // What Remember was handed, in order. It is kept outside the CommandLine, so an argument taken
    // before a later error is still seen: "-r x -r" gives x and then a usage error.
    std::vector<std::string> given;
    CommandAction action;
    std::string problem;
};

TEST(CommandLineTest, AnOptionWithAnArgumentTakesTheNextWordOrWhatFollowsTheEqualsSign) {
    // The value starts after the first equals sign, so "--replay=a=b" gives "a=b". A separate next
    // word is taken whatever it looks like, even "--help". Short options have no equals form:
    // "-r=x" is looked up whole and is unknown.
    const ArgumentCase cases[] = {
        {{"--replay", "a.keys"},           {"a.keys"},          CommandAction::Play, ""},
        {{"-r", "a.keys"},                 {"a.keys"},          CommandAction::Play, ""},
        {{"--replay=a.keys"},              {"a.keys"},          CommandAction::Play, ""},
        {{"--replay=a=b"},                 {"a=b"},             CommandAction::Play, ""},
        {{"--replay="},                    {},                  CommandAction::UsageError,
         "option '--replay' needs FILE, not an empty word"},
        {{"-r", ""},                       {},                  CommandAction::UsageError,
         "option '-r' needs FILE, not an empty word"},
        {{"--replay", "--help"},           {"--help"},          CommandAction::Play, ""},
        {{"-r", "x", "--replay", "y"},     {"x", "y"},          CommandAction::Play, ""},
        {{"-r", "x", "--help", "-r", "y"}, {"x"},               CommandAction::Help, ""},
        {{"--replay"},                     {},                  CommandAction::UsageError,
         "option '--replay' needs FILE"},
        {{"-r", "x", "-r"},                {"x"},               CommandAction::UsageError,
         "option '-r' needs FILE"},
        {{"-r=x"},                         {},                  CommandAction::UsageError,
         "unknown option '-r=x'"},
    };
    for (const ArgumentCase& c : cases) {
        std::string shown;
        for (const char* w : c.words) shown += std::string("[") + w + "]";
        SCOPED_TRACE(shown);
        // The list is shared by the cases; uncleared, the second would hold a.keys twice and fail.
        given.clear();
        const CommandLine line = ParseCommandLine(c.words, kRowsWithArgument);
        EXPECT_EQ(given, c.given);
        EXPECT_EQ(line.action, c.action);
        EXPECT_EQ(line.problem, c.problem);
    }
}

// Splits at newlines and leaves them out. Text after the last newline is dropped: "a\nb" gives
// just "a", while "a\n\n" gives "a" and an empty line.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    return lines;
}

// Compares whole lines, so the spaces that line up the columns are checked along with the words.
bool HasLine(const std::string& text, const std::string& line) {
    for (const std::string& l : Lines(text))
        if (l == line) return true;
    return false;
}

TEST(CommandLineTest, TheUsageListsEachOptionOfTheTableInOneColumn) {
    // The help texts start two spaces after the longest option. Here that is "-r, --replay=FILE",
    // 17 characters after an indent of 2, so both texts start after 21; an option without a short
    // name is indented by 6 instead.
    const std::string usage = UsageText(kRowsWithArgument);
    EXPECT_TRUE(HasLine(usage, "  -r, --replay=FILE  play FILE back")) << usage;
    EXPECT_TRUE(HasLine(usage, "      --help         print the help")) << usage;

    // In the program's table --send-pending is the longest, 6 + 14 + 2, so the texts start after
    // 22 characters. A longer option would move the column and with it all five lines below.
    const std::string program = UsageText();
    EXPECT_TRUE(HasLine(program, "  -h, --help          print this help and exit")) << program;
    EXPECT_TRUE(HasLine(program, "      --version       print the version and exit")) << program;
    EXPECT_TRUE(HasLine(program, "      --replay=FILE   watch the run kept in FILE, then exit")) << program;
    EXPECT_TRUE(HasLine(program, "      --board=URL     send runs to the score board at URL, this start only")) << program;
    EXPECT_TRUE(HasLine(program, "      --send-pending  send the runs waiting for the board, then exit")) << program;
}

TEST(CommandLineTest, TheUsageNamesTheFilesAndTheKeysInEightyColumns) {
    const std::string usage = UsageText();
    // Searching backwards from position 0 can match at the very start and nowhere else, so this
    // tests what the usage begins with.
    ASSERT_EQ(usage.rfind("Usage: blazewick [OPTION]\n", 0), 0u) << usage;
    // Where the files are is each system's own (help_places_*_test.cpp).
    for (const char* part : {"settings.ini", "Hiscore.sav", "build folder", "replays/", "Backspace"})
        EXPECT_NE(usage.find(part), std::string::npos) << part;
    // Key, pad button, action: the pad column starts after 20 characters and the action after 40.
    // A key with no pad button keeps the gap, so the actions stay in line.
    for (const char* line : {
             "  Arrow keys        d-pad, left stick   steer; press twice quickly to dash",
             "  Z                 A / Cross           fire; energy refills while it is up",
             "  X                 X / Square          switch weapon",
             "  C                 B / Circle          set off a bomb",
             "  Space             Start               start a run, leave the result screen",
             "  Escape            Back + Start, 1 s   quit at once",
             "  F11, Alt+Enter                        full screen and back",
             "  F1                Back                the controls card",
             "  P, Pause          Start (in play)     the menu; in a run it pauses",
             "  Return, arrows                        on the title: its menu, also by a click",
             "  R (on the title)                      the kept runs, to watch",
         })
        EXPECT_TRUE(HasLine(usage, line)) << line;
    // Exactly 80 is allowed, and the newline is not counted. The size is in bytes, so a character
    // outside ASCII would count more than once.
    for (const std::string& line : Lines(usage)) EXPECT_LE(line.size(), 80u) << line;
    // This also completes the width check above, since Lines would drop a last line that had no
    // newline.
    EXPECT_EQ(usage.back(), '\n');
}

// A temporary file standing in for standard output or standard error.
struct Capture {
    // Opened for both writing and reading, and removed by the system once closed. It is null when
    // no file could be made, so a test must check it before use.
    std::FILE* file = std::tmpfile();
    ~Capture() {
        if (file != nullptr) std::fclose(file);
    }
    // Going from writing to reading on one stream needs a flush or a repositioning between; the
    // rewind also brings the reading back to the first byte. Needs a file that is not null.
    std::string Text() const {
        std::fflush(file);
        std::rewind(file);
        std::string text;
        // An int, so that EOF stays distinct from a byte of value 255.
        for (int c; (c = std::fgetc(file)) != EOF;) text += static_cast<char>(c);
        return text;
    }
};

TEST(CommandLineTest, EachAnswerPrintsWhereItShouldAndGivesItsExitCode) {
    struct Case {
        CommandLine line;
        // No value means there was nothing to answer and the program should go on to start; a
        // number is the exit code to end with.
        std::optional<int> exit;
        std::string out;
        std::string err;
    };
    // Requested text goes to standard output with code 0. A usage error leaves standard output
    // empty, so that nothing reading it takes the usage for an answer, and gives code 2 with the
    // message, a blank line and the usage on standard error.
    const Case cases[] = {
        {{CommandAction::Play, "", "", "", false},       std::nullopt, "",            ""},
        {{CommandAction::Play, "", "a.replay", "", false}, std::nullopt, "",      ""},
        {{CommandAction::Help, "", "", "", false},       0,            UsageText(),   ""},
        {{CommandAction::Version, "", "", "", false},    0,            VersionText(), ""},
        {{CommandAction::UsageError, "unknown option '--bogus'", "", "", false}, 2, "",
         "blazewick: unknown option '--bogus'\n\n" + UsageText()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.line.action));
        // A new pair for each case, so text from one cannot show up in the next.
        Capture out, err;
        ASSERT_NE(out.file, nullptr);
        ASSERT_NE(err.file, nullptr);
        EXPECT_EQ(AnswerCommandLine(c.line, out.file, err.file), c.exit);
        EXPECT_EQ(out.Text(), c.out);
        EXPECT_EQ(err.Text(), c.err);
    }
}

TEST(CommandLineTest, AnAnswerThatCannotBeWrittenSaysWhyAndFails) {
    for (CommandAction action : {CommandAction::Help, CommandAction::Version}) {
        // A Linux device that opens normally but refuses what is written to it as if the disk were
        // full. Short output can sit in the stream's buffer, so AnswerCommandLine has to flush
        // before it returns to notice the failure and give 1.
        std::FILE* full = std::fopen("/dev/full", "w");
        ASSERT_NE(full, nullptr);
        Capture err;
        EXPECT_EQ(AnswerCommandLine({action, "", "", "", false}, full, err.file), 1);
        std::fclose(full);
        const std::string what = action == CommandAction::Help ? "usage" : "version";
        // The reason is the system's own text for the error, so it must be picked up before
        // another call can change errno.
        EXPECT_EQ(err.Text(), "blazewick: cannot print the " + what + ": No space left on device\n");
    }
}

}  // namespace
