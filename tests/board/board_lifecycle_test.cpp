// The board as a process: a database it cannot open, admin commands, SIGTERM, and kill -9
// during uploads losing no run it answered 202 for.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>

#include <atomic>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <set>
#include <thread>

#include "tests/board/board_fixture.h"
#include "tests/board/postgres_shared.h"

namespace {

// Runs the board program from outside and checks its exit status, its output and its HTTP answers.
// Commands that should end by themselves go through RunBoard, which waits for them; servers are
// BoardProcess objects that stay up across requests. The servers get `--verifiers 0`, so these
// tests look at storing and serving runs, not at judging them. The kill test restarts a board on
// the same data and asks for each run it had accepted.
const std::string kKey = "0123456789abcdef0123456789abcdef";

// Runs the board to its end; its status, and what it printed in `out`.
int RunBoard(const std::vector<std::string>& args, std::string& out) {
    // A new folder for each call: RunProgram appends to its log, so a shared file would mix in the
    // output of earlier commands and upset the line counts.
    TempFolder logs;
    const std::string log = logs.path() + "/out";
    std::vector<std::string> argv = {BLAZEWICK_BOARD_PROGRAM};
    argv.insert(argv.end(), args.begin(), args.end());
    const int status = RunProgram(argv, log);
    std::ifstream in(log);
    out.assign(std::istreambuf_iterator<char>(in), {});
    return status;
}

// Three ways for the store to fail: a server that cannot be reached, a file with the wrong
// contents, and a schema numbered too high. Each has to end the program with status 1 and a single
// line that names the cause.
TEST(BoardStart, ADatabaseThatCannotBeOpenedOrMigratedIsOneLineAndExitOne) {
    TempFolder data;
    std::string out;
    EXPECT_EQ(RunBoard({"--data", data.path(), "--database", "postgresql://127.0.0.1:1/none", "--verifiers", "0"}, out), 1);
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
    EXPECT_NE(out.find("127.0.0.1:1/none"), std::string::npos) << out;

    // A file that is not a database.
    {
        // Without `--database` the store is board.sqlite in the data folder, so the junk goes
        // under that name.
        std::ofstream junk(data.path() + "/board.sqlite");
        junk << "not a database, but long enough to be read as one's first page header....";
    }
    EXPECT_EQ(RunBoard({"--data", data.path(), "--verifiers", "0"}, out), 1);
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
    EXPECT_NE(out.find("board.sqlite"), std::string::npos) << out;

    // A schema from a newer board.
    TempFolder newer;
    std::string error;
    BoardProcess first;
    ASSERT_TRUE(first.Start({"--data", newer.path(), "--verifiers", "0"}, true, error)) << error;
    // The first board ran only to create its schema. Kill waits for its exit, so it has let go of
    // the database before the row for version 99 is added by hand.
    first.Kill(SIGTERM);
    sqlite3* db = nullptr;
    sqlite3_open((newer.path() + "/board.sqlite").c_str(), &db);
    sqlite3_exec(db, "INSERT INTO schema_migrations VALUES (99, 0)", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    EXPECT_EQ(RunBoard({"--data", newer.path(), "--verifiers", "0"}, out), 1);
    EXPECT_NE(out.find("newer than this board's"), std::string::npos) << out;
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
}

// The admin commands are separate processes working on the data folder of a running server. The
// server's next answer has to show the change, so the hidden flag must not be remembered from an
// earlier read.
TEST(BoardStart, AdminHidesAndShowsRunsAgain) {
    TempFolder data;
    std::string error, out;
    BoardProcess board;
    ASSERT_TRUE(board.Start({"--data", data.path(), "--verifiers", "0"}, true, error)) << error;
    httplib::Client c = board.Client();
    int status = 0;
    const auto id = nlohmann::json::parse(Upload(c, Runs().short_run, "Ana", kKey, status))["id"].get<int>();
    ASSERT_EQ(status, 202);
    EXPECT_EQ(RunBoard({"hide", std::to_string(id), "--data", data.path()}, out), 0) << out;
    EXPECT_EQ(nlohmann::json::parse(c.Get(("/api/v1/runs/" + std::to_string(id)).c_str())->body)["hidden"], true);
    EXPECT_EQ(RunBoard({"unhide", std::to_string(id), "--data", data.path()}, out), 0) << out;
    EXPECT_EQ(nlohmann::json::parse(c.Get(("/api/v1/runs/" + std::to_string(id)).c_str())->body)["hidden"], false);
    // An id with no run gives status 1, while an argument that is not a number counts as wrong
    // usage and gives 2.
    EXPECT_EQ(RunBoard({"hide", "999", "--data", data.path()}, out), 1) << out;
    EXPECT_EQ(RunBoard({"hide", "x", "--data", data.path()}, out), 2) << out;
    EXPECT_EQ(RunBoard({"list", "--refused", "--data", data.path()}, out), 0) << out;
    EXPECT_EQ(out, "no refused runs\n");
}

TEST(BoardStart, SigtermFinishesTheRequestUnderWayThenStops) {
    TempFolder data;
    std::string error;
    BoardProcess board;
    ASSERT_TRUE(board.Start({"--data", data.path(), "--verifiers", "0"}, true, error)) << error;
    // An upload whose body arrives slowly, with the stop asked for in the middle of it.
    const int port = board.port();
    std::atomic<int> status{0};
    std::thread slow([&] {
        httplib::Client c("127.0.0.1", port);
        c.set_read_timeout(20);
        const std::string bytes = Runs().short_run;
        std::size_t sent = 0;
        auto res = c.Post("/api/v1/runs", {{"Blazewick-Name", "Ana"}, {"Blazewick-Key", kKey}}, bytes.size(),
                          [&](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                              // The provider sleeps before handing over any of the body, which
                              // keeps the request open for those 600 ms.
                              if (offset == 0) std::this_thread::sleep_for(std::chrono::milliseconds(600));
                              sink.write(bytes.data() + offset, bytes.size() - offset);
                              sent = bytes.size();
                              return true;
                          },
                          "application/octet-stream");
        status = res ? res->status : -1;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    // Plain kill rather than BoardProcess::Kill, which would wait for the exit without limit; the
    // stop is held to 10 seconds below.
    kill(board.pid(), SIGTERM);
    slow.join();
    EXPECT_EQ(status.load(), 202);
    EXPECT_TRUE(WaitFor([&] { return !board.Running(); }, 10)) << "still running after SIGTERM";
    EXPECT_NE(board.Log().find("blazewick-board: stopped"), std::string::npos) << board.Log();
}

TEST(BoardStart, WithWebItServesTheBrowserBuildBesideTheBoard) {
    TempFolder data, web;
    {
        std::ofstream page(web.path() + "/index.html");
        page << "<!doctype html><title>Blazewick!</title>";
    }
    std::string error, out;
    BoardProcess board;
    ASSERT_TRUE(board.Start({"--data", data.path(), "--verifiers", "0", "--web", web.path()}, true, error)) << error;
    httplib::Client c = board.Client();
    auto game = c.Get("/play/index.html");
    ASSERT_TRUE(game);
    EXPECT_EQ(game->status, 200);
    EXPECT_EQ(game->body, "<!doctype html><title>Blazewick!</title>");
    auto front = c.Get("/");
    ASSERT_TRUE(front);
    EXPECT_NE(front->body.find("href=\"/play/\""), std::string::npos);
    // A web folder that does not exist has to stop the board at startup. RunBoard waits for the
    // program to end, so a board that served anyway would hang the test here.
    EXPECT_EQ(RunBoard({"--data", data.path(), "--verifiers", "0", "--web", web.path() + "/none"}, out), 1);
    EXPECT_NE(out.find("/none"), std::string::npos) << out;
}

// The parameter names the store under test, `sqlite` or `postgresql`.
class BoardKilled : public ::testing::TestWithParam<std::string> {};

TEST_P(BoardKilled, EveryRunAnswered202IsThereAfterARestart) {
    TempFolder data;
    std::vector<std::string> args = {"--data", data.path(), "--verifiers", "0", "--upload-rate", "100000"};
    if (GetParam() == "postgresql") {
        args.push_back("--database");
        args.push_back(SharedPostgres().NewDatabase());
    }
    std::string error;
    BoardProcess board;
    ASSERT_TRUE(board.Start(args, true, error)) << error;
    std::mutex mutex;
    std::set<int> answered;
    std::atomic<int> next{0};
    std::atomic<bool> stop{false};
    std::vector<std::thread> clients;
    for (int t = 0; t < 8; ++t) {
        clients.emplace_back([&] {
            httplib::Client c = board.Client();
            while (!stop) {
                int status = 0;
                const std::string body = Upload(c, Variant(Runs().short_run, ++next), "Ana", kKey, status);
                // After the kill, Upload gives status 0 and the loop goes round until `stop` is
                // set. A run may have been stored with its answer lost; it is not recorded here,
                // since the promise covers only runs answered 202.
                if (status != 202) continue;
                std::lock_guard<std::mutex> lock(mutex);
                answered.insert(nlohmann::json::parse(body)["id"].get<int>());
            }
        });
    }
    ASSERT_TRUE(WaitFor([&] { std::lock_guard<std::mutex> lock(mutex); return answered.size() >= 200; }, 30));
    // Killed before the clients are told to stop, so that uploads are still arriving when the
    // board dies.
    board.Kill(SIGKILL);
    stop = true;
    for (std::thread& t : clients) t.join();

    BoardProcess again;
    // The same arguments mean the same data folder and database; only the port is new, since Start
    // picks one each time.
    ASSERT_TRUE(again.Start(args, true, error)) << error;
    httplib::Client c = again.Client();
    int missing = 0;
    for (int id : answered) {
        auto res = c.Get(("/api/v1/runs/" + std::to_string(id)).c_str());
        if (!res || res->status != 200) ++missing;
    }
    EXPECT_EQ(missing, 0) << "of " << answered.size() << " runs answered 202";
}

// The parameter also becomes the end of the test's name, so a new value may hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Stores, BoardKilled, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& info) { return info.param; });

}  // namespace
