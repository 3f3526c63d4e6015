// The child's verdict line: the outcome as one JSON object, and read back with every member
// checked. Each record's members are listed once, for writing and reading alike.
#include <nlohmann/json.hpp>

#include <limits>
#include <type_traits>

#include "board/verify/verify_child.h"

namespace {

using nlohmann::json;

// Calls visit(name, member) for each member of the header, in the file's order.
template <typename Header, typename Visit>
void HeaderMembers(Header& h, Visit visit) {
    // The strings are the JSON keys for both directions, so changing one changes the line format
    // for writer and reader together.
    visit("game_version", h.game_version), visit("date", h.date), visit("random_state", h.random_state);
    visit("best_score", h.best_score), visit("scroll_bits", h.scroll_bits), visit("keys_before", h.keys_before);
    visit("frames_since_down", h.frames_since_down);
    visit("score", h.score), visit("level", h.level), visit("frames", h.frames);
}

// Figures may be const, when writing, or not, when reading; the template lets one list serve both.
template <typename Figures, typename Visit>
void FigureMembers(Figures& f, Visit visit) {
    visit("key_changes_per_second", f.key_changes_per_second), visit("shortest_press_frames", f.shortest_press_frames);
    visit("exact_reaction_share", f.exact_reaction_share), visit("longest_busy_frames", f.longest_busy_frames);
}

// The header and figures are left out because they are nested objects, written and read by calls
// of their own.
template <typename Outcome, typename Visit>
void OutcomeMembers(Outcome& o, Visit visit) {
    visit("accepted", o.accepted), visit("reason", o.reason), visit("retry", o.retry);
    visit("score", o.score), visit("level", o.level), visit("frames", o.frames), visit("finished", o.finished);
}

// The exception ends the whole read; ParseOutcomeLine catches it and returns its text as the
// error.
[[noreturn]] void Wrong(const char* name, const char* what) {
    throw std::runtime_error(std::string(name) + " is not " + what);
}

// One member read as its type: a number out of the member's range is refused, never wrapped.
template <typename Value>
void Read1(const json& member, const char* name, Value& value) {
    // Must come before the unsigned branch, since bool counts as an unsigned type there and would
    // be read as a number.
    if constexpr (std::is_same_v<Value, bool>) {
        if (!member.is_boolean()) Wrong(name, "true or false");
        value = member.get<bool>();
    } else if constexpr (std::is_same_v<Value, std::string>) {
        if (!member.is_string()) Wrong(name, "a string");
        value = member.get<std::string>();
    } else if constexpr (std::is_floating_point_v<Value>) {
        // Whole numbers pass too, so a 0 without a decimal point is accepted. A NaN or infinity is
        // written as null and refused here.
        if (!member.is_number()) Wrong(name, "a number");
        value = member.get<Value>();
    } else if constexpr (std::is_unsigned_v<Value>) {
        // The parser stores numbers without a minus sign as unsigned, so -1 fails the first test.
        // For a 16-bit member 65535 passes and 65536 is refused.
        if (!member.is_number_unsigned() || member.get<std::uint64_t>() > std::numeric_limits<Value>::max())
            Wrong(name, "a count in range");
        value = static_cast<Value>(member.get<std::uint64_t>());
    } else {
        if (!member.is_number_integer()) Wrong(name, "a whole number");
        // Checked before the signed conversion: 18446744073709551615 would turn into -1 there and
        // pass the range test below.
        if (member.is_number_unsigned() && member.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<Value>::max()))
            Wrong(name, "a whole number in range");
        const std::int64_t v = member.get<std::int64_t>();
        if (v < std::numeric_limits<Value>::min() || v > std::numeric_limits<Value>::max())
            Wrong(name, "a whole number in range");
        value = static_cast<Value>(v);
    }
}

template <typename Record, typename Members>
json Written(const Record& record, Members members) {
    json j = json::object();
    // The visitor is generic, so each member keeps its own type and the library picks the matching
    // JSON form, an array for an array member.
    members(record, [&j](const char* name, const auto& value) { j[name] = value; });
    return j;
}

// Every member must be there, of its type; a number out of its member's range is refused.
template <typename Record, typename Members>
void Read(const json& j, Record& record, Members members) {
    members(record, [&j](const char* name, auto& value) {
        // Throws when the name is missing. Members of the line that are not in the list are not
        // looked at.
        const json& member = j.at(name);
        using Value = std::remove_reference_t<decltype(value)>;
        if constexpr (std::is_array_v<Value>) {
            // The length must match exactly, so no element is left unset and none is dropped.
            if (!member.is_array() || member.size() != std::extent_v<Value>)
                throw std::runtime_error(std::string(name) + " has not " + std::to_string(std::extent_v<Value>) +
                                         " members");
            for (std::size_t i = 0; i < std::extent_v<Value>; ++i) Read1(member[i], name, value[i]);
        } else {
            Read1(member, name, value);
        }
    });
}

}  // namespace

std::string OutcomeLine(const VerifyOutcome& o) {
    // The lambda is needed because a function template cannot be passed by its bare name. The
    // outcome's own members lie at the top level, with "header" and "figures" beside them.
    json line = Written(o, [](auto& r, auto v) { OutcomeMembers(r, v); });
    line["header"] = Written(o.header, [](auto& r, auto v) { HeaderMembers(r, v); });
    line["figures"] = Written(o.figures, [](auto& r, auto v) { FigureMembers(r, v); });
    // Bytes that are no UTF-8 in a reason must not stop the line being written.
    return line.dump(-1, ' ', false, json::error_handler_t::replace) + "\n";
}

bool ParseOutcomeLine(std::string_view line, VerifyOutcome& outcome, std::string& error) {
    // The only newline must be the last character. This refuses an empty answer, one cut off
    // before its end and one with further lines.
    if (line.empty() || line.back() != '\n' || line.find('\n') != line.size() - 1) {
        error = "not one line";
        return false;
    }
    try {
        const json j = json::parse(line);
        // Filled apart and moved out at the end, so a failure halfway leaves the caller's outcome
        // untouched.
        VerifyOutcome o;
        Read(j, o, [](auto& r, auto v) { OutcomeMembers(r, v); });
        Read(j.at("header"), o.header, [](auto& r, auto v) { HeaderMembers(r, v); });
        Read(j.at("figures"), o.figures, [](auto& r, auto v) { FigureMembers(r, v); });
        // True for the two contradictory cases: accepted with a reason is true == true, refused
        // without one is false == false.
        if (o.accepted == !o.reason.empty()) {
            error = "a verdict that is accepted with a reason, or refused without one";
            return false;
        }
        outcome = std::move(o);
        return true;
    } catch (const std::exception& e) {
        // Gathers malformed JSON, missing members and wrong types or ranges alike into a false
        // return.
        error = e.what();
        return false;
    }
}
