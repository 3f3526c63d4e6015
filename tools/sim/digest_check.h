// The simulator's replay digests in a run: each digested frame's digests written to --digests
// and compared with the list read from --expect-digests, the first difference named. One
// record per run of the simulator.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "tools/sim/digest.h"
#include "tools/sim/sim_options.h"

struct DigestCheck {
    std::FILE* out;                       // --digests, or nullptr
    std::string out_path;
    bool comparing;                       // --expect-digests was given
    std::vector<RecordDigest> expected;   // in file order, which is frame order
    std::size_t expected_next;            // first expected digest not yet met
    std::vector<RecordDigest> frame_digests;
};

// True when the run takes digests at all.
bool WantsDigests(const SimConfig& config);

// Reads the expected list and creates the digest file, as the options ask. 0, or the exit code
// with `error` saying why: kExitBadUsage for an unreadable or bad list, 1 for a file that
// cannot be created.
int StartDigestCheck(const SimConfig& config, DigestCheck& check, std::string& error);

// The frame's digests from its dump line, written out and compared. A failed write is put in
// `error` when that is still empty; the comparison is made only while `error` is empty, and its
// mismatch is returned ("" when the frame matches).
std::string CheckFrameDigests(DigestCheck& check, std::string_view line, int frame, std::string& error);

// Compares one frame's digests with the expected list from `next` on. "" when every record
// expected at this frame was taken with its digest and nothing else was: `next` then moves past
// them. Otherwise the first difference, naming the frame and the record.
std::string CompareFrameDigests(const std::vector<RecordDigest>& expected, std::size_t& next,
                                const std::vector<RecordDigest>& taken, int frame);

// Closes the digest file (a failed close goes to `error` when that is still empty), then, with
// `error` still empty, names the first expected digest the run never reached.
void FinishDigestCheck(DigestCheck& check, std::string& error);
// Closes the digest file without a word: for a run given up before it started.
void DropDigestCheck(DigestCheck& check);
