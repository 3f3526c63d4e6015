// The folder of kept runs: the names, the rule that keeps the latest 30 and the best 10, and
// the save that writes a run and applies the rule.
#include "platform/replay/replay_folder.h"
#include "platform/save_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "tests/temp_working_directory.h"

namespace {

// The run started `minute` minutes after a fixed time, with `score`.
std::string Name(int minute, std::int32_t score) { return ReplayFileName(1765850000 + 60LL * minute, 0, score); }

TEST(ReplayFolder, NamesSayWhenAndTheScoreAndOnlyTheyAreKeptRuns) {
    EXPECT_EQ(ReplayFileName(0, 0, 0), "run-19700101-000000-00-00000000.replay");
    EXPECT_EQ(ReplayFileName(1765850000, 7, 123456), "run-20251216-015320-07-00123456.replay");
    const auto parsed = ParseReplayName("run-20251216-015320-07-00123456.replay");
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(parsed->when, "20251216-015320-07");
    EXPECT_EQ(parsed->score, 123456);
    for (const char* other : {"Hiscore.sav", "run-20251216-015320-07-00123456.replay.tmp",
                              "run-20251216-015320-07-0012345.replay", "run-2025121x-015320-07-00123456.replay",
                              "run-20251216_015320-07-00123456.replay", "notes.txt", ""}) {
        SCOPED_TRACE(other);
        EXPECT_FALSE(ParseReplayName(other).has_value());
    }
}

TEST(ReplayFolder, TheRuleKeepsTheLatestThirtyAndTheBestTen) {
    struct Case {
        const char* what;
        int runs;                          // runs 0..runs-1, one a minute, run i scoring score(i)
        std::int32_t (*score)(int run);
        std::vector<int> deleted;          // the runs the rule deletes
    };
    const Case cases[] = {
        {"thirty runs: all kept", 30, [](int) { return 100; }, {}},
        {"forty runs, rising scores: the oldest ten go (the best ten are among the latest)", 40,
         [](int i) { return i * 10; }, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {"forty runs, falling scores: the oldest ten are the best and stay", 40, [](int i) { return 1000 - i; }, {}},
        {"forty-five runs, the best spread out: kept among the old", 45,
         [](int i) { return i % 5 == 0 ? 5000 + i : i; }, {1, 2, 3, 4, 6, 7, 8, 9, 11, 12, 13, 14}},
        {"ties in score go to the earlier run", 42, [](int) { return 50; }, {10, 11}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> names = {"Hiscore.sav", "notes.txt"};
        for (int i = 0; i < c.runs; ++i) names.push_back(Name(i, c.score(i)));
        std::reverse(names.begin(), names.end());  // the rule never relies on the listing's order
        std::vector<std::string> want;
        for (int i : c.deleted) want.push_back(Name(i, c.score(i)));
        std::vector<std::string> got = ReplaysToDelete(names);
        std::sort(got.begin(), got.end());
        std::sort(want.begin(), want.end());
        EXPECT_EQ(got, want);
    }
}

TEST(ReplayFolder, KeepingARunWritesItAndDeletesWhatTheRuleSays) {
    TempWorkingDirectory dir;
    std::filesystem::create_directory(kReplayFolder);
    // Thirty-nine old runs; the oldest ten scoring least. The new one makes forty.
    for (int i = 0; i < 39; ++i) std::ofstream(std::string(kReplayFolder) + "/" + Name(i, i < 10 ? i : 1000 + i));
    std::ofstream(std::string(kReplayFolder) + "/other.txt");
    const std::int64_t now = 1765850000 + 60LL * 100;
    ASSERT_TRUE(KeepReplay(kReplayFolder, now, 7, "bytes"));
    ASSERT_TRUE(KeepReplay(kReplayFolder, now, 8, "more"));  // the same second: a second name
    std::vector<std::string> names;
    ASSERT_TRUE(ListSavedFolder(kReplayFolder, names));
    const std::set<std::string> left(names.begin(), names.end());
    EXPECT_EQ(left.size(), 31u);  // thirty latest runs among them the best ten, and other.txt
    EXPECT_TRUE(left.count("other.txt"));
    EXPECT_TRUE(left.count(ReplayFileName(now, 0, 7)));
    EXPECT_TRUE(left.count(ReplayFileName(now, 1, 8)));
    for (int i = 0; i < 11; ++i) EXPECT_FALSE(left.count(Name(i, i < 10 ? i : 1000 + i))) << i;
    std::ifstream kept(std::string(kReplayFolder) + "/" + ReplayFileName(now, 1, 8));
    std::string text;
    std::getline(kept, text);
    EXPECT_EQ(text, "more");
}

TEST(ReplayFolder, AFolderThatCannotBeMadeIsReportedAndNothingIsKept) {
    TempWorkingDirectory dir;
    std::ofstream("replays");  // a file where the folder should be
    testing::internal::CaptureStderr();
    EXPECT_FALSE(KeepReplay("replays/inner", 0, 1, "bytes"));
    const std::string err = testing::internal::GetCapturedStderr();
    const std::string folder = std::filesystem::canonical(dir.path()).string();
    EXPECT_NE(err.find("inner in " + (std::filesystem::path(folder) / "replays").string()), std::string::npos) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
}

// The names in the folder of kept runs.
std::set<std::string> Left() {
    std::vector<std::string> names;
    EXPECT_TRUE(ListSavedFolder(kReplayFolder, names));
    return std::set<std::string>(names.begin(), names.end());
}

// Thirty old runs one a minute from `first_minute`, all scoring above `below`.
void ThirtyRuns(int first_minute, std::int32_t below) {
    std::filesystem::create_directory(kReplayFolder);
    for (int i = 0; i < 30; ++i)
        std::ofstream(std::string(kReplayFolder) + "/" + Name(first_minute + i, below + 1000 + i));
}

// A clock set back: the new run is dated before every kept one and is not among the best.
TEST(ReplayFolder, TheRunJustPlayedIsKeptWhenTheClockIsBehind) {
    TempWorkingDirectory dir;
    ThirtyRuns(1000, 500);
    const std::int64_t behind = 1765850000;  // minute 0: before all thirty
    ASSERT_TRUE(KeepReplay(kReplayFolder, behind, 7, "bytes"));
    const std::set<std::string> left = Left();
    EXPECT_EQ(left.size(), 31u);
    EXPECT_TRUE(left.count(ReplayFileName(behind, 0, 7)));
    // The next run, with the clock still behind, takes its place: the folder does not grow.
    ASSERT_TRUE(KeepReplay(kReplayFolder, behind + 1, 8, "bytes"));
    EXPECT_EQ(Left().size(), 31u);
    EXPECT_TRUE(Left().count(ReplayFileName(behind + 1, 0, 8)));
    EXPECT_EQ(ReplaysToDelete({Name(0, 1), Name(1, 1)}, Name(0, 1)).size(), 0u);
}

// Saves of runs killed before their rename leave temporary files; the next kept run removes
// them, whatever run they were for.
TEST(ReplayFolder, KeepingARunRemovesTheTemporaryFilesOfKilledSaves) {
    TempWorkingDirectory dir;
    std::filesystem::create_directory(kReplayFolder);
    const std::string folder = std::string(kReplayFolder) + "/";
    for (const char* stale : {".a1b2c3.tmp", ".zzzzzz.tmp", ".000000.tmp"})
        std::ofstream(folder + Name(1, 10) + stale) << "half a run";
    std::ofstream(folder + "notes.txt.a1b2c3.tmp") << "not a run's";
    ASSERT_TRUE(KeepReplay(kReplayFolder, 1765850000 + 600, 9, "bytes"));
    EXPECT_EQ(Left(), (std::set<std::string>{"notes.txt.a1b2c3.tmp", ReplayFileName(1765850000 + 600, 0, 9)}));
}

}  // namespace

namespace {

TEST(ReplayFolder, APracticeRunIsNamedAsOneAndNeverRankedByItsScore) {
    EXPECT_EQ(ReplayFileName(1765850000, 7, 123456, true), "run-20251216-015320-07-00123456-practice.replay");
    const auto parsed = ParseReplayName("run-20251216-015320-07-00123456-practice.replay");
    ASSERT_TRUE(parsed.has_value());
    EXPECT_TRUE(parsed->practice);
    EXPECT_EQ(parsed->when, "20251216-015320-07");
    EXPECT_EQ(parsed->score, 123456);
    EXPECT_FALSE(ParseReplayName("run-20251216-015320-07-00123456.replay")->practice);
    for (const char* other : {"run-20251216-015320-07-00123456-practise.replay", "run-20251216-015320-07-00123456-practice",
                              "run-20251216-015320-07-00123456practice.replay", "run-20251216-015320-07-practice.replay"})
        EXPECT_FALSE(ParseReplayName(other).has_value()) << other;

    // Forty runs a minute apart, the ten oldest practice runs that outscore every full run: they
    // are not among the best ten, so they go with the oldest; the ten best full runs stay.
    std::vector<std::string> names;
    for (int i = 0; i < 40; ++i)
        names.push_back(ReplayFileName(1765850000 + 60LL * i, 0, i < 10 ? 900000 + i : 100 + i, i < 10));
    std::vector<std::string> want(names.begin(), names.begin() + 10);
    std::vector<std::string> got = ReplaysToDelete(names);
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, want);
    // Among the latest thirty a practice run stays like any other.
    EXPECT_TRUE(ReplaysToDelete({names[0], names[20]}).empty());
}

TEST(ReplayFolder, KeepingAPracticeRunUsesItsOwnName) {
    TempWorkingDirectory dir;
    ASSERT_TRUE(KeepReplay(kReplayFolder, 1765850000, 4321, "bytes", true));
    EXPECT_TRUE(std::filesystem::exists(std::string(kReplayFolder) + "/" + ReplayFileName(1765850000, 0, 4321, true)));
    // A full run of the same second takes the next count, not the practice run's name.
    ASSERT_TRUE(KeepReplay(kReplayFolder, 1765850000, 4321, "more"));
    EXPECT_TRUE(std::filesystem::exists(std::string(kReplayFolder) + "/" + ReplayFileName(1765850000, 1, 4321)));
}

}  // namespace
