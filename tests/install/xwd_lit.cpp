// Says whether a window dump in X's XWD format (as written by `xwd -id`) shows a picture and
// not a black or flat screen: the share of pixels that are not black, and how many colours.
//   xwd_lit DUMP.xwd MIN_LIT_PERCENT MIN_COLOURS
// Prints the figures; exit 0 when both reach their minimum, 1 when not, 2 on a bad file.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <unordered_set>
#include <vector>

namespace {

constexpr std::size_t kHeaderWords = 25;        // the fixed part of an XWD header
constexpr std::size_t kColorEntryBytes = 12;
constexpr std::size_t kMaxFileBytes = 256u << 20;
constexpr std::uint32_t kZPixmap = 2;
constexpr std::uint32_t kMaxSide = 16384;  // pixels

std::uint32_t Big32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return std::uint32_t{b[at]} << 24 | std::uint32_t{b[at + 1]} << 16 | std::uint32_t{b[at + 2]} << 8 | b[at + 3];
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: xwd_lit DUMP.xwd MIN_LIT_PERCENT MIN_COLOURS\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    std::vector<std::uint8_t> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (b.size() < kHeaderWords * 4 || b.size() > kMaxFileBytes) {
        std::fprintf(stderr, "xwd_lit: %s is no window dump\n", argv[1]);
        return 2;
    }
    std::uint32_t h[kHeaderWords];
    for (std::size_t i = 0; i < kHeaderWords; ++i) h[i] = Big32(b, i * 4);
    const std::uint32_t header_size = h[0], format = h[2], width = h[4], height = h[5];
    const std::uint32_t byte_order = h[7], bpp = h[11], bytes_per_line = h[12];
    const std::uint32_t colour_mask = h[14] | h[15] | h[16], ncolors = h[19];
    const std::size_t data = std::size_t{header_size} + std::size_t{ncolors} * kColorEntryBytes;
    if (format != kZPixmap || (bpp != 32 && bpp != 24) || width == 0 || height == 0 || width > kMaxSide ||
        height > kMaxSide || ncolors > 65536 || bytes_per_line < width * (bpp / 8) ||
        data + std::size_t{bytes_per_line} * height > b.size()) {
        std::fprintf(stderr, "xwd_lit: %s is not a 24- or 32-bit true-colour dump\n", argv[1]);
        return 2;
    }
    std::size_t lit = 0;
    std::unordered_set<std::uint32_t> colours;
    for (std::uint32_t y = 0; y < height; ++y)
        for (std::uint32_t x = 0; x < width; ++x) {
            const std::size_t at = data + std::size_t{y} * bytes_per_line + std::size_t{x} * (bpp / 8);
            std::uint32_t v = 0;
            for (std::uint32_t k = 0; k < bpp / 8; ++k)
                v |= byte_order == 0 ? std::uint32_t{b[at + k]} << (8 * k) : std::uint32_t{b[at + k]} << (8 * (bpp / 8 - 1 - k));
            v &= colour_mask;
            lit += v != 0;
            colours.insert(v);
        }
    const double percent = 100.0 * static_cast<double>(lit) / (static_cast<double>(width) * height);
    const bool ok = percent >= std::atof(argv[2]) && colours.size() >= std::strtoul(argv[3], nullptr, 10);
    std::printf("%s: %ux%u, %.1f%% not black, %zu colours\n", argv[1], width, height, percent, colours.size());
    return ok ? 0 : 1;
}
