// The one line said about an asset that cannot be used: its name, where it was looked for and
// why, once per asset, on standard error whether or not the log is on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/platform/archive/archive_test_support.h"

namespace {

using namespace archive_test;

// Drives the asset opener against missing, damaged and intact archives and compares the text it
// hands to the report writer. The fixture installs CaptureReport as that writer, so lines land in
// g_reports, and tests read them there by index, in the order they were said. Archives are built
// in memory, altered if the test wants damage, and written under the current folder, which the
// expected paths start from. Reports are remembered between opens, so the number of lines matters
// as much as their words.
std::vector<std::string> g_reports;
// The function is given nothing but the line, so it has to reach its list through a global. It
// stores a copy, which stays valid whatever becomes of the caller's buffer.
void CaptureReport(const char* line) { g_reports.emplace_back(line); }

class AssetReports : public ArchiveFixture {
protected:
    void SetUp() override {
        ArchiveFixture::SetUp();
        SetAssetArchiveExtension("data");
        SetAssetLogEnabled(false);  // as the game runs: the log is off, reports still come
        // The list outlives a test: lines left by the one before would shift the indexes and
        // counts checked here.
        g_reports.clear();
        SetAssetReportWriter(CaptureReport);
    }
    std::string Dir() const { return std::filesystem::current_path().string(); }
    // Opens and closes; true when the asset opened.
    static bool Opens(const char* path) {
        AssetFile* f = OpenAssetFile(path);
        // A failed open hands null to the close, and the tests rely on that being accepted.
        CloseAssetFile(f);
        return f != nullptr;
    }
    // RelativeNamesStartFromTheAssetFolder compares what it reads with the same Filler(3000, 1,
    // 5), so the two calls must change together.
    Bytes Archive() const { return Build({File("Unit.png", Filler(3000, 1, 5)), File("Shot.png", Text("s"))}); }
};

struct ReportCase {
    const char* name;
    int archive;  // 0 none, 1 truncated, 2 garbage, 3 without the member
    // What the archive's own line says, before the asset's; empty when it has none. "@" stands
    // for the folder.
    std::vector<std::string> archive_says;
    std::vector<std::string> asset_says;  // besides the asset's name
};

class AssetReportCases : public AssetReports, public ::testing::WithParamInterface<ReportCase> {
protected:
    std::string Placed(std::string said) const {
        // Each round replaces the first "@" left, so a text with two of them, such as the "looked
        // in" one, gets the folder in both places.
        for (auto at = said.find('@'); at != std::string::npos; at = said.find('@')) said.replace(at, 1, Dir());
        return said;
    }
    // The line must not be empty, since back() is undefined on an empty string; callers first
    // check that a report came.
    void ExpectSays(const std::string& line, const std::vector<std::string>& says) const {
        EXPECT_EQ(line.back(), '\n');
        // The first newline must also be the last character. For "a\nb\n" find gives 1 while
        // size() - 1 is 3, so a second line inside a report fails.
        EXPECT_EQ(line.find('\n'), line.size() - 1) << "one line: " << line;
        for (const std::string& said : says)
            EXPECT_NE(line.find(Placed(said)), std::string::npos) << "missing \"" << Placed(said) << "\" in: " << line;
    }
};

// Opens one asset three times, then another from the same archive. The count goes from 1 to 2 when
// the archive has no line of its own and from 2 to 3 when it is damaged, because the archive's
// line is said once, ahead of the first asset's.
TEST_P(AssetReportCases, NameWhereAndWhyOnceOnly) {
    const ReportCase& c = GetParam();
    // Case 0 matches no branch, so no archive is written and the name has nothing to be found in.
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
    const bool archive_line = !c.archive_says.empty();
    // This has to stop the test on a wrong count, because the index and back() below need the
    // lines to exist.
    ASSERT_EQ(g_reports.size(), archive_line ? 2u : 1u) << "each archive and each asset is reported once";
    if (archive_line) {
        // With a start position of 0, rfind can match only at the front, so this is a prefix
        // check.
        EXPECT_EQ(g_reports[0].rfind(Placed("blazewick: the archive @/Graphics.data is damaged: "), 0), 0u)
            << g_reports[0];
        ExpectSays(g_reports[0], c.archive_says);
    }
    const std::string& line = g_reports.back();
    EXPECT_EQ(line.rfind("blazewick: cannot load \"Graphics/Unit.png\": ", 0), 0u) << line;
    ExpectSays(line, c.asset_says);
    // Another asset has its own line, and the archive is not described again.
    EXPECT_FALSE(Opens("Graphics/Other.png"));
    ASSERT_EQ(g_reports.size(), archive_line ? 3u : 2u);
    EXPECT_NE(g_reports.back().find("\"Graphics/Other.png\""), std::string::npos) << g_reports.back();
    if (archive_line) {
        // The archive's folder was already named in its own line, so later asset lines leave it
        // out.
        EXPECT_EQ(g_reports.back().find(Dir()), std::string::npos) << "short: " << g_reports.back();
    }
}

// The last argument names each test after its case, so the names must be unique and hold only
// characters GoogleTest accepts. An expected text that ends in a newline also fixes how the line
// ends, since ExpectSays allows a newline only there.
INSTANTIATE_TEST_SUITE_P(
    Cases, AssetReportCases,
    ::testing::Values(
        ReportCase{"Missing", 0, {}, {"not found", "looked in @/Graphics.data, @/Graphics/Unit.png"}},
        ReportCase{"Truncated", 1, {"runs past the end of the file (", "; truncated)"},
                   {"its archive Graphics.data is damaged and there is no loose file\n"}},
        ReportCase{"Garbage", 2, {"does not start with an archive header"},
                   {"its archive Graphics.data is damaged and there is no loose file\n"}},
        ReportCase{"NotInTheArchive", 3, {}, {"not in the archive @/Graphics.data", "member Unit.png"}}),
    [](const ::testing::TestParamInfo<ReportCase>& info) { return std::string(info.param.name); });

// Both sources fail, for different reasons, so the asset's line must carry both: the damage in
// short, as g_reports[0] has told it in full, and the state of the loose path.
TEST_F(AssetReports, ADamagedArchiveWithAnUnreadableLooseFileSaysWhatBecameOfIt) {
    WriteFile("Graphics.data", Filler(100, 0, 3));
    std::filesystem::create_directories("Graphics/Unit.png");  // a folder where the file should be
    EXPECT_FALSE(Opens("Graphics/Unit.png"));
    ASSERT_EQ(g_reports.size(), 2u);
    EXPECT_EQ(g_reports[1], "blazewick: cannot load \"Graphics/Unit.png\": its archive Graphics.data is damaged, "
                            "and the loose file " + Dir() + "/Graphics/Unit.png: it is not a regular file\n");
}

TEST_F(AssetReports, AnArchiveTooShortForItsHeaderSaysSo) {
    // These two characters are the "2 bytes" of the expected text. The Garbage case differs: its
    // 4096 bytes are enough for a header and fail on their contents.
    WriteFile("Graphics.data", Text("DX"));
    EXPECT_FALSE(Opens("Graphics/Unit.png"));
    ASSERT_EQ(g_reports.size(), 2u);
    EXPECT_NE(g_reports[0].find("holds 2 bytes, fewer than the 24 bytes of an archive header"), std::string::npos)
        << g_reports[0];
}

TEST_F(AssetReports, AMemberCutOffByTruncationIsNamed) {
    // Keep the directory but lose the data area: move the block to the front of a short file.
    PlainArchive plain(Archive());
    // The offsets and the copy of the directory block are taken before the resize below, which
    // throws the directory away.
    const std::size_t contents = plain.ContentsOf("Unit.png");
    const std::uint32_t dir_offset = plain.directory_offset();
    const std::uint32_t dir_size = plain.Field32(archive_format::kHeaderDirectorySize);
    Bytes block(plain.bytes.begin() + dir_offset, plain.bytes.begin() + dir_offset + dir_size);
    plain.bytes.resize(contents + 10);  // the member's first ten bytes survive
    // The new offset is contents + 10, right behind the ten bytes kept. The file then ends at
    // contents + 10 + dir_size, which is the byte number the archive's line must give.
    const std::size_t new_offset = plain.bytes.size();
    plain.bytes.insert(plain.bytes.end(), block.begin(), block.end());
    // Without this the header would still point to the directory's old place, and the test would
    // meet a lost directory instead of a lost member.
    plain.Set32(archive_format::kHeaderDirectoryOffset, static_cast<std::uint32_t>(new_offset));
    // Scrambling follows the file offset: scramble the moved block at its new place.
    WriteFile("Graphics.data", plain.Scrambled());
    EXPECT_FALSE(Opens("Graphics/Unit.png"));
    // The second open must add nothing: the two lines expected are one for the archive and one for
    // the asset.
    EXPECT_FALSE(Opens("Graphics/Unit.png"));
    ASSERT_EQ(g_reports.size(), 2u);
    EXPECT_EQ(g_reports[0], "blazewick: the archive " + Dir() + "/Graphics.data is damaged: it ends at byte " +
                                std::to_string(plain.bytes.size()) +
                                ", before the contents of members it lists (truncated)\n");
    EXPECT_EQ(g_reports[1], "blazewick: cannot load \"Graphics/Unit.png\": its contents lie past the end of the "
                            "damaged archive Graphics.data\n");
}

// Damage is told only when an asset is lost by it. Here the loose file takes over, the open
// succeeds, and even the archive's own line is held back.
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
    // Copied while the file is open, because the text is needed after the close.
    const std::string source = AssetFileSource(f);
    CloseAssetFile(f);
    ReportUndecodableAsset("Graphics/Unit.png", source.c_str(), "picture", "not a PNG");
    // The same complaint again must give no second line, just as a repeated failed open gives
    // none.
    ReportUndecodableAsset("Graphics/Unit.png", source.c_str(), "picture", "not a PNG");
    ASSERT_EQ(g_reports.size(), 1u);
    EXPECT_EQ(g_reports[0], "blazewick: cannot load \"Graphics/Unit.png\": the picture cannot be decoded (not a PNG) "
                            "(read from " + Dir() + "/Graphics.data)\n");
    // Other names are still reported, each on its own line.
    EXPECT_FALSE(Opens("Graphics/Missing.png"));
    ASSERT_EQ(g_reports.size(), 2u);
    EXPECT_NE(g_reports[1].find("\"Graphics/Missing.png\": not in the archive"), std::string::npos) << g_reports[1];
}

// Unit.png exists twice with different contents, in the archive under share and loose in the
// working folder, so the bytes read show which folder was searched.
TEST_F(AssetReports, RelativeNamesStartFromTheAssetFolder) {
    const std::filesystem::path data = std::filesystem::current_path() / "share";
    WriteFile(data / "Graphics.data", Archive());
    WriteFile("Graphics/Unit.png", Text("here in the working folder"));
    // The folder is given with a slash at its end, yet the paths expected below have a single
    // slash after it.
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
    // Null puts the search back in the working folder, which has the loose file but no archive.
    SetAssetFolder(nullptr);
    EXPECT_TRUE(Opens("Graphics/Unit.png"));  // the working folder's loose file again
}

TEST_F(AssetReports, TheFirstLinesSaidAreKeptInOrderWithACountOfTheRest) {
    constexpr int kKept = 24;  // what a message box can show
    WriteAssetReportLine("blazewick: no game data found\n");
    // One line written directly and 29 failed opens make 30; 24 are kept, which leaves 6 for the
    // count.
    for (int i = 0; i < kKept + 5; ++i) EXPECT_FALSE(Opens(Numbered("Graphics/p", i, ".png").c_str()));
    std::size_t more = 0;
    const std::vector<std::string> kept = ReportedLines(&more);
    ASSERT_EQ(kept.size(), static_cast<std::size_t>(kKept));
    EXPECT_EQ(more, 6u);
    EXPECT_EQ(kept[0], "blazewick: no game data found\n");
    // The line written directly went through the capture writer too, so both lists have the same
    // indexes.
    for (int i = 1; i < kKept; ++i) EXPECT_EQ(kept[i], g_reports[i]) << "as they were said";
    EXPECT_NE(kept[1].find("\"Graphics/p0.png\""), std::string::npos) << kept[1];
    ResetAssetFiles();
    EXPECT_TRUE(ReportedLines(&more).empty());
    // The variable still held 6, so a call that left it alone would fail here.
    EXPECT_EQ(more, 0u);
}

TEST_F(AssetReports, ResetForgetsWhatWasReported) {
    EXPECT_FALSE(Opens("Sound/none.mp3"));
    ResetAssetFiles();
    // Installed again after the reset, so that the second report is sure to reach g_reports.
    SetAssetReportWriter(CaptureReport);
    EXPECT_FALSE(Opens("Sound/none.mp3"));
    EXPECT_EQ(g_reports.size(), 2u);
}

TEST_F(AssetReports, ReportsGoToStandardErrorByDefault) {
    // Null takes the capture away and brings back the default writer. The whole of standard error
    // is compared, so a repeated line would fail as well.
    SetAssetReportWriter(nullptr);
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(Opens("Graphics/Unit.png"));
    EXPECT_FALSE(Opens("Graphics/Unit.png"));
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, "blazewick: cannot load \"Graphics/Unit.png\": not found (looked in " + Dir() + "/Graphics.data, " +
                       Dir() + "/Graphics/Unit.png)\n");
}

}  // namespace
