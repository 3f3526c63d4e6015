// Reading the simulator's line-based text files (key scripts, digest files): lines counted
// from 1, anything from '#' to the end of a line a comment, words split on white space.
#pragma once

#include <cctype>
#include <cstddef>
#include <string_view>

// Calls on_line(line_number, line) for each line of `text`, its comment cut off. Returns
// false as soon as on_line does (the line is bad), true once every line has been read.
template <typename OnLine>
bool ForEachScriptLine(std::string_view text, OnLine on_line) {
    int line_number = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        ++line_number;
        if (const std::size_t hash = line.find('#'); hash != std::string_view::npos)
            line = line.substr(0, hash);
        if (!on_line(line_number, line)) return false;
    }
    return true;
}

// Calls on_word(word) for each run of non-space characters of `line`, in order.
template <typename OnWord>
void ForEachWord(std::string_view line, OnWord on_word) {
    std::size_t p = 0;
    while (p < line.size()) {
        while (p < line.size() && std::isspace(static_cast<unsigned char>(line[p]))) ++p;
        std::size_t q = p;
        while (q < line.size() && !std::isspace(static_cast<unsigned char>(line[q]))) ++q;
        if (q > p) on_word(line.substr(p, q - p));
        p = q;
    }
}
