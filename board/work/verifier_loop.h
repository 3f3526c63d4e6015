// A verifying process: takes queued runs from the store one at a time under a lease, has each
// played again in a child, and settles it with the verifier's numbers.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "board/store/store.h"

// What the verifier found of a run's bytes (board/work/verify_job.cpp).
JobResult VerifyJob(const std::string& verify_program, const std::string& bytes);

// Runs until `stop` is set, finishing the job under way first; a connection lost for good is
// opened again with `reopen`. Returns the exit code.
int RunVerifierLoop(std::unique_ptr<Store> store, const std::function<std::unique_ptr<Store>(std::string&)>& reopen,
                    const std::string& verify_program, int lease_seconds, std::atomic<bool>& stop);
