// Items left by destroyed enemies and the boss: falling, the magnet, collection.
// InitGame clears the pool at the start of every run.
#pragma once

#include <cstdint>

constexpr int kItemCount = 50;

enum ItemKind : std::int32_t {
    ItemLife = 0,
    ItemEnergy = 1,
    ItemBomb = 2,
    ItemPower = 3,
    ItemCoin = 4,
};

struct Item {
    float x;  // centre, pixels
    float y;
    float speed_x;  // this frame's speeds, recomputed by UpdateItem
    float speed_y;
    std::int32_t kind;   // ItemKind; also the cell of item_images
    std::int32_t angle;  // this frame's heading, whole degrees
    std::int32_t width;  // pickup box, always 16
    std::int32_t height;
    bool active;
};

extern Item item_pool[kItemCount];

// The first inactive record, or nullptr when every record is in use.
Item* FirstFreeItem();

// Falls, or flies to a ship within 100 pixels; collected on touch; dropped below the field.
void UpdateItem(Item& item);
// The kind's sound and effect, then the item is gone.
void CollectItem(Item& item);
// Every active item at its position.
void DrawItems();
