// The settings file's line scanner and its in-place rewrite.
#include "platform/settings/ini_text.h"

#include <algorithm>

namespace sdl_kit {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// Through unsigned char, because a signed char would make UTF-8 bytes from 0x80 up negative, and
// so count them as control characters.
bool IsControl(char c) {
    const unsigned char u = static_cast<unsigned char>(c);
    return (u < ' ' && c != '\t' && c != '\r') || u == 0x7f;
}

// Returns a view into the same characters, never a copy; ScanIniLine relies on this when it turns
// a pointer into an offset. All white space gives an empty view.
std::string_view Trimmed(std::string_view s) {
    while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
    return s;
}

}  // namespace

// Since `at` is inside the text, `next` always lies beyond it, so a loop that steps from `next` to
// `next` ends.
IniLine ScanIniLine(std::string_view text, std::size_t at) {
    IniLine line;
    line.start = at;
    const std::size_t newline = text.find('\n', at);
    line.end = newline == std::string_view::npos ? text.size() : newline;
    line.next = newline == std::string_view::npos ? text.size() : newline + 1;
    // Only a carriage return right before a newline belongs to the line break. The test against
    // `at` keeps an empty line from looking at the byte before it.
    if (newline != std::string_view::npos && line.end > at && text[line.end - 1] == '\r') --line.end;

    std::size_t from = at;
    if (at == 0 && text.substr(0, kByteOrderMark.size()) == kByteOrderMark)
        from = std::min(kByteOrderMark.size(), line.end);
    const std::string_view whole = text.substr(from, line.end - from);
    line.content = Trimmed(whole);
    // Tested before the line's form, so a comment or heading with a control character in it is
    // Binary too.
    if (std::any_of(whole.begin(), whole.end(), IsControl)) {
        line.kind = IniLine::Binary;
        return line;
    }
    const std::string_view c = line.content;
    if (c.empty()) return line;
    if (c.front() == ';' || c.front() == '#') {
        line.kind = IniLine::Comment;
        return line;
    }
    if (c.front() == '[') {
        const std::size_t close = c.find(']');
        if (close == std::string_view::npos) {
            line.kind = IniLine::OpenHeading;
        } else {
            line.kind = IniLine::Heading;
            line.name = Trimmed(c.substr(1, close - 1));
        }
        return line;
    }
    // The separator, unless a comment comes first.
    const std::size_t content_at = static_cast<std::size_t>(c.data() - text.data());
    std::size_t split = std::string_view::npos;
    // In "a ; b = c" the comment is met first, so there is no separator and the line is
    // NotAnEntry; "a;b = c" has the name "a;b".
    for (std::size_t i = 0; i < c.size(); ++i) {
        if (c[i] == ';' && i > 0 && IsSpace(c[i - 1])) break;
        if (c[i] == '=' || c[i] == ':') {
            split = i;
            break;
        }
    }
    if (split == std::string_view::npos) {
        line.kind = IniLine::NotAnEntry;
        return line;
    }
    line.kind = IniLine::Entry;
    line.name = Trimmed(c.substr(0, split));
    std::size_t v = split + 1;
    while (v < c.size() && IsSpace(c[v])) ++v;
    // v_end moves only past characters that are not white space, so gaps inside a value stay and
    // the gap before a comment does not: "name = a b  ; note" gives v = 7, v_end = 10 and the
    // value "a b".
    std::size_t v_end = v;
    for (std::size_t i = v; i < c.size(); ++i) {
        if (c[i] == ';' && (i == v || IsSpace(c[i - 1]))) break;
        if (!IsSpace(c[i])) v_end = i + 1;
    }
    // Offsets count from the start of the whole text, not of the content, so that a change can be
    // applied to the text directly.
    line.value_at = content_at + v;
    line.value_size = v_end - v;
    return line;
}

bool IniValueHolds(std::string_view value) {
    if (value.empty() || IsSpace(value.front()) || IsSpace(value.back()) || value.front() == ';')
        return false;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '\n' || IsControl(value[i])) return false;
        // Looking back one character is in bounds: a ';' at index 0 was refused above.
        if (value[i] == ';' && IsSpace(value[i - 1])) return false;
    }
    return true;
}

IniChange ValueChange(std::string_view text, const IniLine& line, std::string_view value) {
    const std::size_t at = line.value_at, after = at + line.value_size;
    // "name =" and "name =;" become "name = value", and "name = ; note" "name = value ; note".
    const bool space_before = line.value_size == 0 && at > line.start && !IsSpace(text[at - 1]);
    std::string with = space_before ? " " : "";
    with += value;
    // Only an empty value can have a comment touching it. In "name = ; note" the value goes at 7,
    // where the ';' stands, so "5" is put in as "5 ".
    if (after < line.end && !IsSpace(text[after])) with += ' ';
    return {at, line.value_size, std::move(with), false};
}

std::string_view IniLineBreak(std::string_view text) {
    return text.find("\r\n") != std::string_view::npos ? "\r\n" : "\n";
}

// Copies the text from left to right with the changes between the pieces, so offsets never need
// shifting. Replaced ranges must not overlap, or change.at - from would wrap around.
std::string ApplyIniChanges(std::string_view text, std::vector<IniChange> changes) {
    // A value at the end of a last line comes before a line put in at that same place.
    std::stable_sort(changes.begin(), changes.end(), [](const IniChange& a, const IniChange& b) {
        // Equal places compare as equal, and the stable sort then keeps the caller's order, such
        // as a new heading before its entries.
        return a.at != b.at ? a.at < b.at : (!a.new_line && b.new_line);
    });
    const std::string_view eol = IniLineBreak(text);
    std::string out;
    std::size_t from = 0;
    for (const IniChange& change : changes) {
        out.append(text.substr(from, change.at - from));
        from = change.at;
        if (change.new_line) {
            // Looks at the output, not the text, so a value just written at the end counts: "a =
            // 1" with "b = 2" added at 5 becomes two lines, each with a break.
            if (!out.empty() && out.back() != '\n') out += eol;
            out += change.with;
            out += eol;
        } else {
            out += change.with;
            from += change.size;
        }
    }
    out.append(text.substr(from));
    return out;
}

}  // namespace sdl_kit
