// Fuzzes the reader of Hiscore.sav: the input is the file's bytes. What is read must be a score
// a run can reach (or the score in memory, for an empty file), and saving it must write its
// digits alone, which read back as the same score. Any crash or sanitizer report is a finding.
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "game/hiscore.h"
#include "platform/file_calls.h"

namespace {

constexpr std::int32_t kInMemory = 777;  // the best score of an earlier run, kept for an empty file
std::string folder;

// The reader says what it makes of a damaged file on standard error: not for every input.
// BLAZEWICK_FUZZ_LOUD=1 keeps it, to see a finding's lines.
struct Quiet {
    int saved = -1;
    Quiet() {
        if (std::getenv("BLAZEWICK_FUZZ_LOUD") != nullptr) return;
        std::fflush(stderr);
        saved = dup(2);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 2);
        close(null);
    }
    ~Quiet() {
        if (saved < 0) return;
        std::fflush(stderr);
        dup2(saved, 2);
        close(saved);
    }
};

std::string ReadBack(const std::string& path) {
    std::string bytes;
    if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
        char buffer[64];
        std::size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes.append(buffer, n);
        std::fclose(f);
    }
    return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // In memory where there is such a folder: a disk makes each save wait on it.
    char pattern[] = "/dev/shm/blazewick_hiscore_fuzz_XXXXXX";
    if (access("/dev/shm", W_OK) != 0) std::snprintf(pattern, sizeof pattern, "/tmp/blazewick_hiscore_XXXXXX");
    if (mkdtemp(pattern) == nullptr) std::abort();
    folder = pattern;
    // Flushes to disk are what the save costs, not what is fuzzed: thousands of saves a second.
    file_calls.fsync = [](int) { return 0; };
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = folder + "/Hiscore.sav";
    if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    } else {
        std::abort();
    }
    const Quiet quiet;
    const HighScoreRead read = ReadHighScore(path.c_str(), kInMemory);
    if (!read.may_save) std::abort();  // a regular file can always be read
    if (size == 0 && read.score != kInMemory) std::abort();
    if (read.score < 0 || read.score > kHighScoreMax) std::abort();
    if (!SaveHighScore(path.c_str(), read.score)) std::abort();
    const std::string saved = ReadBack(path);
    if (saved != std::to_string(read.score)) std::abort();  // digits alone, no line break
    if (ReadHighScore(path.c_str(), 0).score != read.score) std::abort();
    return 0;
}
