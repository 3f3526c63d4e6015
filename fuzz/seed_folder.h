// The seed writers' shared part: the one folder named on their command line, and each seed
// written into it whole.
#pragma once

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

class SeedFolder {
public:
    // `program` names the writer in its messages; the usage line is said here when the writer
    // was not given exactly one folder.
    SeedFolder(int argc, char** argv, const char* program) : program_(program), given_(argc == 2) {
        if (given_) path_ = argv[1];
        else std::fprintf(stderr, "usage: %s FOLDER\n", program);
    }

    // False when the usage line was said: the writer then exits with status 2.
    bool Given() const { return given_; }
    const std::string& Path() const { return path_; }

    // Writes `bytes` as the file `name` in the folder. The first seed that cannot be written
    // whole is named on one line with the reason (the rest would most likely say the same),
    // and the writer's status then says so.
    bool Write(const std::string& name, std::string_view bytes) {
        const std::string path = path_ + "/" + name;
        std::FILE* f = std::fopen(path.c_str(), "wb");
        bool written = f != nullptr && std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
        int error = errno;
        if (f != nullptr && std::fclose(f) != 0 && written) {
            written = false;
            error = errno;
        }
        if (!written && ok_) {
            std::fprintf(stderr, "%s: cannot write the seed %s in %s (%s)\n", program_, name.c_str(),
                         path_.c_str(), std::strerror(error));
        }
        ok_ = ok_ && written;
        return written;
    }

    // The writer's exit status: 0 once every seed was written whole, else 1.
    int Status() const { return ok_ ? 0 : 1; }

private:
    const char* program_;
    bool given_;
    std::string path_;
    bool ok_ = true;
};
