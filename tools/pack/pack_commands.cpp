// The packer's commands: create, list, extract and verify. Each leaves the reader reset.
#include "tools/pack/pack_commands.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>

#include "platform/files/asset_file.h"
#include "tools/pack/archive_writer.h"
#include "tools/pack/pack_tree.h"

namespace fs = std::filesystem;

namespace {

// Turns one command line into work on an archive and an exit status. RunPackCommand picks the
// command and resets the reader on both sides of it. Create takes a folder through CollectTree,
// BuildArchive and WriteArchiveFile. The other commands start from ListAll, which gathers the
// whole listing before a member is opened; Extract and Verify then pull contents through
// ReadMember one member at a time, reusing one buffer. Extract also passes every listed path
// through SafeTarget before it touches the disk for that item.
constexpr std::size_t kCopyChunk = 64 * 1024;  // bytes read from a member at a time

const char* const kUsage =
    "usage: blazewick-pack create [--version 0-3] [--store] OUT.data DIR\n"
    "       blazewick-pack list ARCHIVE\n"
    "       blazewick-pack extract ARCHIVE DEST\n"
    "       blazewick-pack verify ARCHIVE\n";

// Holds its own copy of the path, so the listing stays usable after the reader's callback has
// returned.
struct Listed {
    std::string path;
    bool is_directory;
    std::uint32_t size;
    std::uint32_t stored_size;
    bool compressed;
};

// The lambda captures nothing, so it converts to a plain function pointer, and the vector travels
// through the context argument instead. Items are appended as they arrive, so a false result can
// still leave entries in the vector.
bool ListAll(const std::string& archive, std::vector<Listed>* items) {
    return ListAssetArchive(
        archive.c_str(),
        [](void* context, const AssetArchiveItem& item) {
            static_cast<std::vector<Listed>*>(context)->push_back(
                Listed{item.path, item.is_directory, item.size, item.stored_size, item.compressed});
        },
        items);
}

// Reads a whole member back through the reader; false when it delivers other than its size.
bool ReadMember(const std::string& archive, const std::string& member, std::vector<char>* data) {
    AssetFile* file = OpenArchiveMember(archive.c_str(), member.c_str());
    if (!file) return false;
    const std::int64_t size = AssetFileSize(file);
    data->clear();
    std::vector<char> chunk(kCopyChunk);
    for (;;) {
        const std::size_t n = ReadAssetFile(file, chunk.data(), chunk.size());
        if (n == 0) break;
        data->insert(data->end(), chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(n));
    }
    // The loop ends on any read of zero bytes, so the end check and the size comparison are what
    // tell a full member from one that stopped early.
    const bool whole = AssetFileAtEnd(file) && static_cast<std::int64_t>(data->size()) == size;
    CloseAssetFile(file);
    return whole;
}

// Compares whole components, not characters: "/a/bc" is not under "/a/b", though the text starts
// the same. A path counts as under itself, so a caller that needs a strict descendant must test
// for equality too.
bool IsUnder(const fs::path& path, const fs::path& root) {
    auto r = root.begin();
    auto p = path.begin();
    for (; r != root.end(); ++r, ++p) {
        if (r->empty()) continue;  // the trailing "" of "dir/"
        if (p == path.end() || *p != *r) return false;
    }
    return true;
}

// Where a member goes under `dest`; empty when its path could lead anywhere else.
fs::path SafeTarget(const fs::path& dest, const std::string& member) {
    fs::path target = dest;
    std::size_t pos = 0;
    for (;;) {
        const std::size_t sep = member.find('/', pos);
        const std::string name = member.substr(pos, sep == std::string::npos ? std::string::npos : sep - pos);
        std::string why;
        if (!IsStorableName(name, &why)) return {};
        target /= name;
        if (sep == std::string::npos) break;
        pos = sep + 1;
    }
    // A link already inside DEST must not carry a member out of it either.
    std::error_code ec;
    // Resolves links in the part of the path that exists and normalises the rest, so it works for
    // targets not yet created. Both sides must be resolved before comparing: if DEST holds a link
    // "gfx" to "/tmp/x", the member "gfx/a.png" resolves to "/tmp/x/a.png" and is refused.
    const fs::path real_dest = fs::weakly_canonical(dest, ec);
    if (ec) return {};
    const fs::path real_target = fs::weakly_canonical(target, ec);
    if (ec || !IsUnder(real_target, real_dest) || real_target == real_dest) return {};
    return target;
}

int Create(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    PackOptions options;
    std::vector<std::string> positional;
    for (std::size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "--version" && i + 1 < args.size()) {
            const std::string& v = args[++i];
            // One digit only, so the subtraction below yields 0 to 3; "10" fails on its length and
            // "4" on its range.
            if (v.size() != 1 || v[0] < '0' || v[0] > '3') {
                err << "--version takes 0, 1, 2 or 3\n";
                return 2;
            }
            options.version = static_cast<std::uint16_t>(v[0] - '0');
        } else if (args[i] == "--store") {
            options.compress = false;
        } else {
            positional.push_back(args[i]);
        }
    }
    if (positional.size() != 2) {
        err << kUsage;
        return 2;
    }
    const std::string& archive = positional[0];
    const std::string& dir = positional[1];
    std::error_code ec;
    const fs::path real_out = fs::weakly_canonical(archive, ec);
    const fs::path real_dir = fs::weakly_canonical(dir, ec);
    // CollectTree takes in every regular file below the folder, so an archive left there by one
    // run would be picked up as input by the next.
    if (!ec && IsUnder(real_out, real_dir)) {
        err << "the archive may not be written inside the folder it packs\n";
        return 1;
    }
    std::vector<PackInput> inputs;
    std::vector<std::uint8_t> bytes;
    std::string error;
    // The steps short-circuit: the first failure leaves its message in `error` and nothing later
    // runs, so the output is not written until the archive has been built completely in memory.
    if (!CollectTree(dir, &inputs, &error) || !BuildArchive(inputs, options, &bytes, &error) ||
        !WriteArchiveFile(archive, bytes, &error)) {
        err << error << "\n";
        return 1;
    }
    // The entry count includes folders, since CollectTree adds an input for each one.
    out << archive << ": " << inputs.size() << " entries, " << bytes.size() << " bytes\n";
    return 0;
}

int List(const std::string& archive, std::ostream& out, std::ostream& err) {
    std::vector<Listed> items;
    const bool whole = ListAll(archive, &items);
    for (const Listed& item : items) {
        if (item.is_directory) {
            out << item.path << "/\n";
            continue;
        }
        // The widest case is 33 characters and the terminator: two 10-digit sizes, the 10-letter
        // "compressed" and three spaces. The path has no length limit, so it is streamed
        // separately.
        char line[64];
        std::snprintf(line, sizeof line, "%10u %10u %-10s ", static_cast<unsigned>(item.size),
                      static_cast<unsigned>(item.stored_size), item.compressed ? "compressed" : "stored");
        out << line << item.path << "\n";
    }
    // Checked after printing, so entries gathered before a listing failed are still shown.
    if (!whole) {
        err << archive << ": not a readable archive\n";
        return 1;
    }
    return 0;
}

int Extract(const std::string& archive, const std::string& dest, std::ostream& out, std::ostream& err) {
    std::vector<Listed> items;
    if (!ListAll(archive, &items)) {
        err << archive << ": not a readable archive\n";
        return 1;
    }
    std::error_code ec;
    fs::create_directories(dest, ec);
    if (!fs::is_directory(dest, ec)) {
        err << "cannot create " << dest << "\n";
        return 1;
    }
    int failures = 0;
    std::vector<char> data;
    for (const Listed& item : items) {
        // Done per item just before writing, so links present on disk at that moment are taken
        // into account. A refused or unreadable member is counted and skipped; the rest are still
        // extracted and the exit status becomes 1.
        const fs::path target = SafeTarget(dest, item.path);
        if (target.empty()) {
            err << "refused: \"" << item.path << "\" would land outside " << dest << "\n";
            ++failures;
            continue;
        }
        if (item.is_directory) {
            fs::create_directories(target, ec);
            continue;
        }
        fs::create_directories(target.parent_path(), ec);
        if (!ReadMember(archive, item.path, &data)) {
            err << "cannot read " << item.path << "\n";
            ++failures;
            continue;
        }
        std::ofstream file(target, std::ios::binary | std::ios::trunc);
        file.write(data.data(), static_cast<std::streamsize>(data.size()));
        if (!file) {
            err << "cannot write " << target.string() << "\n";
            ++failures;
            continue;
        }
        out << item.path << "\n";
    }
    return failures ? 1 : 0;
}

int Verify(const std::string& archive, std::ostream& out, std::ostream& err) {
    std::vector<Listed> items;
    if (!ListAll(archive, &items)) {
        err << archive << ": not a readable archive\n";
        return 1;
    }
    int failures = 0;
    int members = 0;
    std::vector<char> data;
    for (const Listed& item : items) {
        if (item.is_directory) continue;
        ++members;
        // ReadMember compares the contents with the size the opened member reports; this also
        // holds them against the size in the listing.
        if (!ReadMember(archive, item.path, &data) || data.size() != item.size) {
            err << "bad member: " << item.path << "\n";
            ++failures;
        }
    }
    if (failures) return 1;
    out << archive << ": " << members << " members read back\n";
    return 0;
}

}  // namespace

int RunPackCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.empty()) {
        err << kUsage;
        return 2;
    }
    // The packer reads archives as a tool: they may be any name, and none stays open after.
    struct Cleanup {
        // Runs on every return path, after the command has computed its status.
        ~Cleanup() { ResetAssetFiles(); }
    } cleanup;
    // Drops archives an in-process caller may have left open, so the command starts from a reset
    // reader.
    ResetAssetFiles();
    const std::string& command = args[0];
    if (command == "create") return Create(args, out, err);
    if (command == "list" && args.size() == 2) return List(args[1], out, err);
    if (command == "extract" && args.size() == 3) return Extract(args[1], args[2], out, err);
    if (command == "verify" && args.size() == 2) return Verify(args[1], out, err);
    err << kUsage;
    return 2;
}
