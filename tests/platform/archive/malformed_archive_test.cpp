// Damaged and hostile archives, made by changing single fields of valid ones: every open
// fails cleanly (no crash, no hang, nothing read outside the file or the directory block).
#include <gtest/gtest.h>

#include <functional>

#include "platform/archive/archive.h"
#include "tests/platform/archive/archive_test_support.h"
#include "tools/pack/member_compressor.h"

namespace {

using namespace archive_test;
using namespace archive_format;

// Builds a small valid archive, changes it in unscrambled form, scrambles it again and checks that
// the reader refuses the result. The noise member is there to be kept stored and the text-like one
// to be compressed, so a case can damage the fields of either layout. The parameterized test
// applies one damage at a time and tries both ways of opening a member. The loop tests further
// down bend folder entries instead, and check that lookups and listings still come to an end.
std::vector<PackInput> Tree() {
    return {File("stored.bin", Filler(300, 0, 1)), File("sub/text.txt", Filler(5000, 1, 2))};
}

// One way to spoil the archive. The change works on unscrambled bytes, so it can write field
// values directly; the test scrambles them afterwards. The text goes into failure messages,
// because the generated test names carry just an index.
struct Damage {
    const char* what;
    std::function<void(PlainArchive&)> change;
    const char* member;  // the member that must now fail to open
};

class MalformedArchive : public ArchiveFixture, public ::testing::WithParamInterface<Damage> {};

// Opens the member from the intact archive, then from the damaged one by archive file and by
// folder path. The first open proves that the later null comes from the damage and not from a
// wrong member name.
TEST_P(MalformedArchive, OpenFailsCleanly) {
    const Damage& d = GetParam();
    PlainArchive plain(Build(Tree()));
    // The undamaged archive serves the member...
    WriteFile("M.data", plain.Scrambled());
    AssetFile* good = OpenArchiveMember("M.data", d.member);
    ASSERT_NE(good, nullptr) << d.what;
    CloseAssetFile(good);
    // The reader keeps an archive open after its last member is closed. Without this reset the
    // damaged file, written under the same name, could be answered from the intact archive still
    // held.
    ResetAssetFiles();
    // ...the damaged one refuses it, and a listing ends without harm.
    d.change(plain);
    WriteFile("M.data", plain.Scrambled());
    EXPECT_EQ(OpenArchiveMember("M.data", d.member), nullptr) << d.what;
    // The result is left unchecked, since damage confined to a member's contents need not spoil
    // the listing. The call just has to return.
    ListAssetArchive("M.data", [](void*, const AssetArchiveItem&) {}, nullptr);
    // With this extension the path M/stored.bin leads to M.data, so the same damage is also met
    // through the path search.
    SetAssetArchiveExtension("data");
    EXPECT_EQ(OpenAssetFile((std::string("M/") + d.member).c_str()), nullptr) << d.what;
}

// The minimum keeps a size beyond the end from growing the archive with zero bytes.
void Truncate(PlainArchive& a, std::size_t size) { a.bytes.resize(std::min(size, a.bytes.size())); }

// The root's record is the first in the directory table, so it starts where the table does.
std::size_t RootRecord(const PlainArchive& a) { return a.directory_table(); }

// Rewrites a compressed member's block (header and tokens) in place, keeping its length.
void SetPackedBlock(PlainArchive& a, const std::string& name, const Bytes& block) {
    // Both offsets are looked up before anything is overwritten. If the size check below fails, it
    // leaves this helper alone: the test is marked failed, but the calling case carries on.
    const std::size_t at = a.ContentsOf(name);
    const std::size_t entry = a.EntryNamed(name);
    ASSERT_LE(block.size(), a.Field32(entry + kEntryCompressedSize));
    // A shorter block leaves the tail of the old one behind it. The entry's compressed size stays
    // as it was, so the length written next is what marks where the new tokens end.
    std::copy(block.begin(), block.end(), a.bytes.begin() + static_cast<std::ptrdiff_t>(at));
    a.Set32(at + 4, static_cast<std::uint32_t>(block.size()));
    // The block's first word is its unpacked size. Copying it into the entry makes the two agree,
    // so the refusal has to come from the tokens and not from a size mismatch.
    a.Set32(entry + kEntrySize, archive_format::Read32(block.data()));
}

// The cases run from the whole file through header, directory tables and entries down to the token
// stream. They are named by index because test names cannot hold the spaces in the descriptions.
INSTANTIATE_TEST_SUITE_P(
    Cases, MalformedArchive,
    ::testing::Values(
        Damage{"empty file", [](PlainArchive& a) { Truncate(a, 0); }, "stored.bin"},
        Damage{"shorter than the header", [](PlainArchive& a) { Truncate(a, 23); }, "stored.bin"},
        Damage{"cut inside the directory block", [](PlainArchive& a) { Truncate(a, a.bytes.size() - 5); }, "stored.bin"},
        Damage{"cut inside a stored member", [](PlainArchive& a) { Truncate(a, a.ContentsOf("stored.bin") + 10); }, "stored.bin"},
        Damage{"wrong signature", [](PlainArchive& a) { a.bytes[0] ^= 1; }, "stored.bin"},
        Damage{"version 4", [](PlainArchive& a) { a.bytes[kHeaderVersion] = 4; }, "stored.bin"},
        Damage{"directory block larger than the file",
               [](PlainArchive& a) { a.Set32(kHeaderDirectorySize, static_cast<std::uint32_t>(a.bytes.size()) + 1); }, "stored.bin"},
        Damage{"directory block of 4 GiB", [](PlainArchive& a) { a.Set32(kHeaderDirectorySize, 0xFFFFFFFF); }, "stored.bin"},
        Damage{"directory offset past the end", [](PlainArchive& a) { a.Set32(kHeaderDirectoryOffset, 0xFFFFFFF0); }, "stored.bin"},
        Damage{"data area past the end", [](PlainArchive& a) { a.Set32(kHeaderDataOffset, 0xFFFFFFF0); }, "stored.bin"},
        Damage{"entry table outside the block", [](PlainArchive& a) { a.Set32(kHeaderEntryTable, 0x7FFFFFFF); }, "stored.bin"},
        Damage{"directory table with no room for the root",
               [](PlainArchive& a) { a.Set32(kHeaderDirectoryTable, a.Field32(kHeaderDirectorySize) - 8); }, "stored.bin"},
        Damage{"name record outside the block",
               [](PlainArchive& a) { a.Set32(a.EntryNamed("stored.bin") + kEntryName, 0xFFFFFFFC); }, "stored.bin"},
        Damage{"name record whose words run off the block",
               [](PlainArchive& a) {
                   // An entry's first word is the offset of its name record, counted from the
                   // start of the directory block.
                   const std::size_t record = a.directory_offset() + a.Field32(a.EntryNamed("stored.bin"));
                   // The record opens with a 16-bit count of 4-byte words. 0xFFFF words are 262140
                   // bytes, far more than this whole archive holds.
                   a.bytes[record] = 0xFF;
                   a.bytes[record + 1] = 0xFF;
               },
               "stored.bin"},
        Damage{"root entry count that overruns the table",
               [](PlainArchive& a) { a.Set32(RootRecord(a) + kDirectoryCount, 0xFFFFFFFF); }, "stored.bin"},
        Damage{"root entries starting outside the table",
               [](PlainArchive& a) { a.Set32(RootRecord(a) + kDirectoryFirst, 0xFFFFFFF0); }, "stored.bin"},
        Damage{"count times entry size wraps 32 bits",
               [](PlainArchive& a) { a.Set32(RootRecord(a) + kDirectoryCount, 0x40000000); }, "stored.bin"},
        Damage{"folder entry pointing outside the record table",
               [](PlainArchive& a) { a.Set32(a.EntryNamed("sub") + kEntryOffset, 0xFFFFFFF0); }, "sub/text.txt"},
        Damage{"stored member offset past the end",
               [](PlainArchive& a) { a.Set32(a.EntryNamed("stored.bin") + kEntryOffset, 0xFFFFFF00); }, "stored.bin"},
        Damage{"stored member size past the end",
               [](PlainArchive& a) { a.Set32(a.EntryNamed("stored.bin") + kEntrySize, 0xFFFFFFFF); }, "stored.bin"},
        Damage{"compressed size past the end",
               [](PlainArchive& a) { a.Set32(a.EntryNamed("text.txt") + kEntryCompressedSize, 0xFFFFFFF0); }, "sub/text.txt"},
        Damage{"compressed size below its header",
               [](PlainArchive& a) { a.Set32(a.EntryNamed("text.txt") + kEntryCompressedSize, 8); }, "sub/text.txt"},
        Damage{"gigabytes claimed from a small block",
               [](PlainArchive& a) {
                   // Entry and block header get the same false size, so they agree with each other
                   // and the claim itself has to be refused.
                   a.Set32(a.EntryNamed("text.txt") + kEntrySize, 0xFFFFFFF0);
                   a.Set32(a.ContentsOf("text.txt"), 0xFFFFFFF0);
               },
               "sub/text.txt"},
        Damage{"block header disagrees with the entry's size",
               [](PlainArchive& a) { a.Set32(a.ContentsOf("text.txt"), 4999); }, "sub/text.txt"},
        Damage{"block header longer than the entry's block",
               [](PlainArchive& a) { a.Set32(a.ContentsOf("text.txt") + 4, 0xFFFFFFFF); }, "sub/text.txt"},
        Damage{"match before the start of the output",
               [](PlainArchive& a) {
                   // After one literal, a match of length 4 at distance 2 would start one byte
                   // before the output. 1 + 4 equals the declared 5, so the distance is the sole
                   // fault.
                   Bytes tokens{'a'};
                   EmitMatch(tokens, 4, 2, 0x01);
                   SetPackedBlock(a, "text.txt", MakePackedBlock(5, 0x01, tokens));
               },
               "sub/text.txt"},
        Damage{"match past the member's size",
               [](PlainArchive& a) {
                   // One literal and a match of 40 make 41 bytes where 20 are declared; distance 1
                   // is valid here.
                   Bytes tokens{'a'};
                   EmitMatch(tokens, 40, 1, 0x01);
                   SetPackedBlock(a, "text.txt", MakePackedBlock(20, 0x01, tokens));
               },
               "sub/text.txt"},
        Damage{"stream that ends early",
               [](PlainArchive& a) {
                   // Two literals can fill just two of the three declared bytes.
                   Bytes tokens{'a', 'b'};
                   SetPackedBlock(a, "text.txt", MakePackedBlock(3, 0x01, tokens));
               },
               "sub/text.txt"},
        Damage{"stream cut inside a token",
               [](PlainArchive& a) {
                   // 0x01 is the key byte passed to MakePackedBlock, so it opens a token, and the
                   // stream stops before that token is complete.
                   Bytes tokens{'a', 0x01, 0x06, 0x00};
                   SetPackedBlock(a, "text.txt", MakePackedBlock(30, 0x01, tokens));
               },
               "sub/text.txt"}),
    [](const ::testing::TestParamInfo<Damage>& info) { return "Case" + std::to_string(info.index); });

// Folders that contain themselves: lookups end, listings report the damage.
class DirectoryLoops : public ArchiveFixture {};

TEST_F(DirectoryLoops, AFolderThatIsItsOwnAncestorEndsTheWalk) {
    // A folder entry's offset counts from the start of the directory table, where the root's
    // record lies, so offset 0 turns the folder into the root.
    PlainArchive plain(Build({File("sub/deeper/x.bin", Text("x")), File("y.bin", Text("y"))}));
    // sub/deeper now leads back to the root.
    plain.Set32(plain.EntryNamed("deeper") + kEntryOffset, 0);
    WriteFile("L.data", plain.Scrambled());
    AssetFile* y = OpenArchiveMember("L.data", "sub/deeper/sub/deeper/sub/deeper/y.bin");
    ASSERT_NE(y, nullptr);  // harmless: each step consumes a component of the path
    CloseAssetFile(y);
    // The link to the record that lists x.bin was overwritten, so the walk ends in the root, which
    // has no such name.
    EXPECT_EQ(OpenArchiveMember("L.data", "sub/deeper/sub/deeper/x.bin"), nullptr);
    // The intact tree has four entries: sub, deeper, x.bin and y.bin. A bound of 10 leaves room
    // for a few repeats before the loop is noticed.
    int seen = 0;
    EXPECT_FALSE(ListAssetArchive("L.data", [](void* c, const AssetArchiveItem&) { ++*static_cast<int*>(c); }, &seen));
    EXPECT_LT(seen, 10);
}

TEST_F(DirectoryLoops, FoldersSharingOneRecordCannotMultiplyAListing) {
    // Forty folders, each a chain link; pointing them all at one record would otherwise make
    // a listing visit the same entries over and over.
    std::vector<PackInput> tree;
    for (int i = 0; i < 40; ++i) tree.push_back(File(Numbered("d", i, "/f", 2), Text("f")));
    PlainArchive plain(Build(tree));
    // The offset of one record size is the record right after the root's. It is a valid one, so no
    // range check can catch this; the sharing itself has to be noticed.
    for (int i = 0; i < 40; ++i)
        plain.Set32(plain.EntryNamed(Numbered("d", i, "", 2)) + kEntryOffset,
                    kDirectoryRecordSize);
    WriteFile("S.data", plain.Scrambled());
    int seen = 0;
    // An intact listing would show 80 items, forty folders with one file each, so the bound of 100
    // allows little repetition.
    EXPECT_FALSE(ListAssetArchive("S.data", [](void* c, const AssetArchiveItem&) { ++*static_cast<int*>(c); }, &seen));
    EXPECT_LT(seen, 100);
}

}  // namespace
