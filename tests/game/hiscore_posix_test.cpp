// The best-score file on POSIX: two games, forked, saving at once, and one whose flush to disk
// is slow.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "game/hiscore.h"
#include "platform/file_calls.h"
#include "tests/game/game_records.h"

namespace {

std::string ReadFile(const char* path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteFile(const char* path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

class HighScoreRaceTest : public ::testing::Test {
protected:
    void SetUp() override { ResetGameRecords(); }
    TempWorkingDirectory dir_;
};

// Two games ending at the same moment, many times over: each finds at least its own score in
// the file once it has saved, the file only ever rises and always holds whole digits, and it
// ends with the best score either game had.
TEST_F(HighScoreRaceTest, TwoGamesSavingAtOnceKeepTheHigherScoreAndNeverTearTheFile) {
    constexpr int kRounds = 100;
    // Both games' scores rise, interleaved, so that a save lost to the other game shows.
    auto score = [](int game, int round) { return static_cast<std::int32_t>(round * 2 + game + 1); };
    const std::int32_t best = score(1, kRounds - 1);

    pid_t games[2];
    for (int game = 0; game < 2; ++game) {
        games[game] = fork();
        ASSERT_GE(games[game], 0);
        if (games[game] == 0) {
            int lost = 0;
            for (int round = 0; round < kRounds; ++round) {
                if (!SaveHighScore(kHighScorePath, score(game, round))) _exit(2);
                if (ReadHighScore(kHighScorePath, 0).score < score(game, round)) ++lost;
                // A moment of play before the next run's end: one game must not hold the
                // lock all the time.
                const timespec play{0, (round % 3) * 1000000L};
                nanosleep(&play, nullptr);
            }
            _exit(lost == 0 ? 0 : 1);
        }
    }
    // Watch the file while they save.
    std::int32_t seen = 0;
    int reads = 0;
    bool finished[2] = {false, false};
    while (!finished[0] || !finished[1]) {
        for (int game = 0; game < 2; ++game) {
            int status = 0;
            if (!finished[game] && waitpid(games[game], &status, WNOHANG) == games[game]) {
                finished[game] = true;
                EXPECT_TRUE(WIFEXITED(status)) << "game " << game;
                EXPECT_EQ(WEXITSTATUS(status), 0) << "game " << game << ": 1 lost a save, 2 failed one";
            }
        }
        const std::string text = ReadFile(kHighScorePath);
        if (text.empty()) continue;  // not saved yet
        ++reads;
        ASSERT_EQ(text.find_first_not_of("0123456789"), std::string::npos) << text;
        const std::int32_t now = std::stoi(text);
        EXPECT_GE(now, seen) << "the best score fell";
        seen = now;
    }
    EXPECT_GT(reads, 0);
    EXPECT_EQ(ReadFile(kHighScorePath), std::to_string(best));
}

// The fault the two-game race was found with: the low-score game's flush takes 3 s, longer than
// the other game ever waited. The high-score game must wait for it and then save over it, never
// have its 6222 renamed over by the 74.
TEST_F(HighScoreRaceTest, AGameWhoseSaveIsSlowIsWaitedForAndTheHigherScoreStays) {
    WriteFile(kHighScorePath, "10");
    int locked[2];
    ASSERT_EQ(pipe(locked), 0);
    const pid_t low = fork();
    ASSERT_GE(low, 0);
    if (low == 0) {
        static int tell;
        tell = locked[1];
        file_calls.fsync = [](int fd) {
            // The lock is held by now: let the other game start, then be slow.
            char go = 1;
            if (write(tell, &go, 1) != 1) _exit(3);
            const timespec slow{3, 0};
            nanosleep(&slow, nullptr);
            file_calls.fsync = kSystemFileCalls.fsync;
            return kSystemFileCalls.fsync(fd);
        };
        _exit(SaveHighScore(kHighScorePath, 74) ? 0 : 2);
    }
    char go = 0;
    ASSERT_EQ(read(locked[0], &go, 1), 1);
    const pid_t high = fork();
    ASSERT_GE(high, 0);
    if (high == 0) _exit(SaveHighScore(kHighScorePath, 6222) ? 0 : 2);
    for (pid_t game : {low, high}) {
        int status = 0;
        ASSERT_EQ(waitpid(game, &status, 0), game);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "game " << game;
    }
    close(locked[0]);
    close(locked[1]);
    EXPECT_EQ(ReadFile(kHighScorePath), "6222");
}

}  // namespace
