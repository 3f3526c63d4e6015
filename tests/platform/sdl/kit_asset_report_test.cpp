// The kit's loaders say why an asset gave no handle: a picture, sound or track that opened but
// cannot be decoded is named once on the report line with the file it was read from.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/files/asset_file.h"
#include "tests/platform/sdl/headless_kit.h"

namespace {

// Gives the loaders files they can't decode, can't find or can load, and checks both the returned
// handles and the report lines. The fixture installs CaptureLine as the report writer once the kit
// is up, and it copies each line into g_lines for the test to inspect. That list is global, so
// SetUp empties it before each test.
std::vector<std::string> g_lines;
void CaptureLine(const char* line) { g_lines.emplace_back(line); }

class KitAssetReports : public HeadlessKit {
protected:
    void SetUp() override {
        HeadlessKit::SetUp();
        g_lines.clear();
        SetAssetReportWriter(CaptureLine);
    }
    void TearDown() override {
        SetAssetReportWriter(nullptr);
        HeadlessKit::TearDown();
    }
    std::string Garbage(const std::string& name) {
        const std::string path = PathIn(name);
        // The temporary stream closes at the end of this statement, so the bytes are written out
        // before a loader opens the file.
        std::ofstream(path, std::ios::binary) << "this is not what its name says, not at all";
        return path;
    }
};

TEST_F(KitAssetReports, UndecodablePicturesSoundsAndTracksAreNamedOnce) {
    struct Case {
        const char* name;
        const char* kind;
    };
    for (const Case c : {Case{"bad.png", "picture"}, Case{"bad.mp3", "sound"}, Case{"bad_track.mp3", "music"}}) {
        SCOPED_TRACE(c.name);
        const std::string path = Garbage(c.name);
        g_lines.clear();
        // The second attempt must fail the same way yet add no line, which is why one line is
        // expected after both.
        for (int attempt = 0; attempt < 2; ++attempt) {
            if (std::string(c.kind) == "picture") EXPECT_EQ(LoadImageFile(path.c_str(), 0), -1);
            else if (std::string(c.kind) == "sound") EXPECT_EQ(LoadSoundFile(path.c_str(), 1, 0), -1);
            else EXPECT_EQ(PlayMusicFile(path.c_str(), 1), -1);
        }
        ASSERT_EQ(g_lines.size(), 1u);
        const std::string& line = g_lines[0];
        // Searching backwards from position 0 can only match at the start, so this is a prefix
        // check.
        EXPECT_EQ(line.rfind("blazewick: cannot load \"" + path + "\": the " + c.kind + " cannot be decoded (", 0), 0u)
            << line;
        EXPECT_NE(line.find("(read from " + path + ")\n"), std::string::npos) << line;
    }
}

TEST_F(KitAssetReports, AMissingPictureIsNamedWithWhereItWasLookedFor) {
    const std::string path = PathIn("none.png");
    int cells[4];
    // Both loaders are asked for the same path, and between them they may report it only once.
    EXPECT_EQ(LoadImageGrid(path.c_str(), 4, 2, 2, 8, 8, cells, 0), -1);
    EXPECT_EQ(LoadImageFile(path.c_str(), 0), -1);
    ASSERT_EQ(g_lines.size(), 1u);
    EXPECT_NE(g_lines[0].find("\"" + path + "\": not found (looked in "), std::string::npos) << g_lines[0];
}

TEST_F(KitAssetReports, AGoodPictureSaysNothing) {
    const std::string path = WritePng("good.png", 4, 4, [](int, int) { return 0xff336699u; });
    const int handle = LoadImageFile(path.c_str(), 0);
    EXPECT_GT(handle, 0);
    EXPECT_TRUE(g_lines.empty());
}

}  // namespace
