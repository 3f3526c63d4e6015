// The archive writer: tree building, entry layout, compression and scrambling. Stateless.
#include "tools/pack/archive_writer.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>

#include "platform/archive/archive_format.h"
#include "tools/pack/member_compressor.h"

using namespace archive_format;

namespace {

// Every time stamp written: 2000-01-01 00:00 UTC as a FILETIME (100 ns since 1601).
constexpr std::uint64_t kFixedFileTime = 125911584000000000ull;
// Longest name component we store: what common file systems accept.
constexpr std::size_t kMaxStoredName = 255;  // bytes

// One file or folder of the tree. Nodes refer to each other by index into one vector, with the
// root at 0, because pointers would dangle when the vector grows. `input` points into the caller's
// list and stays null for folders.
struct Node {
    std::string name;
    bool is_directory = true;
    const PackInput* input = nullptr;
    std::vector<int> children;
    int parent = -1;
    std::uint32_t record = 0;       // folders: offset of their directory record
    std::uint32_t entry = kNoParent;  // offset of its own file entry (none for the root)
};

// Two names in one folder with equal keys count as the same name, however they are spelled.
std::string SearchKey(const std::string& name) {
    std::vector<std::uint8_t> buf(SearchNameWords(name.size()) * 4);
    MakeSearchName(name.data(), name.size(), buf.data());
    return std::string(buf.begin(), buf.end());
}

// Walks the path from the root one component at a time, adding the folders that are not there yet.
// "a/b.txt" finds or makes folder a, then adds b.txt below it. After a failure the nodes added so
// far remain, so the caller must give up the whole tree.
bool AddInput(std::vector<Node>& nodes, const PackInput& input, std::string* error) {
    int folder = 0;
    std::size_t pos = 0;
    for (;;) {
        const std::size_t sep = input.path.find('/', pos);
        const std::string name = input.path.substr(pos, sep == std::string::npos ? std::string::npos : sep - pos);
        std::string why;
        // A leading, trailing or doubled slash gives an empty component, which is refused here.
        if (!IsStorableName(name, &why)) {
            *error = "cannot store \"" + input.path + "\": " + why;
            return false;
        }
        const bool last = sep == std::string::npos;
        // A component with more path after it must be a folder; only the last one can be a file.
        const bool want_directory = !last || input.is_directory;
        const std::string key = SearchKey(name);
        int found = -1;
        for (int child : nodes[folder].children)
            if (SearchKey(nodes[child].name) == key) found = child;
        if (found >= 0) {
            // The same folder named again (on the way to another file) is fine; anything else
            // would leave one of the two unreachable.
            if (!(nodes[found].is_directory && want_directory && (nodes[found].name == name))) {
                *error = "\"" + input.path + "\" clashes with \"" + nodes[found].name +
                         "\" (names may differ only in more than letter case)";
                return false;
            }
        } else {
            Node node;
            node.name = name;
            node.is_directory = want_directory;
            node.parent = folder;
            // This may move all the nodes, so the parent's child list is looked up by index
            // afterwards and no reference is held across it.
            nodes.push_back(node);
            found = static_cast<int>(nodes.size()) - 1;
            nodes[folder].children.push_back(found);
        }
        if (last) {
            if (!want_directory) nodes[found].input = &input;
            return true;
        }
        folder = found;
        pos = sep + 1;
    }
}

void PutEntry(std::vector<std::uint8_t>& block, std::size_t at, std::size_t entry_size, std::uint32_t name,
              std::uint32_t attributes, std::uint32_t offset, std::uint32_t size, std::uint32_t packed) {
    // The block must already be sized and zeroed. A folder's entry carries its directory record's
    // offset in the offset field and 0 as size. Each time stamp is stored low half first, and
    // entries of the old size have no field for `packed`, so it is dropped.
    std::uint8_t* e = block.data() + at;
    Write32(e + kEntryName, name);
    Write32(e + kEntryAttributes, attributes);
    for (std::size_t t : {kEntryCreationTime, kEntryAccessTime, kEntryWriteTime}) {
        Write32(e + t, static_cast<std::uint32_t>(kFixedFileTime));
        Write32(e + t + 4, static_cast<std::uint32_t>(kFixedFileTime >> 32));
    }
    Write32(e + kEntryOffset, offset);
    Write32(e + kEntrySize, size);
    if (entry_size == kEntrySizeNew) Write32(e + kEntryCompressedSize, packed);
}

}  // namespace

bool IsStorableName(const std::string& name, std::string* why) {
    if (name.empty()) {
        *why = "empty name";
        return false;
    }
    if (name == "." || name == "..") {
        *why = "\".\" and \"..\" are not names";
        return false;
    }
    if (name.size() > kMaxStoredName) {
        *why = "longer than 255 bytes";
        return false;
    }
    for (char ch : name) {
        // Compared unsigned, so that bytes from 0x80 up, as in UTF-8 names, are not taken for
        // negative control codes.
        const auto b = static_cast<std::uint8_t>(ch);
        if (b < 0x20 || b == 0x7F || ch == '/' || ch == '\\') {
            *why = "contains a separator or control character";
            return false;
        }
    }
    return true;
}

// Builds the tree, fixes every offset, gathers the names and data, then joins header, data and
// directory block. *out is first touched after the last check, so a failure leaves it as it was.
bool BuildArchive(const std::vector<PackInput>& inputs, const PackOptions& options, std::vector<std::uint8_t>* out,
                  std::string* error) {
    if (options.version > kMaxVersion) {
        *error = "version must be 0 to 3";
        return false;
    }
    std::vector<Node> nodes(1);  // the root
    for (const PackInput& input : inputs)
        if (!AddInput(nodes, input, error)) return false;
    // Sorting by bytes makes the layout independent of the order of the inputs. It must come
    // before entries are numbered, since a folder record points at its first child's entry.
    for (Node& n : nodes)
        std::sort(n.children.begin(), n.children.end(),
                  [&](int a, int b) { return nodes[a].name < nodes[b].name; });

    // Folders in breadth-first order; each folder's entries follow one another.
    std::vector<int> folders{0};
    // The list serves as its own queue: folders appended here are visited by later turns of the
    // same loop.
    for (std::size_t i = 0; i < folders.size(); ++i)
        for (int child : nodes[folders[i]].children)
            if (nodes[child].is_directory) folders.push_back(child);
    // Only entries from version 2 on can record a packed size, so older archives store every
    // member as it is.
    const std::size_t entry_size = options.version >= 2 ? kEntrySizeNew : kEntrySizeOld;
    const bool may_compress = options.version >= 2 && options.compress;

    std::vector<int> entries;
    for (std::size_t i = 0; i < folders.size(); ++i) nodes[folders[i]].record = static_cast<std::uint32_t>(i * kDirectoryRecordSize);
    // Siblings get adjacent entries, so a folder record needs just a first entry and a count. A
    // root holding a and folder b, with c inside b, gives the entries a, b, c. The root gets none
    // and keeps kNoParent.
    for (int f : folders)
        for (int child : nodes[f].children) {
            nodes[child].entry = static_cast<std::uint32_t>(entries.size() * entry_size);
            entries.push_back(child);
        }

    // Name table: per entry its word count, checksum, search words and name as written.
    std::vector<std::uint8_t> names;
    std::vector<std::uint32_t> name_offsets;
    for (int e : entries) {
        const std::string& name = nodes[e].name;
        name_offsets.push_back(static_cast<std::uint32_t>(names.size()));
        const std::size_t words = SearchNameWords(name.size());
        const std::size_t at = names.size();
        // The space is made before the search words are written straight into it; the first 4
        // bytes are left for the word count and checksum.
        names.resize(at + 4 + words * 4);
        const SearchName key = MakeSearchName(name.data(), name.size(), names.data() + at + 4);
        Write16(names.data() + at, key.words);
        Write16(names.data() + at + 2, key.checksum);
        // The written name ends in a zero and is padded so the next record starts on a multiple of
        // 4: "a.txt" takes 5 + 1 + 2 = 8 bytes.
        names.insert(names.end(), name.begin(), name.end());
        names.push_back(0);
        while (names.size() % 4) names.push_back(0);
    }

    // Data area: members in entry order.
    std::vector<std::uint8_t> data;
    struct Placed {
        std::uint32_t offset, size, packed;
    };
    // Runs parallel to `entries`; kStoredMarker stays in place for members that are not packed.
    std::vector<Placed> placed(entries.size(), Placed{0, 0, kStoredMarker});
    std::vector<std::uint8_t> block;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const Node& n = nodes[entries[i]];
        if (n.is_directory || !n.input) continue;
        const PackInput& in = *n.input;
        // Both numbers must fit in 32 bits before they are narrowed below; the size of the whole
        // archive is checked later.
        if (in.data.size() > 0xFFFFFFFFu || data.size() > 0xFFFFFFFFu) {
            *error = "\"" + in.path + "\" does not fit in an archive";
            return false;
        }
        placed[i].offset = static_cast<std::uint32_t>(data.size());
        placed[i].size = static_cast<std::uint32_t>(in.data.size());
        const std::vector<std::uint8_t>* contents = &in.data;
        // Contents the caller has already packed win, even with compression switched off.
        // Otherwise the member is compressed if allowed, and stored plain when CompressMember
        // returns false.
        if (options.version >= 2 && !in.packed.empty()) {
            contents = &in.packed;
        } else if (may_compress && CompressMember(in.data.data(), in.data.size(), &block)) {
            contents = &block;
        }
        // `size` keeps the unpacked length; only the packed length depends on which buffer was
        // chosen.
        if (contents != &in.data) placed[i].packed = static_cast<std::uint32_t>(contents->size());
        data.insert(data.end(), contents->begin(), contents->end());
    }

    // These table offsets count from the start of the directory block, which holds names, entries
    // and folder records in that order. The data and directory offsets count from the start of the
    // archive.
    const std::uint64_t entry_table = names.size();
    const std::uint64_t directory_table = entry_table + entries.size() * entry_size;
    const std::uint64_t directory_size = directory_table + folders.size() * kDirectoryRecordSize;
    const std::uint64_t data_offset = kHeaderSize;
    const std::uint64_t directory_offset = data_offset + data.size();
    // Summed in 64 bits, this also covers the name, entry and record offsets narrowed earlier: had
    // one of them overflowed, the total would be too large as well.
    if (directory_offset + directory_size > 0xFFFFFFFFull) {
        *error = "the archive would exceed 4 GiB";
        return false;
    }

    std::vector<std::uint8_t> dir(directory_size, 0);
    std::copy(names.begin(), names.end(), dir.begin());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const Node& n = nodes[entries[i]];
        const std::size_t at = entry_table + i * entry_size;
        if (n.is_directory)
            PutEntry(dir, at, entry_size, name_offsets[i], kAttributeDirectory, n.record, 0, kStoredMarker);
        else
            PutEntry(dir, at, entry_size, name_offsets[i], kAttributeArchive, placed[i].offset, placed[i].size,
                     placed[i].packed);
    }
    for (int f : folders) {
        const Node& n = nodes[f];
        std::uint8_t* r = dir.data() + directory_table + n.record;
        // A folder is tied in twice: to its own entry by an entry offset, and to its parent by a
        // record offset. The root has neither, and an empty folder has count 0 and first entry 0.
        Write32(r + kDirectorySelf, n.entry);
        Write32(r + kDirectoryParent, n.parent < 0 ? kNoParent : nodes[n.parent].record);
        Write32(r + kDirectoryCount, static_cast<std::uint32_t>(n.children.size()));
        Write32(r + kDirectoryFirst,
                n.children.empty() ? 0 : nodes[n.children.front()].entry);
    }

    std::vector<std::uint8_t>& bytes = *out;
    bytes.assign(kHeaderSize, 0);
    Write16(bytes.data() + kHeaderSignature, kSignature);
    Write16(bytes.data() + kHeaderVersion, options.version);
    Write32(bytes.data() + kHeaderDirectorySize, static_cast<std::uint32_t>(directory_size));
    Write32(bytes.data() + kHeaderDataOffset, static_cast<std::uint32_t>(data_offset));
    Write32(bytes.data() + kHeaderDirectoryOffset, static_cast<std::uint32_t>(directory_offset));
    Write32(bytes.data() + kHeaderEntryTable, static_cast<std::uint32_t>(entry_table));
    Write32(bytes.data() + kHeaderDirectoryTable, static_cast<std::uint32_t>(directory_table));
    bytes.insert(bytes.end(), data.begin(), data.end());
    bytes.insert(bytes.end(), dir.begin(), dir.end());
    // Must stay last, as it runs over the finished archive, header included; anything written
    // afterwards would be left unscrambled.
    Scramble(options.second_key ? SecondKey() : ArchiveKey(), 0, bytes.data(), bytes.size());
    return true;
}

// Writes to a neighbouring ".part" file and renames it once complete, so a failed write leaves an
// existing file at `path` alone.
bool WriteArchiveFile(const std::string& path, const std::vector<std::uint8_t>& bytes, std::string* error) {
    const std::string temp = path + ".part";
    std::FILE* f = std::fopen(temp.c_str(), "wb");
    if (!f) {
        *error = "cannot write " + temp;
        return false;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // Closing flushes what is still buffered, so a full disk may only show up here. It is a
    // separate statement so the file is closed even after a short write.
    const bool closed = std::fclose(f) == 0;
    std::error_code ec;
    if (!written || !closed) {
        std::filesystem::remove(temp, ec);
        *error = "cannot write " + temp;
        return false;
    }
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        // Clearing up is best effort: its own error overwrites `ec` and is ignored, as the failure
        // is reported either way.
        std::filesystem::remove(temp, ec);
        *error = "cannot rename " + temp + " to " + path;
        return false;
    }
    return true;
}
