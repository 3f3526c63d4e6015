// The verifying work shared through the database: a verifier killed in the middle of a job,
// and two boards and three verifiers on one PostgreSQL taking 2,000 uploads at once, with one
// of each killed during it. Every run is verified exactly once, none lost, none twice.
#include <dirent.h>
#include <gtest/gtest.h>
#include <signal.h>

#include <atomic>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <thread>

#include "board/store/store.h"
#include "tests/board/board_fixture.h"
#include "tests/board/postgres_shared.h"

namespace {

// Runs boards and verifiers as separate processes over one store, SQLite or PostgreSQL, and ends
// some with SIGKILL to see that the queued work survives them. The boards start with no verifiers
// of their own, so an upload stays queued until a separate `work` process takes it under a lease.
// The tests upload over HTTP, then open the same store themselves and read the state and the
// number of verifications of the runs there. StoreArgs gives the processes of one test the same
// data folder and database, which is what lets them share the queue.
const std::string kKey = "00112233445566778899aabbccddeeff";

// Whether the process has a child: a verifier in the middle of a job has its blazewick-verify.
bool HasChild(pid_t parent) {
    // If /proc cannot be opened, the loop ends at once and the answer is false.
    DIR* proc = opendir("/proc");
    bool found = false;
    while (dirent* e = proc ? readdir(proc) : nullptr) {
        if (e->d_name[0] < '0' || e->d_name[0] > '9') continue;
        std::ifstream stat(std::string("/proc/") + e->d_name + "/stat");
        std::string line;
        // A process may end between the listing and this read; the line is then empty, no ')' is
        // found and the entry is skipped.
        std::getline(stat, line);
        // The process name may itself hold spaces or ')', so the fields are counted from the last
        // one: `71 (a) b) S 40` leaves `S 40`, state S and parent 40.
        const std::size_t close = line.rfind(')');
        if (close == std::string::npos) continue;
        std::istringstream rest(line.substr(close + 2));
        std::string state;
        int ppid = 0;
        rest >> state >> ppid;
        if (ppid == parent) found = true;
    }
    if (proc) closedir(proc);
    return found;
}

// An empty database leaves --database out, which is how the SQLite case is run.
std::vector<std::string> StoreArgs(const std::string& data, const std::string& database) {
    std::vector<std::string> args = {"--data", data};
    if (!database.empty()) args.insert(args.end(), {"--database", database});
    return args;
}

// Appends to its own copy of `a`, so store_args stays as it was for the next process.
std::vector<std::string> With(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

class VerifierKilled : public ::testing::TestWithParam<std::string> {};

TEST_P(VerifierKilled, AJobIsVerifiedOnceLaterWhenItsVerifierDies) {
    TempFolder data;
    const std::string database = GetParam() == "postgresql" ? SharedPostgres().NewDatabase() : "";
    const auto store_args = StoreArgs(data.path(), database);
    std::string error;
    BoardProcess board;
    // With no verifier in the board, the run cannot be settled before `first` starts.
    ASSERT_TRUE(board.Start(With(store_args, {"--verifiers", "0"}), true, error)) << error;
    httplib::Client c = board.Client();
    int status = 0;
    const auto id = nlohmann::json::parse(Upload(c, Runs().long_run, "Bo", kKey, status))["id"].get<std::int64_t>();
    ASSERT_EQ(status, 202);

    BoardProcess first;
    ASSERT_TRUE(first.Start(With({"work"}, With(store_args, {"--lease", "2"})), false, error));
    ASSERT_TRUE(WaitFor([&] { return HasChild(first.pid()); }, 20)) << "the verifier never started its job";
    // SIGKILL cannot be caught, so the verifier has no chance to hand its job back; only the lease
    // can free it.
    first.Kill(SIGKILL);
    // The lease was already running by now, so less than its full 2 s may remain; the bound at the
    // end is therefore 1.5 s.
    const auto killed_at = std::chrono::steady_clock::now();

    std::unique_ptr<Store> store = OpenStore(database, data.path(), error);
    ASSERT_TRUE(store) << error;
    StoredRun run;
    bool found = false;
    ASSERT_TRUE(store->GetRun(id, run, found, error)) << error;
    EXPECT_EQ(run.state, "queued") << "settled by a verifier that was killed";

    BoardProcess second;
    ASSERT_TRUE(second.Start(With({"work"}, With(store_args, {"--lease", "2"})), false, error));
    ASSERT_TRUE(WaitFor([&] {
        store->GetRun(id, run, found, error);
        return run.state != "queued";
    }, 60)) << second.Log();
    EXPECT_EQ(run.state, "verified") << run.reason;
    // The attempt cut short by the kill must not count, so the second verifier's is the only one.
    EXPECT_EQ(run.verifications, 1);
    // Taken again only once its lease ran out.
    EXPECT_GE(std::chrono::steady_clock::now() - killed_at, std::chrono::milliseconds(1500));
}

INSTANTIATE_TEST_SUITE_P(Stores, VerifierKilled, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& info) { return info.param; });

// Two boards and three verifiers on one PostgreSQL; `kill_some` kills one of each midway.
void Crowd(bool kill_some) {
    TempFolder data;
    const std::string database = SharedPostgres().NewDatabase();
    const auto store_args = StoreArgs(data.path(), database);
    std::string error;
    BoardProcess boards[2];
    for (BoardProcess& b : boards)
        ASSERT_TRUE(b.Start(With(store_args, {"--verifiers", "0", "--upload-rate", "1000000"}), true, error)) << error;
    BoardProcess verifiers[3];
    for (BoardProcess& v : verifiers) ASSERT_TRUE(v.Start(With({"work"}, With(store_args, {"--lease", "3"})), false, error));

    constexpr int kUploads = 2000;
    std::vector<std::string> bodies;
    // Each upload gets a variant number of its own, 100 to 2099, since 2,000 different ids are
    // expected back.
    for (int i = 0; i < kUploads; ++i) bodies.push_back(Variant(Runs().short_run, 100 + i));
    // 0 means not accepted yet. A slot is written only by the client that drew its index, so the
    // vector needs no lock.
    std::vector<std::int64_t> ids(kUploads, 0);
    std::atomic<int> next{0}, accepted{0};
    const int ports[2] = {boards[0].port(), boards[1].port()};
    std::vector<std::thread> clients;
    for (int t = 0; t < 32; ++t) {
        clients.emplace_back([&, t] {
            // Each client draws the next index until they run out; the 32 clients overshoot by one
            // draw each, which the comparison discards.
            for (int i; (i = next++) < kUploads;) {
                // To either board; to the other when one is gone.
                for (int attempt = 0; attempt < 20 && ids[static_cast<std::size_t>(i)] == 0; ++attempt) {
                    // Client 3 starts at board 1, then tries board 0, then 1 again, up to 20
                    // times, so a killed board only costs it attempts.
                    httplib::Client c("127.0.0.1", ports[(t + attempt) % 2]);
                    c.set_connection_timeout(2);
                    c.set_read_timeout(10);
                    int status = 0;
                    const std::string body = Upload(c, bodies[static_cast<std::size_t>(i)], "Crowd", kKey, status);
                    if (status == 202) {
                        ids[static_cast<std::size_t>(i)] = nlohmann::json::parse(body)["id"].get<std::int64_t>();
                        ++accepted;
                    }
                }
            }
        });
    }
    if (kill_some) {
        // Waits for 666 accepted uploads, so the kill falls while clients are still sending and
        // verifiers have work.
        ASSERT_TRUE(WaitFor([&] { return accepted >= kUploads / 3; }, 60));
        verifiers[1].Kill(SIGKILL);
        boards[1].Kill(SIGKILL);
    }
    for (std::thread& t : clients) t.join();
    // The ids are read only after the joins; a 0 left here is an upload that failed at both boards
    // on all its attempts.
    for (int i = 0; i < kUploads; ++i) ASSERT_NE(ids[static_cast<std::size_t>(i)], 0) << "upload " << i << " never accepted";

    std::unique_ptr<Store> store = OpenStore(database, data.path(), error);
    ASSERT_TRUE(store) << error;
    std::int64_t queued = 0;
    // A failed count does not pass for an empty queue: both the call and the zero are required.
    ASSERT_TRUE(WaitFor([&] { return store->QueuedCount(queued, error) && queued == 0; }, 240)) << queued << " still queued";
    std::map<std::string, int> states;
    int twice = 0;
    std::set<std::int64_t> distinct;
    for (std::int64_t id : ids) {
        StoredRun run;
        bool found = false;
        ASSERT_TRUE(store->GetRun(id, run, found, error)) << error;
        ASSERT_TRUE(found) << "run " << id << " lost";
        ++states[run.state];
        // Counts a run verified never as well as one verified more than once.
        if (run.verifications != 1) ++twice;
        distinct.insert(id);
    }
    // Two uploads answered with the same id would shrink the set below 2,000.
    EXPECT_EQ(distinct.size(), static_cast<std::size_t>(kUploads));
    EXPECT_EQ(states["verified"], kUploads);
    EXPECT_EQ(twice, 0) << "runs not settled exactly once";
    std::vector<StoredRun> listed;
    ASSERT_TRUE(store->ListBoard("open", 0, 100, listed, error)) << error;
    EXPECT_EQ(listed.size(), 100u);
}

TEST(BoardCrowd, TwoBoardsAndThreeVerifiersOnOnePostgresVerifyEveryUploadOnce) { Crowd(false); }

TEST(BoardCrowd, OneBoardAndOneVerifierKilledDuringItLoseNothing) { Crowd(true); }

}  // namespace
