// What a player's name may hold, character by character.
#include <gtest/gtest.h>

#include <string>

#include "board/names.h"

namespace {

// Checks the rules for player names and keys with one table of names that pass and one of names
// that fail, each failure paired with a piece of the reason it must give. CheckName returns its
// verdict and fills in the reason, so a name refused on the wrong ground fails the test too. The
// sixteen-digit name sits exactly on the length limit.
TEST(BoardNames, LettersOfAnyScriptDigitsAndFourMarksPass) {
    for (const char* name : {"Ana", "José", "Łukasz", "山田", "Иван-2", "a_b.c", "Ελένη", "محمد", "हिन्दी", "1234567890123456",
                             "two words", "ÅÄÖ"}) {
        std::string reason;
        EXPECT_TRUE(CheckName(name, reason)) << name << ": " << reason;
    }
}

TEST(BoardNames, EverythingElseIsRefusedWithItsReason) {
    // The name is a std::string so that the NUL case, built with its length of 3, is not cut at
    // the NUL. Literals are split after some escapes because a following hex letter, as in `\x8D"
    // "a`, would be read as part of the escape.
    const struct {
        std::string name;
        const char* reason;
    } cases[] = {
        {"", "empty"},
        {"abcdefghijklmnopq", "longer than 16"},
        {"ÅÅÅÅÅÅÅÅÅÅÅÅÅÅÅÅÅ", "longer than 16"},
        {" Ana", "space"},
        {"Ana ", "space"},
        {"A\tB", "control"},
        {std::string("A\0B", 3), "control"},
        {"A\x7f", "control"},
        {"A\xC2\x85", "control"},
        {"An\xE2\x80\x8D" "a", "invisible"},
        {"\xEF\xBB\xBF" "Ana", "invisible"},
        {"A\xC2\xAD" "na", "invisible"},
        {"\xC3", "not valid UTF-8"},
        {"\xF4\x90\x80\x80", "not valid UTF-8"},
        {"\xE0\x80\xAF", "not valid UTF-8"},
        {"a/b", "other than letters"},
        {"a;b", "other than letters"},
        {"<script>", "other than letters"},
        {"a\xE2\x80\xA8" "b", "other than letters"},
        {"\xF0\x9F\x98\x80", "other than letters"},
    };
    for (const auto& c : cases) {
        std::string reason;
        EXPECT_FALSE(CheckName(c.name, reason)) << c.name;
        EXPECT_NE(reason.find(c.reason), std::string::npos) << c.name << ": " << reason;
    }
}

TEST(BoardNames, AKeyIsThirtyTwoLowercaseHexDigits) {
    // The refusals are one digit short, one too many, capitals, and a last character just past f.
    EXPECT_TRUE(CheckKey("0123456789abcdef0123456789abcdef"));
    EXPECT_FALSE(CheckKey("0123456789abcdef0123456789abcde"));
    EXPECT_FALSE(CheckKey("0123456789abcdef0123456789abcdef0"));
    EXPECT_FALSE(CheckKey("0123456789ABCDEF0123456789abcdef"));
    EXPECT_FALSE(CheckKey("0123456789abcdef0123456789abcdeg"));
    EXPECT_EQ(Sha256Hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
}

}  // namespace
