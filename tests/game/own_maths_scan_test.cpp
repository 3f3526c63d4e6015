// Everything that moves a replay takes its trigonometry from game/game_math.h: a scan of the
// sources for calls into the system's maths library, whose rounding differs between platforms.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The folders whose code runs in a replay: the rules, the scenes, the shell, the frame loop
// and the simulator with its bot.
const char* const kReplayFolders[] = {"app", "game", "scenes", "shell", "tools/sim"};

// The sound generator's synthesis and levelling, whose samples must come out the same on every
// machine: its own functions are in tools/assetgen/sound_math.h.
const char* const kSoundFiles[] = {"tools/assetgen/synth.h", "tools/assetgen/synth.cpp",
                                   "tools/assetgen/effects.cpp", "tools/assetgen/music.cpp",
                                   "tools/assetgen/mix.cpp", "tools/assetgen/loudness.cpp"};

// The library's transcendental functions, as std::, ::, builtin or plain calls, with their
// float and long double forms. sqrt, fabs, fmod and the rounding functions are exact and allowed.
const std::regex kLibraryCall(
    R"((^|[^A-Za-z0-9_.>:])(std::|::|__builtin_)?)"
    R"((sin|cos|tan|asin|acos|atan|atan2|sinh|cosh|tanh|asinh|acosh|atanh|sincos|exp|exp2|expm1|)"
    R"(log|log2|log10|log1p|pow|hypot|cbrt|erf|erfc|tgamma|lgamma)[fl]?\s*\()");

// The text with its comments blanked, line breaks kept so line numbers still hold.
std::string WithoutComments(const std::string& text) {
    std::string out = text;
    for (std::size_t i = 0; i + 1 < out.size(); ++i) {
        if (out[i] == '/' && out[i + 1] == '/') {
            while (i < out.size() && out[i] != '\n') out[i++] = ' ';
        } else if (out[i] == '/' && out[i + 1] == '*') {
            const std::size_t end = out.find("*/", i + 2);
            const std::size_t stop = end == std::string::npos ? out.size() : end + 2;
            for (; i < stop; ++i)
                if (out[i] != '\n') out[i] = ' ';
        }
    }
    return out;
}

// 1-based numbers of the lines that call the library.
std::vector<int> LinesCallingTheLibrary(const std::string& text) {
    std::vector<int> lines;
    std::istringstream in(WithoutComments(text));
    std::string line;
    for (int number = 1; std::getline(in, line); ++number)
        if (std::regex_search(line, kLibraryCall)) lines.push_back(number);
    return lines;
}

struct ScanCase {
    const char* source;
    bool flagged;
};

const ScanCase kScanCases[] = {
    {"y = std::sin(r);", true},
    {"float a = atan2f(y, x);", true},
    {"return ::cos (t);", true},
    {"z = __builtin_pow(a, b);", true},
    {"  const double e = exp(1.0);", true},
    {"sincos(a, &s, &c);", true},
    {"x=log10(v)", true},
    {"q = std::tanh(w) + 1;", true},
    {"y = Sine(r) * Cosine(r);", false},
    {"y = ArcTangent2(dy, dx);", false},
    {"// std::sin(r) was used here", false},
    {"a = 1; /* cos(x) */ b = 2;", false},
    {"logger.log(line);", false},
    {"shot->exp(3);", false},
    {"Parser::pow(3);", false},
    {"expect(costly(powder(x)));", false},
    {"d = std::sqrt(s) + std::fabs(t) + std::fmod(u, v);", false},
};

TEST(OwnMathsScan, FlagsLibraryCallsAndNothingElse) {
    for (const ScanCase& c : kScanCases)
        EXPECT_EQ(!LinesCallingTheLibrary(c.source).empty(), c.flagged) << c.source;
}

TEST(OwnMathsScan, NamesTheLineAfterABlockComment) {
    EXPECT_EQ(LinesCallingTheLibrary("/* a\n b */\nint x;\nx = std::atan(y);\n"), std::vector<int>{4});
}

TEST(OwnMathsScan, ReplayCodeCallsNoLibraryTrigonometry) {
    const fs::path root = BLAZEWICK_SOURCE_DIR;
    for (const char* folder : kReplayFolders) {
        ASSERT_TRUE(fs::is_directory(root / folder)) << (root / folder);
        int files = 0;
        for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
            const fs::path& path = entry.path();
            if (path.extension() != ".cpp" && path.extension() != ".h") continue;
            std::ifstream in(path);
            ASSERT_TRUE(in) << path;
            std::ostringstream text;
            text << in.rdbuf();
            ++files;
            for (const int line : LinesCallingTheLibrary(text.str()))
                ADD_FAILURE() << path.string() << ":" << line
                              << ": calls the maths library; use Sine, Cosine or ArcTangent2 from "
                                 "game/game_math.h, which give the same bits everywhere";
        }
        EXPECT_GT(files, 0) << "no sources found under " << (root / folder);
    }
}

TEST(OwnMathsScan, SoundSynthesisCallsNoLibraryMaths) {
    const fs::path root = BLAZEWICK_SOURCE_DIR;
    for (const char* file : kSoundFiles) {
        std::ifstream in(root / file);
        ASSERT_TRUE(in) << (root / file);
        std::ostringstream text;
        text << in.rdbuf();
        for (const int line : LinesCallingTheLibrary(text.str()))
            ADD_FAILURE() << file << ":" << line
                          << ": calls the maths library; use tools/assetgen/sound_math.h, which gives "
                             "the same bits everywhere";
    }
}

}  // namespace
