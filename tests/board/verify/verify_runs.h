// Test support: the kept runs of tests/replays, each recorded once per test program as a replay
// file by the headless simulator (its session's first run, as the replay tests' round trip
// keeps it), with what the simulator said of it.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "board/verify/verify_run.h"

struct KeptRun {
    std::string name;     // the .args file's name
    std::string bytes;    // the replay file
    std::int32_t score;
    std::int32_t level;
    std::uint32_t frames;
};

inline std::string ReadWhole(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A fresh folder under the system's temporary one, removed by the destructor.
class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "blazewick_verify_XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        path_ = pattern;
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// Runs a shell command; its exit code, or -1 when it did not exit.
inline int Shell(const std::string& command) {
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The replay fuzzer's seeds are small made-up runs: their digests and ends are no play's, and
// one is longer than any board plays. The one-frame seed is a real run, though: the title's
// start, one frame with no key and a quit, ending as its file says (score 0, level 1); a quit run
// is kept like any other, so it is accepted, with the file's score and as unfinished.
inline void ExpectSeedVerdict(const std::string& name, const std::string& bytes, const VerifyOutcome& outcome) {
    if (name == "one_frame.replay") {
        EXPECT_TRUE(outcome.accepted) << name << ": " << outcome.reason;
        EXPECT_FALSE(outcome.finished) << name;
        EXPECT_EQ(outcome.score, 0) << name;
        EXPECT_EQ(outcome.frames, 1u) << name;
        return;
    }
    EXPECT_FALSE(outcome.accepted) << name;
    EXPECT_FALSE(outcome.reason.empty()) << name;
    Replay replay;
    std::string reason;
    if (DecodeReplay(bytes, replay, reason) && replay.header.frames <= kDefaultMaxVerifyFrames) {
        EXPECT_NE(outcome.reason.find("the play left the recorded run"), std::string::npos) << name << ": " << outcome.reason;
    }
}

// Every NAME.args of tests/replays recorded, by name; made at the first call.
inline const std::map<std::string, KeptRun>& KeptRuns() {
    static const std::map<std::string, KeptRun> runs = [] {
        std::map<std::string, KeptRun> made;
        const TempFolder folder;
        for (const auto& entry : std::filesystem::directory_iterator(BLAZEWICK_REPLAYS_DIR)) {
            if (entry.path().extension() != ".args") continue;
            const std::string name = entry.path().stem().string();
            const std::filesystem::path work = folder.path() / name;
            std::filesystem::create_directories(work);
            for (const char* archive : {"Graphics.data", "Sound.data"})
                std::filesystem::copy_file(std::filesystem::path(BLAZEWICK_ASSET_DIR) / archive, work / archive);
            std::string args = ReadWhole(entry.path());
            while (!args.empty() && args.back() == '\n') args.pop_back();
            const std::string command = "cd '" BLAZEWICK_REPLAYS_DIR "' && '" BLAZEWICK_SIM_HEADLESS_PATH "' " + args +
                                        " --workdir '" + work.string() + "' --record '" + (work / "run.replay").string() +
                                        "' > '" + (work / "said").string() + "' 2>&1";
            EXPECT_EQ(Shell(command), 0) << name << ": " << ReadWhole(work / "said");
            KeptRun run{name, ReadWhole(work / "run.replay"), 0, 0, 0};
            const std::string said = ReadWhole(work / "said");
            const std::size_t at = said.find("recorded: ");
            EXPECT_NE(at, std::string::npos) << name << ": " << said;
            if (at == std::string::npos) continue;
            EXPECT_EQ(std::sscanf(said.c_str() + at, "recorded: score %d, level %d, frames %u", &run.score, &run.level,
                                  &run.frames),
                      3)
                << said;
            made[name] = run;
        }
        return made;
    }();
    return runs;
}
