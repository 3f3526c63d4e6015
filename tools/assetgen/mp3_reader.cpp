// MP3 input through LAME's decoder, so the generator and its tests hear the files as written.
#include <lame/lame.h>

#include <algorithm>

#include "tools/assetgen/sounds.h"

namespace assetgen {

std::vector<short> DecodeMp3(const std::vector<unsigned char>& bytes) {
    std::vector<short> out;
    hip_t hip = hip_decode_init();
    if (!hip) return out;
    // Room for many frames per call: hip_decode returns every frame the input completes.
    std::vector<short> left(1152 * 256), right(1152 * 256);
    const std::size_t kChunk = 4096;  // bytes per call
    for (std::size_t at = 0; at < bytes.size(); at += kChunk) {
        std::size_t n = std::min(kChunk, bytes.size() - at);
        int got = hip_decode(hip, const_cast<unsigned char*>(bytes.data() + at), n, left.data(),
                             right.data());
        if (got < 0) break;
        out.insert(out.end(), left.begin(), left.begin() + got);
    }
    // Frames still buffered inside the decoder; a call may return nothing before one that
    // returns the rest, so ask a few times.
    for (int call = 0; call < 8; ++call) {
        int got = hip_decode(hip, nullptr, 0, left.data(), right.data());
        if (got < 0) break;
        out.insert(out.end(), left.begin(), left.begin() + got);
    }
    hip_decode_exit(hip);
    return out;
}

}  // namespace assetgen
