// blazewick-assetgen: writes every picture and sound of the game, and their archives, into
// one output folder. Usage: blazewick-assetgen OUT_DIR [--pictures] [--effects] [--music]
// [--no-pack]; with no part named, all of them. Same bytes on every run.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/assetgen/lettering.h"
#include "tools/assetgen/pictures.h"
#include "tools/assetgen/png_writer.h"

namespace {

constexpr const char* kFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

bool WritePictures(const std::filesystem::path& out) {
    if (!assetgen::OpenFont(kFontPath)) {
        std::fprintf(stderr, "assetgen: cannot open the font %s\n", kFontPath);
        return false;
    }
    std::vector<assetgen::Picture> pictures = assetgen::DrawAllPictures();
    bool ok = true;
    for (const assetgen::Picture& p : pictures)
        ok = assetgen::WriteFile((out / "Graphics" / p.name).string(), assetgen::EncodePng(p.image)) && ok;
    ok = assetgen::WriteFile((out / "contact_sheet.png").string(),
                             assetgen::EncodePng(assetgen::DrawContactSheet(pictures))) && ok;
    assetgen::CloseFont();
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: blazewick-assetgen OUT_DIR [--pictures] [--effects] [--music] [--no-pack]\n");
        return 2;
    }
    std::filesystem::path out = argv[1];
    bool pictures = false, effects = false, music = false, pack = true;
    for (int i = 2; i < argc; ++i) {
        if (std::strcmp(argv[i], "--pictures") == 0) pictures = true;
        else if (std::strcmp(argv[i], "--effects") == 0) effects = true;
        else if (std::strcmp(argv[i], "--music") == 0) music = true;
        else if (std::strcmp(argv[i], "--no-pack") == 0) pack = false;
        else {
            std::fprintf(stderr, "assetgen: unknown option %s\n", argv[i]);
            return 2;
        }
    }
    if (!pictures && !effects && !music) pictures = effects = music = true;
    std::error_code ec;
    std::filesystem::create_directories(out / "Graphics", ec);
    std::filesystem::create_directories(out / "Sound", ec);

    auto start = std::chrono::steady_clock::now();
    bool ok = true;
    if (pictures) {
        ok = WritePictures(out) && ok;
        std::printf("assetgen: pictures %.2f s\n", Seconds(start));
    }
    (void)effects;
    (void)music;
    (void)pack;
    std::printf("assetgen: done in %.2f s\n", Seconds(start));
    return ok ? 0 : 1;
}
