// The game's link to a score board: kept runs sent from a queue folder that survives restarts,
// the board's answers, the daily run's seed and best score, the board's best runs and their
// replays. All network work is done on one worker thread; the game only asks and polls.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

// What the link is started with. `address` empty: the link is off and never reaches the
// network. Relative folders and files are in the save folder (the working folder).
struct BoardLinkConfig {
    std::string address;                       // "https://host[:port][/base]" or plain http to loopback/private
    std::string name;                          // the player's name on the board
    bool send = true;                          // send kept runs (the queue is kept either way)
    std::string queue_folder = "board-queue";  // runs not yet answered, one file each
    std::string key_file = "board.key";        // the player's key: never shown, logged or in the settings
    std::string kept_runs_folder = "replays";  // an answer is forgotten once its run is no longer kept
    std::uint32_t game_version = 0;            // a downloaded run of another version is refused; 0: any
    int stalled_seconds = 20;                  // a board silent this long is given up on for now
};

// The address's refusal, or "" when the link may use it: https anywhere (certificates checked
// against the system's), plain http only to loopback and private addresses.
std::string BoardAddressRefusal(std::string_view address);

// Starts the worker for `config` (stopping one already running). An empty address starts
// nothing and returns true. False with `error` one line (the address and why) when the address
// is refused; nothing is started then.
bool StartBoardLink(const BoardLinkConfig& config, std::string& error);
// Ends the worker, dropping any request in flight: a run being sent stays queued.
void StopBoardLink();
// Whether a worker is running (an address was set and taken).
bool BoardLinkRunning();
// Takes the worker's news into the states below. Called once a frame; never waits.
void PollBoardLink();

// A kept full run (never a practice run) for the board: its replay at `replay_path` is copied
// into the queue folder and sent when the link sends. False with `error` one line when it
// could not be queued (a practice run, a file that is no replay, a write that failed).
bool QueueRunForBoard(const std::string& replay_path, std::string& error);

// A run's standing on the board.
enum class BoardRunKind { NotQueued, Sending, Waiting, Verified, Refused };
struct BoardRunState {
    BoardRunKind kind = BoardRunKind::NotQueued;
    std::int64_t rank = 0;  // Verified: its rank on its board
    std::int64_t of = 0;    // Verified: runs on that board
    std::string reason;     // Refused: the board's reason; Waiting: why it waits (for the log)
};
// "" (not queued), "sending", "waiting for the board", "verified: rank 12 of 340",
// "refused: REASON".
std::string BoardRunStateText(const BoardRunState& state);
// The state of the kept run whose file name (no folder) is `run_file_name`, as last polled.
BoardRunState BoardStateOfRun(std::string_view run_file_name);

// What a request to the board (daily run, board list, replay download) has come to.
enum class BoardFetch { Idle, Fetching, Ready, Failed };

// The day's run: its seed and the best score on its board so far.
struct BoardDaily {
    BoardFetch fetch = BoardFetch::Idle;
    std::string date;            // "YYYY-MM-DD", UTC
    std::uint64_t seed = 0;      // the generator's state a daily run starts from
    bool has_best = false;       // whether the day's board lists any run yet
    std::int64_t best_score = 0;
    std::string best_name;
    std::string reason;          // Failed: why, one line
};
void RequestBoardDaily();
const BoardDaily& BoardDailyState();

// One row of a board's list of best runs.
struct BoardListRow {
    std::int64_t id = 0;
    std::int64_t rank = 0;
    std::string name;
    std::int64_t score = 0;
    std::int64_t level = 0;
};
struct BoardList {
    BoardFetch fetch = BoardFetch::Idle;
    std::string board;           // "open" or "daily/YYYY-MM-DD"
    std::vector<BoardListRow> rows;  // best first
    std::string reason;
};
// The first page of `board` ("open" or "daily/YYYY-MM-DD").
void RequestBoardList(std::string_view board = "open");
const BoardList& BoardListState();

// One listed run's replay, downloaded to a local file and read with our own replay reader
// before it is Ready.
struct BoardDownload {
    BoardFetch fetch = BoardFetch::Idle;
    std::int64_t id = 0;
    std::string path;            // Ready: the checked file
    std::string reason;
};
void RequestBoardReplay(std::int64_t id, const std::string& local_path);
const BoardDownload& BoardDownloadState();

// What `--send-pending` does: tries every queued run once, without a window, waiting up to
// `answer_seconds` for the board's verdicts, and prints one line a run on `out`:
// "sent ID verified rank R", "refused REASON" or "waiting: REASON". True when every run got
// an answer (verified or refused); a problem before any run (no board set) is said on standard
// error and is false.
bool SendPendingRuns(const BoardLinkConfig& config, std::FILE* out, double answer_seconds);

// What the simulator's --board does: sends the replay at `replay_path` at once, waits up to
// `answer_seconds` for the verdict, and prints one line on `out`: "board: run ID verified: rank
// R of N, score S", "board: refused: REASON" or "board: waiting: REASON". True when the board
// answered for good (verified or refused).
bool SendRunNow(const BoardLinkConfig& config, const std::string& replay_path, std::FILE* out,
                double answer_seconds);
