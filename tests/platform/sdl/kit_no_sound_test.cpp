// With an audio driver that cannot open, the kit says so in one line and plays on silently;
// a sound file that cannot be had, a damaged sound archive included, is still named.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/files/asset_file.h"
#include "tests/platform/sdl/headless_kit.h"

namespace {

std::vector<std::string> g_lines;
// The writer is a plain function that is handed only the text, so the lines go to a file-wide
// vector; emplace_back copies them.
void KeepLine(const char* line) { g_lines.emplace_back(line); }

class NoSoundDevice : public HeadlessKit {
protected:
    void Configure(sim_hooks::SimOptions& options) override {
        // Clearing the lines and setting the writer belong here, not in a test body: the line
        // about the driver is already in g_lines when the body begins.
        options.audio_driver = "nosuch";
        g_lines.clear();
        SetAssetReportWriter(KeepLine);
    }
    void TearDown() override {
        HeadlessKit::TearDown();
        ResetAssetFiles();
    }
};

TEST_F(NoSoundDevice, OneLineThenTheGamePlaysOnSilently) {
    // An ASSERT because g_lines[0] is read next, which an empty vector does not have.
    ASSERT_EQ(g_lines.size(), 1u);
    const std::string& line = g_lines[0];
    // rfind with position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(line.rfind("blazewick: no sound: SDL's audio did not start (", 0), 0u) << line;
    EXPECT_NE(line.find("nosuch"), std::string::npos) << "SDL's own words name the driver: " << line;
    EXPECT_NE(line.find("); the game plays on silently\n"), std::string::npos) << line;

    const std::string tone = WriteWav(PathIn("tone.wav"), 100);
    // The file exists, so these failures come from the missing audio alone and must add no line,
    // as the count at the end checks.
    EXPECT_EQ(LoadSoundFile(tone.c_str(), 3, -1), -1);
    EXPECT_EQ(PlayMusicFile(tone.c_str(), 3), -1);
    EXPECT_EQ(SetMusicVolume(30), 0);
    const std::string red = WritePng("red.png", 8, 8, [](int, int) { return 0xffff0000u; });
    const int image = LoadImageFile(red.c_str(), 0);
    ASSERT_GT(image, 0);
    ASSERT_EQ(DrawImage(100, 100, image, 0), 0);
    Present();
    EXPECT_TRUE(Near(Pixel(104, 104), Rgb{255, 0, 0}, 0)) << Pixel(104, 104);
    EXPECT_EQ(g_lines.size(), 1u) << "files that are there say nothing: " << g_lines.back();
}

TEST_F(NoSoundDevice, ADamagedSoundArchiveAndItsLostFilesAreStillNamed) {
    SetArchiveExtension("data");
    std::ofstream(PathIn("Sound.data"), std::ios::binary) << std::string(4096, 'Z');
    const std::string effect = PathIn("Sound/laser02.mp3");
    const std::string track = PathIn("Sound/tw038.mp3");
    EXPECT_EQ(LoadSoundFile(effect.c_str(), 3, -1), -1);
    // The repeat is deliberate: the expected list holds the effect's line once, and the archive's
    // once for all three calls.
    EXPECT_EQ(LoadSoundFile(effect.c_str(), 3, -1), -1);
    EXPECT_EQ(PlayMusicFile(track.c_str(), 3), -1);
    // The first entry is taken from g_lines itself, so only the lines after the driver's are
    // compared word for word; the empty() test keeps the index valid.
    const std::vector<std::string> expected = {
        g_lines.empty() ? "" : g_lines[0],
        "blazewick: the archive " + PathIn("Sound.data") +
            " is damaged: it does not start with an archive header (not an archive, or overwritten)\n",
        "blazewick: cannot load \"" + effect + "\": its archive Sound.data is damaged and there is no loose file\n",
        "blazewick: cannot load \"" + track + "\": its archive Sound.data is damaged and there is no loose file\n",
    };
    EXPECT_EQ(g_lines, expected);
}

}  // namespace
