// The simulator's two kits: which options need the SDL kit, blazewick-sim handing the runs that
// draw nothing to blazewick-sim-headless (seen as the program its process runs), and the
// headless simulator refusing what needs a window.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/temp_folder.h"
#include "tests/tools/sim/sim_process.h"
#include "tools/sim/sim_kit.h"

namespace {

SimConfig Parsed(const std::vector<const char*>& args) {
    std::vector<const char*> argv = {"blazewick-sim"};
    argv.insert(argv.end(), args.begin(), args.end());
    SimConfig config;
    std::string error;
    EXPECT_EQ(ParseSimArgs(static_cast<int>(argv.size()), argv.data(), config, error), ParseOutcome::Run) << error;
    return config;
}

TEST(SimKit, TheOptionsThatNeedTheSdlKitAreNamed) {
    struct Case {
        std::vector<const char*> args;
        const char* needs;  // "" for none
    };
    const Case cases[] = {
        {{"--no-render"}, ""},
        {{"--bot", "3", "--no-render", "--soak"}, ""},
        {{"--replay", "run.replay"}, ""},
        {{"--no-render", "--shot", "5:a.png"}, "--shot"},
        {{"--no-render", "--window", "800x600"}, "--window"},
        {{"--no-render", "--pad", "pad.txt"}, "--pad"},
        {{"--no-render", "--focus", "5", "9"}, "--focus"},
        {{"--no-render", "--settings", "s.ini"}, "--settings"},
        {{"--no-render", "--realtime"}, "--realtime"},
    };
    for (const Case& c : cases) EXPECT_EQ(SdlOnlyOption(Parsed(c.args)), c.needs) << c.args.back();
    // A key script that opens the pages: by a tick span, or by a key that opens one.
    const struct {
        const char* script;
        const char* needs;
    } scripts[] = {
        {"10 20 Z Left\n40 40 Space\n", ""},
        {"300 300 P\n", "--keys (the menus' pages)"},
        {"40 40 Return\n", "--keys (the menus' pages)"},
        {"300 300 Escape\n300.2 300.2 Down\n", "--keys (the menus' pages)"},
    };
    const TempFolder folder;
    for (const auto& s : scripts) {
        const std::string path = (folder.path() / "keys.txt").string();
        std::ofstream(path) << s.script;
        EXPECT_EQ(SdlOnlyOption(Parsed({"--no-render", "--keys", path.c_str()})), s.needs) << s.script;
    }
    // Only the runs that draw nothing go headless.
    EXPECT_FALSE(PlaysHeadless(Parsed({"--frames", "10"})));
    EXPECT_TRUE(PlaysHeadless(Parsed({"--frames", "10", "--no-render"})));
}

class SimKitProcess : public SimProcessTest {
protected:
    // The program the process started with `args` (and `env`) runs once it has settled: its
    // /proc/PID/exe, read until it names the headless simulator or a second has passed. The
    // process is killed after.
    std::string ProgramOf(const std::vector<std::string>& args, const char* env = nullptr) {
        const pid_t pid = fork();
        if (pid == 0) {
            if (env) putenv(const_cast<char*>(env));
            if (chdir(dir_.c_str()) != 0) _exit(127);
            std::vector<char*> argv = {const_cast<char*>(BLAZEWICK_SIM_PATH)};
            for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            execv(BLAZEWICK_SIM_PATH, argv.data());
            _exit(127);
        }
        std::string program;
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(1);
        while (std::chrono::steady_clock::now() < until) {
            std::error_code ec;
            program = std::filesystem::read_symlink("/proc/" + std::to_string(pid) + "/exe", ec).filename().string();
            if (program == "blazewick-sim-headless") break;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        return program;
    }
};

TEST_F(SimKitProcess, ARunThatDrawsNothingIsHandedToTheHeadlessSimulator) {
    CopyArchivesToWork();
    const std::vector<std::string> endless = {"--workdir", "work", "--bot", "1", "--frames", "99999999"};
    std::vector<std::string> no_render = endless;
    no_render.push_back("--no-render");
    EXPECT_EQ(ProgramOf(no_render), "blazewick-sim-headless");
    EXPECT_EQ(ProgramOf(no_render, "BLAZEWICK_SIM_KIT=sdl"), "blazewick-sim");
    EXPECT_EQ(ProgramOf(endless), "blazewick-sim");
    std::vector<std::string> with_shot = no_render;
    with_shot.insert(with_shot.end(), {"--shot", "99999998:never.png"});
    EXPECT_EQ(ProgramOf(with_shot), "blazewick-sim");
}

TEST_F(SimKitProcess, TheHeadlessSimulatorRefusesWhatNeedsAWindow) {
    const std::string headless = BLAZEWICK_SIM_HEADLESS_PATH;
    const std::string command = "cd '" + dir_.string() + "' && '" + headless +
                                "' --workdir work --no-render --shot 5:a.png >sim.out 2>sim.err";
    const int status = std::system(command.c_str());
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, kExitBadUsage);
    EXPECT_EQ(ReadFile(Path("sim.err")), "blazewick-sim-headless: --shot needs the SDL kit: run it with blazewick-sim\n");
    EXPECT_FALSE(std::filesystem::exists(Path("work/a.png")));
}

}  // namespace
