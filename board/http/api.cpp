// The board's JSON routes: uploads checked and queued, runs and boards looked up, replays
// downloaded, the day's seed. Every answer is JSON; no key is ever written back or logged.
#include <httplib.h>

#include <chrono>
#include <cmath>
#include <ctime>
#include <nlohmann/json.hpp>
#include <string>

#include "board/daily.h"
#include "board/http/api.h"
#include "board/http/board_context.h"
#include "board/http/run_json.h"
#include "board/names.h"
#include "platform/replay/replay_file.h"

namespace {

constexpr int kPageSize = 100;

void Json(httplib::Response& res, int status, const nlohmann::json& body) {
    res.status = status;
    // The `replace` handler puts a substitute character where a string is not valid UTF-8; by
    // default dump() would throw.
    res.set_content(body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace), "application/json");
}

void Refuse(httplib::Response& res, int status, const std::string& reason) {
    Json(res, status, {{"reason", reason}});
}

// A store failure: said on the log, and to the client only as unavailable.
void StoreFailed(httplib::Response& res, const std::string& error) {
    std::fprintf(stderr, "blazewick-board: %s\n", error.c_str());
    Refuse(res, 503, "the board's database is unavailable");
}

bool ParseId(const std::string& text, std::int64_t& id) {
    // Eighteen digits always fit in 64 bits, so std::stoll cannot overflow and throw. Leading
    // zeros pass, so "007" is run 7, while "0" fails the last test.
    if (text.empty() || text.size() > 18 || text.find_first_not_of("0123456789") != std::string::npos) return false;
    id = std::stoll(text);
    return id > 0;
}

void ListBoard(BoardContext& board, const std::string& name, int page, httplib::Response& res) {
    std::string error;
    auto store = board.stores->Take(error);
    if (!store) return StoreFailed(res, error);
    std::vector<StoredRun> runs;
    // Pages count from 1: page 3 skips 200 runs and lists up to 100. Callers limit the page to six
    // digits, which keeps the product within an int.
    if (!store->ListBoard(name, (page - 1) * kPageSize, kPageSize, runs, error)) return StoreFailed(res, error);
    // Made an array from the start, so a page past the end answers with an empty list and not
    // null.
    nlohmann::json list = nlohmann::json::array();
    for (const StoredRun& r : runs)
        list.push_back({{"id", r.id}, {"rank", r.rank}, {"name", r.name}, {"score", r.score}, {"level", r.level},
                        {"frames", r.frames}, {"date", DayOf(r.run_date)}});
    Json(res, 200, {{"board", name}, {"page", page}, {"runs", list}});
}

void Upload(BoardContext& board, const httplib::Request& req, httplib::Response& res) {
    int retry_after = 0;
    // The clock is read once, so the limiter, the daily window and received_at all work from the
    // same moment.
    const auto now = std::chrono::system_clock::now();
    const double now_s = std::chrono::duration<double>(now.time_since_epoch()).count();
    // Comes before any decoding or database work. Uploads refused further down have spent their
    // token all the same.
    if (!board.limiter.Take(req.remote_addr, now_s, retry_after)) {
        res.set_header("Retry-After", std::to_string(retry_after));
        return Refuse(res, 429, "too many uploads from this address: try again in " + std::to_string(retry_after) + " s");
    }
    const std::string name = req.get_header_value("Blazewick-Name");
    const std::string key = req.get_header_value("Blazewick-Key");
    std::string reason;
    if (!CheckName(name, reason)) return Refuse(res, 400, reason);
    if (!CheckKey(key)) return Refuse(res, 400, "the key is not 32 lowercase hex digits");
    Replay replay;
    if (!DecodeReplay(req.body, replay, reason)) return Refuse(res, 400, "the replay is refused: " + reason);
    const ReplayHeader& h = replay.header;

    // A run from the day's seed with the background at rest goes on that day's board, while the
    // day lasts and for one run's length after it.
    const std::int64_t now_secs = static_cast<std::int64_t>(now_s);
    std::string on_board = "open";
    const std::string day = DayOf(h.date);
    // The client does not say which board it wants: the header's date picks the day, and the run
    // is a daily one only if its starting state equals that day's seed. Anything else stays on the
    // open board, whatever its date.
    if (h.scroll_bits == 0 && h.random_state == DailySeed(board.daily_secret, day)) {
        // Frames are rounded up to whole seconds at 60 a second: a run of 7201 frames adds 121 s,
        // so its day closes at 00:02:01 UTC on the next.
        const std::int64_t closes = DayStart(h.date) + 86400 + (static_cast<std::int64_t>(h.frames) + 59) / 60;
        // The second test refuses a run dated on a day that has not begun.
        if (now_secs >= closes || now_secs < DayStart(h.date))
            return Refuse(res, 400, "the daily run of " + day + " is closed");
        on_board = "daily/" + day;
    }

    std::string error;
    auto store = board.stores->Take(error);
    if (!store) return StoreFailed(res, error);
    // Only this hash of the key goes to the store, both for the owner check and in the queued run.
    const std::string key_hash = Sha256Hex(key);
    NameOwner owner;
    if (!store->NameOwnerOf(name, key_hash, owner, error)) return StoreFailed(res, error);
    if (owner == NameOwner::Other) return Refuse(res, 409, "the name belongs to another player");
    std::int64_t queued = 0;
    if (!store->QueuedCount(queued, error)) return StoreFailed(res, error);
    if (queued >= board.settings.queue_limit) {
        res.set_header("Retry-After", "30");
        return Refuse(res, 503, "the board's queue is full: try again later");
    }
    NewRun run;
    // Hash and stored bytes are both taken from the body exactly as received, not from the decoded
    // replay.
    run.sha256 = Sha256Hex(req.body);
    run.bytes = req.body;
    run.name = name;
    run.key_hash = key_hash;
    run.board = on_board;
    // These figures are only what the replay's header says. Nothing here has confirmed them, which
    // is why they are kept as claims and the answer is 202, accepted but not finished.
    run.claimed_score = h.score;
    run.claimed_level = h.level;
    run.claimed_frames = h.frames;
    run.game_version = h.game_version;
    run.run_date = h.date;
    run.random_state = h.random_state;
    run.scroll_bits = h.scroll_bits;
    run.received_at = now_secs;
    std::int64_t id = 0;
    std::string state;
    if (!store->AddRun(run, id, state, error)) return StoreFailed(res, error);
    Json(res, 202, {{"id", id}, {"state", state}});
}

}  // namespace

nlohmann::json RunJson(const StoredRun& r) {
    const bool done = r.state == "verified";
    nlohmann::json j = {{"id", r.id}, {"state", r.state}, {"name", r.name}, {"board", r.board},
                        {"date", DayOf(r.run_date)}, {"reason", r.reason}};
    // Until the run is verified these fields are present but null, so a client can tell "not known
    // yet" from a score of 0. Rank and `of` are likewise null while the rank is 0.
    j["score"] = done ? nlohmann::json(r.score) : nlohmann::json();
    j["level"] = done ? nlohmann::json(r.level) : nlohmann::json();
    j["frames"] = done ? nlohmann::json(r.frames) : nlohmann::json();
    j["rank"] = r.rank > 0 ? nlohmann::json(r.rank) : nlohmann::json();
    j["of"] = r.rank > 0 ? nlohmann::json(r.listed) : nlohmann::json();
    j["hidden"] = r.hidden;
    return j;
}

bool UploadLimiter::Take(const std::string& address, double now, int& retry_after) {
    const double rate = per_minute_ / 60.0;
    // Held to the end of the function, since `b` refers into the map and another thread's insert
    // or clear must not come between.
    std::lock_guard<std::mutex> lock(mutex_);
    if (buckets_.size() > 100000) buckets_.clear();  // a flood of addresses forgets, never grows without end
    // try_emplace leaves an existing bucket untouched. A new address starts with a full minute's
    // allowance and so needs no refill.
    auto [it, fresh] = buckets_.try_emplace(address, Bucket{static_cast<double>(per_minute_), now});
    Bucket& b = it->second;
    if (!fresh) {
        // Tokens come back with the time passed, up to one minute's worth: at 6 a minute, 25 s
        // return 2.5 tokens, and a long absence never saves up more than 6.
        b.tokens = std::min(static_cast<double>(per_minute_), b.tokens + (now - b.at) * rate);
        b.at = now;
    }
    if (b.tokens >= 1) {
        b.tokens -= 1;
        return true;
    }
    // Rounded up so that the token is whole when the client returns: at 6 a minute with 0.25 left,
    // 0.75 / 0.1 = 7.5 becomes 8 s. A rate of 0 would divide by zero, so it answers a flat 60.
    retry_after = rate > 0 ? static_cast<int>(std::ceil((1 - b.tokens) / rate)) : 60;
    return false;
}

void SetServerLimits(httplib::Server& server) {
    // A real hour of play is about 80 KB.
    server.set_payload_max_length(1u << 20);
    server.set_read_timeout(10, 0);
    server.set_write_timeout(10, 0);
    server.set_keep_alive_timeout(2);
    server.set_error_handler([](const httplib::Request&, httplib::Response& res) {
        // The handler also runs for error answers the routes made themselves; those already carry
        // a reason, which must not be overwritten.
        if (!res.body.empty()) return;
        const char* reason = res.status == 413 ? "the upload is larger than 1 MB"
                             : res.status == 404 ? "no such page"
                                                 : "the request was refused";
        // Joined by hand without escaping, which holds only while the reasons above are fixed
        // texts with no quotes or backslashes.
        res.set_content(std::string("{\"reason\":\"") + reason + "\"}", "application/json");
    });
}

// The handlers keep a reference to `board`, so it must outlive the server. They can run on several
// threads at once, and each request takes its own store.
void AddApiRoutes(httplib::Server& server, BoardContext& board) {
    server.Post("/api/v1/runs", [&board](const httplib::Request& req, httplib::Response& res) { Upload(board, req, res); });

    // The pattern takes any single path segment, so a malformed id reaches ParseId and gets the
    // same answer as an unknown run.
    server.Get(R"(/api/v1/runs/([^/]+))", [&board](const httplib::Request& req, httplib::Response& res) {
        std::int64_t id;
        if (!ParseId(req.matches[1], id)) return Refuse(res, 404, "no such run");
        std::string error;
        auto store = board.stores->Take(error);
        if (!store) return StoreFailed(res, error);
        StoredRun run;
        bool found = false;
        if (!store->GetRun(id, run, found, error)) return StoreFailed(res, error);
        if (!found) return Refuse(res, 404, "no such run");
        Json(res, 200, RunJson(run));
    });

    server.Get(R"(/api/v1/runs/([^/]+)/replay)", [&board](const httplib::Request& req, httplib::Response& res) {
        std::int64_t id;
        if (!ParseId(req.matches[1], id)) return Refuse(res, 404, "no such run");
        std::string error;
        auto store = board.stores->Take(error);
        if (!store) return StoreFailed(res, error);
        std::string bytes;
        bool found = false;
        if (!store->GetListedReplay(id, bytes, found, error)) return StoreFailed(res, error);
        if (!found) return Refuse(res, 404, "no listed run " + std::to_string(id));
        // The file name is built from the parsed number and not from the path's text, so only
        // digits can enter the header.
        res.set_header("Content-Disposition", "attachment; filename=\"run-" + std::to_string(id) + ".replay\"");
        res.set_content(bytes, "application/octet-stream");
    });

    server.Get("/api/v1/boards/open", [&board](const httplib::Request& req, httplib::Response& res) {
        int page = 1;
        if (req.has_param("page")) {
            const std::string p = req.get_param_value("page");
            // The order matters: std::stoi runs only once the text is known to be one to six
            // digits, so it cannot throw.
            if (p.empty() || p.size() > 6 || p.find_first_not_of("0123456789") != std::string::npos || std::stoi(p) < 1)
                return Refuse(res, 400, "page wants a number from 1");
            page = std::stoi(p);
        }
        ListBoard(board, "open", page, res);
    });

    server.Get(R"(/api/v1/boards/daily/([^/]+))", [&board](const httplib::Request& req, httplib::Response& res) {
        std::int64_t start;
        // Only a real date in its one accepted spelling gets through, so the board name built
        // below matches the one Upload gives that day. `start` itself is not needed here.
        if (!ParseDay(req.matches[1], start)) return Refuse(res, 400, "a day is YYYY-MM-DD");
        int page = 1;
        if (req.has_param("page")) {
            const std::string p = req.get_param_value("page");
            if (p.empty() || p.size() > 6 || p.find_first_not_of("0123456789") != std::string::npos || std::stoi(p) < 1)
                return Refuse(res, 400, "page wants a number from 1");
            page = std::stoi(p);
        }
        ListBoard(board, "daily/" + std::string(req.matches[1]), page, res);
    });

    server.Get("/api/v1/daily", [&board](const httplib::Request&, httplib::Response& res) {
        const std::string day = DayOf(static_cast<std::int64_t>(std::time(nullptr)));
        // The same function and secret that Upload checks against, so a run started from this seed
        // is recognised as that day's.
        const std::uint64_t seed = DailySeed(board.daily_secret, day);
        // The seed as a decimal string too: JSON readers may keep numbers in doubles.
        Json(res, 200, {{"date", day}, {"seed", seed}, {"seed_text", std::to_string(seed)}});
    });

    server.Get("/healthz", [&board](const httplib::Request&, httplib::Response& res) {
        std::string error;
        auto store = board.stores->Take(error);
        if (!store || !store->Ping(error)) return StoreFailed(res, error);
        Json(res, 200, {{"ok", true}});
    });
}
