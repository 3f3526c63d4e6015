// The man page's OPTIONS and --help's options name the same options with the same arguments,
// each way round, so neither can gain or lose one alone.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/command_line.h"

namespace {

std::vector<std::string> LinesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// A roff tag line as it is printed: ".BR \-h ", " \-\-help" gives "-h, --help". The font
// macros print their arguments joined; quotes group an argument, "\-" is a minus.
std::string RenderTag(const std::string& line) {
    std::string text;
    std::size_t i = line.find(' ');
    if (line.empty() || line[0] != '.' || i == std::string::npos) return line;
    bool quoted = false;
    for (++i; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '"') quoted = !quoted;
        else if (c == ' ' && !quoted) continue;
        else if (c == '\\' && i + 1 < line.size() && line[i + 1] == '-') {
            text += '-';
            ++i;
        } else {
            text += c;
        }
    }
    return text;
}

// The tags of the OPTIONS section: the line after each .TP.
std::set<std::string> ManPageOptions(const std::string& page) {
    std::set<std::string> options;
    const std::vector<std::string> lines = LinesOf(page);
    bool in_options = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].starts_with(".SH ")) in_options = lines[i] == ".SH OPTIONS";
        else if (in_options && lines[i] == ".TP" && i + 1 < lines.size()) options.insert(RenderTag(lines[i + 1]));
    }
    return options;
}

// The option column of the usage's "Options:" block, up to its blank line.
std::set<std::string> UsageOptions(const std::string& usage) {
    std::set<std::string> options;
    bool in_options = false;
    for (const std::string& line : LinesOf(usage)) {
        if (line == "Options:") {
            in_options = true;
        } else if (in_options) {
            if (line.empty()) break;
            const std::size_t start = line.find_first_not_of(' ');
            const std::size_t end = line.find("  ", start);
            options.insert(line.substr(start, end - start));
        }
    }
    return options;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(ManPageOptionsTest, TheTagLineIsReadAsRoffPrintsIt) {
    EXPECT_EQ(RenderTag(".BR \\-h \", \" \\-\\-help"), "-h, --help");
    EXPECT_EQ(RenderTag(".BI \\-\\-replay= FILE"), "--replay=FILE");
    EXPECT_EQ(RenderTag(".B \\-\\-version"), "--version");
}

TEST(ManPageOptionsTest, TheManPageAndHelpListTheSameOptions) {
    const std::string page = ReadFile(BLAZEWICK_SOURCE_DIR "/platform/install/blazewick.6.in");
    ASSERT_FALSE(page.empty()) << "cannot read the man page";
    const std::set<std::string> in_page = ManPageOptions(page);
    const std::set<std::string> in_help = UsageOptions(UsageText());
    ASSERT_EQ(in_help.size(), kProgramOptions.size()) << "every option of the table has its usage line";
    for (const std::string& option : in_help)
        EXPECT_TRUE(in_page.contains(option)) << "--help lists \"" << option << "\", the man page does not";
    for (const std::string& option : in_page)
        EXPECT_TRUE(in_help.contains(option)) << "the man page lists \"" << option << "\", --help does not";
}

}  // namespace
