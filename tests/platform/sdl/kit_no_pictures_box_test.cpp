// The no-pictures box's lines: the report wrapped to the box's width, at spaces, and a path
// longer than a line cut where it meets the edge, so no word is lost or runs past the box.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sdl/sdl_kit_internal.h"

namespace {

// Every character 10 pixels wide.
int Measure(const std::string& s) { return static_cast<int>(s.size()) * 10; }

TEST(NoPicturesBox, ReportLinesWrapToTheBoxWidth) {
    struct Case {
        const char* text;
        int width;
        std::vector<std::string> want;
    };
    const Case cases[] = {
        {"", 100, {""}},
        {"fits", 100, {"fits"}},
        {"exactly ten", 110, {"exactly ten"}},
        {"cannot load a picture", 100, {"cannot", "load a", "picture"}},
        {"in /usr/share/blazewick/Graphics.data", 100,
         {"in", "/usr/share", "/blazewick", "/Graphics.", "data"}},
        {"x /abcdefghijkl", 50, {"x", "/abcd", "efghi", "jkl"}},
        {"wide", 5, {"w", "i", "d", "e"}},  // never an endless line of nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::vector<std::string> lines = sdl_kit::WrapToWidth(c.text, c.width, Measure);
        EXPECT_EQ(lines, c.want);
        std::string joined;
        for (const std::string& line : lines) {
            EXPECT_TRUE(line.size() <= 1 || Measure(line) <= c.width) << line;
            joined += line;
        }
        std::string without_spaces = c.text;
        std::erase(without_spaces, ' ');
        std::erase(joined, ' ');
        EXPECT_EQ(joined, without_spaces) << "every letter is kept, in order";
    }
}

}  // namespace
