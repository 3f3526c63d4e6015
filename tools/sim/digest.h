// Replay digests: a 64-bit FNV-1a hash of each record in a frame's dump line, written as
// "FRAME RECORD DIGEST" lines and compared against a stored list, so a replay that drifts
// names the first frame and record that differ.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/fnv1a.h"

struct RecordDigest {
    int frame;
    std::string record;  // the dump's member name: "player_state", "enemy_pool", ...
    std::uint64_t digest;
};

constexpr int kDefaultDigestEvery = 300;  // frames between digests (and always the last)

// One digest per top-level member of a frame's JSON object, in the dump's order, "frame"
// itself left out. Appends to `out`.
void DigestFrameLine(std::string_view line, int frame, std::vector<RecordDigest>& out);

// "FRAME RECORD DIGEST" with the digest as 16 hex digits.
std::string FormatDigest(const RecordDigest& d);
// Lines of that form; blank lines and '#' comments skipped. On failure `error` names the line.
bool ParseDigests(std::string_view text, std::vector<RecordDigest>& out, std::string& error);
