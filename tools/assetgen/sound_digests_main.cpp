// blazewick-sound-digests: one line per sound, its name and the FNV-1a hash of its synthesised
// samples (little-endian floats) before levelling and encoding, so two machines' builds can be
// compared sample for sample (scripts/same-bytes.sh).
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "platform/fnv1a.h"
#include "tools/assetgen/sounds.h"

namespace {

void Print(const std::vector<assetgen::Sound>& sounds) {
    for (const assetgen::Sound& s : sounds) {
        std::uint64_t hash = kFnv1aOffset;
        for (float v : s.pcm) {
            std::uint32_t bits;
            std::memcpy(&bits, &v, sizeof bits);
            for (int b = 0; b < 4; ++b) hash = Fnv1a64Step(hash, static_cast<char>(bits >> (8 * b)));
        }
        std::printf("%s %zu %016llx\n", s.name.c_str(), s.pcm.size(), static_cast<unsigned long long>(hash));
    }
}

}  // namespace

int main() {
    Print(assetgen::MakeEffects());
    Print(assetgen::MakeMusic());
    return 0;
}
