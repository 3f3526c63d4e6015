// The browser build's INI reader gives the settings code exactly what libinih gives it on the
// desktop: the same entries, in order, and the same first bad line, for each text below.
#include <gtest/gtest.h>
#include <ini.h>  // libinih's

#include <cstring>
#include <string>
#include <vector>

extern "C" int web_ini_parse_stream(ini_reader reader, void* stream, ini_handler handler, void* user);
extern "C" bool web_ini_allow_multiline;

namespace {

struct Source {
    std::string text;
    std::size_t at = 0;
};

// fgets over a string.
char* ReadLine(char* line, int size, void* stream) {
    auto& s = *static_cast<Source*>(stream);
    if (s.at >= s.text.size() || size < 2) return nullptr;
    std::size_t n = 0;
    while (s.at < s.text.size() && n + 1 < static_cast<std::size_t>(size)) {
        const char c = s.text[s.at++];
        line[n++] = c;
        if (c == '\n') break;
    }
    line[n] = '\0';
    return line;
}

struct Reading {
    std::vector<std::string> entries;  // "section|name|value"
    int result = 0;
    std::string refused_name;  // the handler answers 0 for this name
};

int Record(void* user, const char* section, const char* name, const char* value) {
    auto& r = *static_cast<Reading*>(user);
    r.entries.push_back(std::string(section) + "|" + name + "|" + value);
    return r.refused_name != name;
}

using Parse = int (*)(ini_reader, void*, ini_handler, void*);

Reading Read(Parse parse, const std::string& text, const std::string& refused = "") {
    Source source{text};
    Reading reading;
    reading.refused_name = refused;
    reading.result = parse(ReadLine, &source, Record, &reading);
    return reading;
}

struct Case {
    const char* what;
    std::string text;
    std::vector<std::string> entries;  // as both must read it
    int result;
};

const std::string kLong(250, 'x');

const std::vector<Case> kCases = {
    {"entries and sections", "a = 1\n[video]\nscale = auto\n[keys]\nfire=z\n",
     {"|a|1", "video|scale|auto", "keys|fire|z"}, 0},
    {"colon and white space", "[s]\n  name :   two words  \n",
     {"s|name|two words"}, 0},
    {"comments", "; one\n# two\n[s]\n  ; indented\na = 1 ; after\nb = x;y\nc = ;z\n",
     {"s|a|1", "s|b|x;y", "s|c|"}, 0},
    {"byte order mark and CRLF", "\xEF\xBB\xBF[s]\r\na = 1\r\n\r\nb=2",
     {"s|a|1", "s|b|2"}, 0},
    {"empty value", "[s]\na =\nb:\n", {"s|a|", "s|b|"}, 0},
    {"first bad line counted", "[s]\na = 1\nno value here\n[broken\nb = 2\n",
     {"s|a|1", "s|b|2"}, 3},
    {"comment before the equals sign", "[s]\nname ; x = 1\na = 2\n", {"s|a|2"}, 2},
    {"indented line goes on", "[s]\na = 1\n  2\n[t]\n  3\n",
     {"s|a|1", "s|a|2"}, 5},
    {"long line read on", "[s]\na = " + kLong + "\n",
     {"s|a|" + std::string(195, 'x')}, 3},
    {"nothing", "", {}, 0},
};

// Both readers on `text`: the desktop's reading, after checking the browser's is the same.
Reading ReadWithBoth(const std::string& text) {
    const Reading desktop = Read(ini_parse_stream, text);
    const Reading web = Read(web_ini_parse_stream, text);
    EXPECT_EQ(web.entries, desktop.entries);
    EXPECT_EQ(web.result, desktop.result);
    return desktop;
}

TEST(WebIniReader, ReadsEachTextAsLibinihDoes) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        const Reading desktop = ReadWithBoth(c.text);
        EXPECT_EQ(desktop.entries, c.entries);
        EXPECT_EQ(desktop.result, c.result);
    }
}

// The settings file turns indented lines into entries of their own; both readers then agree
// on every text above too.
TEST(WebIniReader, IndentedLinesStandAloneWithMultilineOff) {
    ini_allow_multiline = false;
    web_ini_allow_multiline = false;
    const Reading indented = ReadWithBoth("[s]\na = 1\n  b = 2\n  3\n");
    EXPECT_EQ(indented.entries, (std::vector<std::string>{"s|a|1", "s|b|2"}));
    EXPECT_EQ(indented.result, 4);
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        ReadWithBoth(c.text);
    }
    ini_allow_multiline = true;
    web_ini_allow_multiline = true;
}

TEST(WebIniReader, RefusedEntryIsTheFirstBadLineAndReadingGoesOn) {
    const std::string text = "[s]\na = 1\nb = 2\nc = 3\nb = 4\n";
    const Reading desktop = Read(ini_parse_stream, text, "b");
    const Reading web = Read(web_ini_parse_stream, text, "b");
    EXPECT_EQ(desktop.result, 3);
    EXPECT_EQ(web.result, desktop.result);
    EXPECT_EQ(web.entries, desktop.entries);
    EXPECT_EQ(web.entries.size(), 4u);
}

}  // namespace
