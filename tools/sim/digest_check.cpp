// Writing and comparing a run's replay digests, frame by frame.
#include "tools/sim/digest_check.h"

#include <fstream>
#include <sstream>

namespace {

// False only when the file cannot be opened, with `text` left as it was. An empty file counts as
// read and gives an empty text.
bool ReadWholeFile(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::stringstream s;
    s << in.rdbuf();
    text = s.str();
    return true;
}

// The 16 hex digits of a digest, as the digest file writes them.
std::string Hex(const RecordDigest& d) {
    const std::string text = FormatDigest(d);
    // The digest is the last word of the line, so the search runs from the end.
    return text.substr(text.rfind(' ') + 1);
}

std::string At(int frame) { return "frame " + std::to_string(frame) + ": "; }

}  // namespace

bool WantsDigests(const SimConfig& config) {
    return !config.digests_path.empty() || !config.expect_path.empty();
}

int StartDigestCheck(const SimConfig& config, DigestCheck& check, std::string& error) {
    check = DigestCheck{};
    check.out_path = config.digests_path;
    check.comparing = !config.expect_path.empty();
    // The expected list is read before the output file is created: a bad list leaves an existing
    // digest file untouched, and both options may name the same file, since "wb" empties it only
    // after it was read.
    if (check.comparing) {
        std::string text;
        if (!ReadWholeFile(config.expect_path, text)) {
            error = "cannot read the digest file '" + config.expect_path + "'";
            return kExitBadUsage;
        }
        if (!ParseDigests(text, check.expected, error)) {
            error = config.expect_path + ": " + error;
            return kExitBadUsage;
        }
    }
    if (!config.digests_path.empty()) {
        check.out = std::fopen(config.digests_path.c_str(), "wb");
        if (!check.out) {
            error = "cannot create the digest file '" + config.digests_path + "'";
            return 1;
        }
    }
    return 0;
}

std::string CheckFrameDigests(DigestCheck& check, std::string_view line, int frame, std::string& error) {
    // DigestFrameLine appends, so the previous frame's digests must go first.
    check.frame_digests.clear();
    DigestFrameLine(line, frame, check.frame_digests);
    for (const RecordDigest& d : check.frame_digests) {
        if (!check.out) break;
        const std::string text = FormatDigest(d) + "\n";
        if (std::fwrite(text.data(), 1, text.size(), check.out) != text.size() && error.empty())
            error = "cannot write the digest file '" + check.out_path + "'";
    }
    // After a failed write the result is "" without any comparison, so "" means a match only while
    // `error` is empty.
    if (!check.comparing || !error.empty()) return "";
    return CompareFrameDigests(check.expected, check.expected_next, check.frame_digests, frame);
}

std::string CompareFrameDigests(const std::vector<RecordDigest>& expected, std::size_t& next,
                                const std::vector<RecordDigest>& taken, int frame) {
    // `next` moves only on a full match. The search relies on frames arriving in rising order, as
    // they stand in the list.
    const std::size_t first = next;
    if (first < expected.size() && expected[first].frame < frame)
        return At(expected[first].frame) + "record " + expected[first].record +
               " was expected but no digest was taken there";
    // The digests expected at this frame are first..end-1. With the next expected frame at 600 and
    // this one at 300, that range is empty.
    std::size_t end = first;
    while (end < expected.size() && expected[end].frame == frame) ++end;
    if (end == first) return At(frame) + "digests taken but none expected";
    for (const RecordDigest& d : taken) {
        const RecordDigest* want = nullptr;
        // Records are matched by name, so their order within a frame does not matter. If a name is
        // listed twice for the frame, the later entry is the one compared.
        for (std::size_t k = first; k < end; ++k)
            if (expected[k].record == d.record) want = &expected[k];
        if (!want) return At(frame) + "record " + d.record + " has no expected digest";
        if (want->digest != d.digest)
            return At(frame) + "record " + d.record + " differs (expected " + Hex(*want) + ", got " +
                   Hex(d) + ")";
    }
    // The loop above catches records that were taken but not listed; this one catches those listed
    // but not taken.
    for (std::size_t k = first; k < end; ++k) {
        bool found = false;
        for (const RecordDigest& d : taken) found = found || d.record == expected[k].record;
        if (!found) return At(frame) + "record " + expected[k].record + " is expected but was not dumped";
    }
    next = end;
    return "";
}

void FinishDigestCheck(DigestCheck& check, std::string& error) {
    // Closing flushes what is still buffered, so a full disk may show up only here, after every
    // fwrite succeeded.
    if (check.out && std::fclose(check.out) != 0 && error.empty())
        error = "cannot write the digest file '" + check.out_path + "'";
    // The stream is gone even when fclose fails, so the pointer is cleared either way.
    check.out = nullptr;
    // Entries from expected_next on were never matched: with 40 expected and expected_next at 36,
    // the entry at index 36 is named.
    if (error.empty() && check.expected_next < check.expected.size())
        error = At(check.expected[check.expected_next].frame) + "record " +
                check.expected[check.expected_next].record +
                " was expected but the run ended before that frame";
}

// Clearing the pointer makes a second call, or a call when no file was opened, do nothing.
void DropDigestCheck(DigestCheck& check) {
    if (check.out) std::fclose(check.out);
    check.out = nullptr;
}
