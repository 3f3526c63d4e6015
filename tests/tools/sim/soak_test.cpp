// The soak's checks on hand-set records: a sound frame passes; each broken promise fails with
// the frame and the field named; a best score on disk that falls is caught.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>

#include "game/boss/boss.h"
#include "game/enemies/effect.h"
#include "game/enemies/enemy.h"
#include "game/enemies/item.h"
#include "game/game_progress.h"
#include "game/player/bomb.h"
#include "game/player/player.h"
#include "game/player/projectile.h"
#include "shell/scene_manager.h"
#include "shell/sound.h"
#include "tests/tools/sim/live_run.h"
#include "tools/sim/soak.h"

namespace {

// The game's records are globals and the save file is opened by a relative name, so each test gets
// reset records and a folder of its own as current directory.
class Soak : public ::testing::Test {
protected:
    void SetUp() override {
        started_in_ = std::filesystem::current_path();
        // The process id keeps test processes that run side by side apart; clearing the folder
        // first drops what an earlier process with the same id may have left.
        dir_ = std::filesystem::temp_directory_path() / ("blazewick_soak_" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        std::filesystem::current_path(dir_);
        Reset();
    }
    void TearDown() override {
        // Step out of the folder before it is deleted. The error_code overload does not throw, so
        // a failed cleanup cannot fail the test.
        std::filesystem::current_path(started_in_);
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    // A run in play with every number at one of its limits.
    static void Reset() {
        ResetToLiveRun();
        // Limits count as inside: y = 464 must pass here, while the case table expects 465 to
        // fail. The boss's x works alike, with 80 passing and 79 failing.
        player_state.y = 464.0f;
        game_progress.level = 1;
        enemy_pool[3].active = true;
        enemy_pool[3].kind = EnemyWeaver;
        enemy_pool[3].x = 16.0f;
        enemy_pool[3].y = -32.0f;
        boss_state.active = true;
        boss_state.kind = 0;
        boss_state.x = 80.0f;
        boss_state.hp = 3000;
        boss_state.max_hp = 3000;
        // Comes last, so that the soak starts from the finished records and not from those of the
        // case before.
        StartSoak();
    }

    std::filesystem::path started_in_;
    std::filesystem::path dir_;
};

TEST_F(Soak, ASoundFrameAtTheLimitsPasses) {
    std::string message;
    EXPECT_TRUE(CheckSoakFrame(1, message)) << message;
    EXPECT_TRUE(CheckSoakFrame(2, message)) << message;
}

TEST_F(Soak, EachBrokenPromiseIsNamedWithItsFrame) {
    // NaN compares false with everything, so a plain "below low or above high" test would let it
    // through; these cases demand that it is caught.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* field;
        std::function<void()> breaks;
    };
    const Case cases[] = {
        {"player_state.life", [] { player_state.life = 1001; }},
        {"player_state.energy", [] { player_state.energy = -1; }},
        {"game_progress.score", [] { game_progress.score = kScoreCap + 1; }},
        {"game_progress.high_score", [] { game_progress.high_score = -5; }},
        {"player_state.x", [] { player_state.x = 15.0f; }},
        {"player_state.y", [] { player_state.y = 465.0f; }},
        {"player_state.vx", [nan] { player_state.vx = nan; }},
        {"enemy_pool.x[3]", [] { enemy_pool[3].x = 464.5f; }},
        {"enemy_pool.y[3]", [] { enemy_pool[3].y = 512.0f; }},
        {"item_pool.speed_x[49]", [nan] { item_pool[49].speed_x = nan; }},
        {"game_progress.scroll_y", [inf] { game_progress.scroll_y = inf; }},
        {"boss_state.x", [] { boss_state.x = 79.0f; }},
        {"player_shots.y[0]", [] {
             // The slot is switched on and given an x inside the field, which leaves y as the one
             // value out of range.
             player_shots[0].active = true;
             player_shots[0].x = 240.0f;
             player_shots[0].y = -17.0f;
         }},
        {"effect_pool.frame[7]", [] {
             effect_pool[7].active = true;
             effect_pool[7].frame = 8;
         }},
    };
    for (const Case& c : cases) {
        // Undoes the previous case's damage, so that a failure can only come from the field this
        // case breaks.
        Reset();
        c.breaks();
        std::string message;
        EXPECT_FALSE(CheckSoakFrame(42, message)) << c.field;
        EXPECT_NE(message.find("frame 42"), std::string::npos) << message;
        EXPECT_NE(message.find(c.field), std::string::npos) << c.field << ": " << message;
    }
}

TEST_F(Soak, PositionsAreNotHeldToTheFieldOutsideARun) {
    // The title and result screens leave the ship's record as the last run left it.
    scene_manager.current_scene = SceneResult;
    // Far past the 464 that holds in play, yet it must pass in this scene.
    player_state.y = 512.0f;
    std::string message;
    EXPECT_TRUE(CheckSoakFrame(1, message)) << message;
}

TEST_F(Soak, ABestScoreOnDiskThatFallsIsCaught) {
    std::ofstream("Hiscore.sav") << "500";
    // Started again now that the file exists, so the soak begins with 500 on disk.
    StartSoak();
    std::string message;
    // An ASSERT, since the fall to 400 means nothing unless the frame with 500 passed first.
    ASSERT_TRUE(CheckSoakFrame(1, message)) << message;
    std::ofstream("Hiscore.sav", std::ios::trunc) << "400";
    scene_manager.current_scene = SceneResult;
    EXPECT_FALSE(CheckSoakFrame(2, message));
    EXPECT_NE(message.find("Hiscore.sav"), std::string::npos) << message;
}

TEST_F(Soak, TheResultScreenMustFindTheRunsScoreOnDisk) {
    game_progress.score = 700;
    // The best in memory matches the score, so the file is the only record that lags.
    game_progress.high_score = 700;
    std::ofstream("Hiscore.sav") << "650";
    std::string message;
    // During play the file may trail the run: 650 against 700 passes here and fails only once the
    // result scene is reached.
    ASSERT_TRUE(CheckSoakFrame(1, message)) << message;
    scene_manager.current_scene = SceneResult;
    EXPECT_FALSE(CheckSoakFrame(2, message));
    EXPECT_NE(message.find("below the run's score 700"), std::string::npos) << message;
}

}  // namespace
