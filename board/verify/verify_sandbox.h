// The verifier's own confinement, entered before it reads a byte of a run: limits on its
// processor time and memory, and a seccomp filter letting through only what playing a run
// needs (reading its input, writing its answer, memory, time); a file cannot be opened, and
// anything else (a socket, a new process, another program) kills it.
#pragma once

#include <cstdint>
#include <string>

// False with `error` saying which step failed.
bool LimitResources(int cpu_seconds, std::uint64_t memory_bytes, std::string& error);
bool EnterSandbox(std::string& error);
