// Writes the archive fuzzer's seed corpus: small valid archives of every layout, with members
// under the names the fuzzer asks for.
#include <cstdio>
#include <string>
#include <vector>

#include "tools/pack/archive_writer.h"
#include "tools/pack/member_compressor.h"
#include "seed_folder.h"

namespace {

std::vector<std::uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

PackInput File(const std::string& path, std::vector<std::uint8_t> data) {
    PackInput in;
    in.path = path;
    in.data = std::move(data);
    return in;
}

// The five-letter pattern moves up one letter every 50 bytes and starts over after 150: "abcab"
// repeated, then "bcdbc", then "cdecd". At 300 bytes the second half equals the first, so the data
// repeats both near and far.
std::vector<std::uint8_t> Runs(std::size_t n) {
    std::vector<std::uint8_t> out(n);
    for (std::size_t i = 0; i < n; ++i) out[i] = static_cast<std::uint8_t>("abcab"[i % 5] + (i / 50) % 3);
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    SeedFolder folder(argc, argv, "archive_fuzz_seeds");
    if (!folder.Given()) return 2;
    // A hand-made block that uses an escaped escape byte and an overlapping match.
    std::vector<std::uint8_t> tokens{'x', 0x07, 0x07};
    // Ten bytes copied from one back, so the match reads what it has just written. The 12 given to
    // MakePackedBlock counts the unpacked bytes: 'x', one 0x07 from the doubled pair, ten more
    // from the match. It must follow any change to the tokens.
    EmitMatch(tokens, 10, 1, 0x07);
    PackInput crafted = File("a", {});
    crafted.packed = MakePackedBlock(12, 0x07, tokens);
    // Seeds below pick members by index, so the order counts: 0 to 2 are plain data, and the
    // ready-packed block, last, goes only into the two v3 seeds.
    const std::vector<PackInput> tree{File("stored.bin", Bytes("plain bytes")), File("sub/text.txt", Runs(300)),
                                      File("sub/deeper/x.bin", {}), crafted};
    struct Seed {
        const char* name;
        std::vector<PackInput> inputs;
        PackOptions options;
    } seeds[] = {
        {"v3", tree, PackOptions{3, true, false}},
        {"v3_second_key", tree, PackOptions{3, true, true}},
        {"v2_stored", {tree[0], tree[1], tree[2]}, PackOptions{2, false, false}},
        {"v1", {tree[0], tree[1], tree[2]}, PackOptions{1, false, false}},
        {"v0_one_member", {File("a", Bytes("A"))}, PackOptions{0, false, false}},
        {"empty", {}, PackOptions{3, true, false}},
    };
    for (const Seed& s : seeds) {
        std::vector<std::uint8_t> bytes;
        std::string error;
        // The first failure ends the run; seeds already written stay in the folder.
        if (!BuildArchive(s.inputs, s.options, &bytes, &error)) {
            std::fprintf(stderr, "archive_fuzz_seeds: %s: %s\n", s.name, error.c_str());
            return 1;
        }
        // The length goes along because archive bytes may include zeros.
        if (!folder.Write(s.name, {reinterpret_cast<const char*>(bytes.data()), bytes.size()})) return 1;
    }
    return 0;
}
