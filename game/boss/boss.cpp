// The boss record, its arrival, frame, drawing and damage; InitGame clears its position, size,
// speeds and `active` every run, StartBoss sets the rest at each arrival.
#include "game/boss/boss.h"

#include "game/boss/boss_attacks.h"
#include "game/boss/boss_moves.h"
#include "game/enemies/effect.h"
#include "game/enemies/item.h"
#include "game/game_images.h"
#include "game/game_progress.h"
#include "game/level.h"
#include "game/player/player.h"
#include "game/play_field.h"
#include "game/sound_slots.h"
#include "platform/kit.h"
#include "shell/picture_files.h"
#include "shell/scene_manager.h"
#include "shell/sound.h"

BossState boss_state;

namespace {

// One row per kind; the kind is the arrival level / 10. Hit points, cap and contact damage
// follow (kind + 10) x 300, kind + 3 and (kind + 1) x 5; the last two columns follow nothing.
struct BossKindRow {
    std::int32_t hp;
    float max_speed;              // pixels per frame
    std::int32_t contact_damage;
    std::int32_t fire_interval;   // frames of the attack counter
    std::int32_t step_duration;   // frames of a timed movement step, less one
};

constexpr BossKindRow kBossKindTable[kBossKinds] = {
    // hp   max_speed contact fire  step
    {3000,  3.0f,     5,      30,   500},   // level 9
    {3300,  4.0f,     10,     50,   500},   // level 19
    {3600,  5.0f,     15,     40,   1000},  // level 29
    {3900,  6.0f,     20,     50,   60},    // level 39
    {4200,  7.0f,     25,     30,   500},   // level 49
    {4500,  8.0f,     30,     40,   50},    // level 59
    {4800,  9.0f,     35,     40,   500},   // level 69
    {5100,  10.0f,    40,     30,   500},   // level 79
    {5400,  11.0f,    45,     40,   30},    // level 89
    {5700,  12.0f,    50,     30,   60},    // level 99
};

constexpr float kArrivalX = 240.0f;   // centred in the play field
constexpr float kArrivalY = -64.0f;   // above the top edge
constexpr std::int32_t kBossWidth = 156;
constexpr std::int32_t kBossHeight = 50;

constexpr int kPictureHalfWidth = PictureFileOf(PictureBoss).width / 2;
constexpr int kPictureHalfHeight = PictureFileOf(PictureBoss).height / 2;
constexpr std::int32_t kBarLength = 440;  // pixels at full hit points
constexpr int kBarLeft = 20;
constexpr int kBarTop = 10;
constexpr int kBarBottom = 30;
constexpr int kBarShadow = 1;  // the black copy sits one pixel right and down

constexpr std::int32_t kLowHp = 100;        // below it every hit costs 1 and sets off a blast
constexpr std::int32_t kBlastSpreadX = 80;  // blasts and items land within 80 left or right
constexpr std::int32_t kBlastSpreadY = 32;  // and 32 up or down of the centre
constexpr std::int32_t kFlashFrames = 10;
constexpr std::int32_t kDefeatExp = 10;
constexpr int kDroppedItems = 10;
constexpr std::int32_t kItemSize = 16;
constexpr std::int32_t kItemDrawTop = 99;

// The kind of a dropped item from a draw of 0..99: the first row whose lower bound it reaches.
struct ItemDropRow {
    std::int32_t from;
    std::int32_t kind;
};
constexpr ItemDropRow kItemDrops[] = {
    {80, ItemCoin},    // 20 %
    {55, ItemLife},    // 25 %
    {35, ItemEnergy},  // 20 %
    {25, ItemBomb},    // 10 %
    {0, ItemPower},    // 25 %
};

std::int32_t DropKind(std::int32_t r) {
    for (const ItemDropRow& row : kItemDrops)
        if (r >= row.from) return row.kind;
    return ItemPower;
}

void SetOffBlast() {
    // The free record is found before the offsets are drawn: no record, no draws.
    if (FirstFreeEffect() == nullptr) return;
    BossState& b = boss_state;
    const std::int32_t dx = RandomUpTo(2 * kBlastSpreadX) - kBlastSpreadX;
    const std::int32_t dy = RandomUpTo(2 * kBlastSpreadY) - kBlastSpreadY;
    SpawnEffect(static_cast<std::int32_t>(b.x + static_cast<float>(dx)),
                static_cast<std::int32_t>(b.y + static_cast<float>(dy)), EffectBossBurst);
}

void DropItems() {
    const BossState& b = boss_state;
    for (int n = 0; n < kDroppedItems; ++n) {
        Item* item = FirstFreeItem();
        if (item == nullptr) continue;  // a full pool skips the item and its draws
        const std::int32_t dx = RandomUpTo(2 * kBlastSpreadX) - kBlastSpreadX;
        const std::int32_t dy = RandomUpTo(2 * kBlastSpreadY) - kBlastSpreadY;
        const std::int32_t r = RandomUpTo(kItemDrawTop);
        // Speeds and angle are left alone: the item update recomputes them every frame.
        item->kind = DropKind(r);
        item->width = kItemSize;
        item->height = kItemSize;
        item->x = b.x + static_cast<float>(dx);
        item->y = b.y + static_cast<float>(dy);
        item->active = true;
    }
}

void DestroyBoss() {
    BossState& b = boss_state;
    // UpdateLevel runs later in this frame, finds the timer past a full level and rises at once.
    game_progress.level_timer = kLevelFrames;
    b.active = false;
    // 10000 x (kind + 1) - 3750, formed in float as it always has been.
    AddScore(static_cast<std::int32_t>(static_cast<float>(10000 * b.kind + 10000) - 3750.0f));
    // A destroyed ship keeps its white cover: the way to the result screen is not interrupted.
    if (player_state.alive) StartFadeIn(MakeColor(255, 255, 255), kFlashFrames);
    GainWeaponExp(kDefeatExp);
    DropItems();
}

}  // namespace

void StartBoss() {
    BossState& b = boss_state;
    std::int32_t kind = game_progress.level / 10;
    // The level never leaves 1..99; the clamp only keeps the table read inside its rows.
    if (kind < 0) kind = 0;
    if (kind >= kBossKinds) kind = kBossKinds - 1;
    const BossKindRow& row = kBossKindTable[kind];
    b.hp = row.hp;
    b.max_hp = row.hp;
    b.x = kArrivalX;
    b.y = kArrivalY;
    b.width = kBossWidth;
    b.height = kBossHeight;
    b.kind = kind;
    b.step = 0;
    b.speed = 0.0f;
    b.max_speed = row.max_speed;
    b.active = true;
    b.hit_flash = false;
    b.contact_damage = row.contact_damage;
    b.fire_interval = row.fire_interval;
    b.step_duration = row.step_duration;
    b.fire_timer = 0;
    // heading is set by the first step before it moves; step_timer when the first step ends.
}

void UpdateBoss() {
    BossState& b = boss_state;
    if (!b.active) return;
    // One truncation serves both steps that follow the ship.
    const std::int32_t player_x = static_cast<std::int32_t>(player_state.x);
    StepBossMovement(player_x);
    // The entry descent is never repeated: a finished row starts again at entry 1.
    if (BossMoveTable[b.kind][b.step] == RowEnd) b.step = 1;
    CheckBossContact();
    UpdateBossAttack();
}

void DrawBoss() {
    BossState& b = boss_state;
    if (!b.active) return;
    const int left = static_cast<int>(b.x) - kPictureHalfWidth;
    const int top = static_cast<int>(b.y) - kPictureHalfHeight;
    DrawImage(left, top, b.hit_flash ? game_images.boss_vanish_image : game_images.boss_image, 1);
    b.hit_flash = false;
    // A record without hit points (never a started boss) shows an empty bar instead of dividing by 0.
    const int w = b.max_hp > 0 ? b.hp * kBarLength / b.max_hp : 0;
    DrawRectangle(kBarLeft + kBarShadow, kBarTop + kBarShadow, kBarLeft + kBarShadow + w,
                  kBarBottom + kBarShadow, MakeColor(0, 0, 0), 1);
    DrawRectangle(kBarLeft, kBarTop, kBarLeft + w, kBarBottom, MakeColor(200, 0, 0), 1);
}

void DamageBoss(std::int32_t amount) {
    BossState& b = boss_state;
    b.hit_flash = true;
    // The last hundred hit points go one at a time, whatever the hit.
    if (b.hp >= kLowHp) {
        b.hp -= amount;
    } else {
        b.hp -= 1;
    }
    AddScore(1);
    if (b.hp < kLowHp) {
        PlaySlotAt(SlotBossWounded, FieldPan(b.x));
        SetOffBlast();
    }
    // 0 is still alive; the hit that reaches -1 destroys the boss.
    if (b.hp < 0) DestroyBoss();
}
