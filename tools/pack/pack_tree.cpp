// Reading a folder tree from disk into packer inputs. Stateless.
#include "tools/pack/pack_tree.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

// Walks a folder recursively and turns each file and subfolder into one input, with its path
// relative to the root and its contents loaded whole. Names are checked before contents are read,
// and the first problem ends the walk with `error` set, possibly leaving a partial list in `out`.
bool CollectTree(const std::string& root, std::vector<PackInput>* out, std::string* error) {
    std::error_code ec;
    if (!fs::is_directory(root, ec)) {
        *error = root + " is not a folder";
        return false;
    }
    out->clear();
    fs::recursive_directory_iterator it(root, fs::directory_options::none, ec);
    if (ec) {
        *error = "cannot read " + root;
        return false;
    }
    for (const fs::recursive_directory_iterator end; it != end; it.increment(ec)) {
        if (ec) {
            *error = "cannot read " + root + ": " + ec.message();
            return false;
        }
        const fs::path relative = it->path().lexically_relative(root);
        PackInput input;
        bool first = true;
        for (const fs::path& part : relative) {
            std::string why;
            const std::string name = part.string();
            if (!IsStorableName(name, &why)) {
                *error = "cannot store " + it->path().string() + ": " + why;
                return false;
            }
            if (!first) input.path += '/';
            input.path += name;
            first = false;
        }
        // Looks at the entry itself rather than what a link points to, so a symbolic link is
        // neither kind and fails the run.
        const fs::file_status status = it->symlink_status(ec);
        if (fs::is_directory(status)) {
            input.is_directory = true;
        } else if (fs::is_regular_file(status)) {
            std::ifstream file(it->path(), std::ios::binary);
            input.data.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
            if (!file && !file.eof()) {
                *error = "cannot read " + it->path().string();
                return false;
            }
        } else {
            *error = it->path().string() + " is neither a file nor a folder";
            return false;
        }
        out->push_back(std::move(input));
    }
    // Directory iteration order is unspecified; sorting by path makes the result independent of
    // it. A folder precedes its contents because its path is a prefix of theirs: "gfx" comes
    // before "gfx/a.png".
    std::sort(out->begin(), out->end(), [](const PackInput& a, const PackInput& b) { return a.path < b.path; });
    return true;
}
