// The settings file's INI format, read line by line for the browser build (include/ini.h), as
// the desktop's libinih reads it: [section] lines, `name = value` or `name: value` entries,
// whole-line comments after ';' or '#', comments after a ';' that follows white space, a UTF-8
// byte order mark, and an indented line going on with the entry above it as one more value of
// the same name unless ini_allow_multiline is turned off. A line longer than a read is read on
// as the next line.
#include "ini.h"

#include <cctype>
#include <cstring>
#include <string>

namespace {

constexpr int kMaxLine = 200;  // bytes per read, newline included
constexpr const char kByteOrderMark[] = "\xEF\xBB\xBF";
constexpr std::size_t kByteOrderMarkSize = 3;

bool IsSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

std::string Trimmed(const std::string& text) {
    std::size_t begin = 0, end = text.size();
    while (begin < end && IsSpace(text[begin])) ++begin;
    while (end > begin && IsSpace(text[end - 1])) --end;
    return text.substr(begin, end - begin);
}

// Where in `text` (from `from`) the first of `stops` is, or a comment starting with a ';' that
// follows white space; text.size() when neither comes.
std::size_t StopOrComment(const std::string& text, std::size_t from, const char* stops) {
    bool after_space = false;
    for (std::size_t i = from; i < text.size(); ++i) {
        if (std::strchr(stops, text[i]) != nullptr || (after_space && text[i] == ';')) return i;
        after_space = IsSpace(text[i]);
    }
    return text.size();
}

}  // namespace

extern "C" {
bool ini_allow_multiline = true;
}

extern "C" int ini_parse_stream(ini_reader reader, void* stream, ini_handler handler, void* user) {
    char buffer[kMaxLine];
    std::string section;
    std::string previous_name;  // the entry an indented line goes on with; none after a section
    int line_number = 0;
    int first_error = 0;
    while (reader(buffer, kMaxLine, stream) != nullptr) {
        ++line_number;
        std::string raw = buffer;
        if (line_number == 1 && raw.compare(0, kByteOrderMarkSize, kByteOrderMark) == 0)
            raw.erase(0, kByteOrderMarkSize);
        const bool indented = !raw.empty() && IsSpace(raw[0]);
        const std::string line = Trimmed(raw);
        bool ok = true;
        if (line.empty() || line[0] == ';' || line[0] == '#') {
            continue;
        } else if (indented && ini_allow_multiline && !previous_name.empty()) {
            const std::string value = Trimmed(line.substr(0, StopOrComment(line, 0, "")));
            ok = handler(user, section.c_str(), previous_name.c_str(), value.c_str()) != 0;
        } else if (line[0] == '[') {
            const std::size_t close = StopOrComment(line, 1, "]");
            ok = close < line.size() && line[close] == ']';
            if (ok) {
                section = line.substr(1, close - 1);
                previous_name.clear();
            }
        } else {
            const std::size_t split = StopOrComment(line, 0, "=:");
            ok = split < line.size() && (line[split] == '=' || line[split] == ':');
            if (ok) {
                previous_name = Trimmed(line.substr(0, split));
                const std::size_t end = StopOrComment(line, split + 1, "");
                const std::string value = Trimmed(line.substr(split + 1, end - split - 1));
                ok = handler(user, section.c_str(), previous_name.c_str(), value.c_str()) != 0;
            }
        }
        if (!ok && first_error == 0) first_error = line_number;
    }
    return first_error;
}
