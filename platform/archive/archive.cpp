// The table of open archives: opening and checking an archive, member lookup, reads of stored
// bytes, decompression and listings. Emptied by CloseAllArchives (layer reset).
#include "platform/archive/archive.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <new>
#include <unordered_set>
#include <vector>

#include "platform/archive/archive_decode.h"
#include "platform/system.h"

using namespace archive_format;

namespace {

// A fixed table: OpenArchive hands out pointers into it, so an Archive never moves while it is
// open. A slot is free when `active` is false, and it can be reused for another path once `users`
// is 0.
Archive g_archives[kMaxOpenArchives];

// Resets only what marks a slot as in use. The key, version and offsets keep their old values,
// which is harmless because LoadArchive sets them again before the slot is active.
void CloseSlot(Archive& a) {
    if (a.file) std::fclose(a.file);
    a.file = nullptr;
    a.directory.reset();
    a.path.clear();
    a.users = 0;
    a.active = false;
}

// Bytes exactly as they lie in the file, not yet descrambled. It moves the file without noting the
// new place in `file_position`, so it serves only while an archive is being loaded, before its
// slot has the file.
bool ReadRaw(std::FILE* f, std::uint64_t offset, std::uint8_t* out, std::size_t count) {
    if (std::fseek(f, static_cast<long>(offset), SEEK_SET) != 0) return false;
    return std::fread(out, 1, count, f) == count;
}

// The header under `key`; false when it does not show the signature.
bool ReadHeader(std::FILE* f, const Key& key, std::uint8_t* header) {
    // Read from the file afresh for each key, because Scramble works in place: after a wrong key
    // the buffer no longer holds the file's own bytes.
    if (!ReadRaw(f, 0, header, kHeaderSize)) return false;
    Scramble(key, 0, header, kHeaderSize);
    return Read16(header + kHeaderSignature) == kSignature;
}

// What is wrong with a file that should have been an archive, for the report.
void Explain(std::string* problem, const std::string& text) {
    if (problem) *problem = text;
}

std::string Bytes(std::uint64_t n) { return std::to_string(n) + " bytes"; }

// Fills the slot only after the last check has passed, so a failure leaves it inactive. From the
// moment the file is open, each failing path has to close it itself, as no slot owns it yet.
bool LoadArchive(Archive& a, const std::string& path, std::string* problem) {
    std::error_code ec;
    const auto status = std::filesystem::status(PathFromUtf8(path), ec);
    if (!std::filesystem::exists(status)) return false;  // no archive here: nothing to explain
    if (!std::filesystem::is_regular_file(status)) {
        Explain(problem, "it is not a regular file");
        return false;
    }
    const std::uintmax_t file_size = std::filesystem::file_size(PathFromUtf8(path), ec);
    if (ec) {
        Explain(problem, "its size cannot be read (" + ec.message() + ")");
        return false;
    }
    if (file_size < kHeaderSize) {
        Explain(problem, "it holds " + Bytes(file_size) + ", fewer than the " + Bytes(kHeaderSize) +
                             " of an archive header (truncated)");
        return false;
    }
    std::FILE* f = OpenForReading(path.c_str());
    if (!f) {
        Explain(problem, std::string("it cannot be opened (") + std::strerror(errno) + ")");
        return false;
    }

    std::uint8_t header[kHeaderSize];
    // Two keys are tried in turn, and the one whose result shows the signature is kept in the slot
    // for every later read.
    Key key = ArchiveKey();
    if (!ReadHeader(f, key, header)) {
        key = SecondKey();
        if (!ReadHeader(f, key, header)) {
            std::fclose(f);
            Explain(problem, "it does not start with an archive header (not an archive, or overwritten)");
            return false;
        }
    }
    // The 32-bit fields are held in 64 bits so that the sums below cannot wrap: an offset of
    // 4294967295 plus a size of 16 would come out as 15 in 32 bits and pass as inside the file.
    const std::uint16_t version = Read16(header + kHeaderVersion);
    const std::uint64_t directory_size = Read32(header + kHeaderDirectorySize);
    const std::uint64_t data_offset = Read32(header + kHeaderDataOffset);
    const std::uint64_t directory_offset = Read32(header + kHeaderDirectoryOffset);
    const std::uint64_t entry_table = Read32(header + kHeaderEntryTable);
    const std::uint64_t directory_table = Read32(header + kHeaderDirectoryTable);
    // The block must lie inside the file and hold at least the root's record.
    std::string wrong;
    if (version > kMaxVersion)
        wrong = "its format version " + std::to_string(version) + " is newer than this game reads (" +
                std::to_string(kMaxVersion) + " at most)";
    else if (data_offset > file_size)
        wrong = "its data area starts at byte " + std::to_string(data_offset) + ", past the end of the file (" +
                Bytes(file_size) + "; truncated)";
    else if (directory_offset + directory_size > file_size)
        wrong = "its directory (" + Bytes(directory_size) + " at byte " + std::to_string(directory_offset) +
                ") runs past the end of the file (" + Bytes(file_size) + "; truncated)";
    else if (entry_table > directory_size || directory_table + kDirectoryRecordSize > directory_size)
        wrong = "its directory's tables lie outside the directory";
    // The lookups rely on these limits: `directory_size - entry_table` and `directory_size -
    // directory_table` cannot go below zero, and record 0, the root, fits in the block.
    if (!wrong.empty()) {
        std::fclose(f);
        Explain(problem, wrong);
        return false;
    }
    // The size comes from the file, so a failed allocation is reported like other damage instead
    // of throwing.
    std::unique_ptr<std::uint8_t[]> block(new (std::nothrow) std::uint8_t[directory_size]);
    if (!block || !ReadRaw(f, directory_offset, block.get(), directory_size)) {
        std::fclose(f);
        Explain(problem, block ? "its directory cannot be read" : "no memory for its directory");
        return false;
    }
    // Scramble is given the block's place in the file, as the result depends on where the bytes
    // lie and not just on the key.
    Scramble(key, directory_offset, block.get(), directory_size);

    a.active = true;
    a.users = 0;
    a.file = f;
    // No real offset has this value, so the first ReadArchiveBytes is sure to seek; loading has
    // left the file just after the directory.
    a.file_position = ~0ull;
    a.key = key;
    a.version = version;
    a.file_size = file_size;
    a.data_offset = data_offset;
    a.entry_table = static_cast<std::uint32_t>(entry_table);
    a.directory_table = static_cast<std::uint32_t>(directory_table);
    a.directory_size = static_cast<std::uint32_t>(directory_size);
    a.directory = std::move(block);
    a.path = path;
    return true;
}

// The stride between entries. Versions from 2 on also have a packed size in each entry, so that
// field may be read only after the same version check.
std::size_t EntrySize(const Archive& a) { return a.version >= 2 ? kEntrySizeNew : kEntrySizeOld; }

// A directory record's entries, checked to lie inside the file-entry table.
struct EntryRange {
    const std::uint8_t* first;
    std::uint32_t count;
};

// `record` is a byte offset from the start of the directory table, not an index, and `first` is
// likewise a byte offset from the start of the entry table. Both are checked against the end of
// the block, with the product in 64 bits so that a huge count cannot wrap.
bool DirectoryEntries(const Archive& a, std::uint32_t record, EntryRange* out) {
    const std::uint64_t table_size = a.directory_size - a.directory_table;
    if (static_cast<std::uint64_t>(record) + kDirectoryRecordSize > table_size) return false;
    const std::uint8_t* r = a.directory.get() + a.directory_table + record;
    const std::uint32_t count = Read32(r + kDirectoryCount);
    const std::uint32_t first = Read32(r + kDirectoryFirst);
    const std::uint64_t entries_size = a.directory_size - a.entry_table;
    if (static_cast<std::uint64_t>(first) + static_cast<std::uint64_t>(count) * EntrySize(a) > entries_size) return false;
    out->first = a.directory.get() + a.entry_table + first;
    out->count = count;
    return true;
}

// The name record an entry points at, checked to lie inside the block: its search words
// and, after them, the zero-terminated name as written.
struct NameRecord {
    std::uint16_t words;
    std::uint16_t checksum;
    const std::uint8_t* search;
    const char* name;  // nullptr when it runs off the block
    std::size_t name_length;
};

// The layout is two 16-bit values, then 4 bytes per search word, then the name. With `words` 3 and
// the record at offset 100, the search name takes bytes 104 to 115 and the written name starts at
// 116.
bool ReadNameRecord(const Archive& a, const std::uint8_t* entry, NameRecord* out) {
    const std::uint64_t offset = Read32(entry + kEntryName);
    if (offset + 4 > a.directory_size) return false;
    const std::uint8_t* r = a.directory.get() + offset;
    out->words = Read16(r);
    out->checksum = Read16(r + 2);
    const std::uint64_t name_at = offset + 4 + 4ull * out->words;
    if (name_at > a.directory_size) return false;
    out->search = r + 4;
    const void* end = std::memchr(a.directory.get() + name_at, 0, a.directory_size - name_at);
    // A name without its closing zero still counts as success: FindEntry needs just the search
    // words, while ListFolder tests `name` itself and gives up.
    out->name = end ? reinterpret_cast<const char*>(a.directory.get() + name_at) : nullptr;
    out->name_length = end ? static_cast<std::size_t>(static_cast<const std::uint8_t*>(end) - (a.directory.get() + name_at)) : 0;
    return true;
}

bool IsDirectoryEntry(const std::uint8_t* entry) {
    return (Read32(entry + kEntryAttributes) & kAttributeDirectory) != 0;
}

// The first entry of the folder whose search name matches and whose directory bit is as asked.
const std::uint8_t* FindEntry(const Archive& a, std::uint32_t record, const std::uint8_t* search, SearchName key,
                              bool want_directory) {
    EntryRange range;
    if (!DirectoryEntries(a, record, &range)) return nullptr;
    const std::size_t step = EntrySize(a);
    for (std::uint32_t i = 0; i < range.count; ++i) {
        const std::uint8_t* entry = range.first + static_cast<std::size_t>(i) * step;
        if (IsDirectoryEntry(entry) != want_directory) continue;
        NameRecord name;
        // An entry with a damaged name record is passed over, so the rest of the folder can still
        // be found. A listing is stricter and stops there.
        if (!ReadNameRecord(a, entry, &name)) continue;
        // The word count has to match before memcmp runs: it keeps the comparison within the bytes
        // ReadNameRecord has checked. The checksum spares most comparisons.
        if (name.words == key.words && name.checksum == key.checksum &&
            std::memcmp(name.search, search, 4u * key.words) == 0)
            return entry;
    }
    return nullptr;
}

struct ListingWalk {
    const Archive* archive;
    ArchiveListingVisitor visit;
    void* context;
    std::string path;
    // Each folder record is walked once, and no more entries are visited than the table
    // holds: a folder listed twice, or inside itself, marks a damaged tree.
    std::unordered_set<std::uint32_t> walked_records;
    std::uint64_t entries_left;
};

// Walks depth first, giving a folder to the visitor before its contents. On false the visitor has
// already received the items up to the damage, so a caller must not take them for a complete
// listing.
bool ListFolder(ListingWalk& walk, std::uint32_t record, int depth) {
    const Archive& a = *walk.archive;
    if (depth > kMaxListingDepth) return false;
    if (!walk.walked_records.insert(record).second) return false;
    EntryRange range;
    if (!DirectoryEntries(a, record, &range)) return false;
    // Compared before the subtraction, which would otherwise wrap around and lift the limit.
    if (range.count > walk.entries_left) return false;
    walk.entries_left -= range.count;
    const std::size_t step = EntrySize(a);
    const std::size_t base_length = walk.path.size();
    for (std::uint32_t i = 0; i < range.count; ++i) {
        const std::uint8_t* entry = range.first + static_cast<std::size_t>(i) * step;
        NameRecord name;
        if (!ReadNameRecord(a, entry, &name) || !name.name) return false;
        // One string serves the whole walk: in folder "img" the base length is 3, so after
        // "img/a.png" it is cut back to "img" before the next name is added.
        walk.path.resize(base_length);
        if (base_length) walk.path += '/';
        walk.path.append(name.name, name.name_length);
        // The path points into the walk's string and changes with the next entry; a visitor that
        // wants to keep it must copy it. Folders keep size 0 and the stored marker.
        ArchiveListingItem item{walk.path.c_str(), IsDirectoryEntry(entry), 0, kStoredMarker};
        if (!item.is_directory) {
            item.size = Read32(entry + kEntrySize);
            if (a.version >= 2) item.packed_size = Read32(entry + kEntryCompressedSize);
        }
        walk.visit(walk.context, item);
        // For a folder the offset field holds the byte offset of its directory record; for a file
        // it is a distance from the data area.
        if (item.is_directory && !ListFolder(walk, Read32(entry + kEntryOffset), depth + 1)) return false;
    }
    walk.path.resize(base_length);
    return true;
}

}  // namespace

// Returns the open archive or loads it into a slot. `users` is not raised here, so until the
// caller does so a later call for another path may close this archive. When nothing exists at
// `path` the result is nullptr with `problem` left untouched, which tells an absent archive from a
// broken one.
Archive* OpenArchive(const std::string& path, std::string* problem) {
    Archive* free_slot = nullptr;
    Archive* idle = nullptr;
    for (Archive& a : g_archives) {
        // Compared as plain text, so two spellings of one path take two slots.
        if (a.active && a.path == path) return &a;
        if (!a.active && !free_slot) free_slot = &a;
        if (a.active && a.users == 0 && !idle) idle = &a;
    }
    Archive* slot = free_slot;
    if (!slot) {
        // Archives without users stay open until the table is full.
        if (!idle) {
            Explain(problem, "too many archives are open at once");
            return nullptr;
        }
        // The idle archive is closed before the new one is loaded, and stays closed even if that
        // load fails.
        CloseSlot(*idle);
        slot = idle;
    }
    return LoadArchive(*slot, path, problem) ? slot : nullptr;
}

// Does not look at `users`: pointers from OpenArchive and reads in progress must be finished with
// before this runs.
void CloseAllArchives() {
    for (Archive& a : g_archives)
        if (a.active) CloseSlot(a);
}

std::size_t OpenArchiveCount() {
    std::size_t n = 0;
    for (const Archive& a : g_archives) n += a.active ? 1 : 0;
    return n;
}

// Follows the path one component at a time from the root. For "a/b.png", "a" is found as a folder
// and its record becomes the current one, then "b.png" is looked up there as a file. `out` is also
// filled for kOutside, where the entry exists but its bytes run past the end of the file.
MemberLookup FindArchiveMember(const Archive& a, const char* path, std::size_t length, ArchiveMember* out) {
    if (length > kMaxMemberPath) return MemberLookup::kMissing;
    std::uint8_t search[kMaxMemberPath + 4];
    std::uint32_t record = 0;  // the root
    std::size_t pos = 0;
    for (;;) {
        const std::size_t sep = FindSeparator(path, length, pos);
        const std::size_t name_length = sep - pos;
        const SearchName key = MakeSearchName(path + pos, name_length, search);
        if (sep < length) {
            // An empty component goes back to the root: a leading separator changes nothing, while
            // "a//b" looks for "b" in the root.
            if (name_length == 0) {
                record = 0;
                pos = sep + 1;
                continue;
            }
            const std::uint8_t* folder = FindEntry(a, record, search, key, true);
            if (folder) {
                record = Read32(folder + kEntryOffset);
                pos = sep + 1;
                continue;
            }
            // Not a folder: this component is the member searched for.
        }
        // Also reached with separators still ahead: if "x" is a file and no folder, "x/y" finds
        // "x" and the rest of the path is not looked at.
        const std::uint8_t* entry = FindEntry(a, record, search, key, false);
        if (!entry) return MemberLookup::kMissing;
        out->size = Read32(entry + kEntrySize);
        out->packed_size = a.version >= 2 ? Read32(entry + kEntryCompressedSize) : kStoredMarker;
        out->file_offset = a.data_offset + Read32(entry + kEntryOffset);
        // The bytes the member takes up in the file: its full size when stored, else its packed
        // size.
        const std::uint64_t held = out->packed_size == kStoredMarker ? out->size : out->packed_size;
        return out->file_offset + held <= a.file_size ? MemberLookup::kFound : MemberLookup::kOutside;
    }
}

// Reads and descrambles `count` bytes at an offset counted from the start of the file. On false
// the contents of `out` are not to be used.
bool ReadArchiveBytes(Archive& a, std::uint64_t file_offset, std::uint8_t* out, std::size_t count) {
    // Written as a subtraction so that a large `count` cannot wrap the sum; the first test keeps
    // the difference from going below zero.
    if (file_offset > a.file_size || count > a.file_size - file_offset) return false;
    std::size_t got = 0;
    {
        // Seek, read and the note of the new position must stay under one lock, or two threads
        // would move the shared file under each other. Descrambling touches only the caller's
        // buffer and is done after the lock is released.
        std::lock_guard<std::mutex> hold(a.file_lock);
        // Reads that follow on skip the seek: after 500 bytes at 1000 the position is 1500, and a
        // read at 1500 goes straight on.
        if (a.file_position != file_offset && std::fseek(a.file, static_cast<long>(file_offset), SEEK_SET) != 0) {
            a.file_position = ~0ull;
            return false;
        }
        got = std::fread(out, 1, count, a.file);
        // After a short read the position is unknown, so the next call is made to seek.
        a.file_position = got == count ? file_offset + count : ~0ull;
    }
    if (got != count) return false;
    Scramble(a.key, file_offset, out, count);
    return true;
}

// For members that are packed, not those with the stored marker. Returns a buffer of `m.size`
// bytes owned by the caller, or nullptr on any failure.
std::unique_ptr<std::uint8_t[]> UnpackArchiveMember(Archive& a, const ArchiveMember& m) {
    const std::uint64_t packed = m.packed_size;
    if (packed < kPackedHeaderSize) return nullptr;
    // Tested before anything is allocated: a damaged entry cannot ask for more memory than its
    // packed bytes could ever expand to.
    if (m.size > kMaxUnpackedMember || m.size > (packed - kPackedHeaderSize) * kMaxExpansionPerByte) return nullptr;
    std::unique_ptr<std::uint8_t[]> in(new (std::nothrow) std::uint8_t[packed]);
    if (!in || !ReadArchiveBytes(a, m.file_offset, in.get(), packed)) return nullptr;
    const std::uint32_t header_size = Read32(in.get());
    const std::uint32_t header_packed = Read32(in.get() + 4);
    const std::uint8_t escape = in[8];
    // The packed data repeats its own sizes, which must agree with the directory. `header_packed`
    // counts the header too, hence the lower limit and the subtraction before decoding.
    if (header_size != m.size || header_packed < kPackedHeaderSize || header_packed > packed) return nullptr;
    // A zero-size buffer still gets a distinct pointer, so an empty member opens.
    std::unique_ptr<std::uint8_t[]> out(new (std::nothrow) std::uint8_t[m.size ? m.size : 1]);
    if (!out) return nullptr;
    if (!DecodeMember(in.get() + kPackedHeaderSize, header_packed - kPackedHeaderSize, escape, out.get(), m.size))
        return nullptr;
    return out;
}

bool ListArchive(const Archive& archive, ArchiveListingVisitor visit, void* context) {
    // The most entries that could fit between the start of the entry table and the end of the
    // block; the walk uses it as its budget.
    const std::uint64_t entries = (archive.directory_size - archive.entry_table) / EntrySize(archive);
    ListingWalk walk{&archive, visit, context, std::string(), {}, entries};
    return ListFolder(walk, 0, 0);
}
