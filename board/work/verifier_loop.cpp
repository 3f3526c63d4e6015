// The verifying loop: the store is the queue, so any number of these, on any machines, share it.
#include <chrono>
#include <cstdio>
#include <thread>

#include "board/work/verifier_loop.h"

namespace {
std::int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}
}  // namespace

int RunVerifierLoop(std::unique_ptr<Store> owned, const std::function<std::unique_ptr<Store>(std::string&)>& reopen,
                    const std::string& verify_program, int lease_seconds, std::atomic<bool>& stop) {
    int idle_ms = 5;
    while (!stop.load()) {
        std::string error;
        if (!owned || !owned->Usable()) {
            owned = reopen(error);
            if (!owned) {
                std::fprintf(stderr, "blazewick-board verifier: %s\n", error.c_str());
                std::this_thread::sleep_for(std::chrono::seconds(1));
                continue;
            }
        }
        Store& store = *owned;
        std::optional<Job> job;
        const std::int64_t now = NowMs();
        if (!store.TakeJob(now, now + lease_seconds * 1000LL, job, error)) {
            std::fprintf(stderr, "blazewick-board verifier: %s\n", error.c_str());
            std::this_thread::sleep_for(std::chrono::seconds(1));
            continue;
        }
        if (!job) {
            // Nothing queued: look again soon, less often the longer it stays empty.
            std::this_thread::sleep_for(std::chrono::milliseconds(idle_ms));
            idle_ms = std::min(idle_ms * 2, 200);
            continue;
        }
        idle_ms = 5;
        const JobResult result = VerifyJob(verify_program, job->bytes);
        if (result.retry) {
            // Left queued: its lease runs out and it is taken again.
            std::fprintf(stderr, "blazewick-board verifier: run %lld: %s; it is taken again later\n",
                         static_cast<long long>(job->id), result.reason.c_str());
            continue;
        }
        bool settled = false;
        if (!store.FinishJob(*job, result, NowMs() / 1000, settled, error)) {
            // Left queued: its lease runs out and it is taken again.
            std::fprintf(stderr, "blazewick-board verifier: run %lld: %s\n", static_cast<long long>(job->id), error.c_str());
            continue;
        }
        if (settled && !result.accepted)
            std::fprintf(stderr, "blazewick-board verifier: run %lld refused: %s\n", static_cast<long long>(job->id),
                         result.reason.c_str());
    }
    return 0;
}
