// The level climb: when the level rises, what a rise brings, bosses and the top level.
#include <gtest/gtest.h>

#include "game/boss/boss.h"
#include "game/game_progress.h"
#include "game/level.h"
#include "game/player/player.h"
#include "game/sound_slots.h"
#include "shell/sound.h"
#include "tests/game/game_records.h"

namespace {

constexpr int kChimeHandle = 114;  // stand-in sound handles in the slots the level plays
constexpr int kSirenHandle = 100;

// SetUp starts each test at level 1 with a living ship, because the screen flash depends on the
// ship being alive. The two sounds have different handles, so the log shows which one played and
// in what order.
class LevelTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetGameRecords();
        game_progress.level = 1;
        game_progress.level_timer = kLevelTimerStart;
        game_progress.scroll_speed = 1.0f;
        player_state.alive = true;
        player_state.bombs = 1;
        sound_slots.slots[SlotSiren] = kSirenHandle;
        sound_slots.slots[SlotLevelUp] = kChimeHandle;
    }

    // The sound handles played since the log was cleared.
    static std::vector<int> Played() {
        // The handles stay in playing order, which lets a test check that the chime comes before
        // the siren.
        std::vector<int> handles;
        for (const auto& call : fake_kit::CallsNamed("PlaySoundHandle"))
            handles.push_back(static_cast<int>(call.args[0]));
        return handles;
    }

    // Puts the level just before its rise: the next update takes the timer past 750.
    static void JustBeforeRise(std::int32_t level) {
        // A rise needs the timer above 750, not at it, so a timer of exactly 750 rises on the next
        // update, provided no boss is active.
        game_progress.level = level;
        game_progress.level_timer = kLevelFrames;
    }
};

// The timer starts at -50 and gains 1 a frame, so it stands at 750 after frame 800 and passes it
// in frame 801. It restarts at 1, not 0, so it is back at 750 in frame 1550 and the next rise
// comes in frame 1551, 750 frames after the first.
TEST_F(LevelTest, TheFirstRiseComesInFrame801AndLaterOnesEvery750Frames) {
    for (int frame = 1; frame <= 800; ++frame) UpdateLevel();
    EXPECT_EQ(game_progress.level, 1);
    EXPECT_FLOAT_EQ(game_progress.level_timer, 750.0f);
    UpdateLevel();  // frame 801
    EXPECT_EQ(game_progress.level, 2);
    EXPECT_FLOAT_EQ(game_progress.level_timer, 1.0f);
    for (int frame = 802; frame <= 1550; ++frame) UpdateLevel();
    EXPECT_EQ(game_progress.level, 2);
    UpdateLevel();  // frame 1551
    EXPECT_EQ(game_progress.level, 3);
}

TEST_F(LevelTest, ExactlyAFullLevelIsNotYetARise) {
    game_progress.level_timer = 749.0f;
    UpdateLevel();
    EXPECT_EQ(game_progress.level, 1);
    EXPECT_FLOAT_EQ(game_progress.level_timer, 750.0f);
    EXPECT_TRUE(Played().empty());
}

TEST_F(LevelTest, ARiseChimesShowsTheBannerFlashesAndScrollsFaster) {
    JustBeforeRise(4);
    UpdateLevel();
    EXPECT_EQ(game_progress.level, 5);
    EXPECT_EQ(Played(), std::vector<int>{kChimeHandle});
    EXPECT_EQ(game_progress.banner_state, BannerEnter);
    EXPECT_EQ(game_progress.banner_kind, BannerLevelUp);
    EXPECT_EQ(screen_fade.state, FadeIn);
    EXPECT_EQ(screen_fade.color, MakeColor(255, 255, 255));
    EXPECT_EQ(screen_fade.duration, 10);
    // The comparison is exact, so the sum has to be made in float as the game makes it; a double
    // sum would differ in the last bits.
    EXPECT_EQ(game_progress.scroll_speed, 1.0f + 0.1f);  // single precision
    EXPECT_EQ(player_state.bombs, 1);                    // 5 is no bomb level
    EXPECT_FALSE(boss_state.active);
}

TEST_F(LevelTest, EveryThirdLevelGivesABombUpToFive) {
    struct Case {
        std::int32_t from_level;
        std::int32_t bombs;
        std::int32_t expected;
    };
    // What counts is the level reached: rising from 2 reaches 3 and gives a bomb, rising from 3
    // reaches 4 and gives none. A sixth bomb is not given, and reaching the top level, 99, still
    // brings one.
    const Case cases[] = {{2, 1, 2}, {5, 0, 1}, {3, 1, 1}, {5, 4, 5}, {5, 5, 5}, {98, 4, 5}};
    for (const Case& c : cases) {
        // SetUp runs once for the whole test, so each case sets its own bombs, level and timer.
        player_state.bombs = c.bombs;
        JustBeforeRise(c.from_level);
        UpdateLevel();
        EXPECT_EQ(player_state.bombs, c.expected) << "rising from level " << c.from_level;
    }
}

TEST_F(LevelTest, LevelNineBringsTheBossTheSirenAndTheWarning) {
    player_state.bombs = 2;
    JustBeforeRise(8);
    UpdateLevel();
    EXPECT_EQ(game_progress.level, 9);
    // The siren is added to the chime, while the warning banner and the long red flash take the
    // place of the usual banner and the short white flash.
    EXPECT_EQ(Played(), (std::vector<int>{kChimeHandle, kSirenHandle}));
    EXPECT_EQ(player_state.bombs, 3);  // a bomb level as well
    EXPECT_EQ(game_progress.banner_kind, BannerWarning);
    EXPECT_EQ(screen_fade.state, FadeIn);
    EXPECT_EQ(screen_fade.color, MakeColor(200, 0, 0));
    EXPECT_EQ(screen_fade.duration, 60);
    EXPECT_TRUE(boss_state.active);
    EXPECT_EQ(boss_state.kind, 0);
}

TEST_F(LevelTest, TheBossHoldsTheTimerAtZero) {
    boss_state.active = true;
    game_progress.level = 9;
    game_progress.level_timer = 1.0f;
    // 2000 frames would be enough for two rises if the timer ran.
    for (int frame = 0; frame < 2000; ++frame) UpdateLevel();
    EXPECT_EQ(game_progress.level, 9);
    EXPECT_FLOAT_EQ(game_progress.level_timer, 0.0f);
}

// The timer is already at 750 and the boss is gone, so this single update takes it to 751 and the
// level rises at once. Level 10 brings no boss, so the ordinary banner shows.
TEST_F(LevelTest, TheBossesDefeatRaisesTheLevelInTheSameFrame) {
    game_progress.level = 9;
    game_progress.level_timer = 750.0f;  // as the boss's destruction leaves it
    boss_state.active = false;
    UpdateLevel();
    EXPECT_EQ(game_progress.level, 10);
    EXPECT_EQ(game_progress.banner_kind, BannerLevelUp);
    EXPECT_FLOAT_EQ(game_progress.level_timer, 1.0f);
}

TEST_F(LevelTest, TheTopLevelHoldsWithoutAnnouncingAnything) {
    player_state.bombs = 2;
    game_progress.banner_state = BannerHidden;
    // 98 rises of 0.1 from a start of 1.0 give 10.8, the speed that belongs to level 99.
    game_progress.scroll_speed = 10.8f;
    JustBeforeRise(99);
    UpdateLevel();
    EXPECT_EQ(game_progress.level, 99);
    // The timer still starts over at the top level; only the rise and what it brings are left out.
    EXPECT_FLOAT_EQ(game_progress.level_timer, 1.0f);
    EXPECT_TRUE(Played().empty());
    EXPECT_EQ(game_progress.banner_state, BannerHidden);
    EXPECT_EQ(screen_fade.state, FadeNone);
    EXPECT_EQ(player_state.bombs, 2);
    EXPECT_EQ(game_progress.scroll_speed, 10.8f);
    EXPECT_FALSE(boss_state.active);
}

TEST_F(LevelTest, AfterTheShipIsDestroyedARiseStillComesButNoFlash) {
    player_state.alive = false;
    // FadeFull stands for a fade already under way after the ship's loss; a flash would overwrite
    // it, so it must come through both rises unchanged.
    screen_fade.state = FadeFull;
    JustBeforeRise(5);
    UpdateLevel();
    EXPECT_EQ(game_progress.level, 6);
    EXPECT_EQ(Played(), std::vector<int>{kChimeHandle});
    EXPECT_EQ(game_progress.banner_kind, BannerLevelUp);
    EXPECT_EQ(screen_fade.state, FadeFull);
    // The bomb for level 6 is given even with the ship destroyed.
    EXPECT_EQ(player_state.bombs, 2);

    // Level 19 brings the warning as level 9 does, and its red flash is held back in the same way
    // as the white one.
    JustBeforeRise(18);
    UpdateLevel();
    EXPECT_EQ(game_progress.banner_kind, BannerWarning);
    EXPECT_EQ(screen_fade.state, FadeFull);
}

}  // namespace
