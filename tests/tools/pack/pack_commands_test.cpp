// The packer's commands: create/list/extract/verify round trips, refused names, archives
// that try to write outside the extraction folder, and reproducible output.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "tests/platform/archive/archive_test_support.h"
#include "tools/pack/pack_commands.h"

namespace {

using namespace archive_test;
namespace fs = std::filesystem;

// Drives the packer through RunPackCommand, as its command line would, on files in the fixture's
// working folder. Run keeps the exit code and the two output streams of the latest command, Slurp
// reads results back, and MakeTree lays out the common input. Exit code 0 means success, 1 work
// that was refused or failed, and 2 a command line that was not understood. Tests that need a
// damaged or hostile archive build a good one, change its plain bytes through PlainArchive and
// scramble it again.
class PackCommands : public ArchiveFixture {
protected:
    int Run(std::vector<std::string> args) {
        // Cleared first, so that a message found later comes from this command and not an earlier
        // one.
        out_.str("");
        err_.str("");
        return RunPackCommand(args, out_, err_);
    }
    static Bytes Slurp(const fs::path& p) {
        std::ifstream f(p, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    }
    // The tree mixes noise that ends up stored, data that compresses, an empty file, nested
    // folders and a folder with nothing in it.
    void MakeTree() {
        WriteFile("src/Graphics/Unit.png", Filler(4000, 0, 1));
        WriteFile("src/Graphics/Back/Sky.png", Filler(30000, 2, 2));
        WriteFile("src/Sound/readme.txt", Filler(10000, 1, 3));
        WriteFile("src/Sound/empty.mp3", {});
        fs::create_directories("src/Empty");
    }
    std::ostringstream out_, err_;
};

TEST_F(PackCommands, CreateExtractRoundTripsTheTree) {
    MakeTree();
    for (const char* version : {"1", "3"}) {
        const std::string archive = std::string("v") + version + ".data";
        ASSERT_EQ(Run({"create", "--version", version, archive, "src"}), 0) << err_.str();
        ASSERT_EQ(Run({"verify", archive}), 0) << err_.str();
        const std::string dest = std::string("out") + version;
        ASSERT_EQ(Run({"extract", archive, dest}), 0) << err_.str();
        for (const char* f : {"Graphics/Unit.png", "Graphics/Back/Sky.png", "Sound/readme.txt", "Sound/empty.mp3"})
            EXPECT_EQ(Slurp(fs::path(dest) / f), Slurp(fs::path("src") / f)) << version << " " << f;
        // The folder has no files to bring it into being, so it must have its own entry in the
        // archive.
        EXPECT_TRUE(fs::is_directory(fs::path(dest) / "Empty"));
    }
}

TEST_F(PackCommands, ListShowsSizesAndHowEachMemberIsKept) {
    MakeTree();
    ASSERT_EQ(Run({"create", "a.data", "src"}), 0) << err_.str();
    ASSERT_EQ(Run({"list", "a.data"}), 0) << err_.str();
    const std::string listing = out_.str();
    // Sizes are right-aligned in ten columns: five spaces and then 30000.
    EXPECT_NE(listing.find("     30000"), std::string::npos) << listing;
    EXPECT_NE(listing.find("compressed Graphics/Back/Sky.png"), std::string::npos) << listing;
    // A stored member shows the same size twice.
    EXPECT_NE(listing.find("      4000       4000 stored     Graphics/Unit.png"), std::string::npos) << listing;
    EXPECT_NE(listing.find("Empty/\n"), std::string::npos) << listing;
}

TEST_F(PackCommands, SameTreeGivesTheSameBytes) {
    MakeTree();
    ASSERT_EQ(Run({"create", "a.data", "src"}), 0);
    // Only the file's time changes, by 50 hours, so an archive that recorded times would differ.
    fs::last_write_time("src/Sound/readme.txt", fs::file_time_type::clock::now() - std::chrono::hours(50));
    ASSERT_EQ(Run({"create", "b.data", "src"}), 0);
    EXPECT_EQ(Slurp("a.data"), Slurp("b.data"));
}

TEST_F(PackCommands, NamesThatCannotBeStoredAreRefused) {
    // A bar separates files of one layout. The second layout makes two names that differ only in
    // case, which cannot both be stored.
    for (const char* bad : {"src1/a\\b.png", "src2/A.png|src2/a.png", "src3/x\ty"}) {
        std::string layout = bad;
        const std::string root = layout.substr(0, 4);
        std::size_t pos = 0;
        // For "src2/A.png|src2/a.png" the bar is at 10, so the first file is characters 0 to 9 and
        // pos becomes 11. The next search finds no bar, takes the end at 21 and sets pos to 22,
        // which ends the loop.
        while (pos <= layout.size()) {
            std::size_t bar = layout.find('|', pos);
            if (bar == std::string::npos) bar = layout.size();
            WriteFile(layout.substr(pos, bar - pos), Text("x"));
            pos = bar + 1;
        }
        EXPECT_EQ(Run({"create", root + ".data", root}), 1) << bad;
        // A refused create must not leave a partial archive behind.
        EXPECT_FALSE(fs::exists(root + ".data")) << bad;
    }
    WriteFile("src4/ok.png", Text("x"));
    // The archive would lie inside the folder being packed.
    EXPECT_EQ(Run({"create", "src4/inside.data", "src4"}), 1);
    EXPECT_EQ(Run({"create", "x.data", "no_such_folder"}), 1);
    EXPECT_EQ(Run({"create", "--version", "7", "x.data", "src4"}), 2);
    EXPECT_EQ(Run({"frobnicate"}), 2);
}

// An archive whose folder "ab" is renamed on disk to `name` after building.
Bytes WithFolderRenamed(const std::string& name) {
    PlainArchive plain(Build({File("ab/cd", Text("payload")), File("ok", Text("fine"))}));
    // The entry's first field is the offset of its name record, counted from the start of the
    // directory.
    const std::size_t record = plain.directory_offset() + plain.Field32(plain.EntryNamed("ab"));
    const std::size_t words = archive_format::Read16(plain.bytes.data() + record);
    // Skips the record's four-byte head and a first run of four-byte words to reach the name as
    // written. With a count of 1 that is record + 8.
    std::uint8_t* written = plain.bytes.data() + record + 4 + 4 * words;
    // Two bytes are replaced in place, so the new name must be exactly two characters long, as
    // "ab" is.
    written[0] = static_cast<std::uint8_t>(name[0]);
    written[1] = static_cast<std::uint8_t>(name[1]);
    return plain.Scrambled();
}

TEST_F(PackCommands, ExtractNeverWritesOutsideTheDestination) {
    fs::create_directories("dest");
    for (const char* name : {"..", "/x", "\\x"}) {
        WriteFile("evil.data", WithFolderRenamed(name));
        EXPECT_EQ(Run({"extract", "evil.data", "dest"}), 1) << name;
        EXPECT_NE(err_.str().find("refused"), std::string::npos) << name;
        // Following ".." out of dest would put the file here, in the working folder.
        EXPECT_FALSE(fs::exists("cd")) << name;
        EXPECT_FALSE(fs::exists("/x/cd")) << name;
        EXPECT_EQ(Slurp("dest/ok"), Text("fine")) << name;  // the honest members still come out
    }
    // A link planted inside the destination does not lead out of it either.
    fs::create_directories("outside");
    fs::create_directories("dest2");
    // The target is given in full, since a relative one would be resolved from dest2.
    fs::create_directory_symlink(dir_ / "outside", "dest2/ab");
    WriteFile("plain.data", Build({File("ab/cd", Text("payload"))}));
    EXPECT_EQ(Run({"extract", "plain.data", "dest2"}), 1);
    EXPECT_FALSE(fs::exists("outside/cd"));
}

TEST_F(PackCommands, VerifyCatchesADamagedMember) {
    MakeTree();
    ASSERT_EQ(Run({"create", "a.data", "src"}), 0);
    PlainArchive plain(Slurp("a.data"));
    // Break the first match token of the compressed sky: its distance now reaches far back.
    const std::size_t at = plain.ContentsOf("Sky.png");
    const std::uint8_t escape = plain.bytes[at + 8];
    // Walks the tokens to the first match. A plain byte takes one step; an escape written twice is
    // a literal escape and takes two; an escape followed by something else begins a match and
    // stops the loop.
    std::size_t i = at + 9;
    while (plain.bytes[i] != escape || plain.bytes[i + 1] == escape) i += plain.bytes[i] == escape ? 2 : 1;
    // The code must differ from the escape, or the pair would read as a literal; hence 0x03 when
    // the escape is 0x02.
    plain.bytes[i + 1] = escape == 0x02 ? 0x03 : 0x02;  // a 3-byte distance field...
    // Three bytes of 0xF0 make 15790320, far beyond the 30000 bytes of the whole member.
    plain.bytes[i + 2] = plain.bytes[i + 3] = plain.bytes[i + 4] = 0xF0;  // ...far before the start
    WriteFile("a.data", plain.Scrambled());
    EXPECT_EQ(Run({"verify", "a.data"}), 1);
    EXPECT_NE(err_.str().find("Sky.png"), std::string::npos) << err_.str();
    WriteFile("junk.data", Filler(100, 0, 1));
    EXPECT_EQ(Run({"verify", "junk.data"}), 1);
}

}  // namespace
