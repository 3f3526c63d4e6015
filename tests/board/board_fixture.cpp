// The board tests' real processes: PostgreSQL, boards, verifiers and the simulator.
#include "tests/board/board_fixture.h"

#include <gtest/gtest.h>

#include "tests/board/postgres_shared.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <libpq-fe.h>
#include <netinet/in.h>
#include <pwd.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace {

// Starts the real programs that the board tests run against and prepares the data they send.
// External programs go through Spawn, a fork and exec with output appended to a log; RunProgram
// waits for the end, while BoardProcess keeps the pid and polls it. PostgresServer has to be
// started before NewDatabase, because the folder made by Start is also the socket address in every
// connection string. The recorded runs and the shared server are function-local statics, built on
// first use and kept for the rest of the test process.
constexpr const char kPgBin[] = "/usr/lib/postgresql/15/bin/";

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Root's tests run PostgreSQL as nobody, which it refuses to run as root.
bool AsRoot() { return geteuid() == 0; }

// `--` ends runuser's own options, so that a `-D` or `-o` further along reaches the PostgreSQL
// program instead.
std::vector<std::string> AsServerUser(std::vector<std::string> argv) {
    if (!AsRoot()) return argv;
    std::vector<std::string> wrapped = {"/usr/sbin/runuser", "-u", "nobody", "--"};
    wrapped.insert(wrapped.end(), argv.begin(), argv.end());
    return wrapped;
}

// argv[0] has to be a full path, since execv does not search PATH. A negative result means the
// fork failed; a failed exec shows only later, as exit status 127.
pid_t Spawn(const std::vector<std::string>& argv, const std::string& log) {
    const pid_t pid = fork();
    if (pid == 0) {
        if (!log.empty()) {
            const int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
            dup2(fd, 1);
            dup2(fd, 2);
            close(fd);
        }
        // The verifier's child, sealed in its seccomp filter, cannot run the leak check at exit
        // and turns it off in its own defaults, which a detect_leaks= inherited from the test's
        // environment would override; the boards and verifiers keep the default, which is on.
        if (const char* asan = std::getenv("ASAN_OPTIONS")) {
            std::string kept, option;
            std::istringstream options(asan);
            // Rebuilds the colon-separated list without that one option: `a=1:detect_leaks=0:b=2`
            // becomes `a=1:b=2`.
            while (std::getline(options, option, ':'))
                if (option.rfind("detect_leaks=", 0) != 0) kept += (kept.empty() ? "" : ":") + option;
            setenv("ASAN_OPTIONS", kept.c_str(), 1);
        }
        std::vector<char*> args;
        for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execv(args[0], args.data());
        // _exit skips the exit handlers and the stdio flush of the test process that this child is
        // a copy of.
        _exit(127);
    }
    return pid;
}

}  // namespace

// -1 means the program could not be forked or waited for. A death by signal is 128 plus the
// signal's number, so SIGKILL (9) gives 137 and cannot be taken for a plain exit 1.
int RunProgram(const std::vector<std::string>& argv, const std::string& log) {
    const pid_t pid = Spawn(argv, log);
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

TempFolder::TempFolder() {
    char pattern[] = "/tmp/blazewick-board-test-XXXXXX";
    path_ = mkdtemp(pattern);
}

TempFolder::~TempFolder() {
    if (!path_.empty()) RunProgram({"/bin/rm", "-rf", path_});
}

// running_ is set only once pg_ctl has succeeded, so a Stop after a failed Start skips pg_ctl and
// just removes the folder.
bool PostgresServer::Start(std::string& error) {
    char pattern[] = "/tmp/blazewick-pg-XXXXXX";
    if (!mkdtemp(pattern)) {
        error = "no temporary folder for PostgreSQL";
        return false;
    }
    folder_ = pattern;
    // mkdtemp makes the folder with mode 0700 for its creator, so without the chown an initdb
    // running as nobody could not create `data` in it.
    if (AsRoot()) {
        const passwd* nobody = getpwnam("nobody");
        if (!nobody || chown(folder_.c_str(), nobody->pw_uid, nobody->pw_gid) != 0) {
            error = "cannot give " + folder_ + " to the user nobody";
            return false;
        }
    }
    const std::string data = folder_ + "/data";
    // `-A trust` asks for no password, which is why the connection strings in NewDatabase carry
    // only a user; `-U board` makes that user the superuser, whatever system user runs initdb.
    if (RunProgram(AsServerUser({std::string(kPgBin) + "initdb", "-D", data, "-A", "trust", "-U", "board", "-E", "UTF8",
                                 "--no-sync", "--no-instructions"}), folder_ + "/initdb.log") != 0) {
        error = "initdb failed in " + data + ": " + ReadAll(folder_ + "/initdb.log");
        return false;
    }
    // A unix socket in the folder only; no fsync, since a test's database dies with it.
    const std::string options = "-k " + folder_ + " -c listen_addresses='' -c fsync=off -c max_connections=300";
    // `-w` makes pg_ctl wait until the server is ready, so NewDatabase may connect as soon as
    // Start returns. The server writes its own log through `-l`.
    if (RunProgram(AsServerUser({std::string(kPgBin) + "pg_ctl", "-D", data, "-o", options, "-l", folder_ + "/server.log",
                                 "-w", "-s", "start"})) != 0) {
        error = "PostgreSQL did not start; its log: " + ReadAll(folder_ + "/server.log");
        return false;
    }
    running_ = true;
    return true;
}

// May be called twice: clearing running_ and folder_ leaves the destructor nothing to do after an
// explicit Stop. The immediate mode skips the shutdown checkpoint, which is pointless for data
// deleted on the next step.
void PostgresServer::Stop() {
    if (running_) RunProgram(AsServerUser({std::string(kPgBin) + "pg_ctl", "-D", folder_ + "/data", "-m", "immediate", "-s", "stop"}));
    running_ = false;
    if (!folder_.empty()) RunProgram({"/bin/rm", "-rf", folder_});
    folder_.clear();
}

std::string PostgresServer::NewDatabase() {
    const std::string name = "board" + std::to_string(++databases_);
    // CREATE DATABASE needs a connection to some existing database, and initdb always makes
    // `postgres`. The address names no host before the path, so the `host` parameter supplies it;
    // starting with a slash, it is taken as a socket folder.
    const std::string admin = "postgresql:///postgres?host=" + folder_ + "&user=board";
    PGconn* c = PQconnectdb(admin.c_str());
    PGresult* r = PQexec(c, ("CREATE DATABASE " + name).c_str());
    PQclear(r);
    PQfinish(c);
    return "postgresql:///" + name + "?host=" + folder_ + "&user=board";
}

// Binding port 0 lets the kernel choose, and getsockname reads the choice back. The result is 0
// when either call fails; the socket is closed before returning, so nothing holds the port for the
// caller.
int FreePort() {
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = 0;
    socklen_t n = sizeof a;
    if (bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || getsockname(s, reinterpret_cast<sockaddr*>(&a), &n) != 0) {
        close(s);
        return 0;
    }
    close(s);
    return ntohs(a.sin_port);
}

// A server is polled on /healthz for up to 20 seconds. Anything else returns as soon as the fork
// has succeeded, with `error` untouched, so a program that fails right away shows only through
// Running and Log.
bool BoardProcess::Start(const std::vector<std::string>& args, bool server, std::string& error, int port) {
    std::vector<std::string> argv = {BLAZEWICK_BOARD_PROGRAM};
    argv.insert(argv.end(), args.begin(), args.end());
    if (server) {
        port_ = port != 0 ? port : FreePort();
        argv.push_back("--listen");
        argv.push_back("127.0.0.1:" + std::to_string(port_));
    }
    static int count = 0;
    // The pid keeps test programs running side by side apart, and the counter does so for boards
    // within one program, including a restarted one.
    log_ = "/tmp/blazewick-board-test-" + std::to_string(getpid()) + "-" + std::to_string(++count) + ".log";
    pid_ = Spawn(argv, log_);
    if (!server) return pid_ > 0;
    httplib::Client client = Client();
    const bool up = WaitFor([&] {
        // A board that has exited ends the wait at once instead of after 20 seconds; the second
        // Running check below turns that into a failure carrying its log.
        if (!Running()) return true;
        auto res = client.Get("/healthz");
        return res && res->status == 200;
    }, 20);
    if (!up || !Running()) {
        error = "the board did not start: " + Log();
        return false;
    }
    return true;
}

// Reaps the child once it has ended and forgets its pid, so that a later Kill cannot signal
// another process given the same number.
bool BoardProcess::Running() {
    if (pid_ <= 0) return false;
    int status;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        return false;
    }
    return true;
}

// Waits without a time limit, so with SIGTERM it blocks until the board has finished stopping.
// Only pid_ is reset: port() and Log() still work afterwards.
void BoardProcess::Kill(int signal) {
    if (pid_ <= 0) return;
    kill(pid_, signal);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
}

BoardProcess::~BoardProcess() {
    Kill(SIGKILL);
    if (!log_.empty()) unlink(log_.c_str());
}

std::string BoardProcess::Log() const { return ReadAll(log_); }

httplib::Client BoardProcess::Client() const {
    httplib::Client c("127.0.0.1", port_);
    c.set_connection_timeout(5);
    c.set_read_timeout(30);
    return c;
}

const RecordedRuns& Runs() {
    // C++ runs this initializer once even when several threads make the first call, as the upload
    // threads of the kill test may; the others wait until both runs are recorded.
    static const RecordedRuns runs = [] {
        RecordedRuns r;
        TempFolder work;
        const std::string assets = BLAZEWICK_ASSET_DIR;
        RunProgram({"/bin/cp", assets + "/Graphics.data", assets + "/Sound.data", work.path()});
        {
            std::ofstream keys(work.path() + "/keys.txt");
            keys << "40 40 Space\n200 1100 Z\n250 400 Left\n500 700 Right\n800 800 Left\n806 806 Left\n";
        }
        RunProgram({BLAZEWICK_SIM_PROGRAM, "--seed", "4", "--frames", "1200", "--no-render", "--keys", work.path() + "/keys.txt",
                    "--record", work.path() + "/short.replay", "--workdir", work.path()});
        RunProgram({BLAZEWICK_SIM_PROGRAM, "--seed", "2", "--bot", "2", "--frames", "34500", "--no-render", "--record",
                    work.path() + "/long.replay", "--workdir", work.path()});
        r.short_run = ReadAll(work.path() + "/short.replay");
        r.long_run = ReadAll(work.path() + "/long.replay");
        return r;
    }();
    return runs;
}

// Gives an empty string when `bytes` does not decode. `change` is a plain function pointer, so a
// lambda passed here cannot capture anything.
std::string Altered(const std::string& bytes, void (*change)(Replay&)) {
    Replay replay;
    std::string reason;
    if (!DecodeReplay(bytes, replay, reason)) return "";
    change(replay);
    return EncodeReplay(replay.header, replay.runs, replay.digests);
}

std::string Variant(const std::string& bytes, int n) {
    Replay replay;
    std::string reason;
    if (!DecodeReplay(bytes, replay, reason)) return "";
    // Different values of n give different dates, so a counter passed as n makes every upload a
    // run of its own.
    replay.header.date += n;
    return EncodeReplay(replay.header, replay.runs, replay.digests);
}

std::string Upload(httplib::Client& client, const std::string& bytes, const std::string& name, const std::string& key,
                   int& status) {
    httplib::Headers headers = {{"Blazewick-Name", name}, {"Blazewick-Key", key}};
    auto res = client.Post("/api/v1/runs", headers, bytes, "application/octet-stream");
    // Status 0 with an empty body means that no HTTP answer came at all, which callers can tell
    // from a refusal by the board.
    status = res ? res->status : 0;
    return res ? res->body : "";
}

PostgresServer& SharedPostgres() {
    static PostgresServer server;
    // One attempt per test process: a failed start is reported to the test that asked first and is
    // not repeated. The server's destructor stops PostgreSQL when the process exits.
    static const bool started = [] {
        std::string error;
        const bool ok = server.Start(error);
        if (!ok) ADD_FAILURE() << error;
        return ok;
    }();
    (void)started;
    return server;
}
