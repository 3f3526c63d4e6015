// The verifier in its child, blazewick-verify: the kept runs accepted as in process, refusals
// carried over with their reasons, the fuzzer's seeds refused without the child failing; a
// child that is missing, killed, too slow or answers garbage gives a retried failure; the
// seccomp filter kills a verifier that reaches for the network or a new process.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "board/verify/verify_child.h"
#include "board/verify/verify_sandbox.h"
#include "tests/board/verify/verify_runs.h"

namespace {

// Runs the verifier program in a child process and checks the outcome the parent gets back, then
// tests the sandbox and the resource limits in bare forked children. The outcomes fall into two
// kinds: a verdict, which accepts or refuses the run and has retry unset, and a failure of the
// verifier itself, which has retry set and a reason starting with kVerifierFailed. Real kept runs
// feed the verdict tests, shell scripts stand in for broken verifiers, and the sandbox tests read
// how the child ended from its wait status.
const KeptRun& AnyScoringRun() {
    for (const auto& [name, run] : KeptRuns())
        if (run.score > 0) return run;
    // Static, so the reference returned stays valid after the function ends; the failure is
    // recorded but the caller goes on with an empty run.
    static const KeptRun none{};
    ADD_FAILURE() << "no kept run scores";
    return none;
}

TEST(VerifyChild, EveryKeptRunIsAcceptedWithTheScoreItReached) {
    for (const auto& [name, run] : KeptRuns()) {
        const VerifyOutcome outcome = VerifyInChild(BLAZEWICK_VERIFY_PATH, run.bytes, ChildLimits{});
        EXPECT_TRUE(outcome.accepted) << name << ": " << outcome.reason;
        EXPECT_EQ(outcome.score, run.score) << name;
        EXPECT_EQ(outcome.level, run.level) << name;
        EXPECT_EQ(outcome.frames, run.frames) << name;
        EXPECT_EQ(outcome.header.frames, run.frames) << name;
        EXPECT_GE(outcome.figures.longest_busy_frames, 0) << name;
    }
}

TEST(VerifyChild, ARefusalComesBackWithTheReasonAndTheFiguresAsInProcess) {
    const KeptRun& run = AnyScoringRun();
    Replay replay;
    std::string reason;
    ASSERT_TRUE(DecodeReplay(run.bytes, replay, reason)) << reason;
    // Only the claimed score changes, and the replay is encoded anew so that it still decodes. The
    // refusal then has to come from playing it: a run that reaches 500 claims 510, and the reason
    // names 500.
    replay.header.score += 10;
    const std::string forged = EncodeReplay(replay.header, replay.runs, replay.digests);
    const VerifyOutcome outcome = VerifyInChild(BLAZEWICK_VERIFY_PATH, forged, ChildLimits{});
    EXPECT_FALSE(outcome.accepted);
    // A refusal is a final verdict; a retry would only play the same run again.
    EXPECT_FALSE(outcome.retry);
    EXPECT_NE(outcome.reason.find("the run ends with score " + std::to_string(run.score)), std::string::npos)
        << outcome.reason;
    // The header comes back as claimed, forged score included, not as played.
    EXPECT_EQ(outcome.header.score, run.score + 10);
    EXPECT_EQ(outcome.header.random_state, replay.header.random_state);
    EXPECT_EQ(outcome.header.scroll_bits, replay.header.scroll_bits);
    EXPECT_GT(outcome.figures.key_changes_per_second, 0.0);
}

TEST(VerifyChild, TheFuzzersSeedsAndAHugeBodyAreRefusedByAWorkingVerifier) {
    const TempFolder seeds;
    // The seed program writes its files into the folder given as its argument; the quotes keep a
    // path with spaces in one piece.
    ASSERT_EQ(Shell("'" BLAZEWICK_REPLAY_SEEDS_PATH "' '" + seeds.path().string() + "'"), 0);
    for (const auto& entry : std::filesystem::directory_iterator(seeds.path())) {
        const std::string bytes = ReadWhole(entry.path());
        const VerifyOutcome outcome = VerifyInChild(BLAZEWICK_VERIFY_PATH, bytes, ChildLimits{});
        EXPECT_FALSE(outcome.retry) << entry.path() << ": " << outcome.reason;
        ExpectSeedVerdict(entry.path().filename().string(), bytes, outcome);
    }
    // A body over the size limit must still end in a verdict rather than count as a failed
    // verifier.
    const VerifyOutcome huge = VerifyInChild(BLAZEWICK_VERIFY_PATH, std::string(kMaxReplayBytes + 100, 'x'), ChildLimits{});
    EXPECT_FALSE(huge.accepted);
    EXPECT_FALSE(huge.retry) << huge.reason;
    EXPECT_NE(huge.reason.find("the replay cannot be read"), std::string::npos) << huge.reason;
}

// A stand-in verifier: a shell script in a folder of its own.
std::string Script(const TempFolder& folder, const std::string& name, const std::string& body) {
    const std::string path = (folder.path() / (name + ".sh")).string();
    // The temporary stream closes at the end of this statement, so the script is fully written
    // before it is made executable and run; Linux refuses to execute a file still open for
    // writing.
    std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
    chmod(path.c_str(), 0755);
    return path;
}

TEST(VerifyChild, AFailedVerifierIsToldApartAndRetried) {
    const TempFolder folder;
    const std::string run = AnyScoringRun().bytes;
    struct Case {
        const char* name;
        std::string program;
        const char* says;
    };
    // `cat >/dev/null` takes in the whole replay first, so those cases fail on their answer alone.
    // `killed` and `crashed` end without reading it, and the parent must still report how they
    // ended.
    const Case cases[] = {
        {"missing", (folder.path() / "no-such-verifier").string(), "exit code 127"},
        {"killed", Script(folder, "killed", "kill -KILL $$"), "killed by signal 9"},
        {"garbage", Script(folder, "garbage", "cat >/dev/null; echo 'not a verdict'"), "its answer is no verdict"},
        {"two lines", Script(folder, "two", "cat >/dev/null; echo '{}'; echo '{}'"), "its answer is no verdict"},
        {"crashed", Script(folder, "crashed", "echo 'out of luck' >&2; exit 3"), "exit code 3 (out of luck)"},
        {"silent", Script(folder, "silent", "cat >/dev/null"), "its answer is no verdict"},
    };
    for (const Case& c : cases) {
        const VerifyOutcome outcome = VerifyInChild(c.program, run, ChildLimits{});
        EXPECT_FALSE(outcome.accepted) << c.name;
        EXPECT_TRUE(outcome.retry) << c.name;
        // rfind from position 0 can match only at the start, so this checks for the prefix.
        EXPECT_EQ(outcome.reason.rfind(kVerifierFailed, 0), 0u) << c.name << ": " << outcome.reason;
        EXPECT_NE(outcome.reason.find(c.says), std::string::npos) << c.name << ": " << outcome.reason;
    }
}

TEST(VerifyChild, AVerifierPastTheWallClockIsKilled) {
    const TempFolder folder;
    ChildLimits limits;
    limits.wall_seconds = 1;
    // `exec` puts sleep in the shell's own process, so the kill reaches the sleeper instead of
    // leaving it behind as an orphan.
    const VerifyOutcome outcome = VerifyInChild(Script(folder, "slow", "exec sleep 30"), AnyScoringRun().bytes, limits);
    EXPECT_TRUE(outcome.retry);
    EXPECT_EQ(outcome.reason, std::string(kVerifierFailed) + "no verdict within 1 s; killed");
}

// How a forked child that entered the sandbox ended after `act`.
int SignalAfterSandbox(void (*act)()) {
    const pid_t pid = fork();
    if (pid == 0) {
        std::string error;
        if (!EnterSandbox(error)) _exit(100);
        act();
        _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFSIGNALED(status) ? WTERMSIG(status) : -WEXITSTATUS(status);
}

// Were one of the first three calls let through, the child would end normally and give 0 instead
// of SIGSYS.
TEST(VerifySandbox, TheFilterKillsAReachForTheNetworkOrANewProcess) {
    EXPECT_EQ(SignalAfterSandbox([] { socket(AF_INET, SOCK_STREAM, 0); }), SIGSYS);
    EXPECT_EQ(SignalAfterSandbox([] { fork(); }), SIGSYS);
    EXPECT_EQ(SignalAfterSandbox([] { execl("/bin/true", "true", nullptr); }), SIGSYS);
    // A file cannot be opened, and the verifier lives on to say so.
    EXPECT_EQ(SignalAfterSandbox([] {
                  // Opening a file must fail with EACCES, not kill; -1 or -2 as the result tells
                  // which of the two attempts went wrong.
                  if (open("/etc/hostname", O_RDONLY) >= 0 || errno != EACCES) _exit(1);
                  if (std::fopen("Hiscore.sav", "w") != nullptr) _exit(2);
              }),
              0);
    // What playing needs goes through: memory and the standard files.
    EXPECT_EQ(SignalAfterSandbox([] {
                  std::string grown(1 << 22, 'x');
                  // An empty write makes the system call without printing anything.
                  if (write(2, "", 0) != 0 || grown.size() != 1u << 22) _exit(1);
              }),
              0);
}

// How a forked child that took the verifier's limits ended after `act`.
int SignalAfterLimits(int cpu_seconds, std::uint64_t memory_bytes, void (*act)()) {
    const pid_t pid = fork();
    if (pid == 0) {
        std::string error;
        if (!LimitResources(cpu_seconds, memory_bytes, error)) _exit(100);
        act();
        _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFSIGNALED(status) ? WTERMSIG(status) : -WEXITSTATUS(status);
}

TEST(VerifySandbox, AVerifierPastItsProcessorTimeIsStopped) {
    // The memory limit of 1 TiB is far out of the way, so only the one second of processor time
    // can stop the child. The volatile counter keeps the compiler from dropping the endless loop.
    EXPECT_EQ(SignalAfterLimits(1, 1ull << 40, [] {
                  static volatile std::uint64_t spin = 0;
                  for (;;) {
                      const std::uint64_t next = spin + 1;
                      spin = next;
                  }
              }),
              SIGKILL);  // the hard limit is the soft one: no grace
}

#if !defined(__SANITIZE_ADDRESS__)
TEST(VerifySandbox, AVerifierPastItsMemoryIsRefusedIt) {
    // Asks for 1 GiB under a limit of 256 MiB: a null pointer gives exit code 7, returned as -7,
    // and a granted block would give -8. Built without AddressSanitizer only, which reserves far
    // more address space than that.
    EXPECT_EQ(SignalAfterLimits(60, 256ull << 20, [] {
                  void* grown = std::malloc(1ull << 30);
                  _exit(grown == nullptr ? 7 : 8);
              }),
              -7);
}
#endif

}  // namespace
