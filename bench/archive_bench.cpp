// Throughput of the archive reader: the member decoder on PNG-like, MP3-like and text data
// beside zlib's inflate of the same bytes, whole opens through the file layer, and (when the
// build generated them) loading the game's assets from archives versus loose files.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/archive/archive_decode.h"
#include "platform/files/asset_file.h"
#include "tools/pack/archive_writer.h"
#include "tools/pack/member_compressor.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// An xorshift generator with a fixed start, so each run of the program builds the same samples.
// The state must not be zero, or every later value would be zero as well.
std::uint32_t g_seed = 12345;
std::uint32_t Next() {
    g_seed ^= g_seed << 13;
    g_seed ^= g_seed >> 17;
    g_seed ^= g_seed << 5;
    return g_seed;
}

Bytes Deflate(const Bytes& in, int level) {
    // compressBound gives the worst-case size for the buffer. compress2 then overwrites size with
    // the length it wrote, and the resize trims to that.
    uLongf size = compressBound(static_cast<uLong>(in.size()));
    Bytes out(size);
    compress2(out.data(), &size, in.data(), static_cast<uLong>(in.size()), level);
    out.resize(size);
    return out;
}

// A picture as a PNG holds it: a signature, chunk headers and a deflated body of a sprite
// sheet with flat areas, gradients and noise.
Bytes PngLike(int w, int h) {
    Bytes raw;
    for (int y = 0; y < h; ++y) {
        // Each PNG row starts with a filter byte; 0 means no filter.
        raw.push_back(0);
        for (int x = 0; x < w; ++x) {
            // Tiles of 32 by 32 pixels, flat along every third diagonal: tile (0,0) is flat, (1,0)
            // and (2,0) are not, (2,1) is again.
            const bool flat = ((x / 32) + (y / 32)) % 3 == 0;
            const std::uint8_t v = flat ? 0 : static_cast<std::uint8_t>(x + y + (Next() & 7));
            // The four channels are multiples of one value, cut to a byte: v = 100 gives 100, 200,
            // 44, 144. They are related without being equal.
            for (int c = 0; c < 4; ++c) raw.push_back(flat ? 0 : static_cast<std::uint8_t>(v * (c + 1)));
        }
    }
    Bytes png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    // The 13 bytes of IHDR data and a 4-byte checksum. Only the bit depth (8) and the colour type
    // (6, RGBA) are filled in; the codecs measured here take the bytes as plain data.
    for (int i = 0; i < 17; ++i) png.push_back(static_cast<std::uint8_t>(i == 8 ? 8 : i == 9 ? 6 : 0));
    const Bytes body = Deflate(raw, 9);
    png.insert(png.end(), {0, 0, 0, 0, 'I', 'D', 'A', 'T'});
    png.insert(png.end(), body.begin(), body.end());
    png.insert(png.end(), {0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xAE, 0x42, 0x60, 0x82});
    return png;
}

// An MP3 stream: 417-byte frames with a 4-byte header and side info that repeats, the rest
// Huffman-coded noise, and stretches of silence frames that are nearly identical.
Bytes Mp3Like(int frames) {
    Bytes out;
    for (int f = 0; f < frames; ++f) {
        out.insert(out.end(), {0xFF, 0xFB, 0x90, 0x64});
        // Of every 160 frames the last 40 are silent: 120 to 159, then 280 to 319. Each frame is 4
        // + 32 + 381 = 417 bytes.
        const bool silent = (f / 40) % 4 == 3;
        // The mask leaves 64 possible values, so this part packs better than the full-range noise
        // after it.
        for (int i = 0; i < 32; ++i) out.push_back(silent ? 0 : static_cast<std::uint8_t>(Next() & 0x3F));
        for (int i = 0; i < 381; ++i) out.push_back(silent ? 0x55 : static_cast<std::uint8_t>(Next()));
    }
    return out;
}

Bytes TextLike(std::size_t size) {
    static const char* words[] = {"enemy", "shot", "level", "boss", "item", "score", "frame", "the", "and", "of"};
    Bytes out;
    // Whole words are added, so the result can pass size by up to five bytes.
    while (out.size() < size) {
        const char* w = words[Next() % 10];
        out.insert(out.end(), w, w + std::strlen(w));
        out.push_back(Next() % 9 ? ' ' : '\n');
    }
    return out;
}

struct Sample {
    Bytes plain;
    Bytes packed;  // our block: header and tokens
    Bytes zlib;
};

Sample Prepare(Bytes plain) {
    Sample s{std::move(plain), {}, {}};
    // An empty packed marks a sample that did not compress; BM_DecodeMember tests for it and
    // skips.
    if (!CompressMember(s.plain.data(), s.plain.size(), &s.packed)) s.packed.clear();
    s.zlib = Deflate(s.plain, 6);
    return s;
}

const Sample& SampleOf(int kind) {
    // Built once, on the first call. The braces evaluate from left to right, so the samples draw
    // from g_seed in a fixed order; reordering them changes their bytes.
    static const Sample samples[] = {Prepare(PngLike(512, 512)), Prepare(Mp3Like(2000)), Prepare(TextLike(1 << 20))};
    return samples[kind];
}
// Indexed by the same kind as SampleOf, so both orders must agree. TreeOnDisk also uses these as
// member names.
const char* const kKindNames[] = {"png_like", "mp3_like", "text"};

void BM_DecodeMember(benchmark::State& state) {
    const Sample& s = SampleOf(static_cast<int>(state.range(0)));
    state.SetLabel(kKindNames[state.range(0)]);
    if (s.packed.empty()) {
        state.SkipWithError("stored: compression did not pay");
        return;
    }
    Bytes out(s.plain.size());
    for (auto _ : state) {
        // The header is the block's first nine bytes. Its byte 8 is passed as an argument of its
        // own, and the tokens start at offset 9.
        const bool ok = DecodeMember(s.packed.data() + 9, s.packed.size() - 9, s.packed[8], out.data(), out.size());
        // Without these two calls the compiler could drop a decode whose output is never read.
        benchmark::DoNotOptimize(ok);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * s.plain.size()));
    // Packed size over plain size, header included: 0.25 means a quarter of the original, so lower
    // is better.
    state.counters["ratio"] = static_cast<double>(s.packed.size()) / static_cast<double>(s.plain.size());
}
BENCHMARK(BM_DecodeMember)->DenseRange(0, 2);

void BM_ZlibInflate(benchmark::State& state) {
    const Sample& s = SampleOf(static_cast<int>(state.range(0)));
    state.SetLabel(kKindNames[state.range(0)]);
    Bytes out(s.plain.size());
    for (auto _ : state) {
        // Set anew in each pass because uncompress takes the buffer's capacity here and overwrites
        // it with the length produced.
        uLongf size = static_cast<uLongf>(out.size());
        const int rc = uncompress(out.data(), &size, s.zlib.data(), static_cast<uLong>(s.zlib.size()));
        benchmark::DoNotOptimize(rc);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * s.plain.size()));
    state.counters["ratio"] = static_cast<double>(s.zlib.size()) / static_cast<double>(s.plain.size());
}
BENCHMARK(BM_ZlibInflate)->DenseRange(0, 2);

void BM_CompressMember(benchmark::State& state) {
    const Sample& s = SampleOf(static_cast<int>(state.range(0)));
    state.SetLabel(kKindNames[state.range(0)]);
    Bytes block;
    // Also runs for a sample that does not compress, where BM_DecodeMember would skip.
    for (auto _ : state) benchmark::DoNotOptimize(CompressMember(s.plain.data(), s.plain.size(), &block));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * s.plain.size()));
}
BENCHMARK(BM_CompressMember)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// A whole open: lookup, read of the scrambled block, unscrambling, decoding, reading out.
class TreeOnDisk {
public:
    TreeOnDisk() {
        dir_ = fs::temp_directory_path() / "blazewick_archive_bench";
        fs::create_directories(dir_);
        std::vector<PackInput> tree;
        for (int i = 0; i < 3; ++i) {
            PackInput in;
            in.path = kKindNames[i];
            in.data = SampleOf(i).plain;
            tree.push_back(in);
        }
        Bytes bytes;
        std::string error;
        BuildArchive(tree, PackOptions{}, &bytes, &error);
        WriteArchiveFile((dir_ / "Tree.data").string(), bytes, &error);
    }
    ~TreeOnDisk() {
        // The error_code form does not throw on a failed removal, which would end the program from
        // inside a destructor.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    std::string archive() const { return (dir_ / "Tree.data").string(); }

private:
    fs::path dir_;
};

void BM_OpenAndReadMember(benchmark::State& state) {
    // Static because the library may call this function several times while it settles the
    // iteration count. The archive is written once, before any timed pass, and removed at program
    // exit.
    static TreeOnDisk tree;
    const char* name = kKindNames[state.range(0)];
    state.SetLabel(name);
    Bytes buf(64 * 1024);
    std::int64_t bytes = 0;
    for (auto _ : state) {
        AssetFile* f = OpenArchiveMember(tree.archive().c_str(), name);
        if (!f) {
            state.SkipWithError("open failed");
            break;
        }
        for (std::size_t n; (n = ReadAssetFile(f, buf.data(), buf.size())) > 0;) bytes += static_cast<std::int64_t>(n);
        CloseAssetFile(f);
    }
    state.SetBytesProcessed(bytes);
    // Outside the timed loop, so opens within one run follow each other without a reset; LoadAll
    // resets in every pass instead.
    ResetAssetFiles();
}
BENCHMARK(BM_OpenAndReadMember)->DenseRange(0, 2);

// The game's own assets: every picture and sound as a scene would load them.
std::vector<std::string> GameAssetPaths() {
    // Paths are relative to the asset folder, which is why LoadAll changes into it. With ec a
    // folder that cannot be opened adds no paths instead of throwing.
    std::vector<std::string> paths;
    std::error_code ec;
    for (const char* folder : {"Graphics", "Sound"}) {
        const fs::path dir = fs::path(BLAZEWICK_ASSET_DIR) / folder;
        for (const auto& e : fs::directory_iterator(dir, ec))
            if (e.is_regular_file()) paths.push_back(std::string(folder) + "/" + e.path().filename().string());
    }
    return paths;
}

void LoadAll(benchmark::State& state, const char* extension) {
    const std::vector<std::string> paths = GameAssetPaths();
    // The working directory belongs to the whole process, so it is put back at the end for the
    // benchmarks that follow.
    const fs::path old = fs::current_path();
    fs::current_path(BLAZEWICK_ASSET_DIR);
    Bytes buf(64 * 1024);
    std::int64_t bytes = 0;
    for (auto _ : state) {
        ResetAssetFiles();  // as at a scene start after the archives were idle
        SetAssetArchiveExtension(extension);
        for (const std::string& p : paths) {
            AssetFile* f = OpenAssetFile(p.c_str());
            // A path that does not open is passed over: it adds nothing to bytes but still counts
            // in "files".
            if (!f) continue;
            for (std::size_t n; (n = ReadAssetFile(f, buf.data(), buf.size())) > 0;) bytes += static_cast<std::int64_t>(n);
            CloseAssetFile(f);
        }
    }
    state.SetBytesProcessed(bytes);
    state.counters["files"] = static_cast<double>(paths.size());
    ResetAssetFiles();
    fs::current_path(old);
}

// Both read the same list of paths; only the archive extension given to the file layer differs.
void BM_GameAssetsFromArchives(benchmark::State& state) { LoadAll(state, "data"); }
void BM_GameAssetsLoose(benchmark::State& state) { LoadAll(state, "no-archive"); }

}  // namespace

// Registered only when the build has generated the game's assets.
static const bool kGameAssetBenchmarks = [] {
    // Runs during static initialisation, so the benchmarks are registered before main starts. The
    // loose Graphics folder is needed even for the archive run, because GameAssetPaths lists the
    // loose files. An error while checking counts as not found.
    std::error_code ec;
    const fs::path dir(BLAZEWICK_ASSET_DIR);
    if (!fs::exists(dir / "Graphics.data", ec) || !fs::exists(dir / "Sound.data", ec) ||
        !fs::is_directory(dir / "Graphics", ec))
        return false;
    benchmark::RegisterBenchmark("BM_GameAssetsFromArchives", BM_GameAssetsFromArchives)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_GameAssetsLoose", BM_GameAssetsLoose)->Unit(benchmark::kMillisecond);
    return true;
}();
