// The one line said about an asset that cannot be used: its name, where it was looked for and
// why, once per asset, on standard error whether or not the log is on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/platform/archive/archive_test_support.h"

namespace {

using namespace archive_test;

std::vector<std::string> g_reports;
void CaptureReport(const char* line) { g_reports.emplace_back(line); }

class AssetReports : public ArchiveFixture {
protected:
    void SetUp() override {
        ArchiveFixture::SetUp();
        SetAssetArchiveExtension("data");
        SetAssetLogEnabled(false);  // as the game runs: the log is off, reports still come
        g_reports.clear();
        SetAssetReportWriter(CaptureReport);
    }
    std::string Dir() const { return std::filesystem::current_path().string(); }
    // Opens and closes; true when the asset opened.
    static bool Opens(const char* path) {
        AssetFile* f = OpenAssetFile(path);
        CloseAssetFile(f);
        return f != nullptr;
    }
    Bytes Archive() const { return Build({File("Unit.png", Filler(3000, 1, 5)), File("Shot.png", Text("s"))}); }
};

struct ReportCase {
    const char* name;
    int archive;                          // 0 none, 1 truncated, 2 garbage, 3 without the member
    std::vector<std::string> must_say;    // besides the asset's name; "@" stands for the folder
};

class AssetReportCases : public AssetReports, public ::testing::WithParamInterface<ReportCase> {};

TEST_P(AssetReportCases, NameWhereAndWhyOnceOnly) {
    const ReportCase& c = GetParam();
    if (c.archive == 1) {
        Bytes whole = Archive();
        whole.resize(whole.size() / 2);  // the directory lies at the end: half a file has none
        WriteFile("Graphics.data", whole);
    } else if (c.archive == 2) {
        WriteFile("Graphics.data", Filler(4096, 0, 9));
    } else if (c.archive == 3) {
        WriteFile("Graphics.data", Build({File("Shot.png", Text("s"))}));
    }
    for (int attempt = 0; attempt < 3; ++attempt) EXPECT_FALSE(Opens("Graphics/Unit.png"));
    ASSERT_EQ(g_reports.size(), 1u) << "each asset is reported once";
    const std::string& line = g_reports[0];
    EXPECT_EQ(line.rfind("blazewick: cannot load \"Graphics/Unit.png\": ", 0), 0u) << line;
    EXPECT_EQ(line.back(), '\n');
    EXPECT_EQ(line.find('\n'), line.size() - 1) << "one line: " << line;
    for (std::string said : c.must_say) {
        for (auto at = said.find('@'); at != std::string::npos; at = said.find('@')) said.replace(at, 1, Dir());
        EXPECT_NE(line.find(said), std::string::npos) << "missing \"" << said << "\" in: " << line;
    }
    // Another asset has its own line.
    EXPECT_FALSE(Opens("Graphics/Other.png"));
    ASSERT_EQ(g_reports.size(), 2u);
    EXPECT_NE(g_reports[1].find("\"Graphics/Other.png\""), std::string::npos) << g_reports[1];
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AssetReportCases,
    ::testing::Values(
        ReportCase{"Missing", 0, {"not found", "looked in @/Graphics.data, @/Graphics/Unit.png"}},
        ReportCase{"Truncated", 1,
                   {"the archive @/Graphics.data is damaged", "runs past the end of the file (", "; truncated)",
                    "@/Graphics/Unit.png"}},
        ReportCase{"Garbage", 2,
                   {"the archive @/Graphics.data is damaged", "does not start with an archive header",
                    "@/Graphics/Unit.png"}},
        ReportCase{"NotInTheArchive", 3, {"not in the archive @/Graphics.data", "member Unit.png"}}),
    [](const ::testing::TestParamInfo<ReportCase>& info) { return std::string(info.param.name); });

TEST_F(AssetReports, AnArchiveTooShortForItsHeaderSaysSo) {
    WriteFile("Graphics.data", Text("DX"));
    EXPECT_FALSE(Opens("Graphics/Unit.png"));
    ASSERT_EQ(g_reports.size(), 1u);
    EXPECT_NE(g_reports[0].find("holds 2 bytes, fewer than the 24 bytes of an archive header"), std::string::npos)
        << g_reports[0];
}

TEST_F(AssetReports, AMemberCutOffByTruncationIsNamed) {
    // Keep the directory but lose the data area: move the block to the front of a short file.
    PlainArchive plain(Archive());
    const std::size_t contents = plain.ContentsOf("Unit.png");
    const std::uint32_t dir_offset = plain.directory_offset();
    const std::uint32_t dir_size = plain.Field32(archive_format::kHeaderDirectorySize);
    Bytes block(plain.bytes.begin() + dir_offset, plain.bytes.begin() + dir_offset + dir_size);
    plain.bytes.resize(contents + 10);  // the member's first ten bytes survive
    const std::size_t new_offset = plain.bytes.size();
    plain.bytes.insert(plain.bytes.end(), block.begin(), block.end());
    plain.Set32(archive_format::kHeaderDirectoryOffset, static_cast<std::uint32_t>(new_offset));
    // Scrambling follows the file offset: scramble the moved block at its new place.
    WriteFile("Graphics.data", plain.Scrambled());
    EXPECT_FALSE(Opens("Graphics/Unit.png"));
    ASSERT_EQ(g_reports.size(), 1u);
    EXPECT_NE(g_reports[0].find("its member Unit.png runs past the end of the file (truncated)"), std::string::npos)
        << g_reports[0];
}

TEST_F(AssetReports, ADamagedArchiveWithTheLooseFileBesideItLoadsQuietly) {
    WriteFile("Graphics.data", Filler(100, 0, 3));
    WriteFile("Graphics/Unit.png", Text("loose"));
    EXPECT_TRUE(Opens("Graphics/Unit.png"));
    EXPECT_TRUE(g_reports.empty());
}

TEST_F(AssetReports, UndecodableAssetsAreReportedOnceWithTheirSource) {
    WriteFile("Graphics.data", Archive());
    AssetFile* f = OpenAssetFile("Graphics/Unit.png");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(std::string(AssetFileSource(f)), Dir() + "/Graphics.data");
    const std::string source = AssetFileSource(f);
    CloseAssetFile(f);
    ReportUndecodableAsset("Graphics/Unit.png", source.c_str(), "picture", "not a PNG");
    ReportUndecodableAsset("Graphics/Unit.png", source.c_str(), "picture", "not a PNG");
    ASSERT_EQ(g_reports.size(), 1u);
    EXPECT_EQ(g_reports[0], "blazewick: cannot load \"Graphics/Unit.png\": the picture cannot be decoded (not a PNG) "
                            "(read from " + Dir() + "/Graphics.data)\n");
    // Other names are still reported, each on its own line.
    EXPECT_FALSE(Opens("Graphics/Missing.png"));
    ASSERT_EQ(g_reports.size(), 2u);
    EXPECT_NE(g_reports[1].find("\"Graphics/Missing.png\": not in the archive"), std::string::npos) << g_reports[1];
}

TEST_F(AssetReports, RelativeNamesStartFromTheAssetFolder) {
    const std::filesystem::path data = std::filesystem::current_path() / "share";
    WriteFile(data / "Graphics.data", Archive());
    WriteFile("Graphics/Unit.png", Text("here in the working folder"));
    SetAssetFolder((data.string() + "/").c_str());
    AssetFile* f = OpenAssetFile("Graphics/Unit.png");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(ReadRest(f), Filler(3000, 1, 5));
    CloseAssetFile(f);
    WriteFile(data / "Sound/laser02.mp3", Text("loose"));
    f = OpenAssetFile("Sound/laser02.mp3");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(std::string(AssetFileSource(f)), data.string() + "/Sound/laser02.mp3");
    CloseAssetFile(f);
    EXPECT_FALSE(Opens("Sound/none.mp3"));
    ASSERT_EQ(g_reports.size(), 1u);
    EXPECT_NE(g_reports[0].find("looked in " + data.string() + "/Sound.data, " + data.string() + "/Sound/none.mp3"),
              std::string::npos)
        << g_reports[0];
    SetAssetFolder(nullptr);
    EXPECT_TRUE(Opens("Graphics/Unit.png"));  // the working folder's loose file again
}

TEST_F(AssetReports, ResetForgetsWhatWasReported) {
    EXPECT_FALSE(Opens("Sound/none.mp3"));
    ResetAssetFiles();
    SetAssetReportWriter(CaptureReport);
    EXPECT_FALSE(Opens("Sound/none.mp3"));
    EXPECT_EQ(g_reports.size(), 2u);
}

TEST_F(AssetReports, ReportsGoToStandardErrorByDefault) {
    SetAssetReportWriter(nullptr);
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(Opens("Graphics/Unit.png"));
    EXPECT_FALSE(Opens("Graphics/Unit.png"));
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, "blazewick: cannot load \"Graphics/Unit.png\": not found (looked in " + Dir() + "/Graphics.data, " +
                       Dir() + "/Graphics/Unit.png)\n");
}

}  // namespace
