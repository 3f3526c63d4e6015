// Parsing of the simulator's command line and key scripts, with every number bounds-checked.
#include "tools/sim/sim_options.h"

#include <algorithm>
#include <cctype>
#include <fstream>

#include "platform/kit.h"
#include "tools/sim/script_lines.h"

// Turns the command line and the text of key and pad files into plain records, and tells which
// keys or pad inputs are held at a frame or tick. ParseSimArgs looks each option up in kOptions
// and calls that row's reader, which writes into SimConfig; rules that join several options are
// checked after the loop. Key and pad files share ReadScriptFile for loading and ForEachSpanItem
// for splitting and checking lines, with a callback that turns each item into a span. The
// per-frame lookups read spans of frames, the per-tick ones spans of ticks. Failures come back as
// a result plus a message in an error string.
const char* const kSimUsage =
    "usage: blazewick-sim [--seed N] [--frames N] [--keys FILE] [--dump FILE] [--dump-every K]\n"
    "                     [--dump-keys] [--shot FRAME[.TICK]:PATH.png]... [--workdir DIR]\n"
    "                     [--bot SEED] [--bot-weapon W] [--bot-feed W] [--no-render] [--soak] [--digests FILE]\n"
    "                     [--expect-digests FILE] [--digest-every K] [--realtime] [--timing]\n"
    "                     [--pad FILE] [--focus FIRST LAST]... [--window WxH] [--settings FILE]\n"
    "                     [--record FILE [--board URL --name NAME]] [--run-seed S]\n"
    "       blazewick-sim --replay FILE [--workdir DIR]\n"
    "       blazewick-sim --replay FILE --stop-at F --dump OUT [--workdir DIR]\n"
    "       blazewick-sim --replay FILE --seek F1,F2,... --dump OUT [--workdir DIR]\n"
    "       blazewick-sim --replay FILE --take-over F --keys SCRIPT --record OUT [--workdir DIR]\n"
    "  --record FILE  keeps the session's first run of the game as a replay in FILE\n"
    "  --board URL --name NAME  sends the --record run to the score board at URL under NAME\n"
    "                 (the key is board.key in the working folder, made on first use), waits for\n"
    "                 the verdict and prints 'board: run ID verified: rank R of N, score S' or\n"
    "                 'board: refused: REASON' (exit 0), or 'board: waiting: REASON' (exit 1)\n"
    "  --run-seed S   starts every run with the generator at S (0..2^64-1) and the background's\n"
    "                 scroll at 0, as a board's daily run does: its replay's header says so\n"
    "  --replay FILE  plays the replay in FILE at full speed and checks its digests: prints\n"
    "                 'ok: score N, level L, frames F' (exit 0), the first frame that differs\n"
    "                 (exit 1), or why the file cannot be read (exit 2); a practice run's line\n"
    "                 ends ', practice from frame F'\n"
    "  --stop-at F    plays the replay to its frame F (at most its last) and writes the whole\n"
    "                 state of play there to the --dump file, one JSON line\n"
    "  --seek F1,F2,...  watches the replay to its end, then seeks to each frame in turn\n"
    "                 (clamped to frames 1..last), writing the same line after each\n"
    "  --take-over F  watches the replay to frame F, then plays the --keys script (its frame 1\n"
    "                 is F + 1) to the run's end or the script's, and keeps the practice run\n"
    "                 in the --record file: 'recorded: ..., practice from frame F'\n";

namespace {

// Whole decimal number within 0..max, nothing else in the text.
bool ParseUnsigned(std::string_view text, std::uint64_t max, std::uint64_t& value) {
    // Twenty characters are enough for UINT64_MAX, 18446744073709551615. Leading zeros count
    // towards that length, and a sign or a space is refused by the digit test below.
    if (text.empty() || text.size() > 20) return false;
    std::uint64_t v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        const std::uint64_t digit = static_cast<std::uint64_t>(c - '0');
        // Refuses before the multiplication could pass max. With max 255, "256" stops at its last
        // digit, as 25 > (255 - 6) / 10 = 24, while "255" passes because 25 is not above (255 - 5)
        // / 10 = 25.
        if (digit > max || v > (max - digit) / 10) return false;  // max - digit must not wrap
        v = v * 10 + digit;
    }
    // Written only once the whole text is accepted, so a refused text leaves the caller's value as
    // it was.
    value = v;
    return true;
}

// Both bounds must be 0 or more: they are cast to unsigned, and a negative max would turn into a
// huge limit. A text with a minus sign fails in ParseUnsigned.
bool ParseInt(std::string_view text, int min, int max, int& value) {
    std::uint64_t v = 0;
    if (!ParseUnsigned(text, static_cast<std::uint64_t>(max), v) || v < static_cast<std::uint64_t>(min))
        return false;
    value = static_cast<int>(v);
    return true;
}

// A whole number within min..max, with an optional leading minus sign.
bool ParseSigned(std::string_view text, int min, int max, int& value) {
    // The sign is taken off first, so ParseUnsigned sees digits alone. A lone "-" leaves an empty
    // text, which it refuses.
    const bool negative = !text.empty() && text[0] == '-';
    std::uint64_t v = 0;
    // The limit is the size of the bound on the side the sign points to: for -32768..32767 it is
    // 32768 with a minus and 32767 without. Going through long long keeps the negation from
    // overflowing when min is the lowest int.
    const std::uint64_t limit = static_cast<std::uint64_t>(negative ? -static_cast<long long>(min) : max);
    if (!ParseUnsigned(negative ? text.substr(1) : text, limit, v)) return false;
    value = negative ? static_cast<int>(-static_cast<long long>(v)) : static_cast<int>(v);
    // Still needed for a range that does not hold 0, since the limit above bounds only the side
    // away from zero.
    return value >= min && value <= max;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    // The casts matter: std::tolower is undefined for negative values other than EOF, which a
    // plain char may hold for bytes above 127.
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// Where a span of a key or pad file holds: frames, or ticks of one frame's overlay.
struct SpanTimes {
    int first, last;
    int tick_first, tick_last;  // 0: frames
};

// FRAME, or FRAME.TICK.
bool ParseSpanTime(std::string_view token, int& frame, int& tick) {
    // Tick 0 stands for "no tick written". A written tick must be at least 1, so "12.0" is refused
    // and the two forms cannot be confused: "12" gives frame 12, tick 0, and "12.3" gives frame
    // 12, tick 3.
    tick = 0;
    const std::size_t dot = token.find('.');
    if (dot == std::string_view::npos) return ParseInt(token, 1, kMaxSimFrames, frame);
    return ParseInt(token.substr(0, dot), 1, kMaxSimFrames, frame) &&
           ParseInt(token.substr(dot + 1), 1, kMaxSimFrames, tick);
}

// The words after an option; a word the command line does not have is empty.
using OptionValues = const std::string_view*;

// Declared ahead because the reader's type takes a SimOption while SimOption itself holds a
// reader.
struct SimOption;
using ReadOption = bool (*)(const SimOption& option, OptionValues values, SimConfig& config,
                            std::string& error);

// One option of the command line: the words it takes after it, and the field of the config
// they go to, through `read`.
struct SimOption {
    const char* name;
    int values;  // 0, 1 or 2
    ReadOption read;
    // Each reader follows its member pointer without testing it, so a row must set the pointer its
    // reader uses. The helpers below that build the rows keep these pairs together.
    bool SimConfig::* flag = nullptr;
    std::string SimConfig::* path = nullptr;
    std::uint64_t SimConfig::* seed = nullptr;
    int SimConfig::* number = nullptr;
    int min = 0, max = 0;  // of `number`
};

// The assignment's value, true, is also the reader's report of success.
bool ReadFlag(const SimOption& o, OptionValues, SimConfig& c, std::string&) { return c.*o.flag = true; }

bool ReadPath(const SimOption& o, OptionValues v, SimConfig& c, std::string& error) {
    // An empty string in these fields means the option was not given, so an empty word has to be
    // refused here. Otherwise --replay with an empty word would pass and start an ordinary
    // session.
    if (v[0].empty()) {
        error = std::string(o.name) + " needs a non-empty path";
        return false;
    }
    c.*o.path = v[0];
    return true;
}

// Parses straight into the config field, which keeps its former value when the word is refused.
// ReadBot and ReadRunSeed build on this reader and pass its result on.
bool ReadSeed(const SimOption& o, OptionValues v, SimConfig& c, std::string& error) {
    if (ParseUnsigned(v[0], UINT64_MAX, c.*o.seed)) return true;
    error = std::string(o.name) + " wants a whole number 0.." + std::to_string(UINT64_MAX) +
            ", not '" + std::string(v[0]) + "'";
    return false;
}

// The range comes from the table row, both for the test and for the message, so the two cannot
// drift apart.
bool ReadNumber(const SimOption& o, OptionValues v, SimConfig& c, std::string& error) {
    if (ParseInt(v[0], o.min, o.max, c.*o.number)) return true;
    error = std::string(o.name) + " wants a whole number " + std::to_string(o.min) + ".." +
            std::to_string(o.max) + ", not '" + std::string(v[0]) + "'";
    return false;
}

bool ReadWeapon(const SimOption& o, OptionValues v, SimConfig& c, std::string& error) {
    // The bounds stand here and not in the row, whose min and max stay 0. Since -1 cannot be
    // entered, it keeps its meaning of "not given" for the check that --bot-weapon and --bot-feed
    // exclude each other.
    if (ParseInt(v[0], 0, 2, c.*o.number)) return true;
    error = std::string(o.name) + " wants 0 (straight), 1 (spread) or 2 (homing), not '" +
            std::string(v[0]) + "'";
    return false;
}

bool ReadBot(const SimOption& o, OptionValues v, SimConfig& c, std::string& error) {
    // One assignment sets the flag and returns the result: the bot is on exactly when its seed was
    // read.
    return c.bot = ReadSeed(o, v, c, error);
}

bool ReadRunSeed(const SimOption& o, OptionValues v, SimConfig& c, std::string& error) {
    // The separate flag is needed because 0 is a valid run seed, so the number alone cannot tell
    // whether the option was given.
    return c.has_run_seed = ReadSeed(o, v, c, error);
}

// Waiting as the game does is what the timings are for.
bool ReadRealtime(const SimOption&, OptionValues, SimConfig& c, std::string&) {
    return c.realtime = c.timing = true;
}

bool ReadFocus(const SimOption&, OptionValues v, SimConfig& c, std::string& error) {
    SimFocusLoss loss{};
    // A missing word arrives as an empty view, which ParseInt refuses, so this message also
    // answers --focus with one word or none.
    if (!ParseInt(v[0], 1, kMaxSimFrames, loss.first) ||
        !ParseInt(v[1], 1, kMaxSimFrames, loss.last) || loss.first > loss.last) {
        error = "--focus wants FIRST LAST, frames 1.." + std::to_string(kMaxSimFrames) +
                " with FIRST not after LAST";
        return false;
    }
    // Comparing with the last range is enough, because each accepted range starts after the one
    // before it. After 10 20, a range 20 30 is refused and 21 30 is accepted.
    if (!c.focus_losses.empty() && loss.first <= c.focus_losses.back().last) {
        error = "--focus ranges must come in order without overlapping";
        return false;
    }
    c.focus_losses.push_back(loss);
    return true;
}

bool ReadWindow(const SimOption&, OptionValues v, SimConfig& c, std::string& error) {
    // Split at the first small 'x': "1280x720" gives 1280 and 720, and in "1x2x3" the rest "2x3"
    // is no number and is refused. A side of 0 is refused too, as 0 in the config means no window
    // size was asked for.
    const std::size_t x = v[0].find('x');
    if (x != std::string_view::npos &&
        ParseInt(v[0].substr(0, x), 1, kMaxSimWindowSide, c.window_width) &&
        ParseInt(v[0].substr(x + 1), 1, kMaxSimWindowSide, c.window_height))
        return true;
    error = "--window wants WxH, each 1.." + std::to_string(kMaxSimWindowSide) + ", not '" +
            std::string(v[0]) + "'";
    return false;
}

// Hands on the option's own name, since ReadPracticeOption serves three options and tells them
// apart by it.
bool ReadPractice(const SimOption& o, OptionValues v, SimConfig& c, std::string& error) {
    return ReadPracticeOption(o.name, v[0], c.practice, error);
}

bool ReadShot(const SimOption&, OptionValues v, SimConfig& c, std::string& error) {
    // The first colon ends the time, so the path may hold colons itself: "12.3:C:/a.png" gives
    // frame 12, tick 3 and the path "C:/a.png". Nothing after the colon is refused as an empty
    // path.
    const std::size_t colon = v[0].find(':');
    SimShot shot{};
    if (colon == std::string_view::npos || colon + 1 >= v[0].size() ||
        !ParseSpanTime(v[0].substr(0, colon), shot.frame, shot.tick)) {
        error = "--shot wants FRAME:PATH.png or FRAME.TICK:PATH.png with FRAME 1.." +
                std::to_string(kMaxSimFrames) + ", not '" + std::string(v[0]) + "'";
        return false;
    }
    shot.path = std::string(v[0].substr(colon + 1));
    // Whether the frame lies within the run is left to ParseSimArgs, since --frames may still
    // follow on the command line.
    c.shots.push_back(shot);
    return true;
}

// This and the next helpers build table rows at compile time. Member pointers they do not name
// stay null.
constexpr SimOption Flag(const char* name, bool SimConfig::* flag) {
    return {.name = name, .values = 0, .read = ReadFlag, .flag = flag};
}
constexpr SimOption Path(const char* name, std::string SimConfig::* path) {
    return {.name = name, .values = 1, .read = ReadPath, .path = path};
}
// The reader can be replaced for options that store a seed and also switch something on, as --bot
// and --run-seed do.
constexpr SimOption Seed(const char* name, std::uint64_t SimConfig::* seed, ReadOption read = ReadSeed) {
    return {.name = name, .values = 1, .read = read, .seed = seed};
}
// The lower bound of 1 also keeps the intervals --dump-every and --digest-every from being zero.
constexpr SimOption Frames(const char* name, int SimConfig::* number) {
    return {.name = name, .values = 1, .read = ReadNumber, .number = number, .min = 1, .max = kMaxSimFrames};
}
constexpr SimOption Weapon(const char* name, int SimConfig::* number) {
    return {.name = name, .values = 1, .read = ReadWeapon, .number = number};
}
// For options whose reader knows its config fields itself, so the row carries no member pointer.
constexpr SimOption Own(const char* name, int values, ReadOption read) {
    return {.name = name, .values = values, .read = read};
}

// Sizes the array of words in ParseSimArgs. A row with a larger `values` would write past its end,
// so raise this along with such a row.
constexpr int kMaxOptionValues = 2;

// Every option, in the usage's order. --help and -h are answered before the table is looked at.
constexpr SimOption kOptions[] = {
    Seed("--seed", &SimConfig::seed),
    Frames("--frames", &SimConfig::frames),
    Path("--keys", &SimConfig::keys_path),
    Path("--dump", &SimConfig::dump_path),
    Frames("--dump-every", &SimConfig::dump_every),
    Flag("--dump-keys", &SimConfig::dump_keys),
    Own("--shot", 1, ReadShot),
    Path("--workdir", &SimConfig::workdir),
    Seed("--bot", &SimConfig::bot_seed, ReadBot),
    Weapon("--bot-weapon", &SimConfig::bot_weapon),
    Weapon("--bot-feed", &SimConfig::bot_feed),
    Flag("--no-render", &SimConfig::no_render),
    Flag("--soak", &SimConfig::soak),
    Path("--digests", &SimConfig::digests_path),
    Path("--expect-digests", &SimConfig::expect_path),
    Frames("--digest-every", &SimConfig::digest_every),
    Own("--realtime", 0, ReadRealtime),
    Flag("--timing", &SimConfig::timing),
    Path("--pad", &SimConfig::pad_path),
    Own("--focus", 2, ReadFocus),
    Own("--window", 1, ReadWindow),
    Path("--settings", &SimConfig::settings_path),
    Path("--record", &SimConfig::record_path),
    Path("--board", &SimConfig::board_url),
    Path("--name", &SimConfig::board_name),
    Seed("--run-seed", &SimConfig::run_seed, ReadRunSeed),
    Path("--replay", &SimConfig::replay_path),
    Own("--stop-at", 1, ReadPractice),
    Own("--seek", 1, ReadPractice),
    Own("--take-over", 1, ReadPractice),
};

// Names must match exactly, case included. The pointer stays valid for the whole program, as the
// table is a constant with static storage.
const SimOption* FindOption(std::string_view name) {
    for (const SimOption& option : kOptions)
        if (name == option.name) return &option;
    return nullptr;
}

}  // namespace

ParseOutcome ParseSimArgs(int argc, const char* const* argv, SimConfig& config, std::string& error) {
    // Starts from the defaults, so nothing of an earlier parse stays behind. After Help or Bad the
    // config may be partly filled.
    config = SimConfig{};
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // Answered as soon as it is met, so later words are not checked, while a fault before it
        // is reported first. A word already taken as an option's value does not count: in "--seed
        // --help" it is a bad seed.
        if (arg == "--help" || arg == "-h") return ParseOutcome::Help;
        const SimOption* option = FindOption(arg);
        if (option == nullptr) {
            error = "unknown option '" + std::string(arg) + "'";
            return ParseOutcome::Bad;
        }
        // At most the words still left after the option. With "--focus 10" at the end of the line,
        // argc - 1 - i is 1, so one of the two words is given.
        const int given = std::min(option->values, argc - 1 - i);
        // An option of two words says itself what it wants when they are missing.
        if (given == 0 && option->values == 1) {
            error = std::string(arg) + " needs a value";
            return ParseOutcome::Bad;
        }
        // Views start out empty, which is how a reader recognises a missing word.
        std::string_view values[kMaxOptionValues];
        for (int v = 0; v < given; ++v) values[v] = argv[i + 1 + v];
        if (!option->read(*option, values, config, error)) return ParseOutcome::Bad;
        // Steps over the words just used; the loop's own increment steps over the option.
        i += given;
    }
    // Both default to -1, so 0 or more means the option was given.
    if (config.bot_weapon >= 0 && config.bot_feed >= 0) {
        error = "--bot-weapon and --bot-feed cannot be used together";
        return ParseOutcome::Bad;
    }
    // Runs after the loop so that the order of options does not matter. For --stop-at and --seek
    // it also moves the dump path out of the config's ordinary field.
    if (!CheckPracticeOptions(config, error)) return ParseOutcome::Bad;
    // True when exactly one of the two is set.
    if (config.board_url.empty() != config.board_name.empty()) {
        error = "--board and --name go together";
        return ParseOutcome::Bad;
    }
    if (!config.board_url.empty() && (config.record_path.empty() || config.practice.mode != SimPractice::Mode::None)) {
        error = "--board sends the run --record keeps, and never a practice run";
        return ParseOutcome::Bad;
    }
    if (!config.replay_path.empty()) {
        // A take-over's --keys are the player's from its frame on, and its --record the practice run.
        const bool take_over = config.practice.mode == SimPractice::Mode::TakeOver;
        // The exception for a take-over does not let --bot or --pad through: CheckPracticeOptions
        // has already refused them for every practice mode.
        if (!take_over && (!config.keys_path.empty() || config.bot || !config.pad_path.empty() || !config.record_path.empty())) {
            error = "--replay plays the replay's own keys: it takes no --keys, --bot, --pad or --record";
            return ParseOutcome::Bad;
        }
        if (config.has_run_seed) {
            error = "--replay starts its run as the replay says: it takes no --run-seed";
            return ParseOutcome::Bad;
        }
        // The replay says how long it runs.
        config.frames = kMaxSimFrames;
    }
    // Must come after the replay branch has set the final frame count. With the default of 600
    // frames, "601:a.png" is refused; with --replay the same shot passes here.
    for (const SimShot& shot : config.shots)
        if (shot.frame > config.frames) {
            error = "--shot frame " + std::to_string(shot.frame) + " comes after the last frame (" +
                    std::to_string(config.frames) + ")";
            return ParseOutcome::Bad;
        }
    return ParseOutcome::Run;
}

namespace {

// The keys a key script may name: the game's (by their default keys) and the overlay's.
constexpr struct {
    const char* name;
    int code;
} kScriptKeys[] = {
    {"Escape", KeyEscape}, {"Z", KeyFire},        {"X", KeyWeapon},        {"C", KeyBomb},
    {"Space", KeySpace},   {"Up", KeyUp},         {"Down", KeyDown},       {"Left", KeyLeft},
    {"Right", KeyRight},   {"F1", keys::DikF1},   {"F11", keys::DikF11},   {"P", keys::DikP},
    {"Pause", keys::DikPause}, {"Return", keys::DikReturn}, {"Backspace", keys::DikBackspace},
    {"R", keys::DikR},
};

// Whether any span of `frame`'s ticks reaches `tick`, the span holding its item there.
template <typename Span, typename OnSpan>
bool ForTickSpans(const std::vector<Span>& spans, int frame, int tick, OnSpan on_span) {
    bool more = false;
    for (const Span& span : spans) {
        // Leaves out spans of frames, spans of other frames, and spans that ended before this
        // tick.
        if (span.tick_first == 0 || span.first != frame || span.tick_last < tick) continue;
        // Set before the span is known to have started, so the answer tells whether ticks are
        // still to come. For ticks 3..5, tick 1 holds nothing but returns true, tick 4 holds the
        // item and returns true, and tick 6 returns false.
        more = true;
        if (tick >= span.tick_first) on_span(span);
    }
    return more;
}

}  // namespace

// Names are tried first, then decimal codes; no name in the table is a number, so the two cannot
// clash. A result other than -1 is within 0..255 and fits the key arrays.
int KeyCodeFromToken(std::string_view token) {
    for (const auto& key : kScriptKeys)
        if (EqualsNoCase(token, key.name)) return key.code;
    int code = -1;
    if (ParseInt(token, 0, 255, code)) return code;
    return -1;
}

void KeyScript::KeysFor(int frame, std::uint8_t keys[256]) const {
    // The whole array is written on each call, so the caller need not clear it and no key stays
    // held from the frame before.
    for (int i = 0; i < 256; ++i) keys[i] = 0;
    // Overlapping spans simply set the same entry again, so their order does not matter. Spans of
    // ticks are passed over here and left to KeysForTick.
    for (const KeySpan& span : spans)
        if (span.tick_first == 0 && frame >= span.first && frame <= span.last) keys[span.code] = 1;
}

bool KeyScript::KeysForTick(int frame, int tick, std::uint8_t keys[256]) const {
    for (int i = 0; i < 256; ++i) keys[i] = 0;
    return ForTickSpans(spans, frame, tick, [&](const KeySpan& span) { keys[span.code] = 1; });
}

namespace {

// The lines FIRST LAST ITEM [ITEM...] of a key or pad file (`items` names ITEM in messages):
// `on_item(times, word)` takes each item, or sets `why` and returns false.
template <typename OnItem>
bool ForEachSpanItem(std::string_view text, const char* items, std::string& error, OnItem on_item) {
    return ForEachScriptLine(text, [&](int line_number, std::string_view line) {
        // The tokens are views of the line, so a callback that wants to keep a word has to copy
        // it.
        std::vector<std::string_view> tokens;
        ForEachWord(line, [&](std::string_view word) { tokens.push_back(word); });
        // A line without words is no fault; true goes on to the next line.
        if (tokens.empty()) return true;

        const std::string where = "line " + std::to_string(line_number) + ": ";
        if (tokens.size() < 3) {
            error = where + "expected FIRST LAST " + items + " [" + items + "...]";
            return false;
        }
        SpanTimes times{};
        if (!ParseSpanTime(tokens[0], times.first, times.tick_first) ||
            !ParseSpanTime(tokens[1], times.last, times.tick_last)) {
            error = where + "frames must be whole numbers 1.." + std::to_string(kMaxSimFrames) +
                    ", or FRAME.TICK with TICK 1.." + std::to_string(kMaxSimFrames);
            return false;
        }
        // Refuses a mix such as "5.1 5", and ticks across frames such as "5.1 6.2", since a span
        // of ticks belongs to a single frame.
        if ((times.tick_first == 0) != (times.tick_last == 0) ||
            (times.tick_first > 0 && times.first != times.last)) {
            error = where + "ticks are written FRAME.TICK FRAME.TICK, with the same frame at both ends";
            return false;
        }
        // One test serves both forms: a span of frames has both ticks at 0, and a span of ticks
        // has both frames equal, so "5.4 5.2" is caught by its ticks.
        if (times.first > times.last || times.tick_first > times.tick_last) {
            error = where + "the first frame comes after the last";
            return false;
        }
        // Every item of the line gets the same times. Items before a bad one have already reached
        // the callback, so the caller must drop what it collected when this fails.
        for (std::size_t t = 2; t < tokens.size(); ++t) {
            std::string why;
            if (!on_item(times, tokens[t], why)) {
                error = where + why;
                return false;
            }
        }
        return true;
    });
}

// The whole of a key or pad file (`what` names it in messages), refused past the size limit.
bool ReadScriptFile(const std::string& path, const char* what, std::string& text, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = std::string("cannot read ") + what + " '" + path + "'";
        return false;
    }
    text.clear();
    char buffer[65536];
    // The last, short block makes read() fail although it delivered bytes, so gcount() decides
    // whether to go on. A file of 70000 bytes comes as 65536, then 4464, and then 0, which ends
    // the loop.
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        text.append(buffer, static_cast<std::size_t>(in.gcount()));
        // Tested after each block, so an oversized file is given up at most one buffer past the
        // limit instead of being read to its end.
        if (text.size() > kMaxKeyScriptBytes) {
            error = std::string(what) + " '" + path + "' is larger than " + std::to_string(kMaxKeyScriptBytes) +
                    " bytes";
            return false;
        }
    }
    return true;
}

}  // namespace

bool ParseKeyScript(std::string_view text, KeyScript& script, std::string& error) {
    script.spans.clear();
    const bool read = ForEachSpanItem(text, "KEY", error, [&](const SpanTimes& at, std::string_view word,
                                                              std::string& why) {
        const int code = KeyCodeFromToken(word);
        // This refusal keeps KeySpan::code within 0..255, which KeysFor and KeysForTick rely on
        // when they use it as an index without a check.
        if (code < 0) {
            why = "unknown key '" + std::string(word) +
                  "' (a name: Escape Z X C Space Up Down Left Right F1 F11 P Pause Return Backspace, "
                  "or a code 0..255)";
            return false;
        }
        script.spans.push_back(KeySpan{at.first, at.last, code, at.tick_first, at.tick_last});
        return true;
    });
    // A bad line leaves no spans behind.
    if (!read) script.spans.clear();
    return read;
}

// The path is put in front of parse errors only, because the messages from ReadScriptFile already
// name the file.
bool LoadKeyScript(const std::string& path, KeyScript& script, std::string& error) {
    std::string text;
    if (!ReadScriptFile(path, "key script", text, error)) return false;
    if (!ParseKeyScript(text, script, error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

namespace {

constexpr int kStickMin = -32768;
constexpr int kStickMax = 32767;

// One pad item: a button name, or lx=VALUE / ly=VALUE.
bool ParsePadItem(std::string_view token, PadSpan& span) {
    for (int b = 0; b < sdl_kit::kPadButtonCount; ++b)
        if (EqualsNoCase(token, sdl_kit::kPadButtonNames[b])) {
            // The position in the name table becomes the button number, and PadFor uses it
            // directly as an index into the pad's buttons.
            span.button = b;
            return true;
        }
    // The shortest stick item, such as "lx=0", has four characters. Testing the size first also
    // keeps token[2] within the text.
    if (token.size() < 4 || token[2] != '=') return false;
    const std::string_view name = token.substr(0, 2);
    if (!EqualsNoCase(name, "lx") && !EqualsNoCase(name, "ly")) return false;
    // A button of -1 marks the span as a stick axis; the lookups test this before they use either
    // field.
    span.button = -1;
    span.axis = EqualsNoCase(name, "lx") ? 0 : 1;
    return ParseSigned(token.substr(3), kStickMin, kStickMax, span.value);
}

}  // namespace

void PadScript::PadFor(int frame, sim_hooks::PadInput& pad) const {
    pad = sim_hooks::PadInput{};
    for (const PadSpan& span : spans) {
        // Spans of ticks have no effect in play, and both ends of a span of frames are included.
        if (span.tick_first != 0 || frame < span.first || frame > span.last) continue;
        // Buttons add up over the spans, while a stick value replaces the one set before it. With
        // lx=100 and then lx=-200 over the same frame, lx ends at -200.
        if (span.button >= 0) pad.buttons[span.button] = true;
        else (span.axis == 0 ? pad.lx : pad.ly) = span.value;
    }
}

bool PadScript::PadForTick(int frame, int tick, sim_hooks::PadInput& pad) const {
    pad = sim_hooks::PadInput{};
    return ForTickSpans(spans, frame, tick, [&](const PadSpan& span) {
        // Stick items have no effect on ticks, yet their spans still count towards the returned
        // answer.
        if (span.button >= 0) pad.buttons[span.button] = true;
    });
}

bool ParsePadScript(std::string_view text, PadScript& script, std::string& error) {
    script.spans.clear();
    const bool read = ForEachSpanItem(text, "ITEM", error, [&](const SpanTimes& at, std::string_view word,
                                                               std::string& why) {
        // Begins as a stick span with value 0; ParsePadItem then fills in the button, or the axis
        // and its value.
        PadSpan span{at.first, at.last, -1, 0, 0, at.tick_first, at.tick_last};
        if (!ParsePadItem(word, span)) {
            why = "unknown pad item '" + std::string(word) +
                  "' (a b x y back start up down left right, or lx=VALUE / ly=VALUE with VALUE " +
                  std::to_string(kStickMin) + ".." + std::to_string(kStickMax) + ")";
            return false;
        }
        script.spans.push_back(span);
        return true;
    });
    // Lines before the bad one have already added spans, so the list is emptied to keep a
    // half-read file from being played.
    if (!read) script.spans.clear();
    return read;
}

bool LoadPadScript(const std::string& path, PadScript& script, std::string& error) {
    std::string text;
    if (!ReadScriptFile(path, "pad file", text, error)) return false;
    if (!ParsePadScript(text, script, error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}
