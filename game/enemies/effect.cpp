// The effect pool and its routines; cleared by InitGame every run.
#include "game/enemies/effect.h"

Effect effect_pool[kEffectCount];

Effect* FirstFreeEffect() { return nullptr; }  // not built yet
void SpawnEffect(std::int32_t /*x*/, std::int32_t /*y*/, std::int32_t /*kind*/) {
}  // not built yet
void UpdateEffects() {}  // not built yet
void DrawEffects() {}  // not built yet
