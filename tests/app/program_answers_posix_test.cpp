// The built game asked for its usage or version, or given a bad command line, with no display:
// it answers and exits before it touches SDL or makes any folder.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/command_line.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr auto kPatience = std::chrono::seconds(60);  // far beyond an answer; a started game waits forever

struct Outcome {
    int exit_code;  // -1 when it did not exit by itself
    std::string out;
    std::string err;
};

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

bool SetByTest(const char* entry) {
    for (const char* name : {"DISPLAY=", "WAYLAND_DISPLAY=", "HOME=", "XDG_", "SDL_"})
        if (std::strncmp(entry, name, std::strlen(name)) == 0) return true;
    return false;
}

class ProgramAnswersTest : public ::testing::Test {
protected:
    void SetUp() override {
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = fs::temp_directory_path() /
               ("blazewick_answers_" + std::to_string(::getpid()) + "_" + test->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "work");
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    // Runs the game in an empty work folder, with no display, a home folder and XDG folders
    // that do not exist yet, and video and audio drivers SDL does not have: a game that
    // started would make its data folder and fail to open its window.
    Outcome Run(const std::vector<std::string>& args) const {
        std::vector<std::string> env_text = {"HOME=" + (dir_ / "home").string(),
                                             "XDG_DATA_HOME=" + (dir_ / "data").string(),
                                             "XDG_CONFIG_HOME=" + (dir_ / "config").string(),
                                             "SDL_VIDEODRIVER=no-such-driver",
                                             "SDL_AUDIODRIVER=no-such-driver"};
        for (char** e = environ; *e != nullptr; ++e)
            if (!SetByTest(*e)) env_text.push_back(*e);
        std::vector<char*> env;
        for (std::string& e : env_text) env.push_back(e.data());
        env.push_back(nullptr);

        std::vector<std::string> argv_text = {BLAZEWICK_PROGRAM_PATH};
        argv_text.insert(argv_text.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (std::string& a : argv_text) argv.push_back(a.data());
        argv.push_back(nullptr);

        const std::string out = (dir_ / "out.txt").string();
        const std::string err = (dir_ / "err.txt").string();
        const std::string work = (dir_ / "work").string();
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_addchdir_np(&actions, work.c_str());
        pid_t pid = -1;
        const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), env.data());
        posix_spawn_file_actions_destroy(&actions);
        EXPECT_EQ(spawned, 0) << std::strerror(spawned);
        if (spawned != 0) return {-1, "", ""};

        int status = 0;
        const auto give_up = std::chrono::steady_clock::now() + kPatience;
        while (waitpid(pid, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > give_up) {
                kill(pid, SIGKILL);
                waitpid(pid, &status, 0);
                ADD_FAILURE() << "the program was still running after " << kPatience.count() << " s";
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadAll(out), ReadAll(err)};
    }

    // Everything in the test's folder besides the two captured streams and the empty work folder.
    std::vector<std::string> Made() const {
        std::vector<std::string> made;
        for (const fs::directory_entry& e : fs::recursive_directory_iterator(dir_)) {
            const std::string name = fs::relative(e.path(), dir_).string();
            if (name != "out.txt" && name != "err.txt" && name != "work") made.push_back(name);
        }
        return made;
    }

    fs::path dir_;
};

TEST_F(ProgramAnswersTest, ItAnswersBeforeStartingAnything) {
    const std::string usage = UsageText();
    struct Case {
        std::vector<std::string> args;
        int exit_code;
        std::string out;
        std::string err;
    };
    const Case cases[] = {
        {{"--help"},          0, usage,                               ""},
        {{"-h"},              0, usage,                               ""},
        {{"--version"},       0, "blazewick " BLAZEWICK_VERSION "\n", ""},
        {{"--bogus"},         2, "", "blazewick: unknown option '--bogus'\n\n" + usage},
        {{"Hiscore.sav"},     2, "", "blazewick: unexpected argument 'Hiscore.sav'\n\n" + usage},
        {{"--version=2"},     2, "", "blazewick: option '--version' takes no argument\n\n" + usage},
        {{"--replay="},       2, "", "blazewick: option '--replay' needs FILE, not an empty word\n\n" + usage},
        {{"--replay", ""},    2, "", "blazewick: option '--replay' needs FILE, not an empty word\n\n" + usage},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0]);
        const Outcome o = Run(c.args);
        EXPECT_EQ(o.exit_code, c.exit_code);
        EXPECT_EQ(o.out, c.out);
        EXPECT_EQ(o.err, c.err);
        EXPECT_EQ(Made(), std::vector<std::string>{});
    }
}

// The same run with no option is the game: it makes its data folder and, with no video driver,
// cannot start. This is what the answers above are told apart from.
TEST_F(ProgramAnswersTest, WithNoOptionTheGameStarts) {
    const Outcome o = Run({});
    EXPECT_NE(o.exit_code, 0);
    EXPECT_TRUE(fs::is_directory(dir_ / "data" / "blazewick"));
    EXPECT_EQ(o.out, "");
}

}  // namespace
