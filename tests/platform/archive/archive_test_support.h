// Shared by the archive tests: a scratch folder that is also the working directory, archive
// building, and access to an archive's unscrambled fields for making damaged copies.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/archive/archive_format.h"
#include "platform/files/asset_file.h"
#include "tools/pack/archive_writer.h"

namespace archive_test {

using Bytes = std::vector<std::uint8_t>;

inline Bytes Text(const std::string& s) { return Bytes(s.begin(), s.end()); }

// Reproducible filler: `kind` 0 noise, 1 text-like, 2 runs.
inline Bytes Filler(std::size_t size, int kind, std::uint32_t seed) {
    Bytes out(size);
    std::uint32_t x = seed * 2654435761u + 1;
    for (std::size_t i = 0; i < size; ++i) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        if (kind == 0) out[i] = static_cast<std::uint8_t>(x);
        else if (kind == 1) out[i] = static_cast<std::uint8_t>("the quick brown fox jumps "[x % 13 + (i % 13)]);
        else out[i] = static_cast<std::uint8_t>((i / 37) % 5);
    }
    return out;
}

// prefix, n written with at least `digits` digits, suffix: "v" 3 ".data" gives "v3.data". Built by
// appending, since GCC 12 at -O3 warns falsely (-Wrestrict) on "literal" + std::to_string(n).
inline std::string Numbered(const char* prefix, int n, const char* suffix = "", int digits = 1) {
    std::string out(prefix);
    std::string number = std::to_string(n);
    if (number.size() < static_cast<std::size_t>(digits))
        out.append(static_cast<std::size_t>(digits) - number.size(), '0');
    out += number;
    out += suffix;
    return out;
}

inline PackInput File(const std::string& path, Bytes data) {
    PackInput in;
    in.path = path;
    in.data = std::move(data);
    return in;
}

inline Bytes Build(const std::vector<PackInput>& inputs, PackOptions options = {}) {
    Bytes out;
    std::string error;
    EXPECT_TRUE(BuildArchive(inputs, options, &out, &error)) << error;
    return out;
}

void WriteFile(const std::filesystem::path& path, const Bytes& bytes);

// Everything a member delivers from its current position on, in reads of `chunk` bytes.
Bytes ReadRest(AssetFile* file, std::size_t chunk = 4096);

// A scratch folder, made the working directory for the test; the reader is reset around it.
class ArchiveFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    std::filesystem::path dir_;
    std::filesystem::path old_cwd_;
};

// An archive's bytes unscrambled (archive key), with its header fields, for surgery.
struct PlainArchive {
    explicit PlainArchive(Bytes scrambled);
    Bytes Scrambled() const;

    std::uint32_t Field32(std::size_t at) const { return archive_format::Read32(bytes.data() + at); }
    void Set32(std::size_t at, std::uint32_t v) { archive_format::Write32(bytes.data() + at, v); }
    std::uint32_t directory_offset() const { return Field32(archive_format::kHeaderDirectoryOffset); }
    std::uint32_t entry_table() const { return directory_offset() + Field32(archive_format::kHeaderEntryTable); }
    std::uint32_t directory_table() const { return directory_offset() + Field32(archive_format::kHeaderDirectoryTable); }
    std::size_t entry_size() const;
    // File offset of the entry whose name as written is `name` (the first one).
    std::size_t EntryNamed(const std::string& name) const;
    // File offset of a member's contents.
    std::size_t ContentsOf(const std::string& name) const;

    Bytes bytes;
};

}  // namespace archive_test
