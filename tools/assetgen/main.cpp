// blazewick-assetgen: writes every picture and sound of the game, and their archives, into
// one output folder. Usage: blazewick-assetgen OUT_DIR [--pictures] [--effects] [--music]
// [--no-pack]; with no part named, all of them. Same bytes on every run.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "shell/picture_files.h"
#include "tools/assetgen/icons.h"
#include "tools/assetgen/lettering.h"
#include "tools/assetgen/mix.h"
#include "tools/assetgen/pictures.h"
#include "tools/assetgen/png_writer.h"
#include "tools/assetgen/sound_sheet.h"
#include "tools/assetgen/sounds.h"
#include "tools/pack/archive_writer.h"

namespace {

constexpr const char* kFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// The steady clock doesn't jump when the system time is changed, so the differences hold.
double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

bool WritePictures(const std::filesystem::path& out) {
    // The face stays open from here to CloseFont, so all lettering for the pictures has to be
    // drawn in between. WriteSoundSheet opens it again for itself.
    if (!assetgen::OpenFont(kFontPath)) {
        std::fprintf(stderr, "assetgen: cannot open the font %s\n", kFontPath);
        return false;
    }
    std::vector<assetgen::Picture> pictures = assetgen::DrawAllPictures();
    bool ok = true;
    for (const assetgen::Picture& p : pictures) {
        const PictureFile& file = PictureFileOf(p.id);
        // The game cuts and places every picture by the table's size.
        if (p.image.w != file.width || p.image.h != file.height) {
            std::fprintf(stderr, "assetgen: %s (%s) is drawn %d x %d, but the game takes it as %d x %d\n",
                         file.path, file.shows, p.image.w, p.image.h, file.width, file.height);
            ok = false;
            // A picture of the wrong size is not written, but the loop goes on, so one run reports
            // every mismatch.
            continue;
        }
        ok = assetgen::WriteFile((out / file.path).string(), assetgen::EncodePng(p.image)) && ok;
    }
    ok = assetgen::WriteFile((out / "contact_sheet.png").string(),
                             assetgen::EncodePng(assetgen::DrawContactSheet(pictures))) && ok;
    // The icons are drawn from the pictures in memory, not from the files, so a failed write above
    // doesn't hold them back.
    ok = assetgen::WriteIcons(out, pictures) && ok;
    assetgen::CloseFont();
    return ok;
}

// Effects at 96 kbit/s, music at 112: plenty for mono at 44.1 kHz.
constexpr int kEffectKbps = 96;
constexpr int kMusicKbps = 112;

// Levels every sound to its mark (effects by the mix table, tracks all alike), then writes it;
// what was written, as decoded and measured, is kept for the sound sheet.
bool WriteSounds(const std::filesystem::path& out, const std::vector<assetgen::Sound>& sounds, int kbps,
                 assetgen::Measure measure, std::vector<assetgen::LevelledSound>* heard) {
    bool ok = true;
    // LevelAndEncode subtracts this from its first gain and updates it after each encoding. With a
    // drift of 0.3, a target of -16 and a raw reading of -20, the first gain is 3.7 dB. The order
    // of the sounds therefore affects the bytes, and each call starts again from zero, so the
    // effects' drift at their bitrate doesn't carry over to the music.
    double drift = 0.0;  // LU the encoder adds, learnt from the sound before
    for (const assetgen::Sound& s : sounds) {
        // This mark serves the tracks as it stands; effects measured by their loudest moment
        // replace it with one from their table row.
        double target = assetgen::kMusicIntegrated;
        if (measure == assetgen::Measure::MomentaryMax) {
            const assetgen::EffectLevel* level = assetgen::FindEffectLevel(s.name);
            // An effect without a row has no mark to be levelled to, so it is skipped and the run
            // fails, while the other sounds are still made.
            if (!level) {
                std::fprintf(stderr, "assetgen: %s has no row in the mix table\n", s.name.c_str());
                ok = false;
                continue;
            }
            target = assetgen::EffectFileTarget(*level);
        }
        assetgen::LevelledSound l;
        // After a failure l may still hold the MP3 of the last attempt, which must not be written
        // or shown.
        if (!assetgen::LevelAndEncode(s, measure, target, kbps, &drift, &l)) {
            ok = false;
            continue;
        }
        ok = assetgen::WriteFile((out / "Sound" / s.name).string(), l.mp3) && ok;
        // The move comes last because it takes l.mp3 away, which the write above still needs. A
        // sound whose write failed is kept for the sheet all the same.
        heard->push_back(std::move(l));
    }
    return ok;
}

// The sound sheet is large and only looked at: a quick zlib level is enough for it.
constexpr int kSheetPngLevel = 3;

bool WriteSoundSheet(const std::filesystem::path& out, const std::vector<assetgen::LevelledSound>& heard) {
    if (!assetgen::OpenFont(kFontPath)) {
        std::fprintf(stderr, "assetgen: cannot open the font %s\n", kFontPath);
        return false;
    }
    bool ok = assetgen::WriteFile((out / "sound_sheet.png").string(),
                                  assetgen::EncodePng(assetgen::DrawSoundSheet(heard), kSheetPngLevel));
    assetgen::CloseFont();
    return ok;
}

// Packs every file of out/<folder> into out/<folder>.data, members named relative to the folder.
bool PackFolder(const std::filesystem::path& out, const char* folder) {
    std::vector<PackInput> inputs;
    std::vector<std::filesystem::path> files;
    // Only the folder's top level is read, and this form of the iterator throws if the folder
    // cannot be opened, so main creates both folders beforehand. Whatever an earlier run left in
    // the folder is packed too.
    for (const auto& entry : std::filesystem::directory_iterator(out / folder))
        if (entry.is_regular_file()) files.push_back(entry.path());
    // Directory order is unspecified; sorting gives the archive the same member order on every
    // run.
    std::sort(files.begin(), files.end());
    for (const auto& path : files) {
        PackInput in;
        in.path = path.filename().string();
        std::FILE* f = std::fopen(path.string().c_str(), "rb");
        if (!f) return false;
        unsigned char buffer[65536];
        std::size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) in.data.insert(in.data.end(), buffer, buffer + n);
        std::fclose(f);
        inputs.push_back(std::move(in));
    }
    std::vector<std::uint8_t> bytes;
    std::string error;
    // The archive lies beside the folder, not in it, so a later run doesn't pack it into itself.
    std::string archive = (out / (std::string(folder) + ".data")).string();
    // The file is written only once the archive has been built; a failure of either step is
    // reported through the same error text.
    if (!BuildArchive(inputs, PackOptions{}, &bytes, &error) || !WriteArchiveFile(archive, bytes, &error)) {
        std::fprintf(stderr, "assetgen: cannot pack %s: %s\n", folder, error.c_str());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: blazewick-assetgen OUT_DIR [--pictures] [--effects] [--music] [--no-pack]\n");
        // Exit code 2 means a wrong command line, 1 a step that failed, 0 success.
        return 2;
    }
    std::filesystem::path out = argv[1];
    bool pictures = false, effects = false, music = false, pack = true;
    // All options are read before anything is created, so a mistyped one leaves the disk
    // untouched.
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
    // --no-pack names no part, so given alone it still makes pictures, effects and music, without
    // the archives.
    if (!pictures && !effects && !music) pictures = effects = music = true;
    std::error_code ec;
    // Both folders are made whichever parts were asked for, because packing goes through both.
    std::filesystem::create_directories(out / "Graphics", ec);
    std::filesystem::create_directories(out / "Sound", ec);

    auto start = std::chrono::steady_clock::now();
    bool ok = true;
    if (pictures) {
        ok = WritePictures(out) && ok;
        std::printf("assetgen: pictures done at %.2f s\n", Seconds(start));
    }
    // Effects and music append to the same list, so the sheet shows effects first, then tracks,
    // and only those levelled in this run.
    std::vector<assetgen::LevelledSound> heard;
    if (effects) {
        ok = WriteSounds(out, assetgen::MakeEffects(), kEffectKbps, assetgen::Measure::MomentaryMax, &heard) && ok;
        std::printf("assetgen: effects done at %.2f s\n", Seconds(start));
    }
    if (music) {
        ok = WriteSounds(out, assetgen::MakeMusic(), kMusicKbps, assetgen::Measure::Integrated, &heard) && ok;
        std::printf("assetgen: music done at %.2f s\n", Seconds(start));
    }
    // The list is empty when only pictures were asked for or when no sound could be levelled; then
    // no sheet is drawn.
    if (!heard.empty()) {
        ok = WriteSoundSheet(out, heard) && ok;
        std::printf("assetgen: sound sheet done at %.2f s\n", Seconds(start));
    }
    // One failed step, even a single picture of the wrong size, leaves both archives as they were,
    // so they are not rebuilt from an incomplete set.
    if (pack && ok) {
        // Both archives are rebuilt even if one part was named: --pictures alone packs the Sound
        // folder with what it already holds. If Graphics fails, Sound is not tried.
        ok = PackFolder(out, "Graphics") && PackFolder(out, "Sound");
        std::printf("assetgen: archives done at %.2f s\n", Seconds(start));
    }
    std::printf("assetgen: done in %.2f s\n", Seconds(start));
    return ok ? 0 : 1;
}
