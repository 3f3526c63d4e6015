// The board's API on a real server on loopback, one table of cases run against both stores:
// the embedded SQLite and a PostgreSQL of the test's own.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "board/daily.h"
#include "board/names.h"
#include "tests/board/board_fixture.h"
#include "tests/board/postgres_shared.h"

namespace {

// Drives a real board process over HTTP, each test once per store name. A test calls StartBoard
// first, then uploads with Post and reads back with Get; the uploads come mostly from one short
// recorded run, which Altered spoils or re-seeds and Variant makes distinct. Boards started with
// no verifiers leave accepted uploads queued, so those tests check the answers given on receipt.
// Where verifiers run, Settled must be waited on before the state, score or listing of a run means
// anything. The data folder is shared with the test itself, which reads the daily secret from it
// and points the admin program at it.
const std::string kKey = "0123456789abcdef0123456789abcdef";
const std::string kOtherKey = "fedcba9876543210fedcba9876543210";

class BoardApi : public ::testing::TestWithParam<std::string> {
protected:
    // A board on this test's store with `extra` options, no verifiers unless asked.
    void StartBoard(std::vector<std::string> extra = {"--verifiers", "0"}) {
        // Both stores get the data folder: with PostgreSQL too, the daily secret is read back from
        // it.
        std::vector<std::string> args = {"--data", data_.path()};
        if (GetParam() == "postgresql") {
            // Made on the first start and kept, so starting again within one test reaches the same
            // database.
            if (database_.empty()) database_ = SharedPostgres().NewDatabase();
            args.push_back("--database");
            args.push_back(database_);
        }
        // `extra` replaces the default options as a whole, so a caller that passes its own must
        // repeat "--verifiers", "0" to keep runs queued.
        args.insert(args.end(), extra.begin(), extra.end());
        std::string error;
        ASSERT_TRUE(board_.Start(args, true, error)) << error;
    }
    // Returns a null value when no answer came, and a discarded one when the body is not JSON,
    // since parse is told not to throw. A wrong status is recorded as a failure but the body is
    // still returned.
    nlohmann::json Get(const std::string& path, int expect = 200) {
        httplib::Client c = board_.Client();
        auto res = c.Get(path.c_str());
        EXPECT_TRUE(res) << path;
        if (!res) return {};
        EXPECT_EQ(res->status, expect) << path << ": " << res->body;
        return nlohmann::json::parse(res->body, nullptr, false);
    }
    // Leaves the status to the caller to judge, as many tests expect a refusal; the body is parsed
    // without throwing, as in Get.
    nlohmann::json Post(const std::string& bytes, const std::string& name, const std::string& key, int& status) {
        httplib::Client c = board_.Client();
        return nlohmann::json::parse(Upload(c, bytes, name, key, status), nullptr, false);
    }

    // Declared before the board so that it is destroyed after it: members go in reverse order, and
    // the folder must outlast the process object that uses it.
    TempFolder data_;
    // Stays empty with SQLite, which is also how the admin commands below know to leave out
    // --database.
    std::string database_;
    BoardProcess board_;
};

struct UploadCase {
    const char* what;
    std::string bytes;
    std::string name;
    std::string key;
    int status;
    const char* reason;   // part of the reason the answer gives
};

// Each case spoils one thing, so its reason can be told apart: bad names and keys travel with a
// good run, bad replays with a good name and key. The accepted cases use variants so that each is
// a new run. The overlong slash is written as two literals because a hex escape takes in every hex
// digit after it, and the "b" would be read as part of it.
std::vector<UploadCase> UploadCases() {
    const std::string run = Runs().short_run;
    // Raises the frame count in the header alone; the key runs and digests still cover the old
    // length, so the two disagree.
    std::string more_frames = Altered(run, [](Replay& r) { r.header.frames += 600; });
    return {
        {"a real run", run, "Ana", kKey, 202, ""},
        {"a name in another script", Variant(run, 1), "山田 太郎", kKey, 202, ""},
        {"a name with every allowed mark", Variant(run, 2), "Żółw-2_b.c", kKey, 202, ""},
        {"a 2 MB body", std::string(2u << 20, 'x'), "Ana", kKey, 413, "larger than 1 MB"},
        {"broken UTF-8", run, "An\xC3\x28", kKey, 400, "not valid UTF-8"},
        {"an overlong slash", run, "a\xC0\xAF" "b", kKey, 400, "not valid UTF-8"},
        {"a lone surrogate", run, "a\xED\xA0\x80", kKey, 400, "not valid UTF-8"},
        {"HTML", run, "<b>Ana</b>", kKey, 400, "other than letters"},
        {"SQL", run, "x'; DROP TABLE runs;--", kKey, 400, "other than letters"},
        {"a zero-width space", run, "An\u200Ba", kKey, 400, "invisible"},
        {"a right-to-left override", run, "\u202Eana", kKey, 400, "invisible"},
        {"a Hangul filler", run, "\u3164", kKey, 400, "invisible"},
        {"seventeen characters", run, "abcdefghijklmnopq", kKey, 400, "longer than 16"},
        {"no name", run, "", kKey, 400, "empty"},
        {"an upper-case key", run, "Ana", "0123456789ABCDEF0123456789ABCDEF", 400, "32 lowercase hex"},
        {"a short key", run, "Ana", kKey.substr(1), 400, "32 lowercase hex"},
        {"no key", run, "Ana", "", 400, "32 lowercase hex"},
        {"not a replay", "hello, board", "Ana", kKey, 400, "the replay is refused"},
        {"more frames claimed than it has", more_frames, "Ana", kKey, 400, "the replay is refused"},
        {"a file cut short", run.substr(0, run.size() / 2), "Ana", kKey, 400, "the replay is refused"},
    };
}

TEST_P(BoardApi, EachUploadIsAnsweredWithItsStatusAndReason) {
    StartBoard();
    ASSERT_FALSE(Runs().short_run.empty());
    for (const UploadCase& c : UploadCases()) {
        int status = 0;
        const nlohmann::json body = Post(c.bytes, c.name, c.key, status);
        EXPECT_EQ(status, c.status) << c.what << ": " << body;
        if (c.status == 202) {
            EXPECT_TRUE(body["id"].is_number_integer()) << c.what;
            EXPECT_EQ(body["state"], "queued") << c.what;
        } else {
            // Fatal, because the next line uses operator[] on a const value, which requires the
            // field to be there.
            ASSERT_TRUE(body.contains("reason")) << c.what << ": " << body;
            EXPECT_NE(body["reason"].get<std::string>().find(c.reason), std::string::npos) << c.what << ": " << body;
            // No key is ever written back.
            EXPECT_EQ(body.dump().find(kKey.substr(4)), std::string::npos) << c.what;
        }
    }
    // Nothing is listed before a verifier has played it.
    EXPECT_TRUE(Get("/api/v1/boards/open")["runs"].empty());
    EXPECT_EQ(board_.Log().find(kKey), std::string::npos) << "a key in the log";
}

TEST_P(BoardApi, TheSameBytesTwiceAreOneRun) {
    StartBoard();
    int status = 0;
    const nlohmann::json first = Post(Runs().short_run, "Ana", kKey, status);
    ASSERT_EQ(status, 202) << first;
    const nlohmann::json again = Post(Runs().short_run, "Ana", kKey, status);
    ASSERT_EQ(status, 202) << again;
    // A repeat is answered 202 like the first upload, so the equal id is what shows that no second
    // run was made.
    EXPECT_EQ(first["id"], again["id"]);
    const nlohmann::json other = Post(Variant(Runs().short_run, 5), "Ana", kKey, status);
    EXPECT_NE(other["id"], first["id"]);
    const nlohmann::json run = Get("/api/v1/runs/" + first["id"].dump());
    EXPECT_EQ(run["state"], "queued");
    EXPECT_EQ(run["name"], "Ana");
    EXPECT_EQ(run["board"], "open");
    EXPECT_TRUE(run["score"].is_null()) << "a score shown before the verifier played the run";
    // The fields must be present even while they have no value: a queued run has a score field
    // holding null.
    for (const char* field : {"id", "state", "score", "level", "frames", "rank", "reason", "name", "board"})
        EXPECT_TRUE(run.contains(field)) << field;
}

TEST_P(BoardApi, UploadsPastTheRateAreAskedToWait) {
    StartBoard({"--verifiers", "0", "--upload-rate", "3"});
    int status = 0;
    for (int i = 0; i < 3; ++i) {
        Post(Variant(Runs().short_run, i), "Ana", kKey, status);
        EXPECT_EQ(status, 202);
    }
    // Posts by hand because the Post helper gives back just the body and status, and this test
    // needs the Retry-After header. Variant 9 differs from the three sent before, so the refusal
    // is not about repeated bytes.
    httplib::Client c = board_.Client();
    httplib::Headers headers = {{"Blazewick-Name", "Ana"}, {"Blazewick-Key", kKey}};
    auto res = c.Post("/api/v1/runs", headers, Variant(Runs().short_run, 9), "application/octet-stream");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 429);
    // A missing header gives an empty string, which atoi turns into 0, and the lower bound of 1
    // then fails.
    const int wait = std::atoi(res->get_header_value("Retry-After").c_str());
    EXPECT_GE(wait, 1);
    EXPECT_LE(wait, 20);  // 3 a minute: one comes back every 20 s
}

TEST_P(BoardApi, AFullQueueRefusesWithUnavailable) {
    // With no verifiers nothing leaves the queue, so two uploads fill it for good and the third
    // must be refused.
    StartBoard({"--verifiers", "0", "--queue-limit", "2"});
    int status = 0;
    Post(Variant(Runs().short_run, 1), "Ana", kKey, status);
    Post(Variant(Runs().short_run, 2), "Ana", kKey, status);
    EXPECT_EQ(status, 202);
    const nlohmann::json full = Post(Variant(Runs().short_run, 3), "Ana", kKey, status);
    EXPECT_EQ(status, 503) << full;
    EXPECT_NE(full["reason"].get<std::string>().find("queue is full"), std::string::npos);
}

TEST_P(BoardApi, LookupsOfWhatIsNotThereAreNotFoundOrRefused) {
    StartBoard();
    Get("/api/v1/runs/999", 404);
    // An id that is not a number is simply not found, while a malformed page or day below is a bad
    // request.
    Get("/api/v1/runs/abc", 404);
    Get("/api/v1/runs/1/replay", 404);
    Get("/api/v1/boards/open?page=0", 400);
    Get("/api/v1/boards/open?page=x", 400);
    // Well formed but not in the calendar, so checking the shape of the date is not enough.
    Get("/api/v1/boards/daily/2027-02-30", 400);
    Get("/api/v1/boards/daily/yesterday", 400);
    // A real day without runs is an empty board, not a missing one.
    EXPECT_TRUE(Get("/api/v1/boards/daily/2027-01-02")["runs"].empty());
    EXPECT_EQ(Get("/healthz")["ok"], true);
}

TEST_P(BoardApi, TheDailySeedComesFromTheSecretAndSendsItsRunsToTheDaysBoard) {
    StartBoard();
    const nlohmann::json daily = Get("/api/v1/daily");
    const std::string today = DayOf(std::time(nullptr));
    EXPECT_EQ(daily["date"], today);
    std::string secret, error;
    // Reads the secret the running board uses from its folder, so the seed can be worked out here
    // independently and compared.
    ASSERT_TRUE(LoadDailySecret(data_.path(), secret, error)) << error;
    EXPECT_EQ(daily["seed"].get<std::uint64_t>(), DailySeed(secret, today));
    EXPECT_EQ(board_.Log().find(secret), std::string::npos) << "the secret was printed";

    // Today's seed with the background at rest: the day's board.
    static std::uint64_t seed;
    // Static so that the lambda can read it without a capture. It is assigned apart from its
    // declaration because a static is initialised once per process, and the second store's pass
    // would otherwise keep the first one's seed.
    seed = DailySeed(secret, today);
    const std::string run = Altered(Runs().short_run, [](Replay& r) {
        r.header.random_state = seed;
        r.header.scroll_bits = 0;
        r.header.date = std::time(nullptr);
    });
    int status = 0;
    const nlohmann::json queued = Post(run, "Ana", kKey, status);
    ASSERT_EQ(status, 202) << queued;
    EXPECT_EQ(Get("/api/v1/runs/" + queued["id"].dump())["board"], "daily/" + today);

    // Yesterday's seed and date, a day later: closed.
    static std::uint64_t old_seed;
    // Twenty-five hours back lands on an earlier day at any hour: at 12:00 it is 11:00 yesterday,
    // at 00:30 it is 23:30 two days before. Seed and date are both taken from this moment, so they
    // agree with each other and the closed day is what refuses the run.
    const std::int64_t yesterday = std::time(nullptr) - 86400 - 3600;
    old_seed = DailySeed(secret, DayOf(yesterday));
    static std::int64_t old_date;
    old_date = yesterday;
    const std::string late = Altered(Runs().short_run, [](Replay& r) {
        r.header.random_state = old_seed;
        r.header.scroll_bits = 0;
        r.header.date = old_date;
    });
    const nlohmann::json closed = Post(late, "Ana", kKey, status);
    EXPECT_EQ(status, 400) << closed;
    EXPECT_NE(closed["reason"].get<std::string>().find("is closed"), std::string::npos) << closed;
}

// Until the run is settled; its last answer.
nlohmann::json Settled(BoardProcess& board, const nlohmann::json& id) {
    // Stays null until a first 200 answer. If the wait runs out, the last answer is returned still
    // "queued", and the caller's check of the state fails.
    nlohmann::json run;
    httplib::Client c = board.Client();
    WaitFor([&] {
        auto res = c.Get(("/api/v1/runs/" + id.dump()).c_str());
        if (res && res->status == 200) run = nlohmann::json::parse(res->body);
        // The object test must come first: operator[] on a null value would turn it into an object
        // with a null state, which differs from "queued" and would end the wait at once.
        return run.is_object() && run["state"] != "queued";
    }, 60);
    return run;
}

struct VerifiedCase {
    const char* what;
    std::string bytes;
    const char* reason;  // part of the verifier's reason; "" for a run it accepts
};

// All of these are well formed enough to be accepted on upload with 202; what is wrong with them
// shows when a verifier takes them up.
std::vector<VerifiedCase> VerifiedCases() {
    const std::string run = Runs().short_run;
    return {
        {"a real run", run, ""},
        {"its score changed", Altered(run, [](Replay& r) { r.header.score += 100; }), "the replay says score 1"},
        {"one key changed", Altered(run, [](Replay& r) {
             // The longest stretch of held keys, with one of them let go.
             KeyRun* longest = nullptr;
             // Stretches with no key are passed over, since there would be no bit to clear. The
             // run must hold a key somewhere, or `longest` stays null.
             for (KeyRun& k : r.runs)
                 if (k.keys != 0 && (!longest || k.frames > longest->frames)) longest = &k;
             // Clears the lowest set bit and leaves the others: 0110 & 0101 gives 0100.
             longest->keys &= static_cast<std::uint16_t>(longest->keys - 1);
         }), "left the recorded run"},
        {"a digest forged", Altered(run, [](Replay& r) { r.digests[r.digests.size() / 2] ^= 1; }), "left the recorded run"},
        {"another game version", Altered(run, [](Replay& r) { r.header.game_version += 1; }), "played on version"},
        {"a run that never ends", Altered(run, [](Replay& r) {
             // 1,080,000 frames at 60 a second. The single key run and the 18,000 digests are made
             // to match, so the file agrees with itself and gets past the upload check.
             r.header.frames = 60u * 60u * 60u * 5u;  // five hours of standing still
             r.runs = {KeyRun{0, r.header.frames}};
             r.digests.assign(r.header.frames / 60, 0);
         }), "frames"},
    };
}

TEST_P(BoardApi, OnlyRunsTheVerifierAcceptsAreListedWithItsScore) {
    StartBoard({"--verifiers", "2"});
    std::vector<std::pair<VerifiedCase, nlohmann::json>> sent;
    // Everything is sent before anything is waited for, so the two verifiers have several runs
    // queued at once; the ids are kept beside their cases because runs may settle in another
    // order.
    for (const VerifiedCase& c : VerifiedCases()) {
        int status = 0;
        const nlohmann::json body = Post(c.bytes, "Ana", kKey, status);
        ASSERT_EQ(status, 202) << c.what << ": " << body;
        sent.emplace_back(c, body["id"]);
    }
    std::int64_t accepted_id = 0;
    for (const auto& [c, id] : sent) {
        const nlohmann::json run = Settled(board_, id);
        if (c.reason[0] == 0) {
            EXPECT_EQ(run["state"], "verified") << c.what << ": " << run;
            // First of one: refused and queued runs do not count towards the ranking.
            EXPECT_EQ(run["rank"], 1) << c.what;
            EXPECT_EQ(run["of"], 1) << c.what;
            accepted_id = id.get<std::int64_t>();
        } else {
            EXPECT_EQ(run["state"], "refused") << c.what << ": " << run;
            EXPECT_NE(run["reason"].get<std::string>().find(c.reason), std::string::npos) << c.what << ": " << run;
            EXPECT_TRUE(run["score"].is_null()) << c.what;
            Get("/api/v1/runs/" + id.dump() + "/replay", 404);
        }
    }
    const nlohmann::json open = Get("/api/v1/boards/open");
    ASSERT_EQ(open["runs"].size(), 1u) << open;
    EXPECT_EQ(open["runs"][0]["id"], accepted_id);
    // The verifier's own numbers, which are the file's for a real run.
    Replay replay;
    std::string reason;
    ASSERT_TRUE(DecodeReplay(Runs().short_run, replay, reason));
    EXPECT_EQ(open["runs"][0]["score"], replay.header.score);
    EXPECT_EQ(open["runs"][0]["frames"], replay.header.frames);
    httplib::Client c = board_.Client();
    auto replay_res = c.Get(("/api/v1/runs/" + std::to_string(accepted_id) + "/replay").c_str());
    ASSERT_TRUE(replay_res);
    // The download must be the uploaded file byte for byte, not a re-encoding of it.
    EXPECT_EQ(replay_res->body, Runs().short_run);

    // The page lists it with its link to watch, and its own page shows the verifier's figures.
    auto page = c.Get("/");
    ASSERT_TRUE(page);
    EXPECT_NE(page->body.find(">Ana</a>"), std::string::npos);
    EXPECT_NE(page->body.find(">Watch</a>"), std::string::npos);
    EXPECT_EQ(page->body.find("<script"), std::string::npos);
    auto own = c.Get(("/runs/" + std::to_string(accepted_id)).c_str());
    ASSERT_TRUE(own);
    // Matches any figure below one change a second, without fixing the exact decimals.
    EXPECT_NE(own->body.find("Key changes a second</dt><dd>0."), std::string::npos) << own->body;
    EXPECT_EQ(own->body.find("not measured"), std::string::npos);

    // The name is Ana's key's now: another key is refused, Ana's own goes on.
    int status = 0;
    const nlohmann::json taken = Post(Variant(Runs().short_run, 3), "Ana", kOtherKey, status);
    EXPECT_EQ(status, 409) << taken;
    EXPECT_EQ(taken.dump().find(kOtherKey), std::string::npos);
    // Nothing waits for this run to settle, so a verifier may be playing it during the checks that
    // follow.
    Post(Variant(Runs().short_run, 4), "Ana", kKey, status);
    EXPECT_EQ(status, 202);

    // The admin's list of refusals names each with its reason; hiding takes the run off the board.
    std::string out;
    {
        TempFolder logs;
        std::vector<std::string> args = {BLAZEWICK_BOARD_PROGRAM, "list", "--refused", "--data", data_.path()};
        if (!database_.empty()) args.insert(args.end(), {"--database", database_});
        ASSERT_EQ(RunProgram(args, logs.path() + "/out"), 0);
        std::ifstream in(logs.path() + "/out");
        out.assign(std::istreambuf_iterator<char>(in), {});
        // Reuses the argument list: "list" and "--refused" give way to "hide" and the run's id,
        // while the store options behind them stay as they are.
        args[1] = "hide";
        args[2] = std::to_string(accepted_id);
        ASSERT_EQ(RunProgram(args, logs.path() + "/hide"), 0);
    }
    for (const VerifiedCase& vc : VerifiedCases()) {
        if (vc.reason[0] != 0) {
            EXPECT_NE(out.find(vc.reason), std::string::npos) << vc.what << " not in:\n" << out;
        }
    }
    const nlohmann::json after = Get("/api/v1/boards/open");
    // Looks for the hidden id rather than an empty board, because the last variant uploaded may
    // have been listed by now.
    for (const nlohmann::json& listed : after["runs"]) EXPECT_NE(listed["id"], accepted_id);
    Get("/api/v1/runs/" + std::to_string(accepted_id) + "/replay", 404);
}

// A real daily run: the bot plays from the day's seed (the simulator's --run-seed), and the
// board plays it again and lists it on the day's board with its own score.
TEST_P(BoardApi, ABotRunFromTheDaysSeedIsVerifiedOnTheDaysBoard) {
    StartBoard({"--verifiers", "1"});
    TempFolder work;
    const std::string assets = BLAZEWICK_ASSET_DIR;
    ASSERT_EQ(RunProgram({"/bin/cp", assets + "/Graphics.data", assets + "/Sound.data", work.path()}), 0);
    std::string day, bytes;
    std::uint64_t seed = 0;
    nlohmann::json queued;
    // A run recorded across midnight UTC belongs to the day it began, which /api/v1/daily no
    // longer names: then once more, on the new day.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const nlohmann::json daily = Get("/api/v1/daily");
        day = daily["date"].get<std::string>();
        const std::string seed_text = daily["seed_text"].get<std::string>();
        // The simulator is given the seed as text, which keeps all 64 bits; a reader holding JSON
        // numbers as doubles would round those above 2^53. The next check holds the two forms
        // equal.
        seed = std::stoull(seed_text);
        ASSERT_EQ(seed, daily["seed"].get<std::uint64_t>());
        const std::string replay = work.path() + "/daily.replay";
        ASSERT_EQ(RunProgram({BLAZEWICK_SIM_PROGRAM, "--seed", "11", "--bot", "3", "--frames", "2400", "--no-render",
                              "--run-seed", seed_text, "--record", replay, "--workdir", work.path()},
                             work.path() + "/sim.out"),
                  0);
        std::ifstream in(replay, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
        int status = 0;
        queued = Post(bytes, "Dana", kKey, status);
        ASSERT_EQ(status, 202) << queued;
        // The same date before recording and after the upload means no midnight fell between, so
        // the run belongs to `day`. Otherwise the loop records again with the new day's seed, and
        // the later values replace the earlier ones.
        if (Get("/api/v1/daily")["date"] == day) break;
    }
    Replay replay;
    std::string reason;
    ASSERT_TRUE(DecodeReplay(bytes, replay, reason)) << reason;
    EXPECT_EQ(replay.header.random_state, seed);
    EXPECT_EQ(replay.header.scroll_bits, 0u);
    // A score of zero would make the comparisons with the board's score below prove little.
    ASSERT_GT(replay.header.score, 0);

    const nlohmann::json run = Settled(board_, queued["id"]);
    EXPECT_EQ(run["state"], "verified") << run;
    EXPECT_EQ(run["board"], "daily/" + day);
    EXPECT_EQ(run["score"], replay.header.score);
    const nlohmann::json board = Get("/api/v1/boards/daily/" + day);
    // One run even after a second attempt, since the first one's run belongs to the day before.
    ASSERT_EQ(board["runs"].size(), 1u) << board;
    EXPECT_EQ(board["runs"][0]["id"], queued["id"]);
    EXPECT_EQ(board["runs"][0]["name"], "Dana");
    EXPECT_EQ(board["runs"][0]["rank"], 1);
    EXPECT_EQ(board["runs"][0]["score"], replay.header.score);
    EXPECT_EQ(board["runs"][0]["frames"], replay.header.frames);
}

// StartBoard compares against "postgresql" exactly, and any other value runs on the embedded
// store. The values also serve as test name suffixes, so they must be unique and made of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Stores, BoardApi, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& info) { return info.param; });

}  // namespace
