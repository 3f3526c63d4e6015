// Writes the kept-runs name fuzzer's seed corpus into the folder given: a folder listing of
// forty runs with other files among them, one of a clock set back, and an empty one.
#include <cstring>
#include <string>

#include "platform/replay/replay_folder.h"
#include "seed_folder.h"

namespace {

// The 16 bytes of a name: date, count, score.
std::string Front(std::int64_t date, std::uint32_t count, std::int32_t score) {
    char bytes[16];
    std::memcpy(bytes, &date, 8);
    std::memcpy(bytes + 8, &count, 4);
    std::memcpy(bytes + 12, &score, 4);
    return std::string(bytes, sizeof bytes);
}

}  // namespace

int main(int argc, char** argv) {
    SeedFolder folder(argc, argv, "make_name_seeds");
    if (!folder.Given()) return 2;
    constexpr std::int64_t kStart = 1765850000;
    std::string forty = ReplayFileName(kStart + 6000, 0, 50);  // the run just played first
    for (int i = 0; i < 40; ++i) forty += "\n" + ReplayFileName(kStart + 60LL * i, i % 3, (i * 7919) % 5000);
    // Practice runs among them, one far better than every full run.
    forty += "\n" + ReplayFileName(kStart + 30, 1, 9999999, true) + "\n" + ReplayFileName(kStart + 6001, 0, 20, true);
    forty += "\nHiscore.sav\nsettings.ini\n" + ReplayFileName(kStart, 1, 3) + ".a1b2c3.tmp\n";
    std::string behind = ReplayFileName(kStart - 86400, 0, 1);
    for (int i = 0; i < 31; ++i) behind += "\n" + ReplayFileName(kStart + i, 0, 100 + i);
    folder.Write("forty.names", Front(kStart, 7, 123456) + forty);
    folder.Write("clock_behind.names", Front(0, 99, 99999999) + behind);
    folder.Write("empty.names", Front(-1, 0, -5));
    return folder.Status();
}
