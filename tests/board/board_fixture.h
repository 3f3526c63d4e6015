// What the board's tests run on: a real PostgreSQL started from Debian's package in a
// temporary folder as an unprivileged user, real board and verifier processes on loopback, and
// real runs recorded by the simulator.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

#include <httplib.h>

#include "platform/replay/replay_file.h"

// A PostgreSQL 15 server of the test's own, on a unix socket in its folder, stopped and removed
// at the end.
class PostgresServer {
public:
    // Starts it; false with `error` set when it cannot.
    bool Start(std::string& error);
    void Stop();
    ~PostgresServer() { Stop(); }
    // A fresh, empty database on it, as a postgresql:// address.
    std::string NewDatabase();

private:
    std::string folder_;
    bool running_ = false;
    int databases_ = 0;
};

// One blazewick-board process (a server, or `work` alone), its output kept in files.
class BoardProcess {
public:
    // `args` after the program's name; a server is given --listen on `port` (0: a free one)
    // and waited for until /healthz answers.
    bool Start(const std::vector<std::string>& args, bool server, std::string& error, int port = 0);
    void Kill(int signal);      // and waits for it
    bool Running();
    ~BoardProcess();
    pid_t pid() const { return pid_; }
    int port() const { return port_; }
    std::string Log() const;    // what it printed
    httplib::Client Client() const;

private:
    pid_t pid_ = -1;
    int port_ = 0;
    std::string log_;
};

// A temporary folder, removed at the end.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// Real runs from the simulator, recorded once per test program.
struct RecordedRuns {
    std::string short_run;   // a few seconds of play
    std::string long_run;    // the bot for minutes: long enough to kill a verifier during it
};
const RecordedRuns& Runs();

// The bytes of `bytes` with its header or contents changed by `change`, written back whole
// (its checksum made anew), so only the verifier can tell.
std::string Altered(const std::string& bytes, void (*change)(Replay&));
// A copy of a run as another run: the same play, another start date, so other bytes.
std::string Variant(const std::string& bytes, int n);

// A loopback port no one listens on now.
int FreePort();

// Runs a program, its output into `log` when one is named; its exit status.
int RunProgram(const std::vector<std::string>& argv, const std::string& log = "");

// Until `done` holds or `seconds` pass; whether it held.
template <typename F>
bool WaitFor(F done, double seconds);

std::string Upload(httplib::Client& client, const std::string& bytes, const std::string& name, const std::string& key,
                   int& status);

#include "tests/board/board_fixture_wait.h"
