// Where the game looks for assets and keeps its best score: the working folder when it holds
// the game's data, otherwise the program's own folder or the installed data folder, and the
// player's own data folder.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

#include "platform/files/game_folders.h"
#include "tests/platform/archive/archive_test_support.h"

namespace {

using namespace archive_test;
namespace fs = std::filesystem;

// SetAssetReportWriter is handed a plain function with no object behind it, so the reported lines
// gather in a global, which SetUp empties for each test.
std::vector<std::string> g_lines;
void CaptureLine(const char* line) { g_lines.emplace_back(line); }

class GameFoldersTest : public ArchiveFixture {
protected:
    // The base SetUp must run first, because the folder it leaves current is taken as root_. Only
    // work is created here; the program, data and home paths are just names, so a test can tell
    // whether settling made a folder, and writes for itself the files it needs.
    void SetUp() override {
        ArchiveFixture::SetUp();
        root_ = fs::current_path();
        g_lines.clear();
        SetAssetReportWriter(CaptureLine);
        fs::create_directories(root_ / "work");
        facts_.working = (root_ / "work").string();
        facts_.program = (root_ / "prefix/bin/blazewick").string();
        facts_.data_home = (root_ / "data").string();
        facts_.home = (root_ / "home").string();
    }
    fs::path root_;
    FolderFacts facts_;
};

TEST_F(GameFoldersTest, AWorkingFolderWithTheGameDataKeepsEverythingThere) {
    // The game's data counts as present in either form, the packed file or the plain folder, so
    // both are tried against the same expectations.
    for (const char* data : {"Graphics.data", "Graphics/"}) {
        SCOPED_TRACE(data);
        // On the second pass the process still stands in the work folder that is removed here.
        // That does no harm because root_ is absolute and the current folder is set again before
        // settling.
        fs::remove_all(root_ / "work");
        if (std::string(data) == "Graphics/") fs::create_directories(root_ / "work/Graphics");
        else WriteFile(root_ / "work" / data, Text("x"));
        const GameFolders chosen = ChooseGameFolders(facts_);
        EXPECT_FALSE(chosen.installed);
        EXPECT_EQ(chosen.assets, "");
        EXPECT_EQ(chosen.saves, "");
        fs::current_path(root_ / "work");
        SettleGameFolders(facts_);
        EXPECT_EQ(fs::current_path(), root_ / "work");
        EXPECT_EQ(AssetFolder(), "");
        // The player's data folder must not be created when the working folder is in use.
        EXPECT_FALSE(fs::exists(root_ / "data"));
        EXPECT_TRUE(g_lines.empty());
    }
}

// The assets path is worked out from the program's path: prefix/bin/blazewick gives
// prefix/share/blazewick. This test puts no data there, so the installed folder is also the answer
// when nothing is found.
TEST_F(GameFoldersTest, ElsewhereAssetsComeFromBesideTheProgramAndSavesFromTheDataHome) {
    const GameFolders chosen = ChooseGameFolders(facts_);
    EXPECT_TRUE(chosen.installed);
    EXPECT_EQ(chosen.assets, (root_ / "prefix/share/blazewick").string());
    EXPECT_EQ(chosen.saves, (root_ / "data/blazewick").string());
}

TEST_F(GameFoldersTest, AProgramBesideItsDataReadsItFromThereAndSavesForThePlayer) {
    // A build folder started from elsewhere; its data wins over an installed copy.
    facts_.program = (root_ / "build/blazewick").string();
    // With the program in build, its installed data folder is share/blazewick directly under the
    // root. The two archives hold different bytes under the same name, so the read below shows
    // which one was opened.
    WriteFile(root_ / "build/Graphics.data", Build({File("Unit.png", Text("built"))}));
    WriteFile(root_ / "share/blazewick/Graphics.data", Build({File("Unit.png", Text("installed"))}));
    const GameFolders chosen = ChooseGameFolders(facts_);
    EXPECT_TRUE(chosen.installed);
    EXPECT_EQ(chosen.assets, (root_ / "build").string());
    EXPECT_EQ(chosen.saves, (root_ / "data/blazewick").string());
    fs::current_path(root_ / "work");
    SettleGameFolders(facts_);
    EXPECT_TRUE(g_lines.empty()) << g_lines.front();
    SetAssetArchiveExtension("data");
    AssetFile* f = OpenAssetFile("Graphics/Unit.png");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(ReadRest(f), Text("built"));
    CloseAssetFile(f);
}

struct SaveCase {
    const char* data_home;  // "@" stands for the scratch folder
    const char* home;
    const char* saves;      // "" when there is nowhere to keep them
};

class SaveFolderCases : public GameFoldersTest, public ::testing::WithParamInterface<SaveCase> {};

TEST_P(SaveFolderCases, FollowTheBaseDirectoryRules) {
    auto at = [&](std::string s) {
        // Replaces the first '@' only, which is enough as no case holds more than one. A string
        // without it, such as "" or "relative", passes through unchanged.
        if (const auto i = s.find('@'); i != std::string::npos) s.replace(i, 1, root_.string());
        return s;
    };
    facts_.data_home = at(GetParam().data_home);
    facts_.home = at(GetParam().home);
    EXPECT_EQ(ChooseGameFolders(facts_).saves, at(GetParam().saves));
}

// An absolute data home wins, and its trailing slash adds no second one. An empty or relative data
// home is passed over for .local/share under the home folder, and when the home is empty or
// relative as well there is no save folder.
INSTANTIATE_TEST_SUITE_P(Cases, SaveFolderCases,
                         ::testing::Values(SaveCase{"@/xdg", "@/home", "@/xdg/blazewick"},
                                           SaveCase{"@/xdg/", "@/home", "@/xdg/blazewick"},
                                           SaveCase{"", "@/home", "@/home/.local/share/blazewick"},
                                           SaveCase{"relative/xdg", "@/home", "@/home/.local/share/blazewick"},
                                           SaveCase{"", "", ""},
                                           SaveCase{"", "relative", ""}));

TEST_F(GameFoldersTest, SettlingMakesAPrivateSaveFolderAndWorksInIt) {
    WriteFile(root_ / "prefix/share/blazewick/Graphics.data", Build({File("Unit.png", Text("ship"))}));
    fs::current_path(root_ / "work");
    SettleGameFolders(facts_);
    const fs::path saves = root_ / "data/blazewick";
    EXPECT_EQ(fs::current_path(), saves);
    struct stat st{};
    ASSERT_EQ(::stat(saves.c_str(), &st), 0);
    // st_mode also carries the file type, so the mask keeps the permission bits alone: 0700 is
    // everything for the owner and nothing for anyone else.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    ASSERT_EQ(::stat((root_ / "data").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u) << "a created parent is private too";
    EXPECT_TRUE(g_lines.empty()) << g_lines.front();
    // The game's relative names find the installed data from the save folder.
    SetAssetArchiveExtension("data");
    // By now the current folder is the save folder, which holds no archive, so this relative name
    // can open only if settling also recorded where the assets are.
    AssetFile* f = OpenAssetFile("Graphics/Unit.png");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(ReadRest(f), Text("ship"));
    CloseAssetFile(f);
    EXPECT_TRUE(fs::is_empty(root_ / "work"));
}

TEST_F(GameFoldersTest, NoGameDataAnywhereIsSaidOnceNamingTheThreeFolders) {
    fs::current_path(root_ / "work");
    SettleGameFolders(facts_);
    // An assertion that stops the test, since the next line reads g_lines[0].
    ASSERT_EQ(g_lines.size(), 1u);
    const std::string& line = g_lines[0];
    // Searching backwards from position 0 can match only at the very start, so this is a test for
    // a prefix.
    EXPECT_EQ(line.rfind("blazewick: no game data found", 0), 0u) << line;
    EXPECT_NE(line.find((root_ / "work").string() + " (the working folder)"), std::string::npos) << line;
    EXPECT_NE(line.find((root_ / "prefix/bin").string() + " (the program's folder)"), std::string::npos) << line;
    EXPECT_NE(line.find((root_ / "prefix/share/blazewick").string() + " (the installed data folder)"),
              std::string::npos)
        << line;
    // The first newline is also the last character, so the three folders are named on a single
    // line.
    EXPECT_EQ(line.find('\n'), line.size() - 1);
    EXPECT_EQ(fs::current_path(), root_ / "data/blazewick") << "the best score still goes to the player";
}

TEST_F(GameFoldersTest, ASaveFolderThatCannotBeMadeLeavesTheGameWhereItWasAndSaysWhy) {
    WriteFile(root_ / "prefix/share/blazewick/Graphics.data", Text("x"));
    // A plain file already has the name data, so the folder data/blazewick cannot be created
    // beneath it.
    WriteFile(root_ / "data", Text("a file where the folder should be"));
    fs::current_path(root_ / "work");
    SettleGameFolders(facts_);
    EXPECT_EQ(fs::current_path(), root_ / "work");
    // The archive written above keeps the report of missing game data away, which leaves the save
    // folder's complaint as the one line.
    ASSERT_EQ(g_lines.size(), 1u);
    EXPECT_NE(g_lines[0].find("cannot use the player's data folder"), std::string::npos) << g_lines[0];
    EXPECT_NE(g_lines[0].find((root_ / "data").string()), std::string::npos) << g_lines[0];
    EXPECT_NE(g_lines[0].find("kept in the working folder " + (root_ / "work").string()), std::string::npos)
        << g_lines[0];
}

}  // namespace
