// Fuzzes the archive reader: the input becomes an archive file, members are opened by fixed
// names, by the names its own listing gives and through path resolution, then read and
// sought in every way a loader does. Any crash, hang or sanitizer report is a finding.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/files/asset_file.h"

namespace {

std::string g_dir;
std::string g_archive;

void Exercise(AssetFile* f) {
    if (!f) return;
    std::uint8_t buf[777];
    const std::int64_t size = AssetFileSize(f);
    std::int64_t total = 0;
    for (std::size_t n; (n = ReadAssetFile(f, buf, sizeof buf)) > 0;) total += static_cast<std::int64_t>(n);
    if (total != size || !AssetFileAtEnd(f)) std::abort();
    SeekAssetFile(f, -10, 0);
    if (TellAssetFile(f) != 0) std::abort();
    SeekAssetFile(f, 5, 1);
    ReadAssetFile(f, buf, 13);
    SeekAssetFile(f, -3, 2);
    ReadAssetFile(f, buf, sizeof buf);
    SeekAssetFile(f, size + 100, 0);
    if (TellAssetFile(f) != size) std::abort();
    ReadAssetFile(f, buf, 1);
    if (!AssetFileAtEnd(f)) std::abort();
    CloseAssetFile(f);
}

// Report lines are still built for every damaged input, so their formatting is fuzzed too, but
// not written: millions of them would bury the fuzzer's own output.
void CheckReportLine(const char* line) {
    const std::size_t length = std::strlen(line);
    if (length == 0 || line[length - 1] != '\n') std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Memory-backed when possible: the input is written as a file on every run.
    char pattern[] = "/dev/shm/blazewick_fuzz_XXXXXX";
    char fallback[] = "/tmp/blazewick_fuzz_XXXXXX";
    const char* dir = mkdtemp(pattern);
    if (!dir) dir = mkdtemp(fallback);
    if (!dir) std::abort();
    g_dir = dir;
    g_archive = g_dir + "/F.data";
    std::atexit([] {
        ResetAssetFiles();
        std::remove(g_archive.c_str());
        rmdir(g_dir.c_str());
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ResetAssetFiles();
    SetAssetLogEnabled(false);
    SetAssetReportWriter(CheckReportLine);
    std::FILE* f = std::fopen(g_archive.c_str(), "wb");
    if (!f) std::abort();
    std::fwrite(data, 1, size, f);
    std::fclose(f);

    for (const char* name : {"a", "stored.bin", "sub/text.txt", "SUB\\TEXT.TXT", "sub/deeper/x.bin", "/sub/x", "sub"})
        Exercise(OpenArchiveMember(g_archive.c_str(), name));

    std::vector<std::string> listed;
    ListAssetArchive(
        g_archive.c_str(),
        [](void* c, const AssetArchiveItem& item) {
            auto* names = static_cast<std::vector<std::string>*>(c);
            if (names->size() < 64) names->emplace_back(item.path);
        },
        &listed);
    for (const std::string& name : listed) Exercise(OpenArchiveMember(g_archive.c_str(), name.c_str()));

    // Through path resolution, as the loaders open assets.
    SetAssetArchiveExtension("data");
    Exercise(OpenAssetFile((g_dir + "/F/stored.bin").c_str()));
    if (!listed.empty()) Exercise(OpenAssetFile((g_dir + "/F/" + listed.front()).c_str()));
    return 0;
}
