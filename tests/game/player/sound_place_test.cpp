// Where the game's effects sit between the speakers: the field's x mapped onto the kit's pan,
// and the ship's volley placed where the ship is.
#include <gtest/gtest.h>

#include "game/play_field.h"
#include "game/sound_slots.h"
#include "shell/keyboard.h"
#include "tests/game/player/player_fixture.h"

namespace {

using player_test::PlayerFixture;

struct PanCase {
    float x;
    int pan;
};

TEST(FieldPan, TheFieldsEdgesAreTheSpeakersAndItsMiddleTheMiddle) {
    const PanCase cases[] = {
        {0.0f, -100}, {120.0f, -50}, {240.0f, 0}, {360.0f, 50}, {480.0f, 100},
        {241.0f, 0},     // 0.4 truncated toward the middle
        {238.0f, 0},     // -0.8 likewise
        {-40.0f, -100},  // a ship or an enemy half off the field stays at the edge
        {530.0f, 100},
    };
    for (const PanCase& c : cases) EXPECT_EQ(FieldPan(c.x), c.pan) << c.x;
}

class SoundPlaceTest : public PlayerFixture,
                       public ::testing::WithParamInterface<float> {};

TEST_P(SoundPlaceTest, TheVolleyIsHeardWhereTheShipIs) {
    ShipAtRest(GetParam(), 300.0f);
    for (int frame = 1; frame <= 10 && Plays(SlotVolley) == 0; ++frame) Frame({KeyFire});
    int volleys = 0;
    for (const auto& call : fake_kit::CallsNamed("PlaySoundHandle")) {
        if (static_cast<int>(call.args[0]) != player_test::kHandleBase + SlotVolley) continue;
        ++volleys;
        ASSERT_EQ(call.args.size(), 4u);
        EXPECT_EQ(call.args[3], FieldPan(GetParam()));
    }
    EXPECT_EQ(volleys, 1);
}

INSTANTIATE_TEST_SUITE_P(Places, SoundPlaceTest, ::testing::Values(24.0f, 240.0f, 456.0f));

}  // namespace
