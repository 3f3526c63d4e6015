// The archive writer: lays a tree of files out as an archive (directory block, entries, name
// records, members stored or compressed, every byte scrambled). Stateless; used by the packer,
// the asset generator and tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One file or folder of the tree. Folders named on the way to a file need no input of their
// own; an input folder keeps an empty folder in the archive.
struct PackInput {
    std::string path;  // folders joined with "/", no leading "/"
    bool is_directory = false;
    std::vector<std::uint8_t> data;
    // When not empty: a ready compressed block (header and tokens) written as the member's
    // contents instead of compressing `data` (tests use it to build exact token streams).
    std::vector<std::uint8_t> packed;
};

struct PackOptions {
    std::uint16_t version = 3;  // 0 and 1 have 40-byte entries and store everything
    bool compress = true;       // compress members that get smaller (versions 2 and 3)
    bool second_key = false;    // scramble with the second fixed key instead of the archive key
};

// Whether `name` can be one component of a member path; `why` says what is wrong.
bool IsStorableName(const std::string& name, std::string* why);

// The archive bytes for `inputs`, entries sorted by name, fixed time stamps: the same tree
// always gives the same bytes. False with `error` set when a name cannot be stored, two names
// differ only in case, or the archive would exceed 4 GiB.
bool BuildArchive(const std::vector<PackInput>& inputs, const PackOptions& options, std::vector<std::uint8_t>* out,
                  std::string* error);

// Writes `bytes` to `path` (through a temporary file, renamed when complete).
bool WriteArchiveFile(const std::string& path, const std::vector<std::uint8_t>& bytes, std::string* error);
