// Decoding MP3 bytes to samples with LAME's decoder, for the tests' level checks.
#pragma once

#include <lame/lame.h>

#include <cstdint>
#include <vector>

// Mono samples as 16-bit values; empty when nothing could be decoded.
inline std::vector<short> DecodeMp3(const std::vector<std::uint8_t>& bytes) {
    std::vector<short> out;
    hip_t hip = hip_decode_init();
    if (!hip) return out;
    // Room for many frames per call: hip_decode returns every frame the input completes.
    std::vector<short> left(1152 * 256), right(1152 * 256);
    const std::size_t kChunk = 4096;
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
