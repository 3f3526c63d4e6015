// PNG output through libpng into memory; nothing kept between calls.
#include "tools/assetgen/png_writer.h"

#include <png.h>

#include <cmath>
#include <cstdio>

namespace assetgen {

namespace {

// Turns a float image into 8-bit RGBA rows, has libpng encode them, and stores finished bytes in a
// file. EncodePng owns the row bytes, the row pointers and the output vector; WriteRows only
// borrows them, and libpng reaches the output through its io pointer in AppendBytes. A libpng
// failure jumps back into WriteRows, which returns false, and EncodePng then hands back an empty
// vector.
void AppendBytes(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<unsigned char>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

void NoFlush(png_structp) {}

// Clamps first, then rounds to nearest: 0.5 becomes 127.5 and so 128.
unsigned char ToByte(float v) {
    return static_cast<unsigned char>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

// Only plain locals here: libpng reports errors by longjmp back to this frame.
bool WriteRows(std::vector<unsigned char>* out, png_bytep* rows, int w, int h, int level) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    // Must be set before the calls below: an error in one of them comes back here with a non-zero
    // value, and both structs are freed.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, out, AppendBytes, NoFlush);
    png_set_IHDR(png, info, static_cast<png_uint_32>(w), static_cast<png_uint_32>(h), 8,
                 PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, level);
    png_set_rows(png, info, rows);
    png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

std::vector<unsigned char> EncodePng(const Image& img, int level) {
    std::vector<unsigned char> rows(static_cast<std::size_t>(img.w) * img.h * 4);
    for (std::size_t i = 0; i < img.px.size(); ++i) {
        const Rgba& p = img.px[i];
        // Tested after rounding, so an alpha under about 0.002 also counts as transparent.
        unsigned char a = ToByte(p.a);
        // Fully transparent pixels carry no colour, which keeps the files small.
        rows[4 * i] = a ? ToByte(p.r) : 0;
        rows[4 * i + 1] = a ? ToByte(p.g) : 0;
        rows[4 * i + 2] = a ? ToByte(p.b) : 0;
        rows[4 * i + 3] = a;
    }
    std::vector<png_bytep> row_pointers(static_cast<std::size_t>(img.h));
    for (int y = 0; y < img.h; ++y) row_pointers[y] = &rows[static_cast<std::size_t>(y) * img.w * 4];
    std::vector<unsigned char> out;
    if (!WriteRows(&out, row_pointers.data(), img.w, img.h, level)) return {};
    return out;
}

bool WriteFile(const std::string& path, const std::vector<unsigned char>& bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose stands first so that it runs even after a short write; its flush can also fail.
    ok = std::fclose(f) == 0 && ok;
    return ok;
}

}  // namespace assetgen
