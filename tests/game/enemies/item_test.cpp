// Items: falling, the ship's magnet, collection at and below the caps, leaving the field,
// and their drawing.
#include "game/enemies/item.h"

#include <cmath>

#include "game/game_images.h"
#include "game/sound_slots.h"
#include "tests/game/enemies/enemies_fixture.h"

namespace enemies_test {
namespace {

// Exercises the life of an item: UpdateItem either lets it fall or pulls it toward the ship, and
// can end it by collection or by leaving the field, while CollectItem applies its effect to
// player_state or game_progress. Drop prepares the same pool record every time and returns a
// reference to it, so a second Drop replaces the first item. Headings point from the ship to the
// item and the step is subtracted, which makes 270 and -90 both mean straight down. The ship's
// position is shared state, so the magnet tests set it before updating.
class ItemTest : public EnemiesFixture {
protected:
    static Item& Drop(int kind, float x, float y) {
        Item& item = item_pool[2];
        item = Item{};
        item.active = true;
        item.kind = kind;
        item.x = x;
        item.y = y;
        item.width = 16;
        item.height = 16;
        return item;
    }
};

TEST_F(ItemTest, FarFromTheShipAnItemFallsFivePixelsStraightDown) {
    Item& item = Drop(ItemCoin, 100.5f, 50.25f);
    item.speed_x = 3.0f;  // last frame's values do not matter
    item.angle = 45;
    UpdateItem(item);
    EXPECT_EQ(item.x, 100.5f);
    EXPECT_EQ(item.y, 55.25f);
    EXPECT_EQ(item.angle, 270);
    EXPECT_EQ(item.speed_y, 5.0f);
    // Exactly zero: computing it as 5 times the cosine of 270 degrees would leave a tiny rounding
    // remainder.
    EXPECT_EQ(item.speed_x, 0.0f);
    EXPECT_TRUE(item.active);
}

// Distance from the ship's truncated centre (200, 100): inclusive at 100 pixels.
TEST_F(ItemTest, MagnetReachesExactlyOneHundredPixels) {
    struct Case {
        float x, y;
        bool attracted;
        int angle;
    };
    // The heading tells the two motions apart even where both go down: -90 when pulled, 270 when
    // falling. For (260, 180) the offset is 60 and 80, the distance 100 and the angle 53.13, cut
    // to 53.
    const Case cases[] = {
        {200.0f, 0.0f, true, -90},    // straight above: pulled down
        {200.0f, -0.5f, false, 270},  // 100.5 pixels
        {300.0f, 100.0f, true, 0},    // to the right: pulled left
        {100.0f, 100.0f, true, 180},  {300.5f, 100.0f, false, 270},
        {260.0f, 180.0f, true, 53},   // 60-80-100: the heading truncated to whole degrees
        {260.0f, 180.5f, false, 270},
        // Squares and sum in float: 100.00000015 in double, yet its float sum is exactly 10000.
        {172.492431640625f, 196.1422576904297f, true, 105},
        // The other way: 100.0000015 in double, which rounds to 100, but the float sum is past.
        {295.64678955078125f, 129.1837615966797f, false, 270},
    };
    for (const Case& c : cases) {
        SetUp();
        // The fractions must be dropped: measured from 100.7, the item at (200, 0) would be more
        // than 100 pixels away and not be pulled.
        player_state.x = 200.9f;
        player_state.y = 100.7f;
        Item& item = Drop(ItemCoin, c.x, c.y);
        UpdateItem(item);
        EXPECT_EQ(item.angle, c.angle) << "item at " << c.x << ", " << c.y;
        EXPECT_EQ(item.speed_x, c.attracted ? 10.0f : 0.0f) << "item at " << c.x << ", " << c.y;
    }
}

TEST_F(ItemTest, AttractedItemMovesTenPixelsAlongItsWholeDegreeHeading) {
    player_state.x = 200.0f;
    player_state.y = 100.0f;
    Item& item = Drop(ItemCoin, 260.0f, 180.0f);  // heading 53 degrees
    UpdateItem(item);
    const double a = 53.0 / 180.0 * 3.14159265358979;
    // The angle is converted in double and each step is cast to float before the subtraction, so
    // the expected values match exactly. The item ends near (253.98, 172.01).
    EXPECT_EQ(item.y, 180.0f - static_cast<float>(std::sin(a) * 10.0));
    EXPECT_EQ(item.x, 260.0f - static_cast<float>(std::cos(a) * 10.0));
}

// Each step is rounded to float before the float subtraction; subtracting the double step and
// rounding once would give x 136.66505432 and y 162.00248718 here.
TEST_F(ItemTest, AttractedItemStepsAreRoundedToFloatBeforeTheyMoveIt) {
    player_state.x = 200.0f;
    player_state.y = 100.0f;
    Item& item = Drop(ItemCoin, 129.59397888183594f, 169.0735626220703f);
    UpdateItem(item);
    EXPECT_EQ(item.angle, 135);
    EXPECT_EQ(item.x, 136.6650390625f);
    EXPECT_EQ(item.y, 162.00250244140625f);
}

TEST_F(ItemTest, ItemLeftBehindBeyondTheRangeFallsAgain) {
    player_state.x = 200.0f;
    player_state.y = 100.0f;
    Item& item = Drop(ItemCoin, 200.0f, 0.0f);
    UpdateItem(item);
    EXPECT_EQ(item.speed_y, 10.0f);
    // The range is tested afresh in each update. The item is now at y 10, 290 pixels from the
    // ship, so the earlier pull does not carry on.
    player_state.y = 300.0f;  // the ship has moved away
    UpdateItem(item);
    EXPECT_EQ(item.angle, 270);
    EXPECT_EQ(item.speed_y, 5.0f);
}

TEST_F(ItemTest, CollectionAppliesTheKindUpToItsCap) {
    struct Case {
        int kind;
        int life, energy, bombs;    // before
        int life_after, energy_after, bombs_after;
        int slot;
    };
    // Life and energy gain 250 up to 1000, so 900 ends at 1000 and not 1150; bombs gain 1 up to 5.
    // An item picked up at the cap is still used up and still sounds.
    const Case cases[] = {
        {ItemLife,   600, 500,  2, 850,  500,  2, SlotSupply},
        {ItemLife,   900, 500,  2, 1000, 500,  2, SlotSupply},
        {ItemLife,   1000, 500, 2, 1000, 500,  2, SlotSupply},
        {ItemEnergy, 600, 500,  2, 600,  750,  2, SlotSupply},
        {ItemEnergy, 600, 1000, 2, 600,  1000, 2, SlotSupply},
        {ItemBomb,   600, 500,  4, 600,  500,  5, SlotSupply},
        {ItemBomb,   600, 500,  5, 600,  500,  5, SlotSupply},
        {ItemPower,  600, 500,  2, 600,  500,  2, SlotPowerUp},
        {ItemCoin,   600, 500,  2, 600,  500,  2, SlotCoin},
    };
    for (const Case& c : cases) {
        SetUp();
        player_state.life = c.life;
        player_state.energy = c.energy;
        player_state.bombs = c.bombs;
        Item& item = Drop(c.kind, 0.0f, 0.0f);
        CollectItem(item);
        EXPECT_FALSE(item.active) << "kind " << c.kind;
        EXPECT_EQ(player_state.life, c.life_after) << "kind " << c.kind;
        EXPECT_EQ(player_state.energy, c.energy_after) << "kind " << c.kind;
        EXPECT_EQ(player_state.bombs, c.bombs_after) << "kind " << c.kind;
        EXPECT_EQ(Plays(c.slot), 1) << "kind " << c.kind;
        EXPECT_EQ(AnyPlays(), 1) << "kind " << c.kind;
    }
}

TEST_F(ItemTest, PowerGivesFifteenExperienceToTheSelectedWeapon) {
    player_state.weapon = 2;
    player_state.weapon_exp[2] = 40;
    CollectItem(Drop(ItemPower, 0.0f, 0.0f));
    // Entry 2 grows from 40 to 55 because weapon is 2; entry 0 shows that the gain does not go to
    // a fixed slot.
    EXPECT_EQ(player_state.weapon_exp[2], 55);
    EXPECT_EQ(player_state.weapon_exp[0], 0);
}

TEST_F(ItemTest, CoinIsWorthAHundredPointsALevel) {
    for (int level : {1, 37, 99}) {
        // The score adds up, so without a new start level 37 would end at 3800, not 3700.
        SetUp();
        game_progress.level = level;
        CollectItem(Drop(ItemCoin, 0.0f, 0.0f));
        EXPECT_EQ(game_progress.score, 100 * level);
    }
}

TEST_F(ItemTest, UnknownKindVanishesSilently) {
    player_state.life = 500;
    // 7 matches no item kind, yet the record is still freed, so such an item cannot go on
    // occupying the pool.
    Item& item = Drop(7, 0.0f, 0.0f);
    CollectItem(item);
    EXPECT_FALSE(item.active);
    EXPECT_EQ(AnyPlays(), 0);
    EXPECT_EQ(player_state.life, 500);
}

TEST_F(ItemTest, ItemOverTheShipIsCollectedInItsFirstUpdateEvenAfterTheShipIsGone) {
    for (bool alive : {true, false}) {
        SetUp();
        player_state.x = 240.0f;
        player_state.y = 300.0f;
        player_state.alive = alive;
        player_state.life = 100;
        Item& item = Drop(ItemLife, 240.0f, 300.0f);
        UpdateItem(item);
        EXPECT_FALSE(item.active);
        EXPECT_EQ(player_state.life, 350);
    }
}

TEST_F(ItemTest, FallingItemLeavesOnceBelow496) {
    struct Case {
        float y;  // before the 5-pixel fall
        bool active;
    };
    // The limit is tested after the fall and 496 itself still counts as inside: 491 + 5 = 496
    // stays, 491.25 + 5 = 496.25 goes.
    const Case cases[] = {{490.0f, true}, {491.0f, true}, {491.25f, false}, {520.0f, false}};
    for (const Case& c : cases) {
        SetUp();
        Item& item = Drop(ItemCoin, 240.0f, c.y);
        UpdateItem(item);
        EXPECT_EQ(item.active, c.active) << "from y " << c.y;
    }
}

TEST_F(ItemTest, FirstFreeItemIsTheLowestInactiveRecord) {
    EXPECT_EQ(FirstFreeItem(), &item_pool[0]);
    item_pool[0].active = true;
    EXPECT_EQ(FirstFreeItem(), &item_pool[1]);
    for (Item& i : item_pool) i.active = true;
    EXPECT_EQ(FirstFreeItem(), nullptr);
}

TEST_F(ItemTest, DrawShowsActiveItemsCentredOnTheirTruncatedPosition) {
    for (int cell = 0; cell < kItemCells; ++cell) game_images.item_images[cell] = 50 + cell;
    item_pool[0] = Item{};
    item_pool[0].active = true;
    item_pool[0].kind = ItemBomb;
    item_pool[0].x = 100.9f;
    item_pool[0].y = -0.5f;
    item_pool[4] = item_pool[0];
    item_pool[4].active = false;
    item_pool[7] = item_pool[0];
    item_pool[7].kind = ItemCoin;
    item_pool[7].x = 30.0f;
    item_pool[7].y = 40.0f;
    DrawItems();
    const auto calls = fake_kit::CallsNamed("DrawImage");
    ASSERT_EQ(calls.size(), 2u);
    // Each picture starts 8 pixels left of and above the position after truncation toward zero:
    // 100.9 gives 92, and -0.5 gives 0 - 8 = -8, where rounding down would give -9. A bomb uses
    // cell 2, a coin cell 4.
    EXPECT_EQ(calls[0].args, (std::vector<double>{92, -8, 52, 1}));
    EXPECT_EQ(calls[1].args, (std::vector<double>{22, 32, 54, 1}));
}

}  // namespace
}  // namespace enemies_test
