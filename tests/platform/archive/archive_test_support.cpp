// Shared by the archive tests: scratch folders, file helpers and archive surgery.
#include "tests/platform/archive/archive_test_support.h"

#include <unistd.h>

#include <cstring>
#include <fstream>

namespace archive_test {

using namespace archive_format;

// Gives archive tests a scratch folder as working directory, helpers for whole files and a
// descrambled view of an archive. A test can build a PlainArchive from scrambled bytes, look up an
// entry or its contents by name, change the plain bytes there and turn them back with Scrambled().
// The offsets it returns count from the start of bytes.
void WriteFile(const std::filesystem::path& path, const Bytes& bytes) {
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A failed assert leaves only this function; the calling test runs on.
    ASSERT_TRUE(f.good()) << path;
}

Bytes ReadRest(AssetFile* file, std::size_t chunk) {
    Bytes out;
    Bytes buf(chunk);
    for (;;) {
        const std::size_t n = ReadAssetFile(file, buf.data(), buf.size());
        if (n == 0) break;
        out.insert(out.end(), buf.begin(), buf.begin() + static_cast<std::ptrdiff_t>(n));
    }
    return out;
}

void ArchiveFixture::SetUp() {
    ResetAssetFiles();
    static int counter = 0;
    // Process id and counter keep parallel runs and successive tests in separate folders.
    dir_ = std::filesystem::temp_directory_path() /
           ("blazewick_archive_" + std::to_string(getpid()) + "_" + std::to_string(counter++));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    old_cwd_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_);
}

void ArchiveFixture::TearDown() {
    ResetAssetFiles();
    // Leaves the folder before deleting it; the error_code form keeps a failed removal from
    // throwing.
    std::filesystem::current_path(old_cwd_);
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
}

PlainArchive::PlainArchive(Bytes scrambled) : bytes(std::move(scrambled)) {
    // Scramble undoes itself under the same key and start offset, so the same call descrambles
    // here and scrambles again in Scrambled().
    Scramble(ArchiveKey(), 0, bytes.data(), bytes.size());
}

Bytes PlainArchive::Scrambled() const {
    Bytes out = bytes;
    Scramble(ArchiveKey(), 0, out.data(), out.size());
    return out;
}

std::size_t PlainArchive::entry_size() const {
    return Read16(bytes.data() + kHeaderVersion) >= 2 ? kEntrySizeNew : kEntrySizeOld;
}

std::size_t PlainArchive::EntryNamed(const std::string& name) const {
    for (std::size_t e = entry_table(); e + entry_size() <= directory_table(); e += entry_size()) {
        // Name offsets are relative to the directory block. A record opens with a 16-bit count,
        // and the name starts 4 + 4 * count bytes in: at 16 for a count of 3.
        const std::size_t record = directory_offset() + Field32(e + kEntryName);
        const std::size_t words = Read16(bytes.data() + record);
        const char* written = reinterpret_cast<const char*>(bytes.data() + record + 4 + 4 * words);
        if (name == written) return e;
    }
    ADD_FAILURE() << "no entry " << name;
    // ADD_FAILURE does not stop the test, so the caller goes on with offset 0.
    return 0;
}

std::size_t PlainArchive::ContentsOf(const std::string& name) const {
    return Field32(kHeaderDataOffset) + Field32(EntryNamed(name) + kEntryOffset);
}

}  // namespace archive_test
