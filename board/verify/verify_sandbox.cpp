// The verifier's resource limits and its seccomp filter (libseccomp).
#include "board/verify/verify_sandbox.h"

#include <seccomp.h>
#include <sys/resource.h>

#include <cerrno>
#include <cstring>

namespace {

// What playing a run on the headless kit asks of the system: the standard files, memory for the
// allocator, time, and signals for a clean abort. The game's best score is kept in memory
// (verify_files.h): no file is opened.
constexpr int kAllowed[] = {
    SCMP_SYS(read), SCMP_SYS(write), SCMP_SYS(readv), SCMP_SYS(writev), SCMP_SYS(pread64), SCMP_SYS(lseek),
    SCMP_SYS(close), SCMP_SYS(fstat), SCMP_SYS(newfstatat), SCMP_SYS(statx), SCMP_SYS(fcntl),
    SCMP_SYS(brk), SCMP_SYS(mmap), SCMP_SYS(munmap), SCMP_SYS(mprotect), SCMP_SYS(mremap), SCMP_SYS(madvise),
    SCMP_SYS(futex), SCMP_SYS(sched_yield), SCMP_SYS(getpid), SCMP_SYS(gettid), SCMP_SYS(getrandom),
    SCMP_SYS(clock_gettime), SCMP_SYS(clock_getres), SCMP_SYS(gettimeofday), SCMP_SYS(clock_nanosleep),
    SCMP_SYS(rt_sigreturn), SCMP_SYS(rt_sigprocmask), SCMP_SYS(rt_sigaction), SCMP_SYS(sigaltstack),
    SCMP_SYS(tgkill), SCMP_SYS(exit), SCMP_SYS(exit_group),
#if defined(__SANITIZE_ADDRESS__)
    // The sanitizers' runtime tells readable memory from unreadable through a pipe.
    SCMP_SYS(pipe2),
#endif
};

bool SetLimit(int resource, rlim_t value, const char* name, std::string& error) {
    const rlimit limit{value, value};
    if (setrlimit(resource, &limit) == 0) return true;
    error = std::string("cannot set ") + name + ": " + std::strerror(errno);
    return false;
}

}  // namespace

bool LimitResources(int cpu_seconds, std::uint64_t memory_bytes, std::string& error) {
    if (!SetLimit(RLIMIT_CPU, static_cast<rlim_t>(cpu_seconds), "RLIMIT_CPU", error)) return false;
#if defined(__SANITIZE_ADDRESS__)
    // AddressSanitizer reserves terabytes of address space for its shadow at start.
    (void)memory_bytes;
#else
    if (!SetLimit(RLIMIT_AS, static_cast<rlim_t>(memory_bytes), "RLIMIT_AS", error)) return false;
#endif
    return SetLimit(RLIMIT_NOFILE, 16, "RLIMIT_NOFILE", error);
}

bool EnterSandbox(std::string& error) {
    scmp_filter_ctx filter = seccomp_init(SCMP_ACT_KILL_PROCESS);
    if (!filter) {
        error = "cannot make the seccomp filter";
        return false;
    }
    int failed = 0;
    for (int call : kAllowed)
        if (failed == 0) failed = seccomp_rule_add(filter, SCMP_ACT_ALLOW, call, 0);
    // The standard library asks whether its files are terminals; they never are. A file opened
    // by some library on an unusual path fails as a file that may not be read, rather than
    // killing the verifier: a verdict is still written.
    if (failed == 0) failed = seccomp_rule_add(filter, SCMP_ACT_ERRNO(ENOTTY), SCMP_SYS(ioctl), 0);
    for (int call : {SCMP_SYS(open), SCMP_SYS(openat)})
        if (failed == 0) failed = seccomp_rule_add(filter, SCMP_ACT_ERRNO(EACCES), call, 0);
    if (failed == 0) failed = seccomp_load(filter);
    seccomp_release(filter);
    if (failed != 0) {
        error = std::string("cannot enter the seccomp filter: ") + std::strerror(-failed);
        return false;
    }
    return true;
}
