// The board's pages: written on the server, every text escaped, no script, one narrow column
// that reads on a phone.
#include <httplib.h>

#include <ctime>
#include <nlohmann/json.hpp>
#include <string>

#include "board/daily.h"
#include "board/http/board_context.h"
#include "board/page/page.h"
#include "platform/replay/replay_file.h"

namespace {

// Builds the board's HTML pages as strings and registers the two routes that serve them, the front
// page and the page of a single run. Each request takes a store from the shared pool, reads what
// it needs, and only then assembles the page: Head opens the document, the helpers add tables,
// links and figures, and Html closes it and sends it. A store failure at any step leads to
// Unavailable and a 503. Text from a run is escaped where it is put into the markup, so helpers
// that take text expect it raw.
constexpr int kPageRuns = 20;

// Leaves the body open; Html adds the closing tags. Head relies on the %TITLE% mark being present,
// since replacing at a position that was not found throws. Cells of class "wide" disappear on
// narrow screens.
constexpr const char kHead[] =
    "<!doctype html><html lang=\"en\"><head><meta charset=\"utf-8\">"
    "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
    "<title>%TITLE%</title><style>"
    "body{font-family:sans-serif;margin:0 auto;padding:0 .6em;max-width:42em;background:#10131c;color:#e8e8f0}"
    "a{color:#ffc24a}table{border-collapse:collapse;width:100%}th,td{padding:.3em .4em;text-align:left}"
    "tr:nth-child(even){background:#1b2030}td.n{text-align:right;font-variant-numeric:tabular-nums}"
    "h1{font-size:1.6em}h2{font-size:1.2em;margin-top:1.4em}dt{font-weight:bold}dd{margin:0 0 .5em 1em}"
    "@media (max-width:30em){.wide{display:none}}"
    "</style></head><body>";

// Escapes the title itself, so callers pass plain text; one already escaped would show its
// entities. The 7 is the length of %TITLE%.
std::string Head(const std::string& title) {
    std::string head = kHead;
    head.replace(head.find("%TITLE%"), 7, EscapeHtml(title));
    return head;
}

// Turns frames into minutes and seconds at 60 frames a second, dropping the remainder: 5430 frames
// are 90 seconds, shown as 1:30. Minutes are not carried into hours, so an hour reads 60:00.
std::string Length(std::int64_t frames) {
    const std::int64_t seconds = frames / 60;
    char text[32];
    std::snprintf(text, sizeof text, "%lld:%02lld", static_cast<long long>(seconds / 60), static_cast<long long>(seconds % 60));
    return text;
}

std::string Stamp(std::int64_t seconds) {
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm tm{};
    // The _r form fills a struct owned by the caller; plain gmtime shares one buffer, which
    // request threads running at once would overwrite.
    gmtime_r(&t, &tm);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M UTC", &tm);
    return text;
}

// With the browser build served, Watch plays the run in the page (page.js fetches the address it
// is handed); the replay also downloads, for the desktop game. Without it, Watch downloads.
std::string WatchLink(const BoardContext& board, std::int64_t id) {
    // Built from a number and fixed text alone, so it goes into the attributes without escaping.
    const std::string replay = "/api/v1/runs/" + std::to_string(id) + "/replay";
    if (board.settings.web_dir.empty()) return "<a href=\"" + replay + "\">Watch</a>";
    return "<a href=\"/play/?watch=" + replay + "\">Watch</a> <a href=\"" + replay + "\">Download</a>";
}

std::string Table(const BoardContext& board, const std::vector<StoredRun>& runs) {
    if (runs.empty()) return "<p>No runs yet.</p>";
    std::string t = "<table><tr><th>#</th><th>Name</th><th class=\"n\">Score</th><th class=\"n\">Level</th>"
                    "<th class=\"wide\">Date</th><th class=\"n wide\">Length</th><th></th></tr>";
    for (const StoredRun& r : runs) {
        // Ranks are printed as the store filled them in, not counted here. A header cell and its
        // data cell must carry the same "wide" class, or the columns slip out of line on a phone.
        t += "<tr><td class=\"n\">" + std::to_string(r.rank) + "</td><td><a href=\"/runs/" + std::to_string(r.id) + "\">" +
             EscapeHtml(r.name) + "</a></td><td class=\"n\">" + std::to_string(r.score) + "</td><td class=\"n\">" +
             std::to_string(r.level) + "</td><td class=\"wide\">" + DayOf(r.run_date) + "</td><td class=\"n wide\">" +
             Length(r.frames) + "</td><td>" + WatchLink(board, r.id) + "</td></tr>";
    }
    return t + "</table>";
}

void Html(httplib::Response& res, int status, const std::string& body) {
    res.status = status;
    // Tells the browser to load nothing and to allow only inline styles. A script, image or
    // outside stylesheet added to these pages would stay blocked until this header changes too.
    res.set_header("Content-Security-Policy", "default-src 'none'; style-src 'unsafe-inline'");
    res.set_content(body + "</body></html>", "text/html; charset=utf-8");
}

// The store's own message goes to stderr for the operator; the visitor gets a fixed sentence
// without its details.
void Unavailable(httplib::Response& res, const std::string& error) {
    std::fprintf(stderr, "blazewick-board: %s\n", error.c_str());
    Html(res, 503, Head("Blazewick! board") + "<h1>Blazewick! board</h1><p>The board's database is unavailable.</p>");
}

std::string Figure(const nlohmann::json& figures, const char* key, const char* unit) {
    // The checks run in this order because each one needs the one before: a const JSON object must
    // not be indexed by a key it lacks. Whatever fails shows as "not measured" instead of breaking
    // the page.
    if (!figures.is_object() || !figures.contains(key) || !figures[key].is_number()) return "not measured";
    char text[64];
    // Three significant digits, so 12.345 with the unit " frames" reads "12.3 frames"; the unit
    // brings its own leading space.
    std::snprintf(text, sizeof text, "%.3g%s", figures[key].get<double>(), unit);
    return EscapeHtml(text);
}

}  // namespace

// One pass over the input, so the ampersands it writes are not escaped again. Both kinds of quote
// are covered, which makes the result fit for quoted attributes as well as text. Bytes of
// multi-byte UTF-8 are all above ASCII and pass through unchanged.
std::string EscapeHtml(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&#39;"; break;
            default: out += c;
        }
    }
    return out;
}

// The handlers keep a reference to board and run later on the server's threads, so board must
// outlive the server.
void AddPageRoutes(httplib::Server& server, BoardContext& board) {
    server.Get("/", [&board](const httplib::Request&, httplib::Response& res) {
        std::string error;
        auto store = board.stores->Take(error);
        if (!store) return Unavailable(res, error);
        // Worked out once and used for both the board's name and the heading, so the two agree
        // even when a request straddles midnight.
        const std::string day = DayOf(static_cast<std::int64_t>(std::time(nullptr)));
        std::vector<StoredRun> open, daily;
        // Both lists are read before any HTML is written, so a failure in the second gives a clean
        // 503 and not half a page.
        if (!store->ListBoard("open", 0, kPageRuns, open, error) || !store->ListBoard("daily/" + day, 0, kPageRuns, daily, error))
            return Unavailable(res, error);
        std::string body = Head("Blazewick! board") + "<h1>Blazewick! board</h1>"
                           "<p>Every run here was played again by the board before it was listed; the scores are its own.</p>";
        if (!board.settings.web_dir.empty()) body += "<p><a href=\"/play/\">Play in the browser</a></p>";
        body += "<h2>Today's run, " + day + "</h2>" + Table(board, daily);
        body += "<h2>Open board</h2>" + Table(board, open);
        body += "<p><a href=\"/api/v1/boards/open\">The whole board as JSON</a></p>";
        Html(res, 200, body);
    });

    server.Get(R"(/runs/(\d{1,18}))", [&board](const httplib::Request& req, httplib::Response& res) {
        // The route admits at most 18 digits, which fit in 64 bits, so stoll can't overflow here;
        // a longer number does not match this route at all.
        const std::int64_t id = std::stoll(req.matches[1]);
        std::string error;
        auto store = board.stores->Take(error);
        if (!store) return Unavailable(res, error);
        StoredRun r;
        bool found = false;
        if (!store->GetRun(id, r, found, error)) return Unavailable(res, error);
        // A hidden run gets the same answer as one that does not exist, so the page does not
        // reveal that it was taken down.
        if (!found || r.hidden) {
            return Html(res, 404, Head("No such run") + "<h1>No such run</h1><p><a href=\"/\">The board</a></p>");
        }
        const std::string title = "Run " + std::to_string(r.id) + " by " + r.name;
        // The title is kept raw because Head escapes its own copy; the heading needs its own call.
        std::string body = Head(title) + "<p><a href=\"/\">The board</a></p><h1>" + EscapeHtml(title) + "</h1>";
        body += "<h2>Verification</h2><p>";
        // Any state other than verified or refused is shown as waiting. Rank and the Watch link
        // appear for verified runs only.
        if (r.state == "verified")
            body += "Played again and accepted: every digest, the score, the level and the length matched. Rank " +
                    std::to_string(r.rank) + " on the " + (r.board == "open" ? std::string("open board") : EscapeHtml(r.board) + " board") +
                    ". " + WatchLink(board, r.id);
        else if (r.state == "refused")
            body += "Refused: " + EscapeHtml(r.reason);
        else
            body += "Waiting to be played again.";
        body += "</p><h2>Header</h2><dl>";
        // Escapes both parts, so the rows below pass plain text.
        const auto row = [&body](const std::string& k, const std::string& v) {
            body += "<dt>" + EscapeHtml(k) + "</dt><dd>" + EscapeHtml(v) + "</dd>";
        };
        row("Name", r.name);
        row("Game version", GameVersionText(static_cast<std::uint32_t>(r.game_version)));
        row("Started", Stamp(r.run_date));
        // These three are what the upload claimed, shown whatever the state; the verifier's own
        // numbers are not in this list.
        row("Claimed score", std::to_string(r.claimed_score));
        row("Claimed level", std::to_string(r.claimed_level));
        row("Claimed length", Length(r.claimed_frames) + " (" + std::to_string(r.claimed_frames) + " frames)");
        row("Board", r.board);
        char seed[24];
        // Always sixteen hex digits with leading zeros, which with the terminating zero fit the 24
        // bytes.
        std::snprintf(seed, sizeof seed, "%016llx", static_cast<unsigned long long>(r.random_state));
        row("Generator", seed);
        row("Received", Stamp(r.received_at));
        body += "</dl><h2>Input figures</h2>";
        // The false turns parse exceptions off: text that is not JSON yields a discarded value,
        // which is not an object, so each figure reads "not measured" and the rest of the page
        // still appears.
        const nlohmann::json figures = nlohmann::json::parse(r.figures, nullptr, false);
        body += "<p>What tells a human's play from an input script; shown, never used to refuse a run.</p><dl>";
        body += "<dt>Key changes a second</dt><dd>" + Figure(figures, "key_changes_per_second", "") + "</dd>";
        body += "<dt>Shortest press</dt><dd>" + Figure(figures, "shortest_press_frames", " frames") + "</dd>";
        body += "<dt>Frame-exact reactions</dt><dd>" + Figure(figures, "exact_reaction_share", "") + "</dd>";
        body += "<dt>Longest stretch without an idle frame</dt><dd>" + Figure(figures, "longest_busy_frames", " frames") + "</dd></dl>";
        Html(res, 200, body);
    });
}
