// The link's record on the game's thread: the queue of runs and their states, the fetches the
// menus ask for, and the files they are kept in. All files are read and written here, never on
// the worker threads, which only make requests.
#include "platform/board/board_link.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <nlohmann/json.hpp>
#include <optional>
#include <thread>

#include "platform/board/board_address.h"
#include "platform/board/board_key.h"
#include "platform/board/board_worker.h"
#include "platform/replay/replay_file.h"
#include "platform/replay/replay_folder.h"
#include "platform/save_file.h"

namespace {

// A run goes from a file in the queue folder to a QueuedRun, then through AskNextRun to the runs
// worker; PollBoardLink hands the answer to TakeRunAnswer, which sets a new due time or settles
// the run on disk. Fetches go through FetchAllowed and AskFetch to a second worker and come back
// through TakeFetch. Both paths share the global `board`, which has no lock, so one thread must
// make the calls, and PollBoardLink has to be called again and again. SendPendingRuns drives that
// loop itself; SendRunNow makes its requests directly, without link or queue.
constexpr std::size_t kMaxJsonAnswer = 1u << 20;  // a page of 100 runs is about 15 KB
constexpr std::size_t kMaxShownReason = 160;      // bytes of a board's reason the game keeps
constexpr double kFirstRetrySeconds = 2;
constexpr double kLastRetrySeconds = 300;         // an unreachable board is tried every 5 minutes
constexpr double kFirstCheckSeconds = 1;          // then twice as long each time, up to:
constexpr double kLastCheckSeconds = 30;
constexpr const char* kIdEnding = ".id";
constexpr const char* kAnswerEnding = ".answer";

// Seconds on the steady clock, so a change of the system's date neither hurries nor delays a
// retry.
double Now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// What a board says is shown and kept: printable, one line, not too long, whole UTF-8.
std::string Shown(std::string_view text) {
    std::string out;
    for (char c : text) {
        const unsigned char u = static_cast<unsigned char>(c);
        out += (u < 0x20 || u == 0x7F) ? ' ' : c;
    }
    // The byte at `cut` is the first one dropped, so while it is a continuation byte the cut moves
    // back to the start of that character. With a three-byte character at 159 to 161, byte 160 is
    // a continuation byte and 159 is not, so 159 bytes stay and the dots follow.
    if (out.size() > kMaxShownReason) {
        std::size_t cut = kMaxShownReason;
        while (cut > 0 && (static_cast<unsigned char>(out[cut]) & 0xC0) == 0x80) --cut;
        out.resize(cut);
        out += "...";
    }
    return out;
}

// One run's place in the queue. `due` is compared with Now(), so the 0 it starts with lets a new
// run go at once. `id` decides whether the next request uploads the run or asks about it.
struct QueuedRun {
    std::string name;   // the kept run's file name: its copy in the queue folder has it too
    std::string bytes;
    std::int64_t id = 0;  // the board's, once it took the run
    BoardRunState state;
    double due = 0;
    double wait = 0;      // before the next try; doubled by each failure
    int failures = 0;     // tries that reached no answer, since the last that did
    bool asked = false;   // a request for it is with the worker
    bool held = false;    // its last try was put off: no answer, asked to wait, or not sendable
    bool done = false;    // verified or refused: answered for good
};

// The value is also the tag of the fetch's request, which lets PollBoardLink drop an answer that
// does not belong to the present stage.
enum class FetchStage { None, DailySeed, DailyBest, List, Replay };

// Requests under way name their run by its index in `queue`, so runs are only appended while the
// link runs. Removing or reordering entries would hand an answer to the wrong run.
struct Link {
    bool running = false;
    BoardLinkConfig config;
    BoardAddress address;
    std::string url;                 // the address as given, for messages
    std::string key;                 // loaded on first use
    std::string key_refusal;         // why there is none
    BoardWorker runs;
    BoardWorker fetches;
    std::vector<QueuedRun> queue;
    bool said_unreachable = false;   // the one quiet line is said once a start
    FetchStage stage = FetchStage::None;
    std::string download_path;
    BoardDaily daily;
    BoardList list;
    BoardDownload download;
};

Link board;

std::string QueuePath(const std::string& name) { return board.config.queue_folder + "/" + name; }

void Forget(const std::string& path) {
    if (unlink(path.c_str()) != 0 && errno != ENOENT)
        std::fprintf(stderr, "blazewick: cannot remove %s: %s\n", PlaceOf(path).c_str(), std::strerror(errno));
}

std::optional<nlohmann::json> JsonOf(const BoardAnswer& answer, std::string& problem) {
    // The false turns exceptions off: bad JSON comes back as a discarded value, tested next.
    // Arrays and bare values are refused too, so callers can look up fields by name.
    nlohmann::json j = nlohmann::json::parse(answer.body, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        problem = "the board's answer is not the JSON object it should be";
        return std::nullopt;
    }
    return j;
}

std::string TextField(const nlohmann::json& j, const char* field) {
    const auto it = j.find(field);
    return it != j.end() && it->is_string() ? Shown(it->get<std::string>()) : std::string();
}

std::optional<std::int64_t> IntField(const nlohmann::json& j, const char* field) {
    const auto it = j.find(field);
    if (it == j.end() || !it->is_number_integer()) return std::nullopt;
    return it->get<std::int64_t>();
}

// The reason of a board's refusal, or the status when it gives none.
std::string RefusalOf(const BoardAnswer& answer) {
    nlohmann::json j = nlohmann::json::parse(answer.body, nullptr, false);
    if (j.is_object()) {
        const std::string reason = TextField(j, "reason");
        if (!reason.empty()) return reason;
    }
    return "the board answered " + std::to_string(answer.status);
}

// 429 and 5xx: the board is there but busy or broken for now; the run waits.
bool AskedToWait(long status) { return status == 429 || status == 408 || status >= 500; }

// --- the queue's files ---

std::string AnswerText(const BoardRunState& s) {
    // The text of an .answer file, read back by ReadAnswer: rank 3 of 120 is written as "verified
    // 3 120", a refusal as "refused" with the reason on the next line. A change here needs the
    // same change there, and files already written must stay readable.
    if (s.kind == BoardRunKind::Verified)
        return "verified " + std::to_string(s.rank) + " " + std::to_string(s.of) + "\n";
    return "refused\n" + s.reason + "\n";
}

bool ReadAnswer(const std::string& text, BoardRunState& s) {
    long long rank = 0, of = 0;
    if (std::sscanf(text.c_str(), "verified %lld %lld", &rank, &of) == 2) {
        s = {BoardRunKind::Verified, rank, of, ""};
        return true;
    }
    if (text.starts_with("refused\n")) {
        std::string reason = text.substr(8);
        while (!reason.empty() && reason.back() == '\n') reason.pop_back();
        s = {BoardRunKind::Refused, 0, 0, Shown(reason)};
        return true;
    }
    return false;
}

// A run answered for good: its answer is kept, its copy and id go.
void Settle(QueuedRun& run, BoardRunState state) {
    run.state = std::move(state);
    run.done = true;
    run.bytes.clear();
    run.bytes.shrink_to_fit();
    // The answer is saved before the copy and the id are removed. A stop between the steps leaves
    // at worst an answer with a stale copy, which LoadQueue clears away; the other order could
    // lose both the run and its answer.
    if (!WriteSavedFile(QueuePath(run.name + kAnswerEnding).c_str(), AnswerText(run.state), "the board's answer"))
        return;  // said; the copy stays, and is asked about again at the next start
    Forget(QueuePath(run.name + kIdEnding));
    Forget(QueuePath(run.name));
}

// Puts a run off until a later try. `reached` is true when the board did answer but asked to wait:
// that ends the count of failures, but the pause doubles in both cases.
void Wait(QueuedRun& run, const std::string& reason, bool reached) {
    run.state = {BoardRunKind::Waiting, 0, 0, reason};
    run.held = true;
    if (reached) {
        run.failures = 0;
    } else {
        ++run.failures;
        if (!board.said_unreachable) {
            board.said_unreachable = true;
            std::fprintf(stderr, "blazewick: the board at %s cannot be reached (%s); runs wait in %s\n",
                         board.url.c_str(), reason.c_str(), PlaceOf(board.config.queue_folder).c_str());
        }
    }
    // The clamp lifts a wait of 0 to 2 seconds, so the first failure needs no special case; 256
    // doubles to 512 and is held at 300.
    run.wait = std::clamp(run.wait * 2, kFirstRetrySeconds, kLastRetrySeconds);
    run.due = Now() + run.wait;
}

// Rebuilds the queue from the names in its folder. A run is there under its own name while it
// waits, with an .id file beside it once the board took it, and an .answer file once it is
// settled. Files that cannot be read are reported, left alone and kept out of the queue; a missing
// folder is an empty queue.
void LoadQueue() {
    board.queue.clear();
    std::vector<std::string> names;
    if (!ListSavedFolder(board.config.queue_folder, names)) {
        if (errno != ENOENT)
            std::fprintf(stderr, "blazewick: cannot list the board's queue %s: %s\n",
                         PlaceOf(board.config.queue_folder).c_str(), std::strerror(errno));
        return;
    }
    // An answer is kept while its run is kept; when the folder of kept runs cannot be listed,
    // every answer is.
    std::vector<std::string> kept;
    const bool kept_listed = ListSavedFolder(board.config.kept_runs_folder, kept);
    // Sorted for the binary search below; this also sets the order in which waiting runs are
    // tried.
    std::sort(names.begin(), names.end());
    const auto listed = [&](const std::string& name) { return std::binary_search(names.begin(), names.end(), name); };
    for (const std::string& name : names) {
        std::string run_name = name;
        const bool answer = name.ends_with(kAnswerEnding);
        if (answer) run_name.resize(name.size() - std::strlen(kAnswerEnding));
        if (!ParseReplayName(run_name)) continue;
        if (!answer && listed(name + kAnswerEnding)) continue;  // taken with its answer
        QueuedRun run;
        run.name = run_name;
        std::string text;
        if (answer) {
            if (kept_listed && std::find(kept.begin(), kept.end(), run_name) == kept.end()) {
                Forget(QueuePath(name));
                Forget(QueuePath(run_name));
                continue;
            }
            const SavedFileRead read = ReadSavedFile(QueuePath(name).c_str(), 4096, LongerFile::Cut, text);
            if (read.outcome != SavedFileRead::Read || !ReadAnswer(text, run.state)) {
                std::fprintf(stderr, "blazewick: the board's answer %s cannot be read%s%s; it is left as it is\n",
                             PlaceOf(QueuePath(name)).c_str(), read.reason.empty() ? "" : ": ", read.reason.c_str());
                continue;
            }
            // Settled runs join the queue as well, so BoardStateOfRun can give their result after
            // a restart; `done` keeps AskNextRun from sending them.
            run.done = true;
            // A copy the answer's save left behind goes now.
            if (listed(run_name)) Forget(QueuePath(run_name));
            if (listed(run_name + kIdEnding)) Forget(QueuePath(run_name + kIdEnding));
            board.queue.push_back(std::move(run));
            continue;
        }
        const SavedFileRead read = ReadSavedFile(QueuePath(name).c_str(), kMaxReplayBytes, LongerFile::Refuse, run.bytes);
        if (read.outcome != SavedFileRead::Read) {
            std::fprintf(stderr, "blazewick: the run %s queued for the board cannot be read: %s\n",
                         PlaceOf(QueuePath(name)).c_str(), read.reason.c_str());
            continue;
        }
        // An id on disk means the board took the run already, so AskNextRun will ask about it. A
        // missing or unreadable id leaves 0, and the run is uploaded anew.
        if (ReadSavedFile(QueuePath(name + kIdEnding).c_str(), 64, LongerFile::Cut, text).outcome ==
            SavedFileRead::Read)
            run.id = std::atoll(text.c_str());
        run.state = {BoardRunKind::Waiting, 0, 0, ""};
        board.queue.push_back(std::move(run));
    }
}

// Why no run can go now, or "".
std::string SendingRefusal() {
    if (!board.config.send) return "sending is off";
    if (board.config.name.empty()) return "no name is set for the board";
    // The key is loaded, and made if missing, only when a run is about to go. A failure is
    // remembered in `key_refusal`, so it is printed once and the file is not tried again until
    // StartBoardLink clears it.
    if (board.key.empty() && board.key_refusal.empty()) {
        std::string error;
        if (!LoadBoardKey(board.config.key_file, board.key, error)) {
            board.key_refusal = error;
            std::fprintf(stderr, "blazewick: %s; no run is sent\n", error.c_str());
        }
    }
    return board.key_refusal;
}

// Gives the runs worker at most one request, and only when it has none. The first run that is due
// goes, so one that was put off does not hold up those behind it.
void AskNextRun() {
    if (board.runs.Outstanding() > 0) return;
    const double now = Now();
    for (std::size_t i = 0; i < board.queue.size(); ++i) {
        QueuedRun& run = board.queue[i];
        if (run.done || run.due > now) continue;
        // The refusal concerns the link and not this run, so every unsettled run shows it. `due`
        // is left alone, so the check is made again at the next poll.
        if (const std::string refusal = SendingRefusal(); !refusal.empty()) {
            for (QueuedRun& q : board.queue)
                if (!q.done) {
                    q.state = {BoardRunKind::Waiting, 0, 0, refusal};
                    q.held = true;
                }
            return;
        }
        BoardRequest request;
        request.limit = kMaxJsonAnswer;
        request.stalled_seconds = board.config.stalled_seconds;
        // With an id the board has the bytes, and a GET of the run's page is enough; name, key and
        // body go with the upload alone.
        if (run.id > 0) {
            request.path = "/api/v1/runs/" + std::to_string(run.id);
            run.state.kind = BoardRunKind::Waiting;
        } else {
            request.path = "/api/v1/runs";
            request.post = true;
            // A copy: the run keeps its own bytes for another upload, should this one fail or the
            // board lose the run.
            request.body = run.bytes;
            request.name = board.config.name;
            request.key = board.key;
            run.state.kind = BoardRunKind::Sending;
        }
        run.asked = true;
        run.held = false;
        // Tags start at 1, and PollBoardLink takes the 1 off again: the run at index 0 has tag 1.
        board.runs.Ask(i + 1, std::move(request));
        return;
    }
}

// What one answer about a run says, read alike by the game's queue and the simulator's send.
struct RunVerdict {
    enum Kind {
        Unreachable,  // no answer: try again later
        Busy,         // the board asks the game to wait
        Lost,         // the board no longer knows the id it gave
        Refused,      // for good
        Queued,       // taken, not yet verified
        Verified,
    };
    Kind kind = Unreachable;
    std::int64_t id = 0;  // Queued or Verified from a post: the board's id
    std::int64_t rank = 0, of = 0, score = 0;
    std::string reason;
};

// The order of the tests matters. 408, 429 and 5xx are taken out before the general non-2xx case,
// which would refuse the run for good; and 404 means a lost run only for a check, while for an
// upload it ends as a refusal.
RunVerdict ReadRunAnswer(const BoardAnswer& answer, bool post) {
    RunVerdict v;
    if (answer.outcome == BoardAnswer::Unreachable) return {RunVerdict::Unreachable, 0, 0, 0, 0, answer.problem};
    if (answer.outcome == BoardAnswer::Hostile) return {RunVerdict::Refused, 0, 0, 0, 0, answer.problem};
    if (AskedToWait(answer.status)) return {RunVerdict::Busy, 0, 0, 0, 0, RefusalOf(answer)};
    if (!post && answer.status == 404) return {RunVerdict::Lost, 0, 0, 0, 0, RefusalOf(answer)};
    if (answer.status < 200 || answer.status > 299) return {RunVerdict::Refused, 0, 0, 0, 0, RefusalOf(answer)};
    std::string problem;
    const auto j = JsonOf(answer, problem);
    if (!j) return {RunVerdict::Refused, 0, 0, 0, 0, problem};
    if (post) {
        const auto id = IntField(*j, "id");
        // An upload's answer without a usable id is a refusal, since there would be no page to ask
        // about later; 0 is also the mark of a run that has no id yet.
        if (!id || *id <= 0) return {RunVerdict::Refused, 0, 0, 0, 0, "the board's answer gives the run no id"};
        v.id = *id;
    }
    const std::string state = TextField(*j, "state");
    if (state == "verified") {
        v.kind = RunVerdict::Verified;
        v.rank = IntField(*j, "rank").value_or(0);
        // `of` is never left below the rank: rank 5 with `of` missing gives 5 of 5.
        v.of = std::max(IntField(*j, "of").value_or(0), v.rank);
        v.score = IntField(*j, "score").value_or(0);
    } else if (state == "refused") {
        v.kind = RunVerdict::Refused;
        v.reason = TextField(*j, "reason");
        if (v.reason.empty()) v.reason = "the verifier refused it";
    } else if (state == "queued") {
        v.kind = RunVerdict::Queued;
    } else {
        v.kind = RunVerdict::Refused;
        v.reason = "the board's answer gives the run no state it knows";
    }
    return v;
}

// Turns one answer into the run's next step: wait, ask again, upload again or settle. An id of 0
// is what tells ReadRunAnswer that the answer belongs to an upload, so it must be looked at before
// the new id is stored.
void TakeRunAnswer(QueuedRun& run, const BoardAnswer& answer) {
    run.asked = false;
    const RunVerdict v = ReadRunAnswer(answer, run.id == 0);
    if (v.id > 0) {
        run.id = v.id;
        // Kept first, so a restart asks about this run instead of sending it again.
        WriteSavedFile(QueuePath(run.name + kIdEnding).c_str(), std::to_string(v.id) + "\n", "the board's id of a run");
        run.wait = 0;
    }
    // An upload's answer carries no rank: the run's own page does.
    const bool post = v.id > 0;
    // ReadRunAnswer fills `id` only for uploads. A run verified on upload is treated as queued,
    // and with a wait of 0 its page is asked for at once.
    switch (post && v.kind == RunVerdict::Verified ? RunVerdict::Queued : v.kind) {
    case RunVerdict::Unreachable:
        return Wait(run, v.reason, false);
    case RunVerdict::Busy:
        return Wait(run, v.reason, true);
    case RunVerdict::Lost:
        // Sent again: the board has forgotten it (a new database behind the same address).
        Forget(QueuePath(run.name + kIdEnding));
        run.id = 0;
        run.due = Now();
        return;
    case RunVerdict::Refused:
        return Settle(run, {BoardRunKind::Refused, 0, 0, v.reason});
    case RunVerdict::Verified:
        return Settle(run, {BoardRunKind::Verified, v.rank, v.of, ""});
    case RunVerdict::Queued:
        run.state = {BoardRunKind::Waiting, 0, 0, "the board has not verified it yet"};
        run.failures = 0;
        // The first check follows the upload without a pause; each one that still says queued then
        // sets the next wait: 1, 2, 4, 8, 16 and from then on 30 seconds.
        run.wait = post ? 0 : std::clamp(run.wait * 2, kFirstCheckSeconds, kLastCheckSeconds);
        run.due = Now() + run.wait;
        return;
    }
}

// --- the fetches ---

void FetchFailed(BoardFetch& fetch, std::string& reason, const std::string& why) {
    fetch = BoardFetch::Failed;
    reason = why;
    board.stage = FetchStage::None;
}

// The JSON of a fetch's answer, or nullopt with `why` set.
std::optional<nlohmann::json> FetchedJson(const BoardAnswer& answer, std::string& why) {
    if (answer.outcome != BoardAnswer::Answered) {
        why = answer.problem;
        return std::nullopt;
    }
    if (answer.status != 200) {
        why = RefusalOf(answer);
        return std::nullopt;
    }
    return JsonOf(answer, why);
}

// Fills `rows` from the "runs" array, or gives false with `why`. An entry that is no object is
// skipped, but an object without its four numbers fails the whole list; `rows` may by then hold
// the entries before it, so callers must go by the result. A missing name stays empty.
bool ReadRows(const nlohmann::json& j, std::vector<BoardListRow>& rows, std::string& why) {
    const auto it = j.find("runs");
    if (it == j.end() || !it->is_array()) {
        why = "the board's list holds no runs";
        return false;
    }
    rows.clear();
    for (const nlohmann::json& r : *it) {
        if (!r.is_object()) continue;
        BoardListRow row;
        const auto id = IntField(r, "id"), rank = IntField(r, "rank"), score = IntField(r, "score"),
                   level = IntField(r, "level");
        if (!id || !rank || !score || !level) {
            why = "a run in the board's list lacks its id, rank, score or level";
            return false;
        }
        row.id = *id;
        row.rank = *rank;
        row.score = *score;
        row.level = *level;
        row.name = TextField(r, "name");
        rows.push_back(std::move(row));
    }
    return true;
}

// Callers must have gone through FetchAllowed, or be TakeFetch moving on to its next stage:
// nothing here checks for a fetch under way.
void AskFetch(FetchStage stage, const std::string& path, std::size_t limit) {
    BoardRequest request;
    request.path = path;
    request.limit = limit;
    request.stalled_seconds = board.config.stalled_seconds;
    board.stage = stage;
    board.fetches.Ask(static_cast<std::uint64_t>(stage), std::move(request));
}

// Ends the present stage or moves on to the next. Except for the step from DailySeed to DailyBest,
// the ways out leave the stage at None, directly or through FetchFailed; left set, it would make
// the next request restart the worker.
void TakeFetch(const BoardAnswer& answer) {
    std::string why;
    switch (board.stage) {
    case FetchStage::None:
        return;
    case FetchStage::DailySeed: {
        const auto j = FetchedJson(answer, why);
        if (!j) return FetchFailed(board.daily.fetch, board.daily.reason, why);
        const std::string date = TextField(*j, "date"), seed = TextField(*j, "seed_text");
        char* end = nullptr;
        // Cleared because strtoull reports a value above 18446744073709551615 only through errno.
        // It would also take "-5" and wrap it, which is why the text must be digits alone.
        errno = 0;
        const unsigned long long value = std::strtoull(seed.c_str(), &end, 10);
        // The date goes into the next request's path, so it is held to ten characters, digits and
        // dashes. Its form is tested, not whether such a day exists.
        if (date.size() != 10 || date.find_first_not_of("0123456789-") != std::string::npos || seed.empty() ||
            seed.find_first_not_of("0123456789") != std::string::npos || *end != '\0' || errno != 0)
            return FetchFailed(board.daily.fetch, board.daily.reason, "the board's daily run has no date or seed");
        board.daily.date = date;
        board.daily.seed = value;
        AskFetch(FetchStage::DailyBest, "/api/v1/boards/daily/" + date, kMaxJsonAnswer);
        return;
    }
    case FetchStage::DailyBest: {
        const auto j = FetchedJson(answer, why);
        std::vector<BoardListRow> rows;
        if (!j || !ReadRows(*j, rows, why)) return FetchFailed(board.daily.fetch, board.daily.reason, why);
        // An empty list is a good answer, and `has_best` tells it from a real score of 0. The
        // first row is taken as the best without a look at its rank, so this rests on the board's
        // order.
        board.daily.has_best = !rows.empty();
        board.daily.best_score = rows.empty() ? 0 : rows[0].score;
        board.daily.best_name = rows.empty() ? "" : rows[0].name;
        board.daily.fetch = BoardFetch::Ready;
        board.stage = FetchStage::None;
        return;
    }
    case FetchStage::List: {
        const auto j = FetchedJson(answer, why);
        if (!j || !ReadRows(*j, board.list.rows, why)) return FetchFailed(board.list.fetch, board.list.reason, why);
        board.list.fetch = BoardFetch::Ready;
        board.stage = FetchStage::None;
        return;
    }
    case FetchStage::Replay: {
        BoardDownload& d = board.download;
        if (answer.outcome != BoardAnswer::Answered) return FetchFailed(d.fetch, d.reason, answer.problem);
        if (answer.status != 200) return FetchFailed(d.fetch, d.reason, RefusalOf(answer));
        Replay replay;
        // The bytes are decoded before anything is written, so a body that is no replay never
        // replaces the file at the local path.
        if (!DecodeReplay(answer.body, replay, why))
            return FetchFailed(d.fetch, d.reason, "the board's run " + std::to_string(d.id) + " is no replay: " + why);
        // A game_version of 0 in the config turns this check off.
        if (board.config.game_version != 0 && replay.header.game_version != board.config.game_version)
            return FetchFailed(d.fetch, d.reason,
                               "the board's run " + std::to_string(d.id) + " was played on version " +
                                   GameVersionText(replay.header.game_version) + ", this game is " +
                                   GameVersionText(board.config.game_version));
        if (!WriteSavedFile(board.download_path.c_str(), answer.body, "the board's run"))
            return FetchFailed(d.fetch, d.reason, "cannot keep the board's run as " + PlaceOf(board.download_path));
        d.path = board.download_path;
        d.fetch = BoardFetch::Ready;
        board.stage = FetchStage::None;
        return;
    }
    }
}

// Only one fetch at a time: a new one replaces the one under way, whose answer is dropped.
bool FetchAllowed(BoardFetch& fetch, std::string& reason) {
    if (!board.running) {
        fetch = BoardFetch::Failed;
        reason = "no board is set";
        return false;
    }
    if (board.stage != FetchStage::None) {
        // The worker answers in order: restart it to drop the one under way.
        board.fetches.Start(board.address);
        // The replaced fetch goes back to Idle, since no answer will come to move it on. This must
        // happen before `fetch` is set below, which may be the very same field.
        if (board.daily.fetch == BoardFetch::Fetching) board.daily.fetch = BoardFetch::Idle;
        if (board.list.fetch == BoardFetch::Fetching) board.list.fetch = BoardFetch::Idle;
        if (board.download.fetch == BoardFetch::Fetching) board.download.fetch = BoardFetch::Idle;
        board.stage = FetchStage::None;
    }
    fetch = BoardFetch::Fetching;
    reason.clear();
    return true;
}

}  // namespace

std::string BoardAddressRefusal(std::string_view address) {
    BoardAddress parsed;
    std::string reason;
    return ParseBoardAddress(address, parsed, reason) ? std::string() : reason;
}

bool StartBoardLink(const BoardLinkConfig& config, std::string& error) {
    // The old link ends first in every case, so after an empty or refused address no link is
    // running. An empty address counts as success.
    StopBoardLink();
    if (config.address.empty()) return true;
    BoardAddress address;
    std::string reason;
    if (!ParseBoardAddress(config.address, address, reason)) {
        error = "the board address " + Shown(config.address) + " is not used: " + reason;
        return false;
    }
    board.config = config;
    board.address = address;
    board.url = Shown(config.address);
    board.key.clear();
    board.key_refusal.clear();
    board.said_unreachable = false;
    board.stage = FetchStage::None;
    board.daily = {};
    board.list = {};
    board.download = {};
    // Reads the folders named in `board.config`, so the config must be in place first.
    LoadQueue();
    board.runs.Start(address);
    board.fetches.Start(address);
    board.running = true;
    return true;
}

// Both workers stop before the queue is cleared, as their answers name runs by index. The files
// stay in the queue folder, so the next start takes up the runs where they were.
void StopBoardLink() {
    board.runs.Stop();
    board.fetches.Stop();
    board.running = false;
    board.queue.clear();
    board.stage = FetchStage::None;
}

bool BoardLinkRunning() { return board.running; }

// Answers are taken before AskNextRun is called, so a worker that has just become free can get its
// next run in the same call. Fetch answers with another stage's tag are dropped.
void PollBoardLink() {
    if (!board.running) return;
    BoardWorker::Done done;
    while (board.runs.TakeDone(done))
        if (done.tag >= 1 && done.tag <= board.queue.size()) TakeRunAnswer(board.queue[done.tag - 1], done.answer);
    while (board.fetches.TakeDone(done))
        if (done.tag == static_cast<std::uint64_t>(board.stage)) TakeFetch(done.answer);
    AskNextRun();
}

// Copies a kept run into the queue folder and into memory. True can also mean that there was
// nothing to do, with no link or with sending off. Header and name are tested before the copy is
// made, as LoadQueue would pass over a file with another kind of name.
bool QueueRunForBoard(const std::string& replay_path, std::string& error) {
    if (!board.running || !board.config.send) return true;  // nothing to send to, or sending is off
    std::string bytes;
    const SavedFileRead read = ReadSavedFile(replay_path.c_str(), kMaxReplayBytes, LongerFile::Refuse, bytes);
    if (read.outcome != SavedFileRead::Read) {
        error = "cannot queue " + PlaceOf(replay_path) + " for the board: " +
                (read.outcome == SavedFileRead::Missing ? std::string("it is not there") : read.reason);
        return false;
    }
    ReplayHeader header;
    std::string reason;
    if (!DecodeReplayHeader(bytes, header, reason)) {
        error = "cannot queue " + PlaceOf(replay_path) + " for the board: " + reason;
        return false;
    }
    if (IsPracticeRun(header)) {
        error = "a practice run is never sent to the board: " + PlaceOf(replay_path);
        return false;
    }
    // A path without a slash works too: find_last_of gives npos, and npos + 1 is 0, so the whole
    // text is the name.
    const std::string name = replay_path.substr(replay_path.find_last_of('/') + 1);
    if (!ParseReplayName(name)) {
        error = "cannot queue " + PlaceOf(replay_path) + " for the board: it is not named as a kept run";
        return false;
    }
    if (!MakeSavedFolder(board.config.queue_folder)) {
        error = "cannot make the board's queue " + PlaceOf(board.config.queue_folder) + ": " + std::strerror(errno);
        return false;
    }
    // On disk before in memory: a run reported as queued is found again after a restart.
    if (!WriteSavedFile(QueuePath(name).c_str(), bytes, "the run queued for the board")) {
        error = "cannot queue " + PlaceOf(replay_path) + " for the board";
        return false;
    }
    QueuedRun run;
    run.name = name;
    run.bytes = std::move(bytes);
    // AskNextRun, called next, may start the upload at once or replace this state with the reason
    // why sending is refused; while another request is under way, the run stays like this until
    // its turn.
    run.state = {BoardRunKind::Sending, 0, 0, ""};
    board.queue.push_back(std::move(run));
    AskNextRun();
    return true;
}

std::string BoardRunStateText(const BoardRunState& state) {
    switch (state.kind) {
    case BoardRunKind::NotQueued:
        return "";
    case BoardRunKind::Sending:
        return "sending";
    case BoardRunKind::Waiting:
        return "waiting for the board";
    case BoardRunKind::Verified:
        // ReadRunAnswer gives rank 0 when the board sent none, and "rank 0 of 0" would say
        // nothing.
        if (state.rank <= 0) return "verified";
        return "verified: rank " + std::to_string(state.rank) + " of " + std::to_string(state.of);
    case BoardRunKind::Refused:
        return "refused: " + state.reason;
    }
    return "";
}

BoardRunState BoardStateOfRun(std::string_view run_file_name) {
    for (const QueuedRun& run : board.queue)
        if (run.name == run_file_name) return run.state;
    return {};
}

// Starts the first of two requests: the date and seed, after which TakeFetch asks for that day's
// best run. Until answers arrive the fields of an earlier daily stay as they were, so readers must
// go by `fetch`.
void RequestBoardDaily() {
    if (!FetchAllowed(board.daily.fetch, board.daily.reason)) return;
    AskFetch(FetchStage::DailySeed, "/api/v1/daily", kMaxJsonAnswer);
}
const BoardDaily& BoardDailyState() { return board.daily; }

void RequestBoardList(std::string_view which) {
    if (!FetchAllowed(board.list.fetch, board.list.reason)) return;
    board.list.board = std::string(which);
    board.list.rows.clear();
    // The 6 characters of "daily/" and 10 of the date make 16. The test comes after FetchAllowed,
    // so a wrong name also drops a fetch that was under way.
    if (which != "open" && !(which.starts_with("daily/") && which.size() == 16)) {
        board.list.fetch = BoardFetch::Failed;
        board.list.reason = "no such board: " + Shown(which);
        return;
    }
    AskFetch(FetchStage::List, "/api/v1/boards/" + std::string(which), kMaxJsonAnswer);
}
const BoardList& BoardListState() { return board.list; }

void RequestBoardReplay(std::int64_t id, const std::string& local_path) {
    if (!FetchAllowed(board.download.fetch, board.download.reason)) return;
    board.download.id = id;
    // The path stays empty until TakeFetch has saved the file; the wanted path waits in
    // `download_path`.
    board.download.path.clear();
    board.download_path = local_path;
    AskFetch(FetchStage::Replay, "/api/v1/runs/" + std::to_string(id) + "/replay", kMaxReplayBytes);
}
const BoardDownload& BoardDownloadState() { return board.download; }

// Starts a link of its own, which ends one already running, and polls it until each pending run
// has had its line: sent, refused or waiting. True when none was left waiting, so also for an
// empty queue or when the board refused every run.
bool SendPendingRuns(const BoardLinkConfig& config, std::FILE* out, double answer_seconds) {
    std::string error;
    if (config.address.empty()) {
        std::fprintf(stderr, "blazewick: no board is set: give one with --board URL or as address in [board] of the settings file\n");
        return false;
    }
    if (!StartBoardLink(config, error)) {
        std::fprintf(stderr, "blazewick: %s\n", error.c_str());
        return false;
    }
    std::vector<bool> said(board.queue.size(), false);
    // Runs settled before this call get no line. `said` matches the queue by index, which holds
    // because nothing is queued during the loop.
    for (std::size_t i = 0; i < board.queue.size(); ++i) said[i] = board.queue[i].done;
    bool all_answered = true;
    const double until = Now() + answer_seconds;
    for (;;) {
        PollBoardLink();
        bool open = false;
        for (std::size_t i = 0; i < board.queue.size(); ++i) {
            if (said[i]) continue;
            const QueuedRun& run = board.queue[i];
            const BoardRunState& s = run.state;
            if (run.done && s.kind == BoardRunKind::Verified) {
                std::fprintf(out, "sent %lld verified rank %lld\n", static_cast<long long>(run.id),
                             static_cast<long long>(s.rank));
            } else if (run.done) {
                std::fprintf(out, "refused %s\n", s.reason.c_str());
            } else if (run.held || Now() >= until) {
                // A run put off is reported at its first failure, without waiting for the retry.
                // One that is merely queued at the board has `held` false and is followed until
                // the time is up; then it lands here too, which ends the loop.
                std::fprintf(out, "waiting: %s\n", s.reason.empty() ? "the board has not answered" : s.reason.c_str());
                all_answered = false;
            } else {
                open = true;
                continue;
            }
            said[i] = true;
            std::fflush(out);
        }
        if (!open) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    StopBoardLink();
    return all_answered;
}

// Sends one run file on the calling thread and waits for the verdict; no queue file or answer file
// is written. True when the board settled the run, refused included; false when something failed
// or the time ran out. The `send` setting is not looked at.
bool SendRunNow(const BoardLinkConfig& config, const std::string& replay_path, std::FILE* out,
                double answer_seconds) {
    BoardAddress address;
    std::string reason;
    if (!ParseBoardAddress(config.address, address, reason)) {
        std::fprintf(out, "board: the address %s is not used: %s\n", Shown(config.address).c_str(), reason.c_str());
        return false;
    }
    std::string bytes;
    const SavedFileRead read = ReadSavedFile(replay_path.c_str(), kMaxReplayBytes, LongerFile::Refuse, bytes);
    if (read.outcome != SavedFileRead::Read) {
        std::fprintf(out, "board: cannot read %s: %s\n", PlaceOf(replay_path).c_str(),
                     read.outcome == SavedFileRead::Missing ? "it is not there" : read.reason.c_str());
        return false;
    }
    std::string key;
    if (!LoadBoardKey(config.key_file, key, reason)) {
        std::fprintf(out, "board: %s\n", reason.c_str());
        return false;
    }
    PrepareBoardHttp();
    const std::atomic<bool> never{false};
    BoardRequest request;
    request.path = "/api/v1/runs";
    request.post = true;
    request.body = bytes;
    request.name = config.name;
    request.key = key;
    request.limit = kMaxJsonAnswer;
    request.stalled_seconds = config.stalled_seconds;
    RunVerdict v = ReadRunAnswer(SendBoardRequest(address, request, never), true);
    // Kept apart because `v` is replaced by each check, and a check's answer leaves its id at 0.
    const std::int64_t id = v.id;
    const double until = Now() + answer_seconds;
    // An upload's answer carries no rank: the run's own page does.
    if (v.kind == RunVerdict::Verified) v.kind = RunVerdict::Queued;
    // The first check goes at once, later ones after a pause of 250 ms. The time is tested only
    // between requests, so a slow request can run past `until`.
    for (bool first = true; v.kind == RunVerdict::Queued && Now() < until; first = false) {
        if (!first) std::this_thread::sleep_for(std::chrono::milliseconds(250));
        BoardRequest check;
        check.path = "/api/v1/runs/" + std::to_string(id);
        check.limit = kMaxJsonAnswer;
        check.stalled_seconds = config.stalled_seconds;
        v = ReadRunAnswer(SendBoardRequest(address, check, never), false);
        // The board has the run by now, so a failed check is no verdict, and it is asked again
        // until the time is up. A lost run leaves the loop and ends in the default case.
        if (v.kind == RunVerdict::Unreachable || v.kind == RunVerdict::Busy) v.kind = RunVerdict::Queued;
    }
    switch (v.kind) {
    case RunVerdict::Verified:
        std::fprintf(out, "board: run %lld %s, score %lld\n", static_cast<long long>(id),
                     BoardRunStateText({BoardRunKind::Verified, v.rank, v.of, ""}).c_str(),
                     static_cast<long long>(v.score));
        return true;
    case RunVerdict::Refused:
        std::fprintf(out, "board: %s\n", BoardRunStateText({BoardRunKind::Refused, 0, 0, v.reason}).c_str());
        return true;
    case RunVerdict::Queued:
        std::fprintf(out, "board: waiting: the board has not verified run %lld in %.0f s\n",
                     static_cast<long long>(id), answer_seconds);
        return false;
    default:
        // Reached by an upload that got no answer or was asked to wait, and by a run the board has
        // lost.
        std::fprintf(out, "board: waiting: %s\n", v.reason.c_str());
        return false;
    }
}
