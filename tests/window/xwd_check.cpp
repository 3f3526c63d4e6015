// Reads two window dumps in X's XWD format (as written by `xwd -id`) and checks that they
// show a running game: 640 x 480 times the expected whole scale (--scale N, 1 by default) with
// every N x N block of one colour, both halves not black, the panel on the right darker than
// the play field on average, and the two pictures different (the game moved between them).
// Prints the measured figures; exit 0 when every check holds, 1 otherwise, 2 on a bad file.
// More checks of one dump: the controls card shown over the picture, the height of the picture
// on its black bars, and how many pixels are of one colour.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

constexpr std::uint32_t kWidth = 640;
constexpr std::uint32_t kHeight = 480;
constexpr std::uint32_t kFieldWidth = 480;  // the play field; the panel is the rest
constexpr std::size_t kHeaderWords = 25;
constexpr std::size_t kColorEntryBytes = 12;
constexpr std::size_t kMaxFileBytes = 64u << 20;

struct Picture {
    std::uint32_t width = 0, height = 0;
    std::vector<std::uint8_t> rgb;  // 3 bytes a pixel
};

std::uint32_t Big32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return std::uint32_t{b[at]} << 24 | std::uint32_t{b[at + 1]} << 16 | std::uint32_t{b[at + 2]} << 8 |
           b[at + 3];
}

int Shift(std::uint32_t mask) {
    int s = 0;
    while (mask && !(mask & 1u)) {
        mask >>= 1;
        ++s;
    }
    return s;
}

bool Load(const char* path, Picture& pic) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::vector<std::uint8_t> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (b.size() < kHeaderWords * 4 || b.size() > kMaxFileBytes) return false;
    std::uint32_t h[kHeaderWords];
    for (std::size_t i = 0; i < kHeaderWords; ++i) h[i] = Big32(b, i * 4);
    const std::uint32_t header_size = h[0], format = h[2], width = h[4], height = h[5];
    const std::uint32_t byte_order = h[7], bpp = h[11], bytes_per_line = h[12];
    const std::uint32_t rmask = h[14], gmask = h[15], bmask = h[16], ncolors = h[19];
    if (format != 2 || (bpp != 32 && bpp != 24) || width == 0 || height == 0 || width > 8192 ||
        height > 8192 || ncolors > 65536)
        return false;
    const std::size_t data = std::size_t{header_size} + std::size_t{ncolors} * kColorEntryBytes;
    if (bytes_per_line < width * (bpp / 8) || data + std::size_t{bytes_per_line} * height > b.size())
        return false;
    pic.width = width;
    pic.height = height;
    pic.rgb.resize(std::size_t{width} * height * 3);
    const int rs = Shift(rmask), gs = Shift(gmask), bs = Shift(bmask);
    for (std::uint32_t y = 0; y < height; ++y)
        for (std::uint32_t x = 0; x < width; ++x) {
            const std::size_t at = data + std::size_t{y} * bytes_per_line + std::size_t{x} * (bpp / 8);
            std::uint32_t v = 0;
            for (std::uint32_t k = 0; k < bpp / 8; ++k) {
                const std::uint32_t byte = b[at + k];
                v |= byte_order == 0 ? byte << (8 * k) : byte << (8 * (bpp / 8 - 1 - k));
            }
            std::uint8_t* out = &pic.rgb[(std::size_t{y} * width + x) * 3];
            out[0] = static_cast<std::uint8_t>((v & rmask) >> rs);
            out[1] = static_cast<std::uint8_t>((v & gmask) >> gs);
            out[2] = static_cast<std::uint8_t>((v & bmask) >> bs);
        }
    return true;
}

struct Region {
    double mean;         // mean of r + g + b over the region, 0..765
    double non_black;    // share of pixels that are not black
    int median;          // median of r + g + b: the background, where most pixels are
};

Region Measure(const Picture& p, std::uint32_t x0, std::uint32_t x1) {
    double sum = 0.0, lit = 0.0, n = 0.0;
    std::vector<std::size_t> counts(766, 0);
    for (std::uint32_t y = 0; y < p.height; ++y)
        for (std::uint32_t x = x0; x < x1; ++x) {
            const std::uint8_t* c = &p.rgb[(std::size_t{y} * p.width + x) * 3];
            const int s = c[0] + c[1] + c[2];
            sum += s;
            ++counts[static_cast<std::size_t>(s)];
            lit += s > 0 ? 1.0 : 0.0;
            n += 1.0;
        }
    int median = 0;
    double seen = 0.0;
    while (median < 765 && (seen += static_cast<double>(counts[static_cast<std::size_t>(median)])) < n / 2)
        ++median;
    return {sum / n, lit / n, median};
}

// Pixels of `p` that differ from the top-left pixel of their scale x scale block.
std::size_t BlockMisfits(const Picture& p, std::uint32_t scale) {
    std::size_t misfits = 0;
    for (std::uint32_t y = 0; y < p.height; ++y)
        for (std::uint32_t x = 0; x < p.width; ++x) {
            const std::uint8_t* c = &p.rgb[(std::size_t{y} * p.width + x) * 3];
            const std::uint8_t* corner =
                &p.rgb[(std::size_t{y - y % scale} * p.width + (x - x % scale)) * 3];
            if (std::memcmp(c, corner, 3) != 0) ++misfits;
        }
    return misfits;
}

// The picture at 1x: the top-left pixel of every block.
Picture Shrink(const Picture& p, std::uint32_t scale) {
    Picture out;
    out.width = p.width / scale;
    out.height = p.height / scale;
    out.rgb.resize(std::size_t{out.width} * out.height * 3);
    for (std::uint32_t y = 0; y < out.height; ++y)
        for (std::uint32_t x = 0; x < out.width; ++x)
            std::memcpy(&out.rgb[(std::size_t{y} * out.width + x) * 3],
                        &p.rgb[(std::size_t{y * scale} * p.width + x * scale) * 3], 3);
    return out;
}

// The controls card's left edge: a line in the overlay's edge colour down picture column 16,
// rows 98..381, at a whole scale. The share of its rows (inside its corners) in that colour.
double CardEdgeShare(const Picture& p, std::uint32_t scale) {
    constexpr std::uint32_t kEdgeX = 16, kTop = 98, kBottom = 382;
    constexpr int kEdge[3] = {120, 130, 190};
    constexpr int kTolerance = 12;
    if (p.width != kWidth * scale || p.height != kHeight * scale) return 0.0;
    std::size_t matching = 0, rows = 0;
    for (std::uint32_t y = (kTop + 2) * scale; y < (kBottom - 2) * scale; ++y, ++rows) {
        const std::uint8_t* c = &p.rgb[(std::size_t{y} * p.width + kEdgeX * scale) * 3];
        bool same = true;
        for (int i = 0; i < 3; ++i) same = same && std::abs(c[i] - kEdge[i]) <= kTolerance;
        matching += same ? 1 : 0;
    }
    return rows ? static_cast<double>(matching) / static_cast<double>(rows) : 0.0;
}

// Rows from the first to the last that hold a lit pixel: the picture's height on its bars.
std::uint32_t LitHeight(const Picture& p) {
    std::uint32_t first = p.height, last = 0;
    for (std::uint32_t y = 0; y < p.height; ++y)
        for (std::uint32_t x = 0; x < p.width; ++x) {
            const std::uint8_t* c = &p.rgb[(std::size_t{y} * p.width + x) * 3];
            if (c[0] + c[1] + c[2] == 0) continue;
            first = y < first ? y : first;
            last = y;
            break;
        }
    return first <= last ? last - first + 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    // --card N FILE: exit 0 when the window (at scale N) shows the controls card.
    // --height FILE: print the height of the lit picture in the window.
    if (argc == 4 && std::strcmp(argv[1], "--card") == 0) {
        Picture p;
        const int n = std::atoi(argv[2]);
        if (n < 1 || n > 8 || !Load(argv[3], p)) {
            std::fprintf(stderr, "xwd_check: --card wants a scale 1..8 and a readable window dump\n");
            return 2;
        }
        const double share = CardEdgeShare(p, static_cast<std::uint32_t>(n));
        std::printf("card edge: %.3f of its rows\n", share);
        return share > 0.95 ? 0 : 1;
    }
    // --count RRGGBB FILE: print how many pixels of the window are of that colour.
    if (argc == 4 && std::strcmp(argv[1], "--count") == 0) {
        Picture p;
        char* end = nullptr;
        const unsigned long rgb = std::strtoul(argv[2], &end, 16);
        if (std::strlen(argv[2]) != 6 || *end != '\0' || !Load(argv[3], p)) {
            std::fprintf(stderr, "xwd_check: --count wants a colour RRGGBB in hex and a readable window dump\n");
            return 2;
        }
        std::size_t count = 0;
        for (std::size_t i = 0; i < p.rgb.size(); i += 3)
            if (p.rgb[i] == ((rgb >> 16) & 0xFF) && p.rgb[i + 1] == ((rgb >> 8) & 0xFF) && p.rgb[i + 2] == (rgb & 0xFF))
                ++count;
        std::printf("%zu\n", count);
        return 0;
    }
    if (argc == 3 && std::strcmp(argv[1], "--height") == 0) {
        Picture p;
        if (!Load(argv[2], p)) {
            std::fprintf(stderr, "xwd_check: cannot read the window dump\n");
            return 2;
        }
        std::printf("%u\n", LitHeight(p));
        return 0;
    }
    std::uint32_t scale = 1;
    int first = 1;
    if (argc == 5 && std::strcmp(argv[1], "--scale") == 0) {
        const int n = std::atoi(argv[2]);
        if (n < 1 || n > 8) {
            std::fprintf(stderr, "xwd_check: --scale wants 1..8\n");
            return 2;
        }
        scale = static_cast<std::uint32_t>(n);
        first = 3;
    } else if (argc != 3) {
        std::fprintf(stderr, "usage: xwd_check [--scale N] FIRST.xwd SECOND.xwd | --card N FILE.xwd | --height FILE.xwd | --count RRGGBB FILE.xwd\n");
        return 2;
    }
    Picture a, b;
    if (!Load(argv[first], a) || !Load(argv[first + 1], b)) {
        std::fprintf(stderr, "xwd_check: cannot read the window dumps\n");
        return 2;
    }
    bool ok = true;
    auto check = [&ok](bool holds, const char* what) {
        std::printf("%s: %s\n", holds ? "ok  " : "FAIL", what);
        ok = ok && holds;
    };
    std::printf("window dumps: %u x %u and %u x %u\n", a.width, a.height, b.width, b.height);
    check(a.width == kWidth * scale && a.height == kHeight * scale && b.width == a.width &&
              b.height == a.height,
          "both pictures are 640 x 480 times the scale");
    if (!ok) return 1;
    if (scale > 1) {
        const std::size_t misfits = BlockMisfits(a, scale) + BlockMisfits(b, scale);
        std::printf("pixels off their block's colour: %zu\n", misfits);
        check(misfits == 0, "every block of scale x scale pixels is one game pixel");
        a = Shrink(a, scale);
        b = Shrink(b, scale);
    }
    const Region field = Measure(a, 0, kFieldWidth);
    const Region panel = Measure(a, kFieldWidth, kWidth);
    std::size_t differing = 0;
    for (std::size_t i = 0; i < a.rgb.size(); i += 3)
        if (a.rgb[i] != b.rgb[i] || a.rgb[i + 1] != b.rgb[i + 1] || a.rgb[i + 2] != b.rgb[i + 2])
            ++differing;
    std::printf("play field: mean %.1f, median %d, lit %.3f; panel: mean %.1f, median %d, lit %.3f; "
                "pixels changed %zu\n",
                field.mean, field.median, field.non_black, panel.mean, panel.median, panel.non_black,
                differing);
    check(field.non_black > 0.5, "most of the play field is lit");
    check(panel.non_black > 0.2, "the panel shows something");
    // The panel is the play field's background at half brightness under the display.
    check(panel.median < field.median, "the panel's background is darker than the play field's");
    check(differing > 1000, "the two pictures differ (the game is running)");
    return ok ? 0 : 1;
}
