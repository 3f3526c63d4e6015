// A run's set-up and tear-down: sounds, music, pictures, fresh records, the best-score file.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "game/game_scene.h"
#include "game/hiscore.h"
#include "game/sound_slots.h"
#include "shell/picture_files.h"
#include "tests/game/game_records.h"

namespace {

using fake_kit::CallsNamed;
using Args = std::vector<double>;

// Reads the whole file as bytes. Binary mode keeps line ends as stored, so a test can tell "300"
// from "300\n". A file that can't be opened gives an empty string, the same as an empty file, so a
// match on non-empty text also proves the file is there.
std::string ReadFile(const char* path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The directory member is built before SetUp and destroyed after TearDown, so a best score saved
// by TearDown's FinishGame still lands in the test's own directory. Tests that finish their run
// themselves rely on that extra FinishGame doing nothing.
class GameSceneTest : public ::testing::Test {
protected:
    void SetUp() override { ResetGameRecords(); }
    void TearDown() override { FinishGame(); }  // leaves no run loaded for the next test
    TempWorkingDirectory dir_;
};

// What each named slot must hold: the files in loading order, slot n the n-th.
const struct {
    int slot;
    const char* file;
} kEffects[] = {
    {SlotSiren, "Sound/Siren1.mp3"},
    {SlotWeaponSwitch, "Sound/button02a.mp3"},
    {SlotCoin, "Sound/coin04.mp3"},
    {SlotBombLaunch, "Sound/launch01.mp3"},
    {SlotHit, "Sound/damage1.mp3"},
    {SlotEnemyDestroyed, "Sound/damage3.mp3"},
    {SlotShipHit, "Sound/damage6.mp3"},
    {SlotVolley, "Sound/shoot01.mp3"},
    {SlotPowerUp, "Sound/powerup10.mp3"},
    {SlotSupply, "Sound/powerup04.mp3"},
    {SlotDash, "Sound/damage7.mp3"},
    {SlotBossWounded, "Sound/explosion01.mp3"},
    {SlotShipDestroyed, "Sound/explosion02.mp3"},
    {SlotHostileFire, "Sound/laser02.mp3"},
    {SlotLevelUp, "Sound/Crrect_answer3.mp3"},
    {SlotPowerDown, "Sound/powerdown03.mp3"},
};

TEST_F(GameSceneTest, EachEffectHasItsOwnSlotEvenWhenOneFails) {
    // Coin is the third load, so a loader that packed only the successes would move every later
    // sound down one slot. The test wants -1 left in slot 2 and the bomb launch still in slot 3.
    fake_kit::FailPath("Sound/coin04.mp3");
    InitGame();
    const auto loads = CallsNamed("LoadSoundFile");
    // The failed load is still a recorded call, so the count stays 16. ASSERT stops the test here,
    // before the loop indexes past a shorter list.
    ASSERT_EQ(loads.size(), 16u);
    for (int n = 0; n < 16; ++n) {
        const int slot = kEffects[n].slot;
        // Ties the slot constants to the loading order: reordering either one alone breaks this.
        EXPECT_EQ(slot, n) << kEffects[n].file;
        EXPECT_EQ(loads[n].text, kEffects[n].file);
        if (slot == SlotCoin) {
            EXPECT_EQ(sound_slots.slots[slot], -1);
        } else {
            EXPECT_EQ(sound_slots.slots[slot], fake_kit::SoundHandleFor(kEffects[n].file)) << slot;
        }
    }
}

TEST_F(GameSceneTest, TheTrackIsDrawnFromFive) {
    const char* const tracks[] = {"Sound/nv_01.mp3", "Sound/tw023.mp3", "Sound/tw028.mp3",
                                  "Sound/tw045.mp3", "Sound/tw010.mp3"};
    for (int pick = 0; pick <= 4; ++pick) {
        // Clears the calls of the round before, so that exactly one PlayMusicFile is counted per
        // pick. The random value must be queued after the reset and before InitGame draws it.
        ResetGameRecords();
        fake_kit::QueueRandom({pick});
        InitGame();
        const auto randoms = CallsNamed("RandomUpTo");
        ASSERT_FALSE(randoms.empty());
        // The bound is inclusive: 4 allows the picks 0 to 4, one for each of the five tracks.
        // Args{4} is a list holding the single value 4, not four zeros.
        EXPECT_EQ(randoms[0].args, Args{4});
        const auto music = CallsNamed("PlayMusicFile");
        ASSERT_EQ(music.size(), 1u);
        EXPECT_EQ(music[0].text, tracks[pick]);
        EXPECT_EQ(music[0].args, Args{3});
        EXPECT_EQ(music_fade.mode, MusicFadeIn);
        FinishGame();
    }
}

TEST_F(GameSceneTest, SoundsComeFirstThenTheTrackThenThePictures) {
    InitGame();
    std::vector<std::string> ops;
    for (const fake_kit::Call& call : fake_kit::Calls()) {
        const std::string& op = call.op;
        // Other calls are skipped before the comparison with the last entry, so they don't split a
        // run. The 16 sound loads collapse into one entry, while a sound loaded after the music
        // would add a second "LoadSoundFile" and fail the match.
        if (op != "LoadSoundFile" && op != "RandomUpTo" && op != "PlayMusicFile" &&
            op != "SetMusicVolume" && op != "LoadImageGrid" && op != "LoadImageFile")
            continue;
        if (ops.empty() || ops.back() != op) ops.push_back(op);  // runs of one op count once
    }
    EXPECT_EQ(ops, (std::vector<std::string>{"LoadSoundFile", "RandomUpTo", "PlayMusicFile",
                                             "SetMusicVolume", "LoadImageGrid",
                                             "LoadImageFile"}));
    const auto volumes = CallsNamed("SetMusicVolume");
    ASSERT_FALSE(volumes.empty());
    EXPECT_EQ(volumes[0].args, Args{0});  // silent until the fade-in raises it
}

TEST_F(GameSceneTest, PicturesLoadInOrderAndAreReleasedInReverse) {
    InitGame();
    const PictureId grid_order[] = {PictureUnit, PictureUnitVanish, PictureShot, PictureEffect,
                                    PictureItem};
    const auto grids = CallsNamed("LoadImageGrid");
    ASSERT_EQ(grids.size(), std::size(grid_order));
    for (std::size_t i = 0; i < std::size(grid_order); ++i) {
        // Path and grid numbers are expected from the same picture table the game uses, so this
        // loop checks the order and the passing on of the values, not the values themselves.
        const PictureFile& file = PictureFileOf(grid_order[i]);
        EXPECT_EQ(grids[i].text, file.path);
        EXPECT_EQ(grids[i].args, (Args{double(file.grid.count), double(file.grid.across),
                                       double(file.grid.down), double(file.grid.cell_width),
                                       double(file.grid.cell_height), 0}))
            << file.path;
    }
    // The effect sheet's last four rows of cells are never cut.
    EXPECT_EQ(grids[3].args, (Args{32, 8, 8, 64, 64, 0}));
    const PictureId whole_order[] = {PictureLifeGauge,   PictureBackground, PictureScoreSheet,
                                     PictureWeaponPanel, PictureLevelUp,    PictureGameStart,
                                     PictureBombEffect,  PictureBoss,       PictureBossVanish,
                                     PictureEmergency};
    const auto files = CallsNamed("LoadImageFile");
    ASSERT_EQ(files.size(), std::size(whole_order));
    for (std::size_t i = 0; i < std::size(whole_order); ++i) {
        EXPECT_EQ(files[i].text, PictureFileOf(whole_order[i]).path);
        EXPECT_EQ(files[i].args, Args{0});
    }
    EXPECT_EQ(game_images.emergency_image, fake_kit::ImageHandleFor(PictureFileOf(PictureEmergency).path));
    // The cells of one sheet get consecutive handles, so the sixteenth item cell is the first
    // handle plus 15.
    EXPECT_EQ(game_images.item_images[15], game_images.item_images[0] + 15);
    // Five sheets in loading order, 16, 16, 16, 32 and 16 cells, plus the 10 whole pictures: 106
    // handles, the same number that must be deleted below.
    EXPECT_EQ(fake_kit::LiveImageCount(), 16 + 16 + 16 + 32 + 16 + 10);

    fake_kit::ClearCalls();
    FinishGame();
    EXPECT_EQ(fake_kit::LiveImageCount(), 0);
    const auto deletes = CallsNamed("DeleteImage");
    ASSERT_EQ(deletes.size(), 106u);
    // Pictures go in reverse, but the cells of a sheet go from first to last. Deletes 0 to 9 are
    // the whole pictures, 10 to 25 the items, 26 to 57 the effects, and the last one, 105, is unit
    // cell 15. The comparisons also need FinishGame to leave the old handle values in game_images.
    EXPECT_EQ(deletes[0].args[0], game_images.emergency_image);
    EXPECT_EQ(deletes[9].args[0], game_images.life_gauge_image);
    EXPECT_EQ(deletes[10].args[0], game_images.item_images[0]);
    EXPECT_EQ(deletes[26].args[0], game_images.effect_images[0]);
    EXPECT_EQ(deletes[105].args[0], game_images.unit_images[15]);
    EXPECT_EQ(fake_kit::LiveSoundCount(), 0);
}

TEST_F(GameSceneTest, ARunStartsFromFreshRecordsButKeepsTheScrollAndTheBest) {
    // Every record is dirtied first, so a field the set-up forgets shows up. The high pool indices
    // below catch a reset that stops early.
    game_progress = GameProgress{4321, 0, 57, 0, 9, 9, 9, BannerHidden, BannerWarning,
                                 300.0f, 6.5f, 123.0f};
    bomb_state = BombState{5, 6, 700, 20, 1};
    boss_state.active = true;
    boss_state.x = 100.0f;
    boss_state.speed = 3.0f;
    enemy_pool[7].active = true;
    enemy_pool[7].hit_flash = true;
    enemy_pool[7].kind = 3;
    item_pool[49].active = true;
    effect_pool[99].active = true;
    player_shots[0].active = true;
    enemy_shots[199].active = true;
    enemy_shots[199].max_speed = 25.0f;
    // The temporary stream closes at the end of this statement, so the text is on disk before
    // InitGame reads it.
    std::ofstream(kHighScorePath) << "9000";

    InitGame();
    EXPECT_EQ(game_progress.score, 0);
    // The record held 0 before the run, so 9000 can only have come from the file.
    EXPECT_EQ(game_progress.high_score, 9000);
    EXPECT_EQ(game_progress.level, 1);
    EXPECT_EQ(game_progress.level_timer, -50.0f);
    EXPECT_EQ(game_progress.scroll_speed, 1.0f);
    EXPECT_EQ(game_progress.scroll_y, 123.0f);
    EXPECT_EQ(game_progress.banner_state, BannerEnter);
    EXPECT_EQ(game_progress.banner_kind, BannerGameStart);
    EXPECT_EQ(game_progress.banner_x, -640);
    EXPECT_EQ(bomb_state.active, 0);
    EXPECT_EQ(bomb_state.diameter, 0);
    EXPECT_FALSE(boss_state.active);
    EXPECT_EQ(boss_state.x, 0.0f);
    EXPECT_EQ(boss_state.speed, 0.0f);
    EXPECT_FALSE(enemy_pool[7].active);
    EXPECT_FALSE(enemy_pool[7].hit_flash);
    EXPECT_EQ(enemy_pool[7].kind, 0);
    EXPECT_FALSE(item_pool[49].active);
    EXPECT_FALSE(effect_pool[99].active);
    EXPECT_FALSE(player_shots[0].active);
    EXPECT_FALSE(enemy_shots[199].active);
    EXPECT_EQ(enemy_shots[199].max_speed, 0.0f);
    EXPECT_EQ(screen_fade.state, FadeIn);
    EXPECT_EQ(screen_fade.color, MakeColor(255, 255, 255));
    EXPECT_EQ(screen_fade.duration, 30);
}

TEST_F(GameSceneTest, AnEmptyFileKeepsTheBestOfThePreviousRun) {
    // Creates the file with nothing in it. Unlike text that is not a number, which gives 0, this
    // leaves the best score in memory alone.
    std::ofstream(kHighScorePath).close();
    game_progress.high_score = 2500;
    InitGame();
    EXPECT_EQ(game_progress.high_score, 2500);
}

TEST_F(GameSceneTest, TheEndOfARunStoresTheBestAndHandsOverTheScore) {
    std::ofstream(kHighScorePath) << "300\n";
    InitGame();
    AddScore(250);
    FinishGame();
    // The run's 250 is below the stored 300, so the best is written back and only final_score
    // carries the 250.
    EXPECT_EQ(ReadFile(kHighScorePath), "300");  // rewritten without the line break
    EXPECT_EQ(result_state.final_score, 250);

    // No reset between the runs: a score carried over would end at 670 instead of 420.
    InitGame();
    AddScore(420);
    FinishGame();
    EXPECT_EQ(ReadFile(kHighScorePath), "420");
    EXPECT_EQ(result_state.final_score, 420);
}

TEST_F(GameSceneTest, AFirstRunWithoutAFileStartsAtZeroAndWritesItsScore) {
    InitGame();
    EXPECT_EQ(game_progress.high_score, 0);
    AddScore(75);
    FinishGame();
    EXPECT_EQ(ReadFile(kHighScorePath), "75");
}

// Text that is not a score reads as 0 and is said; the run's end saves over it.
TEST_F(GameSceneTest, ABestScoreThatIsNotANumberStartsFromZeroAndIsSavedOver) {
    std::ofstream(kHighScorePath, std::ios::binary) << "abc\n12";  // one line end, on every system
    ::testing::internal::CaptureStderr();
    InitGame();
    EXPECT_EQ(game_progress.high_score, 0);
    AddScore(50);
    FinishGame();
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(said, "blazewick: the first line of Hiscore.sav in " + dir_.path().string() +
                        " is \"abc\", not a score; the best score starts from 0\n");
    EXPECT_EQ(ReadFile(kHighScorePath), "50");
}

TEST_F(GameSceneTest, AFinishWithoutARunTouchesNeitherPicturesNorTheFile) {
    std::ofstream(kHighScorePath) << "5000";
    // Differs from the file on purpose: a wrong save would replace 5000 with 0.
    game_progress.high_score = 0;
    FinishGame();
    EXPECT_TRUE(CallsNamed("DeleteImage").empty());
    EXPECT_EQ(ReadFile(kHighScorePath), "5000");

    // And a second finish after a run's own finish does nothing again.
    InitGame();
    FinishGame();
    // Drops the calls of the real finish, so any call left afterwards comes from the second one.
    fake_kit::ClearCalls();
    FinishGame();
    EXPECT_TRUE(fake_kit::Calls().empty());
}

}  // namespace
