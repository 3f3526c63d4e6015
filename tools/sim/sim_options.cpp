// Parsing of the simulator's command line and key scripts, with every number bounds-checked.
#include "tools/sim/sim_options.h"

#include <cctype>
#include <fstream>

#include "shell/keyboard.h"
#include "tools/sim/script_lines.h"

// Turns the command line into a SimConfig, and the text of key and pad files into lists of spans
// that are then asked what is held at a given frame or tick. ParseSimArgs only stores paths; the
// loaders open the files. Both loaders share ReadScriptFile and ForEachSpanItem and differ in how
// one item word is understood. Every span is either about whole frames (tick_first 0) or about
// ticks of one frame, and the per-frame and per-tick queries each pass over the other kind.
// Failures come back as a result plus a message in `error`.
const char* const kSimUsage =
    "usage: blazewick-sim [--seed N] [--frames N] [--keys FILE] [--dump FILE] [--dump-every K]\n"
    "                     [--dump-keys] [--shot FRAME[.TICK]:PATH.png]... [--workdir DIR]\n"
    "                     [--bot SEED] [--bot-weapon W] [--bot-feed W] [--no-render] [--soak] [--digests FILE]\n"
    "                     [--expect-digests FILE] [--digest-every K] [--realtime] [--timing]\n"
    "                     [--pad FILE] [--focus FIRST LAST]... [--window WxH] [--settings FILE]\n"
    "                     [--record FILE]\n"
    "       blazewick-sim --replay FILE [--workdir DIR]\n"
    "  --record FILE  keeps the session's first run of the game as a replay in FILE\n"
    "  --replay FILE  plays the replay in FILE at full speed and checks its digests: prints\n"
    "                 'ok: score N, level L, frames F' (exit 0), the first frame that differs\n"
    "                 (exit 1), or why the file cannot be read (exit 2)\n";

namespace {

// Whole decimal number within 0..max, nothing else in the text.
bool ParseUnsigned(std::string_view text, std::uint64_t max, std::uint64_t& value) {
    // The largest 64-bit number has 20 digits, so longer text is refused before the loop, even
    // when it is all zeros.
    if (text.empty() || text.size() > 20) return false;
    std::uint64_t v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        const std::uint64_t digit = static_cast<std::uint64_t>(c - '0');
        // Tests v * 10 + digit <= max without computing it, so nothing overflows. With max 255 and
        // v 25, digit 5 passes since (255 - 5) / 10 is 25, and digit 6 fails since (255 - 6) / 10
        // is 24.
        if (digit > max || v > (max - digit) / 10) return false;  // max - digit must not wrap
        v = v * 10 + digit;
    }
    // Written only on success, so a refused text leaves the caller's default in place.
    value = v;
    return true;
}

// Both bounds must be 0 or more, since they are cast to unsigned. Signs are refused because
// ParseUnsigned takes digits only, and `value` keeps its old content on failure.
bool ParseInt(std::string_view text, int min, int max, int& value) {
    std::uint64_t v = 0;
    if (!ParseUnsigned(text, static_cast<std::uint64_t>(max), v) || v < static_cast<std::uint64_t>(min))
        return false;
    value = static_cast<int>(v);
    return true;
}

// A whole number within min..max, with an optional leading minus sign.
bool ParseSigned(std::string_view text, int min, int max, int& value) {
    // The sign is taken off first and the rest parsed as a magnitude, whose limit depends on it:
    // for -32768..32767 that is 32768 after a minus and 32767 without. The negation is done in
    // long long because -min may not fit an int.
    const bool negative = !text.empty() && text[0] == '-';
    std::uint64_t v = 0;
    const std::uint64_t limit = static_cast<std::uint64_t>(negative ? -static_cast<long long>(min) : max);
    if (!ParseUnsigned(negative ? text.substr(1) : text, limit, v)) return false;
    value = negative ? static_cast<int>(-static_cast<long long>(v)) : static_cast<int>(v);
    // The limit bounds the magnitude only, so a number below a positive min is caught here. By now
    // `value` has been overwritten, even when the result is false.
    return value >= min && value <= max;
}

// Equal lengths are required first, which keeps the loop within both views. The casts are needed
// because tolower is undefined for negative char values.
bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// Where a span of a key or pad file holds: frames, or ticks of one frame's overlay.
struct SpanTimes {
    // Both ends are inclusive. When ticks are given, ForEachSpanItem makes sure that first and
    // last are the same frame.
    int first, last;
    int tick_first, tick_last;  // 0: frames
};

// FRAME, or FRAME.TICK.
bool ParseSpanTime(std::string_view token, int& frame, int& tick) {
    // A written tick must be at least 1, so 0 is free to mean that none was given. "120.3" gives
    // frame 120 and tick 3; "120." and "120.0" are refused.
    tick = 0;
    const std::size_t dot = token.find('.');
    if (dot == std::string_view::npos) return ParseInt(token, 1, kMaxSimFrames, frame);
    return ParseInt(token.substr(0, dot), 1, kMaxSimFrames, frame) &&
           ParseInt(token.substr(dot + 1), 1, kMaxSimFrames, tick);
}

}  // namespace

// Reads the arguments from left to right and stops at the first bad one or at a help option, with
// `config` filled only up to there. Repeating an option overwrites its earlier value, except that
// --shot and --focus add to their lists.
ParseOutcome ParseSimArgs(int argc, const char* const* argv, SimConfig& config, std::string& error) {
    // Clears everything, the observers included, so a caller has to set those after this call.
    config = SimConfig{};
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") return ParseOutcome::Help;
        if (arg == "--dump-keys") {
            config.dump_keys = true;
            continue;
        }
        if (arg == "--focus") {
            SimFocusLoss loss{};
            // The count is tested first, so that neither argument is read past the end of argv.
            if (i + 2 >= argc || !ParseInt(argv[i + 1], 1, kMaxSimFrames, loss.first) ||
                !ParseInt(argv[i + 2], 1, kMaxSimFrames, loss.last) || loss.first > loss.last) {
                error = "--focus wants FIRST LAST, frames 1.." + std::to_string(kMaxSimFrames) +
                        " with FIRST not after LAST";
                return ParseOutcome::Bad;
            }
            // Comparing with the last range is enough because the list is kept in order. After 10
            // 20, a range starting at 20 is refused and one starting at 21 is accepted.
            if (!config.focus_losses.empty() && loss.first <= config.focus_losses.back().last) {
                error = "--focus ranges must come in order without overlapping";
                return ParseOutcome::Bad;
            }
            config.focus_losses.push_back(loss);
            // Skips the two values; the loop's own step then moves past the option.
            i += 2;
            continue;
        }
        if (arg == "--no-render" || arg == "--soak" || arg == "--realtime" || arg == "--timing") {
            if (arg == "--no-render") config.no_render = true;
            if (arg == "--soak") config.soak = true;
            if (arg == "--realtime") config.realtime = config.timing = true;
            if (arg == "--timing") config.timing = true;
            continue;
        }
        // An option with a value must be listed here as well as have a branch below. Without the
        // entry it is reported as unknown; without a branch its value would end up in workdir.
        const bool takes_value = arg == "--seed" || arg == "--frames" || arg == "--keys" ||
                                 arg == "--dump" || arg == "--dump-every" || arg == "--shot" ||
                                 arg == "--workdir" || arg == "--bot" || arg == "--bot-weapon" ||
                                 arg == "--bot-feed" || arg == "--pad" || arg == "--window" ||
                                 arg == "--digests" || arg == "--settings" ||
                                 arg == "--expect-digests" || arg == "--digest-every" ||
                                 arg == "--record" || arg == "--replay";
        if (!takes_value) {
            error = "unknown option '" + std::string(arg) + "'";
            return ParseOutcome::Bad;
        }
        if (i + 1 >= argc) {
            error = std::string(arg) + " needs a value";
            return ParseOutcome::Bad;
        }
        // The next argument is taken as it stands, even if it begins with a dash: "--keys --soak"
        // names a key file called "--soak".
        const std::string_view value = argv[++i];
        if (arg == "--seed") {
            if (!ParseUnsigned(value, UINT64_MAX, config.seed)) {
                error = "--seed wants a whole number 0.." + std::to_string(UINT64_MAX) + ", not '" +
                        std::string(value) + "'";
                return ParseOutcome::Bad;
            }
        } else if (arg == "--frames") {
            if (!ParseInt(value, 1, kMaxSimFrames, config.frames)) {
                error = "--frames wants a whole number 1.." + std::to_string(kMaxSimFrames) + ", not '" +
                        std::string(value) + "'";
                return ParseOutcome::Bad;
            }
        } else if (arg == "--bot") {
            if (!ParseUnsigned(value, UINT64_MAX, config.bot_seed)) {
                error = "--bot wants a whole number 0.." + std::to_string(UINT64_MAX) + ", not '" +
                        std::string(value) + "'";
                return ParseOutcome::Bad;
            }
            // A separate flag is needed because 0 is a valid seed and cannot stand for no bot.
            config.bot = true;
        } else if (arg == "--bot-weapon") {
            // Values start at 0, so the default of -1 still means that the option was not given;
            // the check after the loop relies on this.
            if (!ParseInt(value, 0, 2, config.bot_weapon)) {
                error = "--bot-weapon wants 0 (straight), 1 (spread) or 2 (homing), not '" +
                        std::string(value) + "'";
                return ParseOutcome::Bad;
            }
        } else if (arg == "--bot-feed") {
            if (!ParseInt(value, 0, 2, config.bot_feed)) {
                error = "--bot-feed wants 0 (straight), 1 (spread) or 2 (homing), not '" +
                        std::string(value) + "'";
                return ParseOutcome::Bad;
            }
        } else if (arg == "--digest-every") {
            if (!ParseInt(value, 1, kMaxSimFrames, config.digest_every)) {
                error = "--digest-every wants a whole number 1.." + std::to_string(kMaxSimFrames) +
                        ", not '" + std::string(value) + "'";
                return ParseOutcome::Bad;
            }
        } else if (arg == "--dump-every") {
            if (!ParseInt(value, 1, kMaxSimFrames, config.dump_every)) {
                error = "--dump-every wants a whole number 1.." + std::to_string(kMaxSimFrames) +
                        ", not '" + std::string(value) + "'";
                return ParseOutcome::Bad;
            }
        } else if (arg == "--window") {
            // Splits at the first lower-case x: "800x600" gives 800 and 600, while "800x600x2"
            // fails because "600x2" is not a number.
            const std::size_t x = value.find('x');
            if (x == std::string_view::npos ||
                !ParseInt(value.substr(0, x), 1, kMaxSimWindowSide, config.window_width) ||
                !ParseInt(value.substr(x + 1), 1, kMaxSimWindowSide, config.window_height)) {
                error = "--window wants WxH, each 1.." + std::to_string(kMaxSimWindowSide) + ", not '" +
                        std::string(value) + "'";
                return ParseOutcome::Bad;
            }
        } else if (arg == "--shot") {
            // Only the first colon separates, so the path may contain more of them.
            // "120.3:out:a.png" is tick 3 of frame 120, written to "out:a.png".
            const std::size_t colon = value.find(':');
            SimShot shot{};
            if (colon == std::string_view::npos || colon + 1 >= value.size() ||
                !ParseSpanTime(value.substr(0, colon), shot.frame, shot.tick)) {
                error = "--shot wants FRAME:PATH.png or FRAME.TICK:PATH.png with FRAME 1.." +
                        std::to_string(kMaxSimFrames) + ", not '" + std::string(value) + "'";
                return ParseOutcome::Bad;
            }
            shot.path = std::string(value.substr(colon + 1));
            config.shots.push_back(shot);
        } else if (value.empty()) {
            // All options from here on take paths. An empty path in SimConfig means that the
            // option was not given, so an empty argument cannot be let through.
            error = std::string(arg) + " needs a non-empty path";
            return ParseOutcome::Bad;
        } else if (arg == "--keys") {
            config.keys_path = value;
        } else if (arg == "--pad") {
            config.pad_path = value;
        } else if (arg == "--dump") {
            config.dump_path = value;
        } else if (arg == "--digests") {
            config.digests_path = value;
        } else if (arg == "--expect-digests") {
            config.expect_path = value;
        } else if (arg == "--settings") {
            config.settings_path = value;
        } else if (arg == "--record") {
            config.record_path = value;
        } else if (arg == "--replay") {
            config.replay_path = value;
        } else {
            // Only --workdir is left at this point.
            config.workdir = value;
        }
    }
    // The checks that involve several options wait until the loop is over, so the order of the
    // arguments does not matter.
    if (config.bot_weapon >= 0 && config.bot_feed >= 0) {
        error = "--bot-weapon and --bot-feed cannot be used together";
        return ParseOutcome::Bad;
    }
    if (!config.replay_path.empty()) {
        if (!config.keys_path.empty() || config.bot || !config.pad_path.empty() || !config.record_path.empty()) {
            error = "--replay plays the replay's own keys: it takes no --keys, --bot, --pad or --record";
            return ParseOutcome::Bad;
        }
        // The replay says how long it runs.
        config.frames = kMaxSimFrames;
    }
    // Runs after --frames and --replay have settled the frame count. With the default of 600, a
    // shot at frame 700 is refused, but together with --replay it is accepted.
    for (const SimShot& shot : config.shots)
        if (shot.frame > config.frames) {
            error = "--shot frame " + std::to_string(shot.frame) + " comes after the last frame (" +
                    std::to_string(config.frames) + ")";
            return ParseOutcome::Bad;
        }
    return ParseOutcome::Run;
}

namespace {

// Keys the overlay reads beyond the game's, by their codes.
constexpr struct {
    // Codes index the 256-entry key arrays, so they must stay within 0..255. The message in
    // ParseKeyScript lists these names by hand and has to be kept in step.
    const char* name;
    int code;
} kOverlayKeys[] = {
    {"F1", 59}, {"F11", 87}, {"P", 25}, {"Pause", 197}, {"Return", 28}, {"Backspace", 14},
    {"R", 19},
};

// Whether any span of `frame`'s ticks reaches `tick`, the span holding its item there.
template <typename Span, typename OnSpan>
bool ForTickSpans(const std::vector<Span>& spans, int frame, int tick, OnSpan on_span) {
    // The result tells a caller whether later ticks still matter, not whether something is held
    // now. For a span over ticks 5..8, tick 3 gives true without calling on_span, tick 6 gives
    // true and calls it, and tick 9 gives false.
    bool more = false;
    for (const Span& span : spans) {
        // Comparing `first` alone is enough, as a tick span starts and ends in the same frame.
        if (span.tick_first == 0 || span.first != frame || span.tick_last < tick) continue;
        more = true;
        if (tick >= span.tick_first) on_span(span);
    }
    return more;
}

}  // namespace

// Names are tried before numbers, so "f1" and "59" both give 59, while "256" matches nothing and
// gives -1.
int KeyCodeFromToken(std::string_view token) {
    for (const NamedKey& key : kNamedKeys)
        if (EqualsNoCase(token, key.name)) return key.code;
    for (const auto& key : kOverlayKeys)
        if (EqualsNoCase(token, key.name)) return key.code;
    int code = -1;
    if (ParseInt(token, 0, 255, code)) return code;
    return -1;
}

// Starts from all keys up and then sets the held ones, so overlapping spans simply add up. Tick
// spans are left out, since they apply while the game is frozen.
void KeyScript::KeysFor(int frame, std::uint8_t keys[256]) const {
    for (int i = 0; i < 256; ++i) keys[i] = 0;
    for (const KeySpan& span : spans)
        if (span.tick_first == 0 && frame >= span.first && frame <= span.last) keys[span.code] = 1;
}

// The array is cleared even when the result is false, so a caller never sees keys from an earlier
// tick.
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
        // The words are views into `text` and are used only during this call; on_item has to copy
        // what it wants to keep.
        std::vector<std::string_view> tokens;
        ForEachWord(line, [&](std::string_view word) { tokens.push_back(word); });
        // Blank and comment-only lines are accepted, and they still count towards the line numbers
        // in messages.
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
        // Mixed forms such as "10 12.3" are refused, and so are ticks across two frames such as
        // "10.1 11.2": ForTickSpans looks at the first frame only and would never find the second.
        if ((times.tick_first == 0) != (times.tick_last == 0) ||
            (times.tick_first > 0 && times.first != times.last)) {
            error = where + "ticks are written FRAME.TICK FRAME.TICK, with the same frame at both ends";
            return false;
        }
        // One test serves both forms: a frame span has 0 for both ticks, and a tick span has equal
        // frames, so just one of the comparisons can fail.
        if (times.first > times.last || times.tick_first > times.tick_last) {
            error = where + "the first frame comes after the last";
            return false;
        }
        // Every word after the times becomes an item of its own with the same times, so "10 20 Z
        // Left" yields two spans.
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
    // Binary mode keeps the bytes as they are on disk. A carriage return before a line feed does
    // no harm, because ForEachWord treats it as white space.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = std::string("cannot read ") + what + " '" + path + "'";
        return false;
    }
    text.clear();
    char buffer[65536];
    // The last, short block makes read fail but still leaves a count, so it must be kept. A file
    // of 70000 bytes arrives as 65536 and then 4464, and the next count of 0 ends the loop.
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        text.append(buffer, static_cast<std::size_t>(in.gcount()));
        // Checked after each block, so an oversized file is given up at most one buffer past the
        // limit.
        if (text.size() > kMaxKeyScriptBytes) {
            error = std::string(what) + " '" + path + "' is larger than " + std::to_string(kMaxKeyScriptBytes) +
                    " bytes";
            return false;
        }
    }
    return true;
}

}  // namespace

// Each word goes through KeyCodeFromToken and becomes one span. Text without any items succeeds
// with an empty script.
bool ParseKeyScript(std::string_view text, KeyScript& script, std::string& error) {
    script.spans.clear();
    const bool read = ForEachSpanItem(text, "KEY", error, [&](const SpanTimes& at, std::string_view word,
                                                              std::string& why) {
        const int code = KeyCodeFromToken(word);
        if (code < 0) {
            why = "unknown key '" + std::string(word) +
                  "' (a name: Escape Z X C Space Up Down Left Right F1 F11 P Pause Return Backspace, "
                  "or a code 0..255)";
            return false;
        }
        // The key code sits between the frames and the ticks here, an order that differs from
        // SpanTimes.
        script.spans.push_back(KeySpan{at.first, at.last, code, at.tick_first, at.tick_last});
        return true;
    });
    // A bad line leaves no spans behind.
    if (!read) script.spans.clear();
    return read;
}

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

// The negative side reaches one further than the positive. Both limits are used for the check and
// for the message in ParsePadScript.
constexpr int kStickMin = -32768;
constexpr int kStickMax = 32767;

// One pad item: a button name, or lx=VALUE / ly=VALUE.
bool ParsePadItem(std::string_view token, PadSpan& span) {
    for (int b = 0; b < sdl_kit::kPadButtonCount; ++b)
        if (EqualsNoCase(token, sdl_kit::kPadButtonNames[b])) {
            span.button = b;
            return true;
        }
    // The shortest axis item is "lx=5", four characters; the length test also keeps token[2]
    // within the text.
    if (token.size() < 4 || token[2] != '=') return false;
    const std::string_view name = token.substr(0, 2);
    if (!EqualsNoCase(name, "lx") && !EqualsNoCase(name, "ly")) return false;
    // A negative button is what tells PadFor and PadForTick that the span moves a stick.
    span.button = -1;
    span.axis = EqualsNoCase(name, "lx") ? 0 : 1;
    return ParseSigned(token.substr(3), kStickMin, kStickMax, span.value);
}

}  // namespace

// Starts from a released pad on each call. Buttons from overlapping spans add up, while a stick
// value is overwritten by each later span in the list.
void PadScript::PadFor(int frame, sim_hooks::PadInput& pad) const {
    pad = sim_hooks::PadInput{};
    for (const PadSpan& span : spans) {
        if (span.tick_first != 0 || frame < span.first || frame > span.last) continue;
        if (span.button >= 0) pad.buttons[span.button] = true;
        else (span.axis == 0 ? pad.lx : pad.ly) = span.value;
    }
}

// Stick spans set nothing here, yet they still count towards the result, because ForTickSpans
// decides that before calling the lambda.
bool PadScript::PadForTick(int frame, int tick, sim_hooks::PadInput& pad) const {
    pad = sim_hooks::PadInput{};
    return ForTickSpans(spans, frame, tick, [&](const PadSpan& span) {
        if (span.button >= 0) pad.buttons[span.button] = true;
    });
}

bool ParsePadScript(std::string_view text, PadScript& script, std::string& error) {
    script.spans.clear();
    const bool read = ForEachSpanItem(text, "ITEM", error, [&](const SpanTimes& at, std::string_view word,
                                                               std::string& why) {
        // Starts as an axis span with value 0; ParsePadItem then fills in the button, or the axis
        // and value.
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
    if (!read) script.spans.clear();
    return read;
}

// The pad counterpart of LoadKeyScript, with the same size limit and the same form of error
// message.
bool LoadPadScript(const std::string& path, PadScript& script, std::string& error) {
    std::string text;
    if (!ReadScriptFile(path, "pad file", text, error)) return false;
    if (!ParsePadScript(text, script, error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}
