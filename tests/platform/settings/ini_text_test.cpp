// The settings file's line scanner: what each kind of line is, and where an entry's value lies.
#include <gtest/gtest.h>

#include <string>

#include "platform/settings/ini_text.h"

namespace {

using sdl_kit::IniLine;

TEST(IniText, EachLineIsScannedIntoItsParts) {
    // For an entry, a null value stands for 5000 fives, the one value too long to spell out in the
    // table.
    struct Case {
        std::string text;
        IniLine::Kind kind;
        const char* name;   // heading or entry
        const char* value;  // entry
    };
    // A semicolon starts a comment only at the start of the value or after a blank: "fire = Z ;
    // mine" gives Z, but "fire = Z;mine" gives Z;mine. The case with a zero byte passes its
    // length, 9, since the string would otherwise end at that byte.
    const Case cases[] = {
        {"", IniLine::Blank, "", ""},
        {"  \t", IniLine::Blank, "", ""},
        {"a\rb = c", IniLine::Entry, "a\rb", "c"},
        {"; a", IniLine::Comment, "", ""},
        {"   # b = c", IniLine::Comment, "", ""},
        {"[keys]", IniLine::Heading, "keys", ""},
        {"[ keys ] ; the keys", IniLine::Heading, "keys", ""},
        {"[keys", IniLine::OpenHeading, "", ""},
        {"fire = Z", IniLine::Entry, "fire", "Z"},
        {"  fire:Left Shift  ", IniLine::Entry, "fire", "Left Shift"},
        {"fire = Z ; mine", IniLine::Entry, "fire", "Z"},
        {"fire = Z;mine", IniLine::Entry, "fire", "Z;mine"},
        {"fire = ; to choose", IniLine::Entry, "fire", ""},
        {"fire =;x", IniLine::Entry, "fire", ""},
        {"fire =", IniLine::Entry, "fire", ""},
        {"fire = =", IniLine::Entry, "fire", "="},
        {"fire = a = b : c", IniLine::Entry, "fire", "a = b : c"},
        {"fire = #", IniLine::Entry, "fire", "#"},
        {"= 3", IniLine::Entry, "", "3"},
        {"fire true", IniLine::NotAnEntry, "", ""},
        {"fire ; = x", IniLine::NotAnEntry, "", ""},
        {"fire = Z\x01", IniLine::Binary, "", ""},
        {std::string("fire = \0Z", 9), IniLine::Binary, "", ""},
        {"fire = Z\x7f", IniLine::Binary, "", ""},
        {"\xEF\xBB\xBF[keys]", IniLine::Heading, "keys", ""},
        {"music = " + std::string(5000, '5'), IniLine::Entry, "music", nullptr},
    };
    for (const Case& c : cases) {
        for (const std::string end : {"", "\n", "\r\n"}) {
            // With a line break, another entry follows, so a scan that ran past its own line would
            // show in the value or the positions.
            const std::string text = c.text + (end.empty() ? "" : end + "next = 1\n");
            const IniLine line = sdl_kit::ScanIniLine(text, 0);
            EXPECT_EQ(line.kind, c.kind) << c.text;
            EXPECT_EQ(line.name, c.name) << c.text;
            // The end stops before the line break and next lies after it: "fire = Z" with "\r\n"
            // has end 8 and next 10. A byte order mark counts in both.
            EXPECT_EQ(line.end, c.text.size()) << c.text;
            EXPECT_EQ(line.next, c.text.size() + end.size()) << c.text;
            if (c.kind != IniLine::Entry) continue;
            // The value is a position and a size in the scanned text, not a copy: "fire = Z" has
            // it at 7, size 1.
            const std::string value = text.substr(line.value_at, line.value_size);
            EXPECT_EQ(value, c.value ? c.value : std::string(5000, '5')) << c.text;
        }
    }
}

TEST(IniText, OnlyValuesThatReadBackAsThemselvesHold) {
    // Inside a value, a semicolon with no blank before it is plain text.
    for (const char* good : {"Z", "Left Shift", "=", "#", "a;b", "Keypad :", "[", "]"})
        EXPECT_TRUE(sdl_kit::IniValueHolds(good)) << good;
    // Outer blanks would be trimmed, a line break would end the entry, and a semicolon at the
    // start or after a blank would cut the value short.
    for (const char* bad : {"", " Z", "Z ", ";", "; x", "a ;b", "a\tb ;", "a\nb", "a\x01"})
        EXPECT_FALSE(sdl_kit::IniValueHolds(bad)) << bad;
}

}  // namespace
