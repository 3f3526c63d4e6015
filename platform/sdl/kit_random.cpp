// The SDL kit's seeding of the kits' shared generator (platform/core), at InitPlatform.
#include "platform/core/kit_core.h"
#include "platform/sdl/sdl_kit_internal.h"

namespace sdl_kit {

void SeedRandom(std::uint64_t seed) { kit_core::SeedRandom(seed); }

}  // namespace sdl_kit
