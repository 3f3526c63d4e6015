// Explosion animations: eight pictures, one a frame, then gone. No effect on play.
// InitGame clears the pool at the start of every run.
#pragma once

#include <cstdint>

constexpr int kEffectCount = 100;
constexpr std::int32_t kEffectFrames = 8;  // pictures per animation, one row of effect_images

enum EffectKind : std::int32_t {
    EffectBurst = 0,
    EffectShipDestroyed = 1,
    EffectBossBurst = 2,
};

struct Effect {
    std::int32_t x;  // centre, pixels
    std::int32_t y;
    std::int32_t frame;  // picture 0..7
    std::int32_t tick;   // frames toward the next picture
    std::int32_t kind;   // EffectKind: the row of pictures
    bool active;
};

extern Effect effect_pool[kEffectCount];

// The first inactive record, or nullptr when every record is in use.
Effect* FirstFreeEffect();

// Starts an animation of `kind` at (x, y) in the first free record; nothing when full.
void SpawnEffect(std::int32_t x, std::int32_t y, std::int32_t kind);
// Advances every active animation by one picture.
void UpdateEffects();
// Every active animation's current picture centred on its position.
void DrawEffects();
