// blazewick-board: the score board's server, its verifying processes and its admin commands.
#include <httplib.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "board/daily.h"
#include "board/http/api.h"
#include "board/http/board_context.h"
#include "board/page/page.h"
#include "board/store/store.h"
#include "board/work/verifier_loop.h"
#include "platform/save_file.h"

namespace {

// Turns the command line into one of three jobs on the same store: serving the board over HTTP,
// running one verifying process, or a single admin action. Options are parsed into BoardSettings,
// the folder is made, signals are set up and the store is opened before the command is chosen, so
// each job starts with a working store. Serving also forks verifiers, which are this same program
// started again with `work`. The signal handler sets one flag, g_stop, which the serving watch
// thread polls and the verifier loop is handed. Exit codes are 2 for a bad command line and 1 for
// a failure in the work itself.
constexpr const char kUsage[] =
    "Usage: blazewick-board --data DIR [--listen ADDRESS:PORT] [--verifiers N] [--database postgresql://...]\n"
    "                       [--upload-rate N] [--web DIR]\n"
    "       blazewick-board work --data DIR [--database postgresql://...]\n"
    "       blazewick-board hide ID | unhide ID | list --refused   --data DIR [--database postgresql://...]\n"
    "\n"
    "Serves the Blazewick! score board: runs are uploaded, played again by the verifiers, and\n"
    "listed with the verifier's own score.\n"
    "  --data DIR          the board's folder: its SQLite database and its daily secret\n"
    "  --listen A:P        the address and port to serve (127.0.0.1:8080)\n"
    "  --verifiers N       verifying processes to start, 0 for none (one for each core)\n"
    "  --database ADDRESS  keep everything on PostgreSQL 15 instead, shared with other boards\n"
    "  --upload-rate N     uploads a minute from one address (30)\n"
    "  --web DIR           also serve the browser build from DIR under /play/, where\n"
    "                      the board page's Watch plays a run\n"
    "  --queue-limit N     refuse uploads with 503 while N runs wait (10000)\n"
    "  --lease SECONDS     how long a verifier holds a run before another may take it (60)\n"
    "  --verify-program P  the verifier's child program (blazewick-verify beside this program)\n"
    "  --threads N         request threads; a kept-alive connection holds one (256)\n"
    "work runs one verifying process alone; hide and unhide take a run off the board and back;\n"
    "list --refused shows the latest refusals with their reasons.\n";

// Accepts a whole decimal number from low to high and writes `out` only on success. strtoll does
// not clear errno, so it is reset first; otherwise an older error would refuse a good number. The
// test on *text refuses an empty string and the one on *end refuses trailing text, so "30x" fails
// although strtoll reads 30 from it.
bool ReadCount(const char* text, long long low, long long high, long long& out) {
    char* end = nullptr;
    errno = 0;
    const long long v = std::strtoll(text, &end, 10);
    if (errno || !*text || *end || v < low || v > high) return false;
    out = v;
    return true;
}

std::string ProgramFolder() {
    char path[4096];
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    // readlink adds no terminating zero, so the string below is built from the returned length.
    // "/usr/bin/blazewick-board" gives "/usr/bin"; when the link can't be read, the current folder
    // stands in.
    if (n <= 0) return ".";
    std::string s(path, static_cast<std::size_t>(n));
    return s.substr(0, s.rfind('/'));
}

// Shared by the signal handler, the watch thread and the verifier loop. It goes from false to true
// once and is not reset.
std::atomic<bool> g_stop{false};

// Storing the flag is all that happens here, because little else may be done inside a signal
// handler; stopping the server and the children is left to ordinary threads.
void OnStop(int) { g_stop.store(true); }

// The verifiers this board keeps running: one restarted whenever it dies, all stopped with it.
class Verifiers {
public:
    Verifiers(std::vector<std::string> args) : args_(std::move(args)) {}
    void Start(int count) {
        for (int i = 0; i < count; ++i) pids_.push_back(Spawn());
    }
    // Restarts any that died.
    void Tend() {
        // WNOHANG makes waitpid return 0 for a child that still runs, so this pass never blocks
        // the watch thread. Collecting the dead child also clears its zombie, and its slot in
        // pids_ is reused for the new one.
        for (pid_t& pid : pids_) {
            int status;
            if (pid > 0 && waitpid(pid, &status, WNOHANG) == pid) {
                std::fprintf(stderr, "blazewick-board: verifier %d ended (%s %d); starting another\n", static_cast<int>(pid),
                             WIFSIGNALED(status) ? "signal" : "exit", WIFSIGNALED(status) ? WTERMSIG(status) : WEXITSTATUS(status));
                pid = Spawn();
            }
        }
    }
    void Stop() {
        // Every child is signalled before the first wait, so they wind down side by side and the
        // stop takes as long as the slowest, not the sum. The pid > 0 test matters: a failed fork
        // leaves -1 in the list, and kill(-1) would signal every process this user may signal,
        // while waitpid(-1) would wait for an arbitrary child.
        for (pid_t pid : pids_) if (pid > 0) kill(pid, SIGTERM);
        for (pid_t pid : pids_) if (pid > 0) waitpid(pid, nullptr, 0);
        pids_.clear();
    }

private:
    pid_t Spawn() {
        // Taken before the fork, so that the child can compare its parent with the process that
        // really started it.
        const pid_t parent = getpid();
        const pid_t pid = fork();
        if (pid == 0) {
            // A board killed outright takes its verifiers with it; each finishes its job first.
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            // If the board died between fork and prctl, the death signal was never armed for that
            // death. The child then has a different parent and leaves at once instead of running
            // on as an orphan.
            if (getppid() != parent) _exit(0);
            // execv wants an array of mutable char pointers ending in null. The pointers refer to
            // the child's own copy of args_, which lasts until the new program replaces it.
            std::vector<char*> argv;
            for (std::string& a : args_) argv.push_back(a.data());
            argv.push_back(nullptr);
            // The link names the running executable itself, so PATH and the working folder play no
            // part. The death signal set above survives the exec, as does the ignored SIGPIPE,
            // while the caught signals return to their defaults until the new main installs its
            // handlers.
            execv("/proc/self/exe", argv.data());
            std::fprintf(stderr, "blazewick-board: cannot start a verifier: %s\n", std::strerror(errno));
            // Reached only when execv failed. _exit skips the exit handlers and the stdio buffers
            // copied from the board, which would otherwise be run and written a second time.
            _exit(127);
        }
        if (pid < 0) std::fprintf(stderr, "blazewick-board: cannot start a verifier: %s\n", std::strerror(errno));
        return pid;
    }
    std::vector<std::string> args_;
    std::vector<pid_t> pids_;
};

// Returns only when the server has stopped or could not start. The pool and board are declared
// before the server and so outlive it, which the handlers need because they keep a reference to
// board.
int Serve(BoardSettings settings, std::unique_ptr<Store> first) {
    std::string error;
    std::string secret;
    if (!LoadDailySecret(settings.data_dir, secret, error)) {
        std::fprintf(stderr, "blazewick-board: %s\n", error.c_str());
        return 1;
    }
    const std::size_t colon = settings.listen.rfind(':');
    long long port = 0;
    if (colon == std::string::npos || !ReadCount(settings.listen.c_str() + colon + 1, 0, 65535, port)) {
        std::fprintf(stderr, "blazewick-board: --listen wants ADDRESS:PORT, not '%s'\n", settings.listen.c_str());
        return 2;
    }
    const std::string host = settings.listen.substr(0, colon);
    StorePool pool(settings.database, settings.data_dir, std::move(first), settings.database.empty() ? 2 : 32);
    // The limiter is built in place inside the struct; it holds a mutex, so it can be neither
    // copied nor moved there from a variable.
    BoardContext board{settings, secret, &pool, UploadLimiter(settings.upload_rate)};

    httplib::Server server;
    const int threads = settings.threads;
    // The library calls this when it begins to listen, and it owns and deletes the pool it gets
    // back. The count is captured by value.
    server.new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<std::size_t>(threads)); };
    SetServerLimits(server);
    server.set_logger([](const httplib::Request& req, const httplib::Response& res) {
        // The path and the status only: names and keys travel in headers that are never logged.
        std::printf("%s \"%s %s\" %d %zu\n", req.remote_addr.c_str(), req.method.c_str(), req.path.c_str(), res.status,
                    res.body.size());
    });
    AddApiRoutes(server, board);
    AddPageRoutes(server, board);
    if (!settings.web_dir.empty() && !server.set_mount_point("/play", settings.web_dir)) {
        std::fprintf(stderr, "blazewick-board: the browser build %s is not a folder\n", settings.web_dir.c_str());
        return 1;
    }
    // The library listens with a backlog of 5, which drops the connections a crowd opens at
    // once; listening again on the same socket only raises the backlog.
    int listening = -1;
    // Setting this callback replaces the library's own socket options, so address reuse has to be
    // asked for again here. It runs inside bind_to_port, and that is how `listening` learns the
    // socket; if several addresses are tried, the last one remains.
    server.set_socket_options([&listening](socket_t sock) {
        int yes = 1;
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        listening = sock;
    });
    // Binding comes before any verifier starts, so a port already in use ends the program with no
    // children to clean up.
    if (!server.bind_to_port(host, static_cast<int>(port))) {
        std::fprintf(stderr, "blazewick-board: cannot listen on %s: %s\n", settings.listen.c_str(), std::strerror(errno));
        return 1;
    }
    if (listening >= 0) ::listen(listening, 1024);

    // The first entry becomes the child's argv[0] and "work" its argv[1], where main looks for a
    // command. The lease and the verifier program are passed on because the child parses its own
    // settings and would otherwise fall back to the defaults.
    std::vector<std::string> work_args = {"blazewick-board", "work", "--data", settings.data_dir, "--lease",
                                          std::to_string(settings.lease_seconds), "--verify-program", settings.verify_program};
    if (!settings.database.empty()) {
        work_args.push_back("--database");
        work_args.push_back(settings.database);
    }
    Verifiers verifiers(work_args);
    int count = settings.verifiers;
    // hardware_concurrency may return 0 when the count is unknown, hence at least one. An explicit
    // 0 is not negative, so it stays 0 and no verifier starts.
    if (count < 0) count = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    verifiers.Start(count);

    // Requests under way finish before listen_after_bind returns.
    std::thread watch([&] {
        // The main thread is blocked in listen_after_bind, so this thread both tends the children
        // and ends the server. A stop request is noticed after about 200 ms at most, plus the time
        // of a Tend pass.
        while (!g_stop.load()) {
            verifiers.Tend();
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
        server.stop();
    });
    std::printf("blazewick-board: serving http://%s with %d verifiers on %s\n", settings.listen.c_str(), count,
                settings.database.empty() ? (settings.data_dir + "/board.sqlite").c_str() : "PostgreSQL");
    std::fflush(stdout);
    server.listen_after_bind();
    // listen_after_bind can also return without a stop request; setting the flag here lets the
    // watch thread leave its loop, or the join would hang.
    g_stop.store(true);
    watch.join();
    // Only after the join: Tend changes pids_ without a lock, and could start a fresh verifier
    // while Stop is ending the others.
    verifiers.Stop();
    std::printf("blazewick-board: stopped\n");
    return 0;
}

// The argument is used by hide and unhide only; list has had its own checked in main and prints up
// to 50 runs as tab-separated lines.
int Admin(const std::string& command, const std::string& argument, Store& store) {
    std::string error;
    if (command == "list") {
        std::vector<StoredRun> runs;
        if (!store.ListRefused(50, runs, error)) {
            std::fprintf(stderr, "blazewick-board: %s\n", error.c_str());
            return 1;
        }
        if (runs.empty()) std::printf("no refused runs\n");
        for (const StoredRun& r : runs)
            std::printf("%lld\t%s\t%s\t%s\n", static_cast<long long>(r.id), DayOf(r.verified_at).c_str(), r.name.c_str(),
                        r.reason.c_str());
        return 0;
    }
    long long id;
    // The upper bound is eighteen nines, the same eighteen digits the run page's route accepts,
    // and fits in a signed 64-bit number.
    if (!ReadCount(argument.c_str(), 1, 999999999999999999LL, id)) {
        std::fprintf(stderr, "blazewick-board: %s wants a run's number, not '%s'\n", command.c_str(), argument.c_str());
        return 2;
    }
    bool found = false;
    // Two separate outcomes: a false return is a failure of the store, while `found` left false
    // means the store answered but has no such run.
    if (!store.SetHidden(id, command == "hide", found, error)) {
        std::fprintf(stderr, "blazewick-board: %s\n", error.c_str());
        return 1;
    }
    if (!found) {
        std::fprintf(stderr, "blazewick-board: there is no run %lld\n", id);
        return 1;
    }
    std::printf("run %lld %s\n", id, command == "hide" ? "hidden" : "listed again");
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // Line buffering sends out each log line as it ends, even when stdout is a pipe or a file,
    // where full buffering would hold lines back.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    BoardSettings settings;
    std::string command = "serve", argument;
    int i = 1;
    // A command counts only as the first argument; anything else there is read as an option to
    // serve. For "hide 12 --data D" the command is hide, the argument 12, and option parsing
    // begins at index 3.
    if (argc > 1 && (!std::strcmp(argv[1], "work") || !std::strcmp(argv[1], "hide") || !std::strcmp(argv[1], "unhide") ||
                     !std::strcmp(argv[1], "list"))) {
        command = argv[1];
        i = 2;
        if (command != "work") {
            if (i >= argc) {
                std::fprintf(stderr, "blazewick-board: %s wants %s\n%s", command.c_str(),
                             command == "list" ? "--refused" : "a run's number", kUsage);
                return 2;
            }
            argument = argv[i++];
            if (command == "list" && argument != "--refused") {
                std::fprintf(stderr, "blazewick-board: list knows only --refused\n");
                return 2;
            }
        }
    }
    for (; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (i + 1 >= argc) {
            std::fprintf(stderr, "blazewick-board: %s wants a value (see --help)\n", a.c_str());
            return 2;
        }
        const char* v = argv[++i];
        long long n = 0;
        // The range check is part of each condition, so a bad number drops through to the last
        // branch: "--lease 0" is reported just as an unknown option is. A repeated option keeps
        // its last value.
        if (a == "--data") settings.data_dir = v;
        else if (a == "--listen") settings.listen = v;
        else if (a == "--database") settings.database = v;
        else if (a == "--web") settings.web_dir = v;
        else if (a == "--verify-program") settings.verify_program = v;
        else if (a == "--verifiers" && ReadCount(v, 0, 1024, n)) settings.verifiers = static_cast<int>(n);
        else if (a == "--upload-rate" && ReadCount(v, 1, 1000000, n)) settings.upload_rate = static_cast<int>(n);
        else if (a == "--queue-limit" && ReadCount(v, 1, 1000000000, n)) settings.queue_limit = n;
        else if (a == "--lease" && ReadCount(v, 1, 86400, n)) settings.lease_seconds = static_cast<int>(n);
        else if (a == "--threads" && ReadCount(v, 1, 4096, n)) settings.threads = static_cast<int>(n);
        else {
            std::fprintf(stderr, "blazewick-board: unknown option or value: %s %s (see --help)\n", a.c_str(), v);
            return 2;
        }
    }
    if (settings.data_dir.empty()) {
        std::fprintf(stderr, "blazewick-board: --data DIR is needed (see --help)\n");
        return 2;
    }
    if (settings.verify_program.empty()) settings.verify_program = ProgramFolder() + "/blazewick-verify";
    if (!MakeSavedFolder(settings.data_dir)) {
        std::fprintf(stderr, "blazewick-board: the board's folder %s cannot be made: %s\n", settings.data_dir.c_str(),
                     std::strerror(errno));
        return 1;
    }
    // A stop asked for is seen by the loops; a client gone mid-answer is only an error there.
    struct sigaction stop{};
    // The struct is zeroed, so SA_RESTART is not set and a blocking system call can return early
    // with EINTR when a stop arrives.
    stop.sa_handler = OnStop;
    sigaction(SIGTERM, &stop, nullptr);
    sigaction(SIGINT, &stop, nullptr);
    signal(SIGPIPE, SIG_IGN);

    std::string error;
    std::unique_ptr<Store> store = OpenStore(settings.database, settings.data_dir, error);
    if (!store) {
        std::fprintf(stderr, "blazewick-board: %s\n", error.c_str());
        return 1;
    }
    // Ownership of the open store passes to Serve, which gives it to its pool as the first
    // connection.
    if (command == "serve") return Serve(settings, std::move(store));
    if (command == "work") {
        // Lets the loop open a new store after losing one. It refers to settings in this frame,
        // which stays alive until the loop returns.
        const auto reopen = [&settings](std::string& why) { return OpenStore(settings.database, settings.data_dir, why, false); };
        return RunVerifierLoop(std::move(store), reopen, settings.verify_program, settings.lease_seconds, g_stop);
    }
    return Admin(command, argument, *store);
}
