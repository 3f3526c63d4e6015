// MP3 output through LAME into memory, with the Info tag that lets players drop the encoder's
// delay and padding (so loops meet without a gap); nothing kept between calls.
#include <lame/lame.h>

#include <algorithm>
#include <cmath>

#include "tools/assetgen/sounds.h"

namespace assetgen {

std::vector<unsigned char> EncodeMp3(const Samples& pcm, int kbps) {
    lame_t lame = lame_init();
    if (!lame) return {};
    lame_set_in_samplerate(lame, kSampleRate);
    lame_set_out_samplerate(lame, kSampleRate);
    lame_set_num_channels(lame, 1);
    lame_set_mode(lame, MONO);
    lame_set_VBR(lame, vbr_off);
    lame_set_brate(lame, kbps);
    lame_set_quality(lame, 5);
    // LAME's SSE code sums in another order than its plain C, which every other machine runs:
    // off, so the files come out the same everywhere.
    lame_set_asm_optimizations(lame, MMX, 0);
    lame_set_asm_optimizations(lame, AMD_3DNOW, 0);
    lame_set_asm_optimizations(lame, SSE, 0);
    lame_set_bWriteVbrTag(lame, 1);  // the first frame is kept free for the Info tag
    if (lame_init_params(lame) < 0) {
        lame_close(lame);
        return {};
    }
    std::vector<short> samples(pcm.size());
    for (std::size_t i = 0; i < pcm.size(); ++i)
        samples[i] = static_cast<short>(std::lround(std::clamp(pcm[i], -1.0f, 1.0f) * 32767.0f));
    std::vector<unsigned char> out;
    const int kChunk = 8192;  // samples per call
    std::vector<unsigned char> buffer(static_cast<std::size_t>(kChunk) * 5 / 4 + 7200);
    bool ok = true;
    for (std::size_t at = 0; at < samples.size() && ok; at += kChunk) {
        int n = static_cast<int>(std::min<std::size_t>(kChunk, samples.size() - at));
        int got = lame_encode_buffer(lame, &samples[at], nullptr, n, buffer.data(),
                                     static_cast<int>(buffer.size()));
        ok = got >= 0;
        if (ok) out.insert(out.end(), buffer.begin(), buffer.begin() + got);
    }
    if (ok) {
        int got = lame_encode_flush(lame, buffer.data(), static_cast<int>(buffer.size()));
        ok = got >= 0;
        if (ok) out.insert(out.end(), buffer.begin(), buffer.begin() + got);
    }
    if (ok) {
        std::size_t tag = lame_get_lametag_frame(lame, buffer.data(), buffer.size());
        if (tag > 0 && tag <= out.size()) std::copy(buffer.begin(), buffer.begin() + tag, out.begin());
    }
    lame_close(lame);
    if (!ok) return {};
    return out;
}

}  // namespace assetgen
