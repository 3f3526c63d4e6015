// Hashing a frame's dump record by record, and the digest file's text form.
#include "tools/sim/digest.h"

#include <cctype>
#include <cstdio>

#include "tools/sim/script_lines.h"

// Turns a frame's dump line into one hash per top-level member, and carries those hashes to and
// from text lines. The walk hashes the raw bytes of each value, so a change in spacing or number
// format alters a digest as surely as a changed value. FormatDigest and ParseDigests must agree on
// three words and 16 lower-case hex digits. A line that stops looking like an object ends the walk
// quietly, keeping what was already appended.
void DigestFrameLine(std::string_view line, int frame, std::vector<RecordDigest>& out) {
    // Walks the outer object: a member's name is the string at depth 1 before a ':', its value
    // runs to the ',' or '}' back at depth 1. Strings in the dump never hold quotes or
    // backslashes other than escaped ones, which the walk steps over.
    std::size_t i = line.find('{');
    if (i == std::string_view::npos) return;
    ++i;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ',' || std::isspace(static_cast<unsigned char>(line[i]))))
            ++i;
        if (i >= line.size() || line[i] != '"') return;
        const std::size_t name_start = ++i;
        while (i < line.size() && line[i] != '"') i += line[i] == '\\' ? 2 : 1;
        if (i >= line.size()) return;
        const std::string_view name = line.substr(name_start, i - name_start);
        ++i;
        if (i >= line.size() || line[i] != ':') return;
        const std::size_t value_start = ++i;
        // Depth counts from the value itself: in {"a":{"x":[1,2]},"b":3} the inner comma is met at
        // depth 2, so the value of a runs on to the comma before "b".
        int depth = 0;
        bool in_string = false;
        for (; i < line.size(); ++i) {
            const char c = line[i];
            if (in_string) {
                if (c == '\\') ++i;
                else if (c == '"') in_string = false;
            } else if (c == '"') {
                in_string = true;
            } else if (c == '{' || c == '[') {
                ++depth;
            } else if (c == '}' || c == ']') {
                // A closing bracket at depth 0 belongs to the outer object, so it ends the value
                // and is not hashed.
                if (depth == 0) break;
                --depth;
            } else if (c == ',' && depth == 0) {
                break;
            }
        }
        if (name != "frame")
            out.push_back(RecordDigest{frame, std::string(name),
                                       Fnv1a64(line.substr(value_start, i - value_start))});
        if (i < line.size() && line[i] == '}') return;
    }
}

std::string FormatDigest(const RecordDigest& d) {
    // Sixteen digits and the terminator. Zero padding keeps small digests at the full width that
    // ParseDigests insists on: 255 becomes 00000000000000ff.
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(d.digest));
    return std::to_string(d.frame) + " " + d.record + " " + hex;
}

bool ParseDigests(std::string_view text, std::vector<RecordDigest>& out, std::string& error) {
    return ForEachScriptLine(text, [&](int line_number, std::string_view line) {
        // One word more than a good line holds is enough to refuse it.
        std::string_view tokens[4];
        int count = 0;
        ForEachWord(line, [&](std::string_view word) {
            if (count < 4) tokens[count++] = word;
        });
        if (count == 0) return true;
        const std::string where = "line " + std::to_string(line_number) + ": ";
        // Nine digits at most keep the frame below 1,000,000,000, so the sum built up below cannot
        // overflow an int.
        if (count != 3 || tokens[0].size() > 9 || tokens[2].size() != 16) {
            error = where + "expected FRAME RECORD DIGEST (16 hex digits)";
            return false;
        }
        RecordDigest d{0, std::string(tokens[1]), 0};
        for (char c : tokens[0]) {
            if (c < '0' || c > '9') {
                error = where + "the frame is not a whole number";
                return false;
            }
            d.frame = d.frame * 10 + (c - '0');
        }
        for (char c : tokens[2]) {
            const int v = std::isdigit(static_cast<unsigned char>(c)) ? c - '0'
                          : (c >= 'a' && c <= 'f')                   ? c - 'a' + 10
                                                                     : -1;
            if (v < 0) {
                error = where + "the digest is not 16 lower-case hex digits";
                return false;
            }
            // Each digit adds four bits, so sixteen fill the 64 exactly and none is shifted out.
            d.digest = d.digest << 4 | static_cast<std::uint64_t>(v);
        }
        // Digests from earlier lines stay in `out` when a later line is refused.
        out.push_back(std::move(d));
        return true;
    });
}
