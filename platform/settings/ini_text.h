// The INI text of the settings file, line by line: one scanner that both the reader and the
// rewrite go by, and the rewrite that changes a value or adds a line and keeps every other byte.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace sdl_kit {

// A line holds, after any white space (spaces, tabs, a stray carriage return):
// nothing; a comment after ';' or '#'; a heading `[name]`, anything after the ']' passed over;
// or an entry `name = value` (or `name: value`), the value ending at a comment, a ';' that
// starts the value or follows white space. Names and values are trimmed. A line ends at "\n"
// or "\r\n", however long it is; the first may start with a UTF-8 byte order mark. A line with
// control characters in it (tabs and carriage returns aside) is binary junk, whatever else it
// seems to hold.
struct IniLine {
    enum Kind { Blank, Comment, Heading, Entry, Binary, OpenHeading, NotAnEntry };
    Kind kind = Blank;
    std::size_t start = 0;  // its first byte
    std::size_t end = 0;    // after its last byte before the line break
    std::size_t next = 0;   // after its line break: where the next line starts
    std::string_view content;  // the line without its white space at either end (nor a BOM)
    std::string_view name;     // a heading's or an entry's name
    std::size_t value_at = 0;  // an entry's value; where the value goes when it is empty
    std::size_t value_size = 0;
};

// The line of `text` that starts at `at` (< text.size()).
IniLine ScanIniLine(std::string_view text, std::size_t at);

// Whether `value` reads back as itself from `name = value`: not empty, no white space at either
// end, no line break or control character, and no ';' that would start a comment.
bool IniValueHolds(std::string_view value);

// One change to a text: `size` bytes at `at` replaced by `with`, or, for a line of its own, the
// line `with` put in before `at` (a line's start, or the end of the text).
struct IniChange {
    std::size_t at = 0;
    std::size_t size = 0;
    std::string with;
    bool new_line = false;
};

// The value of the entry `line` of `text` replaced by `value` (IniValueHolds): its spacing and
// comment stay, a space going in where the value would touch a comment or the separator.
IniChange ValueChange(std::string_view text, const IniLine& line, std::string_view value);

// The line break the text uses: "\r\n" if it has one, else "\n".
std::string_view IniLineBreak(std::string_view text);

// `text` with `changes` made, each at a place of the original text. Lines put in at one place
// go in the order given, after any value changed there; a line put in after a last line without
// a line break gives that line one first.
std::string ApplyIniChanges(std::string_view text, std::vector<IniChange> changes);

}  // namespace sdl_kit
