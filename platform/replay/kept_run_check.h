// The check of a kept run before a list shows it: the whole file read as watching it would,
// remembered per file so that opening the list again reads only what changed.
#pragma once

#include <string>

#include "platform/replay/replay_file.h"

// What checking one kept run found.
struct KeptRunCheck {
    bool watchable;       // the whole file passed the reader that watching it uses
    ReplayHeader header;  // when watchable: what a row of the list shows
    std::string reason;   // when not: why, in a few words ("cut short in its digests",
                          // "damaged (its check does not match its bytes)", "no such file"),
                          // without the file's name, to show in the list's row
};

// Checks the file at `path` exactly as watching it would: ReadReplay, every byte of it, so a
// file cut short, a flipped bit behind a good header, a file larger than the reader takes
// (16 MB) or not a regular file is refused here with the reason watching it would give, and
// never listed as a run. What is refused here is refused by the watch; what passes here the
// watch can start.
//
// The answer is remembered for the file's path, size and modification time (to the
// nanosecond), for up to kKeptRunChecksRemembered files: while those three stay the same the
// file is not read again, so a list of kept runs reopened reads only new or changed files.
// Only a file that stayed the same while it was read is remembered. Says nothing on standard
// error: the caller shows the reason where the player looks. One thread calls it.
//
// Cost: one read of the whole file the first time (a run of ten minutes is some 20 KB);
// measured by bench/kept_run_bench (bench/README.md).
KeptRunCheck CheckKeptRun(const std::string& path);

// Forgets every remembered answer (tests; a list that must read every file again).
void ForgetKeptRunChecks();

constexpr int kKeptRunChecksRemembered = 64;  // above the 40 a folder of kept runs holds
