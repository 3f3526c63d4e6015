// The simulator's command line and key scripts: good input read right, bad input refused.
#include "tools/sim/sim_options.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace {

// Puts a program name in front of `args`, so argv[0] is filled as in a real command line and the
// tests list only options. It clears neither `config` nor `error` before the call: a test that
// parses twice into the same pair hands over whatever the first call left there.
ParseOutcome Parse(std::initializer_list<const char*> args, SimConfig& config, std::string& error) {
    std::vector<const char*> argv{"blazewick-sim"};
    argv.insert(argv.end(), args.begin(), args.end());
    return ParseSimArgs(static_cast<int>(argv.size()), argv.data(), config, error);
}

TEST(SimArgs, DefaultsWithoutOptions) {
    SimConfig config;
    std::string error;
    ASSERT_EQ(Parse({}, config, error), ParseOutcome::Run);
    EXPECT_EQ(config.seed, 1u);
    // The bad-argument table leans on this default: a shot at frame 601 is refused there because a
    // run without --frames stops at 600.
    EXPECT_EQ(config.frames, 600);
    EXPECT_EQ(config.dump_every, 1);
    EXPECT_TRUE(config.keys_path.empty());
    EXPECT_TRUE(config.dump_path.empty());
    EXPECT_TRUE(config.shots.empty());
    // -1 stands for no weapon, since 0 is itself a weapon the option accepts.
    EXPECT_EQ(config.bot_weapon, -1);
}

TEST(SimArgs, EveryOptionIsRead) {
    SimConfig config;
    std::string error;
    // The seed is 2^64 - 1, the largest value 64 bits hold. --shot comes twice because the option
    // adds to a list instead of replacing the earlier shot.
    ASSERT_EQ(Parse({"--seed", "18446744073709551615", "--frames", "900", "--keys", "k.txt",
                     "--dump", "d.jsonl", "--dump-every", "10", "--dump-keys", "--shot",
                     "5:a.png", "--shot", "900:dir/b:c.png", "--workdir", "w"},
                    config, error),
              ParseOutcome::Run)
        << error;
    EXPECT_EQ(config.seed, 18446744073709551615u);
    EXPECT_EQ(config.frames, 900);
    EXPECT_EQ(config.keys_path, "k.txt");
    EXPECT_EQ(config.dump_path, "d.jsonl");
    EXPECT_EQ(config.dump_every, 10);
    EXPECT_TRUE(config.dump_keys);
    ASSERT_EQ(config.shots.size(), 2u);
    EXPECT_EQ(config.shots[0].frame, 5);
    EXPECT_EQ(config.shots[0].path, "a.png");
    EXPECT_EQ(config.shots[1].frame, 900);
    // Only the first colon splits frame from path, so "900:dir/b:c.png" gives frame 900 and a path
    // that keeps its own colon. Frame 900 is also the last of the run, so the upper limit for a
    // shot is inclusive.
    EXPECT_EQ(config.shots[1].path, "dir/b:c.png");
    EXPECT_EQ(config.workdir, "w");
    // Zero is a valid run seed, so its value can't tell whether the option was given; the flag
    // does. It is false after the long command line above and true after "--run-seed 0".
    EXPECT_FALSE(config.has_run_seed);
    ASSERT_EQ(Parse({"--run-seed", "0"}, config, error), ParseOutcome::Run) << error;
    EXPECT_TRUE(config.has_run_seed);
    EXPECT_EQ(config.run_seed, 0u);
}

TEST(SimArgs, TheBotCanBeKeptToOneWeaponOrFeedOne) {
    for (int weapon = 0; weapon <= 2; ++weapon) {
        SimConfig kept;
        SimConfig fed;
        std::string error;
        // A named string, because argv holds only the pointer from c_str() and the text has to
        // outlive both parses.
        const std::string text = std::to_string(weapon);
        ASSERT_EQ(Parse({"--bot", "4", "--bot-weapon", text.c_str()}, kept, error),
                  ParseOutcome::Run)
            << error;
        EXPECT_TRUE(kept.bot);
        EXPECT_EQ(kept.bot_weapon, weapon);
        // Each option must leave the other's field at -1, which is why `kept` and `fed` are
        // separate configs that start fresh.
        EXPECT_EQ(kept.bot_feed, -1);
        ASSERT_EQ(Parse({"--bot", "4", "--bot-feed", text.c_str()}, fed, error), ParseOutcome::Run)
            << error;
        EXPECT_EQ(fed.bot_feed, weapon);
        EXPECT_EQ(fed.bot_weapon, -1);
    }
}

TEST(SimArgs, BadArgumentsAreRefusedWithAMessage) {
    // Each row is one whole command line. The numeric rows sit at the edges: 18446744073709551616
    // is 2^64, one more than a seed can hold, and "12x" starts as a good number, so the whole text
    // has to be read as one. A lone "--frames" or "--run-seed" has no value after it, which must
    // be reported and not read past the end of argv.
    const std::vector<std::vector<const char*>> bad = {
        {"--frames", "0"},
        {"--frames", "-5"},
        {"--frames", "100000001"},
        {"--frames", "99999999999999999999999"},
        {"--frames", "12x"},
        {"--frames", ""},
        {"--frames"},
        {"--seed", "18446744073709551616"},
        {"--seed", "-1"},
        {"--run-seed", "18446744073709551616"},
        {"--run-seed", "x"},
        {"--run-seed"},
        {"--dump-every", "0"},
        {"--shot", "10"},
        {"--shot", "0:a.png"},
        {"--shot", "7:"},
        {"--shot", "601:late.png"},  // after the default 600 frames
        {"--keys", ""},
        {"--bot-weapon", "3"},
        {"--bot-weapon", "-1"},
        {"--bot-feed", "3"},
        {"--bot-weapon", "1", "--bot-feed", "2"},  // keeping one weapon and feeding one clash
        {"--bogus"},
    };
    for (const auto& args : bad) {
        // Built by hand because Parse takes an initializer list, which can't be made from a vector
        // at run time.
        std::vector<const char*> argv{"blazewick-sim"};
        argv.insert(argv.end(), args.begin(), args.end());
        SimConfig config;
        std::string error;
        EXPECT_EQ(ParseSimArgs(static_cast<int>(argv.size()), argv.data(), config, error),
                  ParseOutcome::Bad)
            << args[0] << " " << (args.size() > 1 ? args[1] : "");
        // `error` is new for each row, so the message has to come from this very parse.
        EXPECT_FALSE(error.empty());
    }
}

TEST(SimArgs, ThePracticeModesTakeTheirFramesAndNeedWhatTheyWrite) {
    SimConfig config;
    std::string error;
    // The frames are deliberately out of order: the list must come back as typed, neither sorted
    // nor cut, and 0 is a frame one may seek to, while --stop-at starts at 1.
    ASSERT_EQ(Parse({"--replay", "r", "--seek", "0,30000,5,99999999", "--dump", "d"}, config, error), ParseOutcome::Run)
        << error;
    EXPECT_EQ(config.practice.mode, SimPractice::Mode::Seek);
    EXPECT_EQ(config.practice.seeks, (std::vector<std::uint32_t>{0, 30000, 5, 99999999}));
    EXPECT_EQ(config.practice.dump_path, "d");
    EXPECT_TRUE(config.dump_path.empty());  // the practice dump, not a dump of every frame
    ASSERT_EQ(Parse({"--replay", "r", "--stop-at", "17", "--dump", "d"}, config, error), ParseOutcome::Run) << error;
    EXPECT_EQ(config.practice.stop_at, 17u);
    ASSERT_EQ(Parse({"--replay", "r", "--take-over", "900", "--keys", "k", "--record", "o"}, config, error),
              ParseOutcome::Run)
        << error;
    EXPECT_EQ(config.practice.take_over, 900u);
    EXPECT_EQ(config.keys_path, "k");
    EXPECT_EQ(config.record_path, "o");

    // Each row pairs a command line with a piece of the message it must give, so a row refused for
    // the wrong reason fails too. "5,,6" and "5," both hold an empty item, which is refused and
    // not skipped.
    const std::vector<std::pair<std::vector<const char*>, const char*>> bad = {
        {{"--seek", "5", "--dump", "d"}, "it needs --replay FILE"},
        {{"--replay", "r", "--seek", "5"}, "--seek needs --dump OUT"},
        {{"--replay", "r", "--seek", "5,,6", "--dump", "d"}, "--seek wants frames F1,F2,..."},
        {{"--replay", "r", "--seek", "5,", "--dump", "d"}, "--seek wants frames F1,F2,..."},
        {{"--replay", "r", "--seek", "-1", "--dump", "d"}, "--seek wants frames F1,F2,..."},
        {{"--replay", "r", "--seek", "100000001", "--dump", "d"}, "--seek wants frames F1,F2,..."},
        {{"--replay", "r", "--stop-at", "0", "--dump", "d"}, "--stop-at wants a frame 1.."},
        {{"--replay", "r", "--stop-at", "5", "--dump", "d", "--keys", "k"}, "takes no --keys or --record"},
        {{"--replay", "r", "--stop-at", "5", "--seek", "6", "--dump", "d"}, "cannot be used together"},
        {{"--replay", "r", "--take-over", "5", "--keys", "k"}, "--take-over F needs --keys SCRIPT"},
        {{"--replay", "r", "--take-over", "5", "--record", "o"}, "--take-over F needs --keys SCRIPT"},
        {{"--replay", "r", "--take-over", "5", "--keys", "k", "--record", "o", "--dump", "d"}, "takes no --dump"},
        {{"--replay", "r", "--take-over", "5", "--keys", "k", "--record", "o", "--bot", "1"}, "takes no --bot or --pad"},
        {{"--replay", "r", "--keys", "k"}, "it takes no --keys"},
    };
    for (const auto& [args, says] : bad) {
        std::vector<const char*> argv{"blazewick-sim"};
        argv.insert(argv.end(), args.begin(), args.end());
        // Reads the first three arguments unchecked, so every row of the table needs at least
        // three.
        SCOPED_TRACE(std::string(args[0]) + " " + args[1] + " " + args[2]);
        // `config` still comes from the good parses above, which all named --replay. The first row
        // must nevertheless be told that --replay is missing, so an earlier call may not make up
        // for what this command line lacks.
        EXPECT_EQ(ParseSimArgs(static_cast<int>(argv.size()), argv.data(), config, error), ParseOutcome::Bad);
        EXPECT_NE(error.find(says), std::string::npos) << error;
    }
}

// The usage and the table of options name the same options.
TEST(SimArgs, EveryOptionTheUsageListsIsKnown) {
    const std::string usage = kSimUsage;
    int listed = 0;
    // Going on from `at + 2` steps past the two dashes just found, so the same option isn't
    // matched again. An option the usage mentions twice is tried, and counted, twice.
    for (std::size_t at = usage.find("--"); at != std::string::npos; at = usage.find("--", at + 2)) {
        // The hyphen belongs to the set so that "--bot-weapon" is taken whole. If an option ends
        // the text, `end` is npos and substr cuts the oversized length down to what is left.
        const std::size_t end = usage.find_first_not_of("abcdefghijklmnopqrstuvwxyz-", at + 2);
        const std::string option = usage.substr(at, end - at);
        SimConfig config;
        std::string error;
        // The two "1"s serve as values for options that take them. The outcome is ignored, as many
        // options fail here for other reasons, such as a missing companion; only an "unknown
        // option" message counts.
        Parse({option.c_str(), "1", "1"}, config, error);
        EXPECT_EQ(error.find("unknown option '" + option), std::string::npos) << option;
        ++listed;
    }
    // Without this the test would pass even if the search found no options at all.
    EXPECT_GT(listed, 20);
    SimConfig config;
    std::string error;
    EXPECT_EQ(Parse({"--help"}, config, error), ParseOutcome::Help);
    EXPECT_EQ(Parse({"-h"}, config, error), ParseOutcome::Help);
}

TEST(KeyScript, LinesHoldTheirKeysOnTheirFramesInclusive) {
    KeyScript script;
    std::string error;
    // The text mixes what a script may hold: comments on their own line and after keys, blank
    // lines, a CRLF ending, names in any case, bare key codes, and a last line with no newline.
    ASSERT_TRUE(ParseKeyScript("# a run\n"
                               "10 12 Space   # leave the title\n"
                               "\n"
                               "   \t\n"
                               "11 11 z Left 208 0\r\n"
                               "20 20 ESCAPE\n"
                               "30 40 255",
                               script, error))
        << error;
    struct Case {
        int frame;
        std::vector<int> held;
    };
    // Frame 11 lies in two spans, so their keys add up: Space (57) from 10-12, and z (44), Left
    // (203), 208 and 0 from 11-11. Frames 9, 13 and 41 lie just outside a span and hold nothing.
    const Case cases[] = {
        {9, {}},           {10, {57}},  {11, {0, 44, 57, 203, 208}}, {12, {57}},
        {13, {}},          {20, {1}},   {30, {255}},                 {40, {255}},
        {41, {}},
    };
    for (const Case& c : cases) {
        // Left uninitialised, so KeysFor has to write all 256 entries, the released keys included,
        // or the held list would pick up garbage.
        std::uint8_t keys[256];
        script.KeysFor(c.frame, keys);
        std::vector<int> held;
        for (int k = 0; k < 256; ++k)
            if (keys[k]) held.push_back(k);
        EXPECT_EQ(held, c.held) << "frame " << c.frame;
    }
}

TEST(KeyScript, BadLinesNameTheLineAndLeaveNoSpans) {
    struct Case {
        const char* text;
        const char* line;
    };
    const Case cases[] = {
        {"1 2\n", "line 1"},
        {"1 Space\n", "line 1"},
        {"# ok\n5 3 Z\n", "line 2"},
        {"0 3 Z\n", "line 1"},
        {"1 2 Z\n3 4 Enter\n", "line 2"},
        {"1 2 256\n", "line 1"},
        {"1 2 -1\n", "line 1"},
        {"a 2 Z\n", "line 1"},
        {"1 99999999999999999999 Z\n", "line 1"},
        {"1.5 2 Z\n", "line 1"},
    };
    for (const Case& c : cases) {
        KeyScript script;
        std::string error;
        EXPECT_FALSE(ParseKeyScript(c.text, script, error)) << c.text;
        EXPECT_NE(error.find(c.line), std::string::npos) << c.text << " -> " << error;
        EXPECT_TRUE(script.spans.empty());
    }
}

TEST(KeyScript, TickSpansHoldTheirKeysOnTheOverlaysTicksOnly) {
    KeyScript script;
    std::string error;
    ASSERT_TRUE(ParseKeyScript("10 10 P\n10.2 10.3 Down\n10.5 10.5 Return F1\n11 12 Z\n", script, error)) << error;
    struct Case {
        int frame, tick;
        std::vector<int> held;
        bool more;  // a span of the frame reaches the tick or later
    };
    // At 10.4 no key is held, yet the answer is true because the span at 10.5 is still to come; at
    // 10.6 the frame's last tick span is past, so it is false. Frame 11 has only a whole-frame
    // span, which holds no keys on ticks.
    const Case cases[] = {
        {10, 1, {}, true},       {10, 2, {208}, true}, {10, 3, {208}, true},
        {10, 4, {}, true},       {10, 5, {28, 59}, true}, {10, 6, {}, false},
        {11, 1, {}, false},      {9, 2, {}, false},
    };
    for (const Case& c : cases) {
        std::uint8_t keys[256];
        EXPECT_EQ(script.KeysForTick(c.frame, c.tick, keys), c.more) << c.frame << "." << c.tick;
        std::vector<int> held;
        for (int k = 0; k < 256; ++k)
            if (keys[k]) held.push_back(k);
        EXPECT_EQ(held, c.held) << c.frame << "." << c.tick;
    }
    // In play the tick spans hold nothing.
    std::uint8_t keys[256];
    script.KeysFor(10, keys);
    // 25 is P, from the whole-frame span "10 10 P"; the three codes below belong to the tick spans
    // of that same frame.
    EXPECT_EQ(keys[25], 1);
    EXPECT_EQ(keys[208] + keys[28] + keys[59], 0);

    // Both ends of a tick span must name the same frame and both must have a tick; ticks count
    // from 1, may not run backwards, and can't be left empty after the dot.
    const char* bad[] = {"10.2 11.3 Down\n", "10.2 10 Down\n", "10 10.2 Down\n", "10.0 10.1 Down\n",
                         "10.5 10.2 Down\n", "10. 10.2 Down\n"};
    for (const char* text : bad) {
        EXPECT_FALSE(ParseKeyScript(text, script, error)) << text;
        EXPECT_NE(error.find("line 1"), std::string::npos) << text << " -> " << error;
    }
}

TEST(KeyScript, NamesAndCodes) {
    // Names match whatever their case, as "f11" and "BackSpace" show.
    for (const auto& [name, code] : std::vector<std::pair<const char*, int>>{
             {"F1", 59}, {"f11", 87}, {"P", 25}, {"Pause", 197}, {"Return", 28}, {"BackSpace", 14}})
        EXPECT_EQ(KeyCodeFromToken(name), code) << name;
    EXPECT_EQ(KeyCodeFromToken("Escape"), 1);
    EXPECT_EQ(KeyCodeFromToken("space"), 57);
    EXPECT_EQ(KeyCodeFromToken("Right"), 205);
    EXPECT_EQ(KeyCodeFromToken("Down"), 208);
    EXPECT_EQ(KeyCodeFromToken("46"), 46);
    // Code 0 is a valid result, so callers must test for -1, not for zero, to spot an unknown
    // token.
    EXPECT_EQ(KeyCodeFromToken("0"), 0);
    // The whole name has to match: beginning with "Space" is not enough.
    EXPECT_EQ(KeyCodeFromToken("Spacebar"), -1);
    EXPECT_EQ(KeyCodeFromToken(""), -1);
}

TEST(KeyScript, MissingFileIsAnError) {
    KeyScript script;
    std::string error;
    EXPECT_FALSE(LoadKeyScript("/nonexistent/keys.txt", script, error));
    // The message must carry the path.
    EXPECT_NE(error.find("/nonexistent/keys.txt"), std::string::npos);
}

}  // namespace
