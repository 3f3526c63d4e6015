// blazewick-verify: the board's verifier, one run per process. Limits itself, enters its seccomp
// filter, reads a replay's bytes from standard input, plays the run again and writes one JSON
// line of verdict on standard output (board/verify/verify_child.h reads it).
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "board/verify/verify_child.h"
#include "board/verify/verify_sandbox.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
// The leak check at exit starts a tracing thread, which the filter forbids.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }
#endif

namespace {

constexpr const char* kUsage =
    "usage: blazewick-verify [--max-frames N] [--cpu-seconds S] [--memory-bytes B] < RUN.replay\n"
    "Plays the run on standard input again by the game's rules, with no window and no sound, and\n"
    "writes one JSON line: accepted, reason, retry, score, level, frames, finished, header and\n"
    "figures. It opens no file, and takes no network or new process: its filter forbids them.\n"
    "Exit 0 with a verdict (accepted or refused), 2 for a bad command line, 1 when it cannot run.\n";

bool ParseCount(const char* text, unsigned long long max, unsigned long long& value) {
    if (!text || !*text) return false;
    char* end = nullptr;
    errno = 0;
    value = std::strtoull(text, &end, 10);
    return errno == 0 && *end == '\0' && text[0] != '-' && value >= 1 && value <= max;
}

bool WriteAll(const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t wrote = write(1, text.data() + done, text.size() - done);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) return false;
        done += static_cast<std::size_t>(wrote);
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    ChildLimits limits;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        unsigned long long value = 0;
        if (arg == "--help") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        const bool known = arg == "--max-frames" || arg == "--cpu-seconds" || arg == "--memory-bytes";
        if (!known || i + 1 >= argc || !ParseCount(argv[i + 1], arg == "--cpu-seconds" ? 86400ull : ~0ull >> 1, value) ||
            (arg == "--max-frames" && value > 0xffffffffull)) {
            std::fprintf(stderr, "blazewick-verify: bad argument '%s'\n%s", arg.c_str(), kUsage);
            return 2;
        }
        ++i;
        if (arg == "--max-frames") limits.verify.max_frames = static_cast<std::uint32_t>(value);
        if (arg == "--cpu-seconds") limits.cpu_seconds = static_cast<int>(value);
        if (arg == "--memory-bytes") limits.memory_bytes = value;
    }
    std::string error;
#if defined(__SANITIZE_ADDRESS__)
    // An ASAN_OPTIONS of the caller's may turn the leak check back on. Done once now, before the
    // filter, it is never done again at exit, where the filter would kill the process for it.
    __lsan_do_leak_check();
#endif
    if (!LimitResources(limits.cpu_seconds, limits.memory_bytes, error) || !EnterSandbox(error)) {
        std::fprintf(stderr, "blazewick-verify: %s\n", error.c_str());
        return 1;
    }
    // One byte past the reader's limit is enough to refuse a file that is too large.
    std::string bytes;
    char buffer[65536];
    for (;;) {
        const ssize_t got = read(0, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            std::fprintf(stderr, "blazewick-verify: cannot read the run from standard input: %s\n", std::strerror(errno));
            return 1;
        }
        if (got == 0) break;
        bytes.append(buffer, static_cast<std::size_t>(got));
        if (bytes.size() > kMaxReplayBytes) break;
    }
    const VerifyOutcome outcome = VerifyRunBytes(bytes, limits.verify);
    if (!WriteAll(OutcomeLine(outcome))) {
        std::fprintf(stderr, "blazewick-verify: cannot write the verdict: %s\n", std::strerror(errno));
        return 1;
    }
    return 0;
}
