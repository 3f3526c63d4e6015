// A run verified in a child process, as the board does it: blazewick-verify started afresh for
// the job, the replay's bytes on its standard input, one JSON line of verdict on its standard
// output. The child limits its own processor time and memory and shuts itself in a seccomp
// filter before it reads the bytes; it is killed when it runs past the wall-clock limit.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "board/verify/verify_run.h"

struct ChildLimits {
    VerifyLimits verify;
    int wall_seconds = 120;                      // killed after this
    int cpu_seconds = 60;                        // RLIMIT_CPU
    std::uint64_t memory_bytes = 1024ull << 20;  // RLIMIT_AS (not under AddressSanitizer)
};

// The verdict of the child; a child that could not start, died, timed out or answered other
// than one verdict line gives a refusal whose reason starts with kVerifierFailed and whose
// `retry` is set. `verifier_program` is the path of blazewick-verify.
VerifyOutcome VerifyInChild(const std::string& verifier_program, std::string_view bytes, const ChildLimits& limits);

// The verdict as the child writes it, one line of JSON ending in "\n", and read back; false
// with `error` saying why for a line that is no verdict.
std::string OutcomeLine(const VerifyOutcome& outcome);
bool ParseOutcomeLine(std::string_view line, VerifyOutcome& outcome, std::string& error);
