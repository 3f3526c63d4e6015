// The game's board link against a real board on loopback (started by the fixture), and against
// a listener of the test's own that hangs or answers as a hostile board would.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

#include "platform/board/board_link.h"
#include "platform/replay/replay_file.h"
#include "platform/replay/replay_folder.h"
#include "tests/board/board_fixture.h"

namespace {

// Drives the game's board link through its public calls and checks the states it reports, the
// files it leaves and the requests a board receives. The link is global to the process: a test
// starts it with a GameFolder's config, queues a run or asks for something, then polls until the
// expected state shows. Closing and reopening the game is played by stopping the link and starting
// it on the same GameFolder, whose queue folder carries runs and answers across. The first tests
// talk to a real BoardProcess, the later ones to CannedBoard, which sends fixed bytes or stays
// silent.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteFile(const std::string& path, const std::string& bytes) {
    // The stream is a temporary, closed at the end of this statement, so the file is complete when
    // WriteFile returns.
    std::ofstream(path, std::ios::binary) << bytes;
}

int Count(const std::string& text, const std::string& what) {
    int n = 0;
    // Moving on by one character counts overlapping matches too: "aa" is found twice in "aaa".
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// PollBoardLink as the game calls it, once a "frame", until `done` or `seconds` pass.
template <typename F>
bool PollUntil(F done, double seconds) {
    // Polling comes before the check, so `done` sees the state left by the newest poll. A `done`
    // that never holds turns this into polling for a fixed time.
    return WaitFor([&] {
        PollBoardLink();
        return done();
    }, seconds);
}

std::string StateText(const std::string& run) { return BoardRunStateText(BoardStateOfRun(run)); }

// A game's data folder: its kept runs and the board's queue and key.
struct GameFolder {
    // Declared before `replays`, whose initializer uses its path: members are initialized in the
    // order of their declaration.
    TempFolder folder;
    std::string replays = folder.path() + "/replays";
    GameFolder() { std::filesystem::create_directories(replays); }

    // Calls on one GameFolder give the same queue, key and kept-runs paths, so a link started
    // again picks up where the last one stopped.
    BoardLinkConfig Config(int port, const std::string& name = "Queue") const {
        BoardLinkConfig c;
        c.address = "http://127.0.0.1:" + std::to_string(port);
        c.name = name;
        c.queue_folder = folder.path() + "/board-queue";
        c.key_file = folder.path() + "/board.key";
        c.kept_runs_folder = replays;
        return c;
    }
    // `bytes` kept as a run: its file name.
    std::string Keep(const std::string& bytes, int n = 0) const {
        // `bytes` needs a header that decodes, since the file name is made from its date and
        // score. `n` keeps apart runs that share both.
        ReplayHeader h;
        std::string reason;
        EXPECT_TRUE(DecodeReplayHeader(bytes, h, reason)) << reason;
        const std::string name = ReplayFileName(h.date, n, h.score);
        WriteFile(replays + "/" + name, bytes);
        return name;
    }
    std::vector<std::string> Queue() const {
        std::vector<std::string> names;
        std::error_code ec;
        // With the error code a missing queue folder gives an empty list instead of an exception.
        // Folder order is unspecified, hence the sort, which lets tests compare the whole list.
        for (const auto& e : std::filesystem::directory_iterator(folder.path() + "/board-queue", ec))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
};

// Stops the link even when a failed ASSERT leaves a test early, so the next test can start its
// own. It also runs after tests that have already stopped the link.
struct LinkStopper {
    ~LinkStopper() { StopBoardLink(); }
};

// A board of the test's own on loopback: each connection gets `answer` once its request is in,
// or nothing at all (it hangs, holding the connection open) when `answer` is empty.
class CannedBoard {
public:
    // The zeroed port lets the kernel choose one. Listening starts before the thread does, so a
    // client can connect as soon as the constructor returns, even if accept4 has not been reached.
    explicit CannedBoard(std::string answer) : answer_(std::move(answer)) {
        listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t n = sizeof a;
        if (bind(listener_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || listen(listener_, 16) != 0 ||
            getsockname(listener_, reinterpret_cast<sockaddr*>(&a), &n) != 0)
            ADD_FAILURE() << "the canned board cannot listen";
        port_ = ntohs(a.sin_port);
        thread_ = std::thread([this] { Serve(); });
    }
    // Setting stop_ does not wake a blocked accept4; shutting the listener down makes it fail, and
    // Serve returns. The listener is closed only after the join, so the thread cannot use a
    // descriptor number that has been given to something else.
    ~CannedBoard() {
        stop_ = true;
        shutdown(listener_, SHUT_RDWR);
        thread_.join();
        close(listener_);
        std::lock_guard<std::mutex> lock(mutex_);
        for (int c : held_) close(c);
    }
    int port() const { return port_; }
    int Requests() {
        std::lock_guard<std::mutex> lock(mutex_);
        return requests_;
    }

private:
    void Serve() {
        while (!stop_) {
            const int c = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            if (c < 0) return;
            // The request's head, and its body by Content-Length.
            std::string in;
            char buffer[65536];
            // npos means the head has not ended yet and keeps the loop reading. With the blank
            // line at byte 100 and a Content-Length of 50, `need` becomes 100 + 4 + 50, and
            // reading stops at 154 bytes.
            std::size_t need = std::string::npos;
            while (in.size() < need) {
                const ssize_t got = read(c, buffer, sizeof buffer);
                if (got <= 0) break;
                in.append(buffer, static_cast<std::size_t>(got));
                const std::size_t head = in.find("\r\n\r\n");
                if (head != std::string::npos && need == std::string::npos) {
                    std::size_t length = 0;
                    const std::size_t at = in.find("Content-Length: ");
                    // 16 is the length of "Content-Length: ". The test against `head` ignores the
                    // same words inside a body, and without the header the length stays 0.
                    if (at != std::string::npos && at < head) length = std::stoul(in.substr(at + 16));
                    need = head + 4 + length;
                }
            }
            std::lock_guard<std::mutex> lock(mutex_);
            // Counted before the answer goes out, so a client that has its answer is already in
            // Requests.
            ++requests_;
            if (answer_.empty()) {
                // Closing the connection would tell the client that the exchange is over; holding
                // it open leaves only silence. The destructor closes these.
                held_.push_back(c);
                continue;
            }
            // send may take only part of a large answer, so it is repeated from where it stopped.
            // MSG_NOSIGNAL turns a client that has hung up into an error result instead of a
            // SIGPIPE, which would end the test program.
            for (std::size_t sent = 0; sent < answer_.size();) {
                const ssize_t n = send(c, answer_.data() + sent, answer_.size() - sent, MSG_NOSIGNAL);
                if (n <= 0) break;
                sent += static_cast<std::size_t>(n);
            }
            close(c);
        }
    }

    std::string answer_;
    int listener_ = -1;
    int port_ = 0;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    // Guards held_ and requests_, which Serve changes on its own thread while tests read the
    // count.
    std::mutex mutex_;
    std::vector<int> held_;
    int requests_ = 0;
};

// Every line in `extra_headers` has to end with \r\n itself, as it is placed straight before the
// next header. `Connection: close` matches CannedBoard, which closes after each answer.
std::string HttpAnswer(int status, const std::string& body, const std::string& extra_headers = "") {
    return "HTTP/1.1 " + std::to_string(status) + " X\r\nContent-Type: application/json\r\nContent-Length: " +
           std::to_string(body.size()) + "\r\n" + extra_headers + "Connection: close\r\n\r\n" + body;
}

class BoardLinkTest : public ::testing::Test {
protected:
    // Each start uses the same data_ folder, so a second board finds the runs of the first.
    // Passing the earlier port as well lets a game with an unchanged address reach it.
    void StartBoard(const std::vector<std::string>& extra = {}, int port = 0) {
        std::vector<std::string> args = {"--data", data_.path()};
        args.insert(args.end(), extra.begin(), extra.end());
        std::string error;
        board_ = std::make_unique<BoardProcess>();
        ASSERT_TRUE(board_->Start(args, true, error, port)) << error;
        logs_ += "";
    }
    void StopBoard() {
        // Saved here because the next StartBoard replaces this BoardProcess, whose destructor
        // deletes its log file.
        logs_ += board_->Log();
        board_->Kill(SIGTERM);
    }
    nlohmann::json Get(const std::string& path) {
        httplib::Client c = board_->Client();
        auto res = c.Get(path.c_str());
        if (!res) return {};
        // The `false` turns parse exceptions off: a body that is not JSON gives a discarded value,
        // while no answer at all gives null.
        return nlohmann::json::parse(res->body, nullptr, false);
    }
    // Every upload the board's processes took, by their logs.
    int Uploads() { return Count(logs_ + (board_ ? board_->Log() : ""), "\"POST /api/v1/runs\""); }

    TempFolder data_;
    std::unique_ptr<BoardProcess> board_;
    std::string logs_;
    // Declared last and so destroyed first: the link stops before the board is killed and its data
    // folder removed.
    LinkStopper stopper_;
};

// --- a real board ---

TEST_F(BoardLinkTest, ABotRunSentByTheSimulatorIsVerifiedWithItsScore) {
    // No `--verifiers 0` here, since the test needs a verdict.
    StartBoard();
    TempFolder work;
    const std::string assets = BLAZEWICK_ASSET_DIR;
    RunProgram({"/bin/cp", assets + "/Graphics.data", assets + "/Sound.data", work.path()});
    const std::string out = work.path() + "/sim.out";
    // The simulator plays the game's part: given `--board`, it sends the run it recorded and
    // prints the verdict, so the rank is already in its output when RunProgram returns.
    const int status = RunProgram({BLAZEWICK_SIM_PROGRAM, "--seed", "3", "--bot", "3", "--frames", "3000", "--no-render",
                                   "--record", work.path() + "/run.replay", "--workdir", work.path(), "--board",
                                   "http://127.0.0.1:" + std::to_string(board_->port()), "--name", "Robo"},
                                  out);
    const std::string said = ReadFile(out);
    ASSERT_EQ(status, 0) << said;
    Replay replay;
    std::string error;
    // The expected score is read from the recording instead of being written down here, and both
    // the simulator's output and the board's answer have to agree with it.
    ASSERT_TRUE(ReadReplay((work.path() + "/run.replay").c_str(), replay, error)) << error;
    const std::string score = std::to_string(replay.header.score);
    EXPECT_NE(said.find("recorded: score " + score + ","), std::string::npos) << said;
    EXPECT_NE(said.find("board: run 1 verified: rank 1 of 1, score " + score + "\n"), std::string::npos) << said;
    const nlohmann::json run = Get("/api/v1/runs/1");
    EXPECT_EQ(run["state"], "verified") << run;
    EXPECT_EQ(run["name"], "Robo");
    EXPECT_EQ(run["score"], replay.header.score);
    // The key the simulator made stays in its working folder, private.
    struct stat key{};
    ASSERT_EQ(stat((work.path() + "/board.key").c_str(), &key), 0);
    // The mask drops the file type from st_mode and leaves the permission bits; 0600 is reading
    // and writing for the owner alone.
    EXPECT_EQ(key.st_mode & 0777, 0600u);
    EXPECT_EQ(said.find(ReadFile(work.path() + "/board.key").substr(0, 32)), std::string::npos) << "the key was printed";
}

TEST_F(BoardLinkTest, ARunWaitsForAStoppedBoardAndIsSentOnceAfterARestart) {
    GameFolder game;
    // Chosen before any board exists, because one address has to fail at first and then reach two
    // boards in turn.
    const int port = FreePort();
    const std::string run = game.Keep(Runs().short_run);
    std::string error;

    // No board: the run waits, kept in the queue, and is never given up.
    ASSERT_TRUE(StartBoardLink(game.Config(port), error)) << error;
    ASSERT_TRUE(QueueRunForBoard(game.replays + "/" + run, error)) << error;
    EXPECT_TRUE(PollUntil([&] { return BoardStateOfRun(run).kind == BoardRunKind::Waiting; }, 20)) << StateText(run);
    EXPECT_EQ(StateText(run), "waiting for the board");
    StopBoardLink();
    EXPECT_EQ(game.Queue(), std::vector<std::string>{run});
    EXPECT_EQ(ReadFile(game.folder.path() + "/board-queue/" + run), Runs().short_run);

    // A board with no verifier takes it; the game is closed before the verdict.
    StartBoard({"--verifiers", "0"}, port);
    ASSERT_TRUE(StartBoardLink(game.Config(port), error)) << error;
    EXPECT_EQ(StateText(run), "waiting for the board") << "the queue was not read again at the start";
    // The run itself and a second file beside it make two entries; the second tells a later start
    // that the board already has this run.
    EXPECT_TRUE(PollUntil([&] { return game.Queue().size() == 2; }, 20)) << "no id kept for the run taken";
    // Half a second of plain polling, to show that the state stays put while no verifier gives a
    // verdict.
    PollUntil([] { return false; }, 0.5);
    EXPECT_EQ(StateText(run), "waiting for the board");
    StopBoardLink();
    StopBoard();

    // With verifiers the next start asks about the run it sent, and sends nothing again.
    StartBoard({}, port);
    ASSERT_TRUE(StartBoardLink(game.Config(port), error)) << error;
    EXPECT_TRUE(PollUntil([&] { return BoardStateOfRun(run).kind == BoardRunKind::Verified; }, 30)) << StateText(run);
    EXPECT_EQ(StateText(run), "verified: rank 1 of 1");
    StopBoardLink();
    // The verdict leaves one file in place of the two: the run's copy and its id are gone, and the
    // answer alone carries the result to later starts.
    EXPECT_EQ(game.Queue(), std::vector<std::string>{run + ".answer"});

    // Another start finds the answer kept, and has nothing to send.
    ASSERT_TRUE(StartBoardLink(game.Config(port), error)) << error;
    PollUntil([] { return false; }, 1);
    EXPECT_EQ(StateText(run), "verified: rank 1 of 1");
    StopBoardLink();
    // Counted over the logs of both boards together: the first took the upload, and the second was
    // only asked about it.
    EXPECT_EQ(Uploads(), 1) << logs_ << board_->Log();
    const nlohmann::json open = Get("/api/v1/boards/open");
    ASSERT_EQ(open["runs"].size(), 1u) << open;
    EXPECT_EQ(open["runs"][0]["name"], "Queue");
}

TEST_F(BoardLinkTest, ARefusingBoardGivesItsReasonAndTheRunIsGivenUp) {
    StartBoard();
    struct Case {
        const char* what;
        std::string bytes;
        std::string name;
        std::string reason;  // in the state's text after "refused: "
    };
    // The first two cases reach the board. The name has 17 letters, one over the limit, and the
    // score is raised in a file that still decodes, so only replaying it shows the lie. An empty
    // reason marks the practice run, which QueueRunForBoard has to turn down itself.
    const Case cases[] = {
        {"a name past 16 characters", Variant(Runs().short_run, 1), "ABCDEFGHIJKLMNOPQ", "16"},
        {"a score the play never made", Altered(Runs().short_run, [](Replay& r) { r.header.score += 1000; }), "Liar",
         "score"},
        {"a practice run", Runs().short_run, "Queue", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new folder for each case, so the checks on the whole queue see this case's run alone.
        GameFolder game;
        std::string error;
        std::string bytes = c.bytes;
        if (c.reason.empty()) {
            // Never sent at all: the game does not queue it.
            bytes = Altered(c.bytes, [](Replay& r) {
                // These two header fields are what makes the game treat the run as practice.
                r.header.take_over_frame = 10;
                r.header.take_over_level = 1;
            });
        }
        const std::string run = game.Keep(bytes);
        ASSERT_TRUE(StartBoardLink(game.Config(board_->port(), c.name), error)) << error;
        const bool queued = QueueRunForBoard(game.replays + "/" + run, error);
        if (c.reason.empty()) {
            EXPECT_FALSE(queued);
            EXPECT_NE(error.find("practice"), std::string::npos) << error;
            EXPECT_EQ(BoardStateOfRun(run).kind, BoardRunKind::NotQueued);
            EXPECT_TRUE(game.Queue().empty());
            continue;
        }
        ASSERT_TRUE(queued) << error;
        EXPECT_TRUE(PollUntil([&] { return BoardStateOfRun(run).kind == BoardRunKind::Refused; }, 30)) << StateText(run);
        const std::string text = StateText(run);
        EXPECT_TRUE(text.starts_with("refused: ")) << text;
        EXPECT_NE(text.find(c.reason), std::string::npos) << text;
        StopBoardLink();
        EXPECT_EQ(game.Queue(), std::vector<std::string>{run + ".answer"});
        // Nothing is queued this time, so the same text can only come from the answer file.
        ASSERT_TRUE(StartBoardLink(game.Config(board_->port(), c.name), error)) << error;
        EXPECT_EQ(StateText(run), text) << "the refusal was not kept";
        StopBoardLink();
    }
}

TEST_F(BoardLinkTest, SendPendingPrintsALineARunAndSaysWhetherEachGotAnAnswer) {
    StartBoard();
    GameFolder game;
    const std::string good = game.Keep(Variant(Runs().short_run, 2), 0);
    const std::string bad = game.Keep(Altered(Runs().short_run, [](Replay& r) { r.header.level += 3; }), 1);
    // The runs are placed in the queue folder by hand, as if left by an earlier game.
    // SendPendingRuns is called without StartBoardLink and works from that folder.
    std::filesystem::create_directories(game.folder.path() + "/board-queue");
    for (const std::string& run : {good, bad})
        std::filesystem::copy_file(game.replays + "/" + run, game.folder.path() + "/board-queue/" + run);
    TempFolder out_folder;
    const std::string out_path = out_folder.path() + "/out";
    std::FILE* out = std::fopen(out_path.c_str(), "w");
    ASSERT_NE(out, nullptr);
    // True although one of the two runs is refused: a refusal is an answer as well.
    EXPECT_TRUE(SendPendingRuns(game.Config(board_->port()), out, 60));
    std::fclose(out);
    const std::string said = ReadFile(out_path);
    EXPECT_EQ(Count(said, "\n"), 2) << said;
    EXPECT_NE(said.find("sent "), std::string::npos) << said;
    EXPECT_NE(said.find(" verified rank 1\n"), std::string::npos) << said;
    EXPECT_NE(said.find("refused "), std::string::npos) << said;

    // With the board gone, a run queued is said to wait, and the answer is no.
    const std::string third = game.Keep(Variant(Runs().short_run, 3), 2);
    std::filesystem::copy_file(game.replays + "/" + third, game.folder.path() + "/board-queue/" + third);
    StopBoard();
    out = std::fopen(out_path.c_str(), "w");
    ASSERT_NE(out, nullptr);
    // port() keeps its value after the stop, so this asks an address where the board no longer
    // listens.
    EXPECT_FALSE(SendPendingRuns(game.Config(board_->port()), out, 60));
    std::fclose(out);
    const std::string waiting = ReadFile(out_path);
    EXPECT_TRUE(waiting.starts_with("waiting: ")) << waiting;
    // Opening with "w" emptied the file, so a single line also shows that the two runs already
    // answered are not reported again.
    EXPECT_EQ(Count(waiting, "\n"), 1) << waiting;
}

TEST_F(BoardLinkTest, TheDailyRunTheListAndADownloadComeFromTheBoard) {
    StartBoard();
    GameFolder game;
    const std::string run = game.Keep(Runs().short_run);
    std::string error;
    ASSERT_TRUE(StartBoardLink(game.Config(board_->port(), "Lister"), error)) << error;
    ASSERT_TRUE(QueueRunForBoard(game.replays + "/" + run, error)) << error;
    // The list and the download below need a verified run, so the verdict is awaited first.
    ASSERT_TRUE(PollUntil([&] { return BoardStateOfRun(run).kind == BoardRunKind::Verified; }, 30)) << StateText(run);

    RequestBoardDaily();
    // Checked before any poll: the request itself has to set Fetching, or the wait below could end
    // at once on an older state.
    EXPECT_EQ(BoardDailyState().fetch, BoardFetch::Fetching);
    ASSERT_TRUE(PollUntil([] { return BoardDailyState().fetch != BoardFetch::Fetching; }, 20));
    const nlohmann::json daily = Get("/api/v1/daily");
    EXPECT_EQ(BoardDailyState().fetch, BoardFetch::Ready) << BoardDailyState().reason;
    EXPECT_EQ(BoardDailyState().date, daily["date"]);
    EXPECT_EQ(std::to_string(BoardDailyState().seed), daily["seed_text"]);
    EXPECT_FALSE(BoardDailyState().has_best) << "the day's board has no run yet";

    RequestBoardList("open");
    ASSERT_TRUE(PollUntil([] { return BoardListState().fetch != BoardFetch::Fetching; }, 20));
    ASSERT_EQ(BoardListState().fetch, BoardFetch::Ready) << BoardListState().reason;
    ASSERT_EQ(BoardListState().rows.size(), 1u);
    // A copy rather than a reference, as row.id is used again after further requests and polls.
    const BoardListRow row = BoardListState().rows[0];
    ReplayHeader h;
    ASSERT_TRUE(DecodeReplayHeader(Runs().short_run, h, error));
    EXPECT_EQ(row.rank, 1);
    EXPECT_EQ(row.name, "Lister");
    EXPECT_EQ(row.score, h.score);
    EXPECT_EQ(row.level, h.level);

    const std::string local = game.folder.path() + "/watched.replay";
    RequestBoardReplay(row.id, local);
    ASSERT_TRUE(PollUntil([] { return BoardDownloadState().fetch != BoardFetch::Fetching; }, 20));
    ASSERT_EQ(BoardDownloadState().fetch, BoardFetch::Ready) << BoardDownloadState().reason;
    EXPECT_EQ(BoardDownloadState().path, local);
    EXPECT_EQ(ReadFile(local), Runs().short_run);

    // The board holds one run, so an id 100 higher matches nothing. The failure must also leave no
    // file at the path asked for.
    RequestBoardReplay(row.id + 100, game.folder.path() + "/none.replay");
    ASSERT_TRUE(PollUntil([] { return BoardDownloadState().fetch != BoardFetch::Fetching; }, 20));
    EXPECT_EQ(BoardDownloadState().fetch, BoardFetch::Failed);
    EXPECT_NE(BoardDownloadState().reason.find("no listed run"), std::string::npos) << BoardDownloadState().reason;
    EXPECT_FALSE(std::filesystem::exists(game.folder.path() + "/none.replay"));
}

// --- boards of the test's own ---

TEST_F(BoardLinkTest, AHungBoardNeverHoldsUpAPollAndItsRunsWait) {
    CannedBoard hung("");
    GameFolder game;
    const std::string run = game.Keep(Runs().short_run);
    BoardLinkConfig config = game.Config(hung.port());
    // A short limit, so that the silence is given up well inside the 20-second waits below.
    config.stalled_seconds = 3;
    std::string error;
    ASSERT_TRUE(StartBoardLink(config, error)) << error;
    ASSERT_TRUE(QueueRunForBoard(game.replays + "/" + run, error)) << error;
    RequestBoardList("open");
    // WaitFor and not PollUntil: the upload and the list request have to go out without a single
    // poll, which shows that the link sends them apart from the game's frames.
    ASSERT_TRUE(WaitFor([&] { return hung.Requests() >= 2; }, 20)) << "the hung board was never asked";
    // Frames go on while the requests hang: each poll returns, and the run stays queued.
    int frames = 0;
    const auto start = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - start < std::chrono::seconds(1)) {
        PollBoardLink();
        ++frames;
        const BoardRunKind kind = BoardStateOfRun(run).kind;
        // Either state is right, depending on whether the silence has already been given up; a
        // refusal or a verdict would be wrong.
        EXPECT_TRUE(kind == BoardRunKind::Sending || kind == BoardRunKind::Waiting) << StateText(run);
        std::this_thread::sleep_for(std::chrono::milliseconds(16));
    }
    // Steps of 16 ms give about 60 frames in the second. The low bound allows for a slow machine,
    // yet fails if one poll blocks for the whole time.
    EXPECT_GT(frames, 1);
    // Given up on for now after its silence, never refused.
    EXPECT_TRUE(PollUntil([&] { return BoardStateOfRun(run).kind == BoardRunKind::Waiting; }, 20)) << StateText(run);
    EXPECT_EQ(StateText(run), "waiting for the board");
    // The list request ends as failed, where the run goes back to waiting and keeps its place in
    // the queue.
    EXPECT_TRUE(PollUntil([] { return BoardListState().fetch == BoardFetch::Failed; }, 20));
    EXPECT_EQ(game.Queue(), std::vector<std::string>{run});
    // Stopping the link with a request hanging ends it.
    ASSERT_TRUE(PollUntil([&] { return hung.Requests() >= 3; }, 20)) << "the run was not tried again";
    StopBoardLink();
    EXPECT_EQ(game.Queue(), std::vector<std::string>{run});
}

TEST_F(BoardLinkTest, AHostileBoardsAnswersAreClearRefusals) {
    struct Case {
        const char* what;
        std::string answer;
        std::string reason;
    };
    const Case cases[] = {
        {"a huge answer", HttpAnswer(202, std::string(3u << 20, ' ')), "refused: the board's answer is larger than"},
        {"broken JSON", HttpAnswer(202, "{\"id\": 4, \"state\": "), "refused: the board's answer is not the JSON object"},
        {"no id", HttpAnswer(202, "{\"state\": \"queued\"}"), "refused: the board's answer gives the run no id"},
        {"a redirect elsewhere", HttpAnswer(307, "", "Location: http://198.51.100.7/api/v1/runs\r\n"),
         "refused: the board sends the game elsewhere (307 to http://198.51.100.7/api/v1/runs)"},
        {"a refusal with its reason", HttpAnswer(400, "{\"reason\": \"the replay is refused: bad\\u0007bytes\"}"),
         "refused: the replay is refused: bad bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CannedBoard hostile(c.answer);
        GameFolder game;
        const std::string run = game.Keep(Runs().short_run);
        std::string error;
        ASSERT_TRUE(StartBoardLink(game.Config(hostile.port()), error)) << error;
        ASSERT_TRUE(QueueRunForBoard(game.replays + "/" + run, error)) << error;
        EXPECT_TRUE(PollUntil([&] { return BoardStateOfRun(run).kind == BoardRunKind::Refused; }, 20)) << StateText(run);
        EXPECT_TRUE(StateText(run).starts_with(c.reason)) << StateText(run);
        StopBoardLink();
    }
    // A busy board keeps the run waiting.
    CannedBoard busy(HttpAnswer(503, "{\"reason\": \"the board's queue is full: try again later\"}"));
    GameFolder game;
    const std::string run = game.Keep(Runs().short_run);
    std::string error;
    ASSERT_TRUE(StartBoardLink(game.Config(busy.port()), error)) << error;
    ASSERT_TRUE(QueueRunForBoard(game.replays + "/" + run, error)) << error;
    // A run may be waiting before its first attempt too, so the request count is checked as well,
    // to be sure the board was reached.
    EXPECT_TRUE(PollUntil([&] { return busy.Requests() >= 1 && BoardStateOfRun(run).kind == BoardRunKind::Waiting; }, 20));
    EXPECT_EQ(StateText(run), "waiting for the board");
    EXPECT_EQ(game.Queue(), std::vector<std::string>{run});
}

TEST_F(BoardLinkTest, ADownloadThatIsNoReplayOrOfAnotherVersionIsRefused) {
    // Shifting 9 by 16 bits gives 589824, which the link has to report as version 9.0.0.
    const std::string other_version = Altered(Runs().short_run, [](Replay& r) { r.header.game_version = 9 << 16; });
    struct Case {
        const char* what;
        std::string body;
        std::string reason;
    };
    const Case cases[] = {
        {"not a replay", "<html>hello</html>", "is no replay"},
        {"another version", other_version, "was played on version 9.0.0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Written out by hand because HttpAnswer would label the body as JSON. The length comes
        // from the string's size, so zero bytes inside a replay do not cut it short.
        CannedBoard hostile("HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(c.body.size()) +
                            "\r\nConnection: close\r\n\r\n" + c.body);
        GameFolder game;
        BoardLinkConfig config = game.Config(hostile.port());
        ReplayHeader h;
        std::string error;
        ASSERT_TRUE(DecodeReplayHeader(Runs().short_run, h, error));
        // The game is given the version that recorded the short run, so that the altered replay
        // differs from it.
        config.game_version = h.game_version;
        ASSERT_TRUE(StartBoardLink(config, error)) << error;
        const std::string local = game.folder.path() + "/watched.replay";
        // The id does not matter, as CannedBoard gives every request the same answer.
        RequestBoardReplay(7, local);
        ASSERT_TRUE(PollUntil([] { return BoardDownloadState().fetch != BoardFetch::Fetching; }, 20));
        EXPECT_EQ(BoardDownloadState().fetch, BoardFetch::Failed);
        EXPECT_NE(BoardDownloadState().reason.find(c.reason), std::string::npos) << BoardDownloadState().reason;
        // A body that is turned down must not be left at the path the caller named, where it could
        // later be opened as a replay.
        EXPECT_FALSE(std::filesystem::exists(local));
        StopBoardLink();
    }
}

}  // namespace
