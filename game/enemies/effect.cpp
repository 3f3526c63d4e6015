// Owns effect_pool, the explosion animations; InitGame clears positions and `active` every run.
#include "game/enemies/effect.h"

#include "game/game_images.h"
#include "platform/kit.h"
#include "shell/picture_files.h"

Effect effect_pool[kEffectCount];

namespace {

constexpr std::int32_t kTicksPerPicture = 1;  // frames each picture is shown
constexpr std::int32_t kHalfEffectSize = PictureFileOf(PictureEffect).grid.cell_width / 2;  // pixels
constexpr std::int32_t kCellsPerRow = PictureFileOf(PictureEffect).grid.across;  // one row per kind
constexpr int kTransparent = 1;

}  // namespace

Effect* FirstFreeEffect() {
    for (Effect& effect : effect_pool) {
        if (!effect.active) return &effect;
    }
    return nullptr;
}

void SpawnEffect(std::int32_t x, std::int32_t y, std::int32_t kind) {
    Effect* effect = FirstFreeEffect();
    if (effect == nullptr) return;  // a full pool drops the animation; play is unaffected
    effect->x = x;
    effect->y = y;
    effect->frame = 0;
    effect->tick = 0;
    effect->kind = kind;
    effect->active = true;
}

void UpdateEffects() {
    // Every animation lives for eight calls; one started earlier in the frame is advanced
    // before it is first drawn and so never shows its picture 0.
    for (Effect& effect : effect_pool) {
        if (!effect.active) continue;
        effect.tick += 1;
        if (effect.tick >= kTicksPerPicture) {
            effect.frame += 1;
            effect.tick = 0;
            if (effect.frame >= kEffectFrames) effect.active = false;
        }
    }
}

void DrawEffects() {
    for (const Effect& effect : effect_pool) {
        if (!effect.active) continue;
        const std::int32_t cell = effect.frame + kCellsPerRow * effect.kind;
        if (cell < 0 || cell >= kEffectCells) continue;  // a kind without a row of pictures
        DrawImage(effect.x - kHalfEffectSize, effect.y - kHalfEffectSize,
                  game_images.effect_images[cell], kTransparent);
    }
}
