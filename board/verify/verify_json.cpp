// The child's verdict line: the outcome as one JSON object, and read back with every member
// checked.
#include <nlohmann/json.hpp>

#include "board/verify/verify_child.h"

namespace {

using nlohmann::json;

json HeaderJson(const ReplayHeader& h) {
    json since = json::array();
    for (std::uint16_t f : h.frames_since_down) since.push_back(f);
    return {{"game_version", h.game_version}, {"date", h.date},         {"random_state", h.random_state},
            {"best_score", h.best_score},     {"scroll_bits", h.scroll_bits}, {"keys_before", h.keys_before},
            {"frames_since_down", since},     {"score", h.score},       {"level", h.level},
            {"frames", h.frames}};
}

ReplayHeader HeaderOf(const json& j) {
    ReplayHeader h{};
    j.at("game_version").get_to(h.game_version);
    j.at("date").get_to(h.date);
    j.at("random_state").get_to(h.random_state);
    j.at("best_score").get_to(h.best_score);
    j.at("scroll_bits").get_to(h.scroll_bits);
    j.at("keys_before").get_to(h.keys_before);
    const json& since = j.at("frames_since_down");
    if (!since.is_array() || since.size() != kReplayKeyBits) throw std::runtime_error("frames_since_down is not 9 counts");
    for (int i = 0; i < kReplayKeyBits; ++i) since[static_cast<std::size_t>(i)].get_to(h.frames_since_down[i]);
    j.at("score").get_to(h.score);
    j.at("level").get_to(h.level);
    j.at("frames").get_to(h.frames);
    return h;
}

}  // namespace

std::string OutcomeLine(const VerifyOutcome& o) {
    const json figures = {{"key_changes_per_second", o.figures.key_changes_per_second},
                          {"shortest_press_frames", o.figures.shortest_press_frames},
                          {"exact_reaction_share", o.figures.exact_reaction_share},
                          {"longest_busy_frames", o.figures.longest_busy_frames}};
    const json line = {{"accepted", o.accepted}, {"reason", o.reason}, {"retry", o.retry},
                       {"score", o.score},       {"level", o.level},   {"frames", o.frames},
                       {"finished", o.finished}, {"header", HeaderJson(o.header)}, {"figures", figures}};
    // Reasons quote the file's own words only through the reader, but bytes that are no UTF-8
    // must not stop the line being written.
    return line.dump(-1, ' ', false, json::error_handler_t::replace) + "\n";
}

bool ParseOutcomeLine(std::string_view line, VerifyOutcome& outcome, std::string& error) {
    if (line.empty() || line.back() != '\n' || line.find('\n') != line.size() - 1) {
        error = "not one line";
        return false;
    }
    try {
        const json j = json::parse(line);
        VerifyOutcome o;
        j.at("accepted").get_to(o.accepted);
        j.at("reason").get_to(o.reason);
        j.at("retry").get_to(o.retry);
        j.at("score").get_to(o.score);
        j.at("level").get_to(o.level);
        j.at("frames").get_to(o.frames);
        j.at("finished").get_to(o.finished);
        o.header = HeaderOf(j.at("header"));
        const json& f = j.at("figures");
        f.at("key_changes_per_second").get_to(o.figures.key_changes_per_second);
        f.at("shortest_press_frames").get_to(o.figures.shortest_press_frames);
        f.at("exact_reaction_share").get_to(o.figures.exact_reaction_share);
        f.at("longest_busy_frames").get_to(o.figures.longest_busy_frames);
        if (o.accepted == !o.reason.empty()) {
            error = "a verdict that is accepted with a reason, or refused without one";
            return false;
        }
        outcome = std::move(o);
        return true;
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
}
