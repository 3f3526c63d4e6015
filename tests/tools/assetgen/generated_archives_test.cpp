// The archives the build generated: every picture and sound the game loads is a member, each
// picture has the size the game cuts it by, and every sound decodes to a sound that is
// neither silent nor clipped.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "platform/files/asset_file.h"
#include "shell/picture_files.h"
#include "tools/assetgen/sounds.h"

namespace {

namespace fs = std::filesystem;

// Holds a temporary folder with only the two archives in it as the working directory, so
// that nothing can answer from the loose folders.
class GeneratedArchives : public ::testing::Test {
protected:
    void SetUp() override {
        old_cwd_ = fs::current_path();
        dir_ = fs::temp_directory_path() / ("blazewick_assetgen_archives_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        fs::copy_file(fs::path(ASSETS_DIR) / "Graphics.data", dir_ / "Graphics.data");
        fs::copy_file(fs::path(ASSETS_DIR) / "Sound.data", dir_ / "Sound.data");
        fs::current_path(dir_);
        ResetAssetFiles();
        SetAssetArchiveExtension("data");
    }
    void TearDown() override {
        ResetAssetFiles();
        fs::current_path(old_cwd_);
        fs::remove_all(dir_);
    }

    // The whole member, or an empty vector (and a failure) when it cannot be opened.
    static std::vector<std::uint8_t> ReadAsset(const std::string& path) {
        std::vector<std::uint8_t> bytes;
        AssetFile* f = OpenAssetFile(path.c_str());
        EXPECT_NE(f, nullptr) << path;
        if (!f) return bytes;
        bytes.resize(static_cast<std::size_t>(AssetFileSize(f)));
        std::size_t got = bytes.empty() ? 0 : ReadAssetFile(f, bytes.data(), bytes.size());
        CloseAssetFile(f);
        EXPECT_EQ(got, bytes.size()) << path;
        return bytes;
    }

    fs::path old_cwd_;
    fs::path dir_;
};

const char* const kEffects[] = {
    "Sound/Siren1.mp3",   "Sound/button02a.mp3",   "Sound/coin04.mp3",      "Sound/launch01.mp3",
    "Sound/damage1.mp3",  "Sound/damage3.mp3",     "Sound/damage6.mp3",     "Sound/shoot01.mp3",
    "Sound/powerup10.mp3", "Sound/powerup04.mp3",  "Sound/damage7.mp3",     "Sound/explosion01.mp3",
    "Sound/explosion02.mp3", "Sound/laser02.mp3",  "Sound/Crrect_answer3.mp3", "Sound/powerdown03.mp3",
};

const char* const kMusic[] = {
    "Sound/tw038.mp3", "Sound/tw036.mp3", "Sound/nv_01.mp3", "Sound/tw023.mp3",
    "Sound/tw028.mp3", "Sound/tw045.mp3", "Sound/tw010.mp3",
};

std::uint32_t BigEndian32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return (std::uint32_t{b[at]} << 24) | (std::uint32_t{b[at + 1]} << 16) |
           (std::uint32_t{b[at + 2]} << 8) | std::uint32_t{b[at + 3]};
}

struct Levels {
    double peak = 0;       // 0..1 of full scale
    double rms = 0;        // 0..1 of full scale
    double clipped = 0;    // share of samples at full scale
    double seconds = 0;
};

Levels Measure(const std::vector<short>& pcm) {
    Levels l;
    double sum = 0;
    std::size_t at_full_scale = 0;
    for (short s : pcm) {
        double v = std::abs(static_cast<int>(s)) / 32768.0;
        l.peak = std::max(l.peak, v);
        sum += v * v;
        if (s >= 32767 || s <= -32767) ++at_full_scale;
    }
    if (!pcm.empty()) {
        l.rms = std::sqrt(sum / static_cast<double>(pcm.size()));
        l.clipped = static_cast<double>(at_full_scale) / static_cast<double>(pcm.size());
    }
    l.seconds = static_cast<double>(pcm.size()) / 44100.0;
    return l;
}

TEST_F(GeneratedArchives, EveryPictureIsAPngOfTheSizeTheGameCutsItBy) {
    const std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a};
    for (const PictureFile& p : kPictureFiles) {
        std::vector<std::uint8_t> bytes = ReadAsset(p.path);
        ASSERT_GE(bytes.size(), 33u) << p.path;
        EXPECT_TRUE(std::equal(kSignature, kSignature + 8, bytes.begin())) << p.path;
        EXPECT_EQ(std::string(bytes.begin() + 12, bytes.begin() + 16), "IHDR") << p.path;
        EXPECT_EQ(BigEndian32(bytes, 16), std::uint32_t(p.width)) << p.path;
        EXPECT_EQ(BigEndian32(bytes, 20), std::uint32_t(p.height)) << p.path;
        EXPECT_EQ(bytes[24], 8) << p.path << ": 8 bits a channel";
        EXPECT_EQ(bytes[25], 6) << p.path << ": RGBA, so the transparent parts let through";
    }
}

TEST_F(GeneratedArchives, ThePicturesAreTheRowsOfThePictureTableAndNothingElse) {
    std::set<std::string> drawn, listed;
    for (const auto& entry : fs::directory_iterator(fs::path(ASSETS_DIR) / "Graphics"))
        drawn.insert(std::string(kPictureFolder) + entry.path().filename().string());
    for (const PictureFile& p : kPictureFiles) EXPECT_TRUE(listed.insert(p.path).second) << p.path << " has two rows";
    EXPECT_EQ(drawn, listed);
}

TEST_F(GeneratedArchives, EveryEffectIsAudibleNotClippedAndShort) {
    // How loud each effect is comes from the mix table (checked in the loudness tests); the
    // quietest sits some 15 dB under full scale.
    for (const char* path : kEffects) {
        std::vector<short> pcm = assetgen::DecodeMp3(ReadAsset(path));
        Levels l = Measure(pcm);
        EXPECT_GT(l.peak, 0.1) << path << " is far quieter than any effect should be";
        EXPECT_LT(l.clipped, 0.0005) << path << " clips";
        EXPECT_GT(l.rms, 0.03) << path << " is (nearly) silent";
        EXPECT_GT(l.seconds, 0.03) << path;
        EXPECT_LT(l.seconds, 3.0) << path;
    }
}

TEST_F(GeneratedArchives, EveryTrackIsAudibleUnclippedAndThirtyToNinetySecondsLong) {
    for (const char* path : kMusic) {
        std::vector<short> pcm = assetgen::DecodeMp3(ReadAsset(path));
        Levels l = Measure(pcm);
        // Tracks are levelled by loudness, several dB under full scale (the loudness tests).
        EXPECT_GT(l.peak, 0.3) << path;
        EXPECT_LT(l.clipped, 0.0005) << path << " clips";
        EXPECT_GT(l.rms, 0.08) << path << " is too quiet";
        EXPECT_GE(l.seconds, 30.0) << path;
        EXPECT_LE(l.seconds, 90.5) << path;  // the decoder adds the encoder's delay and padding
    }
}

TEST_F(GeneratedArchives, LooseFilesStayBesideTheArchivesForEditing) {
    for (const PictureFile& p : kPictureFiles) EXPECT_TRUE(fs::exists(fs::path(ASSETS_DIR) / p.path)) << p.path;
    for (const char* path : kEffects) EXPECT_TRUE(fs::exists(fs::path(ASSETS_DIR) / path)) << path;
    for (const char* path : kMusic) EXPECT_TRUE(fs::exists(fs::path(ASSETS_DIR) / path)) << path;
    EXPECT_TRUE(fs::exists(fs::path(ASSETS_DIR) / "contact_sheet.png"));
}

}  // namespace
