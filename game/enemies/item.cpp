// The item pool and the items' routines; cleared by InitGame every run.
#include "game/enemies/item.h"

Item item_pool[kItemCount];

Item* FirstFreeItem() { return nullptr; }  // not built yet
void UpdateItem(Item& /*item*/) {}  // not built yet
void CollectItem(Item& /*item*/) {}  // not built yet
void DrawItems() {}  // not built yet
