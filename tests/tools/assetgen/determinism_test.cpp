// Two runs of the generator write the same bytes: every picture, the contact and sound sheets,
// and the effects (the music shares their synthesiser and encoder and is checked elsewhere).
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "shell/picture_files.h"

namespace {

namespace fs = std::filesystem;

std::vector<char> Slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

int RunGenerator(const fs::path& out) {
    std::string command = std::string("\"") + ASSETGEN_EXE + "\" \"" + out.string() +
                          "\" --pictures --effects --no-pack > /dev/null";
    return std::system(command.c_str());
}

TEST(AssetGeneration, TwoRunsWriteTheSameBytes) {
    fs::path root = fs::temp_directory_path() / ("blazewick_assetgen_twice_" + std::to_string(::getpid()));
    fs::remove_all(root);
    ASSERT_EQ(RunGenerator(root / "a"), 0);
    ASSERT_EQ(RunGenerator(root / "b"), 0);
    std::size_t compared = 0;
    for (const char* folder : {"Graphics", "Sound"}) {
        for (const auto& entry : fs::directory_iterator(root / "a" / folder)) {
            fs::path other = root / "b" / folder / entry.path().filename();
            ASSERT_TRUE(fs::exists(other)) << other;
            std::vector<char> a = Slurp(entry.path()), b = Slurp(other);
            EXPECT_FALSE(a.empty()) << entry.path();
            EXPECT_TRUE(a == b) << entry.path().filename() << " differs between two runs";
            ++compared;
        }
    }
    EXPECT_TRUE(Slurp(root / "a" / "contact_sheet.png") == Slurp(root / "b" / "contact_sheet.png"));
    // The sound sheet prints the loudness measured on the encoded files: same figures, same bytes.
    EXPECT_FALSE(Slurp(root / "a" / "sound_sheet.png").empty());
    EXPECT_TRUE(Slurp(root / "a" / "sound_sheet.png") == Slurp(root / "b" / "sound_sheet.png"));
    // Every picture and the 16 effects: a run that silently skipped some would compare fewer.
    EXPECT_EQ(compared, std::size(kPictureFiles) + 16);
    // The build's own copies came from an earlier run of the same generator.
    for (const char* name : {PictureFileOf(PictureUnit).path, PictureFileOf(PictureEffect).path, "Sound/Siren1.mp3"})
        EXPECT_TRUE(Slurp(root / "a" / name) == Slurp(fs::path(ASSETS_DIR) / name)) << name;
    fs::remove_all(root);
}

}  // namespace
