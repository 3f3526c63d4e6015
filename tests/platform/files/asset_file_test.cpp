// Opening assets through archives: round trips of both layouts, path resolution and
// precedence, the remembered archive, member reads and seeks, and the open-file limit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/platform/archive/archive_test_support.h"
#include "tools/pack/member_compressor.h"

namespace {

using namespace archive_test;
namespace fs = std::filesystem;

// Writes archives and loose files into the scratch folder and opens them by path, comparing what
// is read with the bytes that went in. The first tests cover the format: contents surviving each
// layout, entry sizes and name padding. The next group covers how a path is resolved, where the
// result depends on the archive extension, on which archives lie along the path and on the archive
// used last, so the order of the reads inside a test matters. The last group covers reading,
// seeking and the end flag within a member. Tests share the reader's global state, which the
// fixture resets around each of them.
std::vector<PackInput> SampleTree() {
    return {
        File("Unit.png", Filler(3000, 0, 1)),
        File("a", Text("one")),                 // 1-byte name: 3 bytes of padding
        File("abc", Text("three")),             // 3: 1 byte of padding
        File("abcd", Text("four")),             // 4: a whole word of padding
        File("MixedCase.Txt", Filler(5000, 1, 2)),
        File("empty.bin", {}),
        File("deep/er/still/runs.bin", Filler(20000, 2, 3)),
        File("deep/er/noise.bin", Filler(777, 0, 4)),
        File("deep/Text.TXT", Filler(9000, 1, 5)),
    };
}

// The fields are handed to PackOptions in this order.
struct Layout {
    std::uint16_t version;
    bool compress;
    bool second_key;
};

class RoundTrip : public ArchiveFixture, public ::testing::WithParamInterface<Layout> {};

// Reads go in chunks of 1000 bytes, so the larger members take several calls and a compressed one
// is delivered piecemeal. The input tree doubles as the expected result.
TEST_P(RoundTrip, EveryMemberReadsBackThroughTheFolderPath) {
    const Layout layout = GetParam();
    const auto tree = SampleTree();
    WriteFile("Pack.data", Build(tree, PackOptions{layout.version, layout.compress, layout.second_key}));
    SetAssetArchiveExtension("data");
    for (const PackInput& in : tree) {
        AssetFile* f = OpenAssetFile(("Pack/" + in.path).c_str());
        ASSERT_NE(f, nullptr) << in.path;
        // The size reported is that of the original contents, also for a member stored compressed.
        EXPECT_EQ(AssetFileSize(f), static_cast<std::int64_t>(in.data.size())) << in.path;
        EXPECT_EQ(ReadRest(f, 1000), in.data) << in.path;
        // The end flag is set by a read that finds nothing left, so this also shows that empty.bin
        // needs such a read before it counts as ended.
        EXPECT_TRUE(AssetFileAtEnd(f)) << in.path;
        CloseAssetFile(f);
    }
}

// Versions 0 and 1 appear without compression, version 3 both with and without it. The second key
// is tried on a stored layout and on a compressed one.
INSTANTIATE_TEST_SUITE_P(Layouts, RoundTrip,
                         ::testing::Values(Layout{0, false, false}, Layout{1, false, false}, Layout{2, true, false},
                                           Layout{3, true, false}, Layout{3, false, false}, Layout{3, true, true},
                                           Layout{1, false, true}));

// Holds the path as its own string, so an item stays usable after the listing callback has
// returned.
struct ListedItem {
    std::string path;
    bool is_directory;
    std::uint32_t size, stored;
    bool compressed;
};

std::vector<ListedItem> ListOf(const char* archive) {
    std::vector<ListedItem> items;
    // The callback has no captures and reaches the vector through the context pointer. Should the
    // listing report damage, the test fails here but still gets the items gathered so far.
    EXPECT_TRUE(ListAssetArchive(
        archive,
        [](void* c, const AssetArchiveItem& i) {
            static_cast<std::vector<ListedItem>*>(c)->push_back({i.path, i.is_directory, i.size, i.stored_size, i.compressed});
        },
        &items));
    return items;
}

using ArchiveLayout = ArchiveFixture;

// Compression is requested for each version, so versions 0 and 1 have to ignore the request, while
// 2 and 3 must compress at least one member.
TEST_F(ArchiveLayout, OldVersionsHave40ByteEntriesAndStoreEverything) {
    for (std::uint16_t version : {0, 1, 2, 3}) {
        const Bytes bytes = Build(SampleTree(), PackOptions{version, true, false});
        PlainArchive plain(bytes);
        // The entry table ends where the directory table begins, so the gap divided by the entry
        // size is the entry count. The division drops a remainder, which multiplying back below
        // would reveal: 100 bytes at 44 each give 2 entries, but only 88 bytes.
        const std::size_t entries = (plain.directory_table() - plain.entry_table()) / plain.entry_size();
        EXPECT_EQ(plain.entry_size(), version >= 2 ? 44u : 40u);
        EXPECT_EQ(entries * plain.entry_size(), plain.directory_table() - plain.entry_table());
        const std::string name = Numbered("v", version, ".data");
        WriteFile(name, bytes);
        bool any_compressed = false;
        for (const ListedItem& item : ListOf(name.c_str())) {
            any_compressed |= item.compressed;
            if (!item.is_directory && !item.compressed) {
                EXPECT_EQ(item.stored, item.size);
            }
            if (item.compressed) {
                EXPECT_LT(item.stored, item.size);
            }
        }
        // One compressed item is enough, since a member such as the noise may stay stored even
        // when compression is on.
        EXPECT_EQ(any_compressed, version >= 2) << version;
    }
}

// Lengths 1 to 9 pass through two full rounds of the 4-byte word size, including the exact
// multiples 4 and 8.
TEST_F(ArchiveLayout, NamePaddingIsOneToFourZeroBytes) {
    std::vector<PackInput> tree;
    for (int length = 1; length <= 9; ++length) tree.push_back(File(std::string(length, 'n'), {}));
    PlainArchive plain(Build(tree));
    for (int length = 1; length <= 9; ++length) {
        const std::string name(length, 'n');
        const std::size_t record = plain.directory_offset() + plain.Field32(plain.EntryNamed(name));
        const std::size_t words = archive_format::Read16(plain.bytes.data() + record);
        // A name that fills its words exactly still gets a whole word of zeros, so a terminator is
        // always present: length 3 gives 1 word with 1 zero, length 4 gives 2 words with 4 zeros.
        EXPECT_EQ(words, static_cast<std::size_t>((length + 4) / 4)) << length;
        const std::size_t padding = words * 4 - length;
        EXPECT_GE(padding, 1u);
        EXPECT_LE(padding, 4u);
        // The search form starts 4 bytes into the record, after the word count and the two bytes
        // that follow it.
        for (std::size_t i = length; i < words * 4; ++i) EXPECT_EQ(plain.bytes[record + 4 + i], 0) << length;
        EXPECT_EQ(plain.bytes[record + 4], 'N');  // the search form is upper-cased
    }
}

// Sets no extension of its own, because one test needs the default; the others choose theirs
// first.
class AssetPaths : public ArchiveFixture {
protected:
    // A failed open gives a marker text, which keeps it apart from an empty member. The file is
    // closed before returning, so repeated calls use up no slots.
    std::string ReadAll(const char* path) {
        AssetFile* f = OpenAssetFile(path);
        if (!f) return "<none>";
        const Bytes b = ReadRest(f);
        CloseAssetFile(f);
        return std::string(b.begin(), b.end());
    }
};

// The loose file is read first, so the archive also has to win when it appears after the folder
// has already been used.
TEST_F(AssetPaths, ArchiveServesTheFolderEvenWhenTheFolderExists) {
    SetAssetArchiveExtension("data");
    WriteFile("Sound/laser02.mp3", Text("loose"));
    EXPECT_EQ(ReadAll("Sound/laser02.mp3"), "loose");
    WriteFile("Sound.data", Build({File("laser02.mp3", Text("packed"))}));
    EXPECT_EQ(ReadAll("Sound/laser02.mp3"), "packed");
    // A member the archive lacks is missing, whatever lies in the folder.
    WriteFile("Sound/only_loose.mp3", Text("loose"));
    EXPECT_EQ(ReadAll("Sound/only_loose.mp3"), "<none>");
}

TEST_F(AssetPaths, ExtensionDecidesWhichFileIsAnArchive) {
    WriteFile("Sound.DXA", Build({File("a.mp3", Text("dxa"))}));
    WriteFile("Sound.data", Build({File("a.mp3", Text("data"))}));
    EXPECT_EQ(ReadAll("Sound/a.mp3"), "dxa");  // nothing set: the default extension
    // Forgets Sound.DXA, which as the remembered archive could otherwise go on answering for
    // Sound/ after the extension changes.
    ResetAssetFiles();
    SetAssetArchiveExtension("data");
    EXPECT_EQ(ReadAll("Sound/a.mp3"), "data");
    // An extension that would reach into another folder is refused and the old one kept.
    SetAssetArchiveExtension("../x");
    EXPECT_EQ(ReadAll("Sound/a.mp3"), "data");
}

// Both archives hold the wanted picture with different text, so the text read tells which one
// answered.
TEST_F(AssetPaths, AnArchiveFurtherUpThePathWins) {
    SetAssetArchiveExtension("data");
    fs::create_directories("W");
    WriteFile("W.data", Build({File("Graphics/x.png", Text("up"))}));
    WriteFile("W/Graphics.data", Build({File("x.png", Text("near"))}));
    // From here Graphics/x.png means W/Graphics/x.png under the scratch folder. The search goes
    // from the top down and meets W.data before W/Graphics.data.
    fs::current_path("W");
    EXPECT_EQ(ReadAll("Graphics/x.png"), "up");
    // Backslashes and dot components are resolved before the search, so these spellings lead to
    // the same member.
    EXPECT_EQ(ReadAll("Graphics\\x.png"), "up");
    EXPECT_EQ(ReadAll("./Graphics/../Graphics/x.png"), "up");
}

TEST_F(AssetPaths, LookupIgnoresTheCaseOfAsciiLettersOnly) {
    SetAssetArchiveExtension("data");
    // "\x83\x61" is one double-byte character whose second byte happens to be 'a'.
    WriteFile("Graphics.data", Build({File("Unit.png", Text("unit")), File("\x83\x61.png", Text("kana")),
                                      File("Sub/Deep.png", Text("deep"))}));
    // Has to come before the lower-case spelling below. It makes Graphics.data the remembered
    // archive; on a case-sensitive file system a search for graphics.data would find nothing.
    EXPECT_EQ(ReadAll("Graphics/unit.PNG"), "unit");
    EXPECT_EQ(ReadAll("graphics/UNIT.png"), "unit");  // the remembered archive matches any case
    // Just the extension differs in case. The byte 0x83 claims the 0x61 after it as its second
    // half, so that byte is compared unchanged.
    EXPECT_EQ(ReadAll("Graphics/\x83\x61.PNG"), "kana");
    EXPECT_EQ(ReadAll("Graphics/\x83\x41.png"), "<none>");  // the pair is not upper-cased
    EXPECT_EQ(ReadAll("Graphics/sub/dEEP.png"), "deep");
    EXPECT_EQ(ReadAll("Graphics/Sub"), "<none>");  // a folder is no member
    EXPECT_EQ(ReadAll("Graphics/Missing.png"), "<none>");
}

TEST_F(AssetPaths, AbsolutePathsResolveFromTheRoot) {
    SetAssetArchiveExtension("data");
    WriteFile("Graphics.data", Build({File("Unit.png", Text("unit"))}));
    EXPECT_EQ(ReadAll((dir_ / "Graphics/Unit.png").string().c_str()), "unit");
    fs::create_directories("elsewhere");
    fs::current_path("elsewhere");
    // The parent step is resolved against the new working directory, which leads back to the same
    // Graphics.data.
    EXPECT_EQ(ReadAll("../Graphics/Unit.png"), "unit");
}

// Reading order is the point here: the same path gives "near" twice and then "up", although the
// files do not change between the last two reads.
TEST_F(AssetPaths, TheLastArchiveFoundIsUsedAgainBeforeSearching) {
    SetAssetArchiveExtension("data");
    fs::create_directories("W");
    WriteFile("W/Graphics.data", Build({File("x.png", Text("near"))}));
    fs::current_path("W");
    EXPECT_EQ(ReadAll("Graphics/x.png"), "near");
    // An archive appears further up: the remembered one still answers for its folder...
    WriteFile(dir_ / "W.data", Build({File("Graphics/x.png", Text("up")), File("Sound/s.mp3", Text("snd"))}));
    EXPECT_EQ(ReadAll("Graphics/x.png"), "near");
    // ...until a path outside it makes the search find the other one.
    EXPECT_EQ(ReadAll("Sound/s.mp3"), "snd");
    // Finding the sound made W.data the remembered archive. It covers the whole of W, so it now
    // answers for Graphics as well.
    EXPECT_EQ(ReadAll("Graphics/x.png"), "up");
}

TEST_F(AssetPaths, LooseFilesOpenWhenNoArchiveIsOnThePath) {
    SetAssetArchiveExtension("data");
    WriteFile("Graphics/Unit.png", Text("loose"));
    EXPECT_EQ(ReadAll("Graphics/Unit.png"), "loose");
    EXPECT_EQ(ReadAll("Graphics/None.png"), "<none>");
    EXPECT_EQ(ReadAll("Graphics"), "<none>");  // a folder is no file
    EXPECT_EQ(ReadAll(""), "<none>");
}

TEST_F(AssetPaths, MembersOfOneArchiveShareItAndIdleArchivesAreRecycled) {
    SetAssetArchiveExtension("data");
    WriteFile("G.data", Build({File("a", Text("a")), File("b", Text("b"))}));
    AssetFile* a = OpenAssetFile("G/a");
    AssetFile* b = OpenAssetFile("G/b");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    // Two members are open, yet they count as one archive.
    EXPECT_EQ(OpenAssetArchiveCount(), 1u);
    CloseAssetFile(a);
    CloseAssetFile(b);
    EXPECT_EQ(OpenAssetArchiveCount(), 1u);  // kept for the next open
    // More archives than the table holds: idle ones make room.
    for (int i = 0; i < 520; ++i) {
        // Each archive's member holds the archive's own name, so a recycled slot that still served
        // its former archive would show up as the wrong text.
        const std::string name = Numbered("A", i);
        WriteFile(name + ".data", Build({File("m", Text(name))}));
        EXPECT_EQ(ReadAll((name + "/m").c_str()), name);
    }
    // G and the 520 others make 521 archives for 512 places, so nine idle ones had to go. Each had
    // become idle because ReadAll closes its file.
    EXPECT_EQ(OpenAssetArchiveCount(), 512u);
}

// Global because the log writer is a plain function without a context argument. It outlives a
// test, so it is cleared before use.
std::vector<std::string> g_log;
void CaptureLog(const char* line) { g_log.emplace_back(line); }

// Fills every slot, then checks the refusal, the message and the reuse of a slot.
TEST_F(AssetPaths, AtMost512FilesAreOpenAtOnce) {
    SetAssetArchiveExtension("data");
    WriteFile("loose.bin", Text("x"));
    WriteFile("G.data", Build({File("m", Text("m"))}));
    SetAssetLogWriter(CaptureLog);
    g_log.clear();
    std::vector<AssetFile*> open;
    for (int i = 0; i < 512; ++i) {
        open.push_back(OpenAssetFile(i % 2 ? "loose.bin" : "G/m"));  // members and loose files alike
        ASSERT_NE(open.back(), nullptr) << i;
    }
    EXPECT_TRUE(g_log.empty());
    EXPECT_EQ(OpenAssetFile("loose.bin"), nullptr);
    EXPECT_EQ(OpenArchiveMember("G.data", "m"), nullptr);
    // One line for each refused open, whether by path or by archive file.
    ASSERT_EQ(g_log.size(), 2u);
    EXPECT_EQ(g_log[0], "\xE5\x90\x8C\xE6\x99\x82\xE3\x81\xAB\xE9\x96\x8B\xE3\x81\x91\xE3\x82\x8B"
                        "\xE3\x83\x95\xE3\x82\xA1\xE3\x82\xA4\xE3\x83\xAB\xE3\x81\xAE\xE6\x95\xB0"
                        "\xE3\x81\x8C\xE9\x99\x90\xE7\x95\x8C\xE3\x82\x92\xE8\xB6\x85\xE3\x81\x88"
                        "\xE3\x81\xBE\xE3\x81\x97\xE3\x81\x9F\n");
    // With the log off nothing is written, and a freed slot is taken again.
    SetAssetLogEnabled(false);
    EXPECT_EQ(OpenAssetFile("G/m"), nullptr);
    EXPECT_EQ(g_log.size(), 2u);
    // Slot 7 is odd and so held the loose file. A member takes its place, which shows that both
    // kinds draw on one shared limit.
    CloseAssetFile(open[7]);
    open[7] = OpenAssetFile("G/m");
    EXPECT_NE(open[7], nullptr);
    for (AssetFile* f : open) CloseAssetFile(f);
}

// Provides one archive with a stored and a packed member of 1000 bytes each, so the same positions
// can be tested on both.
class MemberReads : public ArchiveFixture {
protected:
    void SetUp() override {
        // The base setup comes first: it makes the scratch folder the working directory, and
        // P.data is written relative to that.
        ArchiveFixture::SetUp();
        SetAssetArchiveExtension("data");
        // "lead" has an odd size, so the next member starts at a file offset that is no
        // multiple of the key's length.
        data_ = Filler(1000, 0, 9);
        WriteFile("P.data", Build({File("a_lead", Filler(7, 0, 1)), File("b_stored", data_),
                                   File("c_packed", Filler(1000, 2, 3))}));
    }
    // The original contents of b_stored, against which reads are compared.
    Bytes data_;
};

TEST_F(MemberReads, AReadFromTheMiddleUsesTheKeyAtThatFileOffset) {
    // Built from the same inputs as P.data, to learn where the member lies in the file. Keep the
    // two lists alike.
    PlainArchive plain(Build({File("a_lead", Filler(7, 0, 1)), File("b_stored", data_),
                              File("c_packed", Filler(1000, 2, 3))}));
    // On a multiple of the key size, a reader that started the key at the member instead of at the
    // file offset would pass unnoticed.
    ASSERT_NE(plain.ContentsOf("b_stored") % archive_format::kKeySize, 0u);
    AssetFile* f = OpenAssetFile("P/b_stored");
    ASSERT_NE(f, nullptr);
    for (std::int64_t start : {5, 11, 12, 13, 999}) {
        EXPECT_EQ(SeekAssetFile(f, start, 0), start);
        std::uint8_t b[3] = {};
        const std::size_t n = ReadAssetFile(f, b, 3);
        // Near the end fewer bytes are left than asked for: from 999 just one is delivered.
        ASSERT_EQ(n, std::min<std::size_t>(3, 1000 - start));
        for (std::size_t i = 0; i < n; ++i) EXPECT_EQ(b[i], data_[start + i]) << start;
        EXPECT_EQ(TellAssetFile(f), start + static_cast<std::int64_t>(n));
    }
    CloseAssetFile(f);
}

// Origin 0 counts from the start, 1 from the current position and 2 from the end.
struct SeekCase {
    std::int64_t start;
    std::int64_t offset;
    int origin;
    std::int64_t expected;
};

class MemberSeeks : public MemberReads, public ::testing::WithParamInterface<SeekCase> {};

// A target outside the member stops at 0 or at its size: 500 - 600 gives 0. Position 10 plus
// INT64_MAX does not fit in 64 bits and must still end at the size.
TEST_P(MemberSeeks, PositionIsLimitedToTheMember) {
    const SeekCase c = GetParam();
    for (const char* name : {"P/b_stored", "P/c_packed"}) {
        AssetFile* f = OpenAssetFile(name);
        ASSERT_NE(f, nullptr);
        const std::int64_t size = AssetFileSize(f);
        SeekAssetFile(f, c.start, 0);
        // Real positions start at 0, so a negative value is free to stand for the size.
        const std::int64_t expected = c.expected < 0 ? size : c.expected;
        EXPECT_EQ(SeekAssetFile(f, c.offset, c.origin), expected) << name;
        EXPECT_EQ(TellAssetFile(f), expected) << name;
        CloseAssetFile(f);
    }
}

// expected -1 stands for the member's size.
INSTANTIATE_TEST_SUITE_P(Cases, MemberSeeks,
                         ::testing::Values(SeekCase{0, -10, 0, 0}, SeekCase{500, 10, 0, 10},
                                           SeekCase{0, 1000000, 0, -1}, SeekCase{500, -20, 1, 480},
                                           SeekCase{500, -600, 1, 0}, SeekCase{500, 600000, 1, -1},
                                           SeekCase{0, 0, 2, -1}, SeekCase{0, -1, 2, 999},
                                           SeekCase{0, 5, 2, -1}, SeekCase{0, INT64_MIN, 1, 0},
                                           SeekCase{10, INT64_MAX, 1, -1}));

// Runs on a stored member, a packed one and P.data itself, which opens as a loose file because no
// archive lies on its path.
TEST_F(MemberReads, EndOfFileIsSetOnlyByAReadAtTheEnd) {
    for (const char* name : {"P/b_stored", "P/c_packed", "P.data"}) {
        AssetFile* f = OpenAssetFile(name);
        ASSERT_NE(f, nullptr) << name;
        const std::int64_t size = AssetFileSize(f);
        // Ten spare bytes let the first read ask for more than there is. It comes back short, and
        // even that must not set the flag.
        std::vector<std::uint8_t> buf(static_cast<std::size_t>(size) + 10);
        EXPECT_EQ(ReadAssetFile(f, buf.data(), buf.size()), static_cast<std::size_t>(size)) << name;
        EXPECT_FALSE(AssetFileAtEnd(f)) << name << ": the read delivered bytes";
        EXPECT_EQ(ReadAssetFile(f, buf.data(), 1), 0u);
        EXPECT_TRUE(AssetFileAtEnd(f)) << name;
        // The position is still the end after this seek, so the flag records a failed read and not
        // the position.
        SeekAssetFile(f, 0, 2);
        EXPECT_FALSE(AssetFileAtEnd(f)) << name << ": a seek clears it";
        SeekAssetFile(f, -4, 2);
        EXPECT_EQ(ReadAssetFile(f, buf.data(), 100), 4u) << name;
        EXPECT_FALSE(AssetFileAtEnd(f));
        EXPECT_EQ(ReadAssetFile(f, buf.data(), 100), 0u);
        EXPECT_TRUE(AssetFileAtEnd(f));
        // Once set, even a seek back is needed before more is delivered.
        EXPECT_EQ(ReadAssetFile(f, buf.data(), 100), 0u);
        CloseAssetFile(f);
    }
}

// Names the archive file directly, so the path search plays no part. The member name still matches
// in any case, and a missing member or a missing archive gives null.
TEST_F(MemberReads, ArchiveMembersOpenDirectlyByArchiveFile) {
    AssetFile* f = OpenArchiveMember("P.data", "B_STORED");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(ReadRest(f), data_);
    CloseAssetFile(f);
    EXPECT_EQ(OpenArchiveMember("P.data", "nothing"), nullptr);
    EXPECT_EQ(OpenArchiveMember("missing.data", "b_stored"), nullptr);
}

}  // namespace
