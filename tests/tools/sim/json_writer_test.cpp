// The dump's JSON writer: commas, nesting, escapes, and numbers that read back exactly.
#include "dump/json_writer.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// Compares the writer's text with exact strings, or reads its numbers back with the C library.
// JsonWriter appends to a string owned by the caller and places the commas itself, so callers only
// open, name, fill and close in order. Each value test uses a fresh string and writer.
TEST(JsonWriter, NestsObjectsAndArraysWithCommasOnlyBetweenItems) {
    std::string out;
    JsonWriter json(out);
    json.BeginObject();
    json.IntMember("frame", 3);
    json.Key("pool");
    json.BeginArray();
    json.BeginObject();
    json.IntMember("index", 0);
    json.BoolMember("active", true);
    json.EndObject();
    // An empty object still needs a comma before it, but none inside.
    json.BeginObject();
    json.EndObject();
    json.EndArray();
    json.Key("empty");
    json.BeginArray();
    json.EndArray();
    json.Key("music");
    json.Null();
    json.StringMember("path", "Sound/a.mp3");
    json.EndObject();
    EXPECT_EQ(out,
              R"({"frame":3,"pool":[{"index":0,"active":true},{}],"empty":[],"music":null,)"
              R"("path":"Sound/a.mp3"})");
}

TEST(JsonWriter, EscapesQuotesBackslashesAndControlCharacters) {
    std::string out;
    JsonWriter json(out);
    json.String("a\"b\\c\nd\x01");
    EXPECT_EQ(out, R"("a\"b\\c\u000ad\u0001")");
}

TEST(JsonWriter, FloatsAndDoublesReadBackToTheSameValue) {
    // Includes the largest finite float and the smallest one above zero, where too few digits
    // would change the value.
    const float floats[] = {0.1f, 1.0f / 3.0f, -123456.789f, 3.4028235e38f, 1e-45f, 0.0f};
    for (float f : floats) {
        std::string out;
        JsonWriter json(out);
        json.Float(f);
        EXPECT_EQ(std::strtof(out.c_str(), nullptr), f) << out;
    }
    const double doubles[] = {0.1, 1.0 / 3.0, -2.718281828459045, 1e300, 5e-324};
    for (double d : doubles) {
        std::string out;
        JsonWriter json(out);
        json.Double(d);
        EXPECT_EQ(std::strtod(out.c_str(), nullptr), d) << out;
    }
}

// JSON has no literal for these, so they are written as quoted strings.
TEST(JsonWriter, NonFiniteNumbersStayValidJson) {
    std::string out;
    JsonWriter json(out);
    json.BeginArray();
    json.Float(std::numeric_limits<float>::quiet_NaN());
    json.Double(-std::numeric_limits<double>::infinity());
    json.EndArray();
    EXPECT_EQ(out, R"(["NaN","-Infinity"])");
}

}  // namespace
