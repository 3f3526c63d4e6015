// The parent's side of a verification in a child: a fresh blazewick-verify per job, in an empty
// folder of its own, fed through pipes and watched against the wall clock.
#include "board/verify/verify_child.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

namespace {

// Runs one verification from fork to parsed verdict. VerifyInChild makes a temporary folder and
// three pipes, forks, and in a poll loop sends the replay's bytes while it collects standard
// output as the answer and standard error as the report. The loop ends once both outputs are
// closed, or breaks off at the deadline; then the child is reaped, and its exit status decides
// whether the answer is parsed at all. Failures go through Failed, which marks them for retry. The
// two limits here cap what is kept, not what is read.
constexpr std::size_t kMaxAnswerBytes = 64 * 1024;  // a verdict line is a few hundred bytes
constexpr std::size_t kMaxReportBytes = 4096;       // of the child's standard error, kept for the reason

VerifyOutcome Failed(const std::string& why) {
    VerifyOutcome outcome;
    outcome.reason = std::string(kVerifierFailed) + why;
    outcome.retry = true;
    return outcome;
}

std::string Errno(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

// The last line the child wrote on standard error, for a failure's reason.
std::string LastLine(const std::string& text) {
    // For "a\nb\n" the trailing newline is dropped, so end is 3; the newline found at 1 makes the
    // result the one character from 2, "b".
    std::size_t end = text.size();
    while (end > 0 && text[end - 1] == '\n') --end;
    const std::size_t start = text.rfind('\n', end == 0 ? 0 : end - 1);
    return text.substr(start == std::string::npos ? 0 : start + 1, end - (start == std::string::npos ? 0 : start + 1));
}

// An end of -1 is not open, so Close also works on a pipe that was never opened or has lost one
// end.
struct Pipe {
    int read = -1;
    int write = -1;
    bool Open() {
        int fds[2];
        // Close-on-exec keeps these ends out of programs started by other threads, which could
        // otherwise hold a write end open and delay the end of file.
        if (pipe2(fds, O_CLOEXEC) != 0) return false;
        read = fds[0];
        write = fds[1];
        return true;
    }
    void Close() {
        if (read >= 0) close(read);
        if (write >= 0) close(write);
        read = write = -1;
    }
};

void CloseFd(int& fd) {
    if (fd >= 0) close(fd);
    fd = -1;
}

// In the child, before its program: the pipes as its standard files, its own folder, nothing
// else open. Only async-signal-safe calls here.
[[noreturn]] void StartChild(const char* program, char* const argv[], const char* folder, Pipe& in, Pipe& out,
                             Pipe& err) {
    // dup2 leaves the copies without close-on-exec, so 0, 1 and 2 outlive execv while the pipe's
    // own descriptors do not.
    if (dup2(in.read, 0) < 0 || dup2(out.write, 1) < 0 || dup2(err.write, 2) < 0 || chdir(folder) != 0) _exit(127);
    closefrom(3);
    execv(program, argv);
    _exit(127);
}

}  // namespace

VerifyOutcome VerifyInChild(const std::string& verifier_program, std::string_view bytes, const ChildLimits& limits) {
    // A child that dies before it has read every byte must not take the board with it.
    struct sigaction pipe_action{};
    // The setting is for the whole process, so it is changed only from the default; a handler
    // already installed stays. With the signal ignored, write fails with EPIPE instead.
    if (sigaction(SIGPIPE, nullptr, &pipe_action) == 0 && pipe_action.sa_handler == SIG_DFL) signal(SIGPIPE, SIG_IGN);
    std::error_code ec;
    std::string folder = (std::filesystem::temp_directory_path(ec) / "blazewick-verify-XXXXXX").string();
    if (ec || !mkdtemp(folder.data())) return Failed(Errno("cannot make the verifier's folder"));
    // Removes the folder on every return from here on, after the child is reaped if one was
    // started. The child leaves by execv or _exit, which run no destructors, so it never removes
    // the folder itself.
    struct RemoveFolder {
        std::string path;
        ~RemoveFolder() {
            std::error_code ignored;
            std::filesystem::remove_all(path, ignored);
        }
    } remove_folder{folder};

    Pipe in, out, err;
    if (!in.Open() || !out.Open() || !err.Open()) {
        in.Close();
        out.Close();
        err.Close();
        return Failed(Errno("cannot make the verifier's pipes"));
    }
    std::vector<std::string> args = {verifier_program, "--max-frames", std::to_string(limits.verify.max_frames),
                                      "--cpu-seconds", std::to_string(limits.cpu_seconds),
                                      "--memory-bytes", std::to_string(limits.memory_bytes)};
    // Points into the strings of args, which must not change until the fork. Built before it
    // because allocating in the child is not async-signal-safe.
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    const pid_t pid = fork();
    if (pid < 0) {
        in.Close();
        out.Close();
        err.Close();
        return Failed(Errno("cannot start the verifier"));
    }
    if (pid == 0) StartChild(verifier_program.c_str(), argv.data(), folder.c_str(), in, out, err);
    // The parent lets go of the child's ends; while it held a write end itself, the reads below
    // would never see end of file.
    CloseFd(in.read);
    CloseFd(out.write);
    CloseFd(err.write);
    // A blocking write of a large replay could stall with the child stalled on its own output, and
    // the deadline would go unchecked.
    fcntl(in.write, F_SETFL, O_NONBLOCK);

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(limits.wall_seconds);
    std::string answer, report;
    std::size_t sent = 0;
    bool timed_out = false;
    if (bytes.empty()) CloseFd(in.write);
    while (out.read >= 0 || err.read >= 0) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            timed_out = true;
            break;
        }
        // Only open ends are packed in, so a slot's index says nothing of which pipe it is; the
        // loop below tells them apart by descriptor.
        pollfd fds[3];
        int n = 0;
        if (in.write >= 0) fds[n++] = {in.write, POLLOUT, 0};
        if (out.read >= 0) fds[n++] = {out.read, POLLIN, 0};
        if (err.read >= 0) fds[n++] = {err.read, POLLIN, 0};
        const int ready = poll(fds, static_cast<nfds_t>(n), static_cast<int>(left.count()));
        if (ready < 0 && errno != EINTR) break;
        for (int i = 0; i < n && ready > 0; ++i) {
            if (fds[i].revents == 0) continue;
            if (fds[i].fd == in.write) {
                const ssize_t wrote = write(in.write, bytes.data() + sent, bytes.size() - sent);
                if (wrote > 0) sent += static_cast<std::size_t>(wrote);
                // Closing tells the child the replay is complete. An error such as EPIPE also ends
                // the sending, but the loop goes on reading what the child still says.
                if ((wrote < 0 && errno != EAGAIN && errno != EINTR) || sent == bytes.size()) CloseFd(in.write);
                continue;
            }
            char buffer[4096];
            const ssize_t got = read(fds[i].fd, buffer, sizeof buffer);
            if (got <= 0) {
                if (got < 0 && (errno == EAGAIN || errno == EINTR)) continue;
                if (fds[i].fd == out.read) CloseFd(out.read);
                else CloseFd(err.read);
                continue;
            }
            std::string& into = fds[i].fd == out.read ? answer : report;
            const std::size_t cap = fds[i].fd == out.read ? kMaxAnswerBytes : kMaxReportBytes;
            // Keeps what fits and drops the rest: with 4000 of 4096 report bytes held, a read of
            // 200 adds 96. Reading goes on past the cap so the child does not block on a full
            // pipe.
            into.append(buffer, static_cast<std::size_t>(got) < cap - std::min(cap, into.size())
                                    ? static_cast<std::size_t>(got)
                                    : cap - std::min(cap, into.size()));
        }
    }
    // An output still open here means the loop broke off early; without the kill, waitpid could
    // wait on a child that is still running.
    if (timed_out || out.read >= 0 || err.read >= 0) kill(pid, SIGKILL);
    CloseFd(in.write);
    CloseFd(out.read);
    CloseFd(err.read);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // Tested before the status, which would otherwise report the parent's own SIGKILL as the
    // cause.
    if (timed_out) return Failed("no verdict within " + std::to_string(limits.wall_seconds) + " s; killed");
    const std::string said = LastLine(report);
    const std::string tail = said.empty() ? "" : " (" + said + ")";
    if (WIFSIGNALED(status))
        return Failed("killed by signal " + std::to_string(WTERMSIG(status)) + " (" + strsignal(WTERMSIG(status)) +
                      ")" + tail);
    // StartChild's 127, for a program that could not be started, ends up here too.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return Failed("exit code " + std::to_string(WEXITSTATUS(status)) + tail);
    VerifyOutcome outcome;
    std::string error;
    if (!ParseOutcomeLine(answer, outcome, error)) return Failed("its answer is no verdict: " + error + tail);
    return outcome;
}
