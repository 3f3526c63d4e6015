// The settings file on disk: where it is, its first writing, saves that keep the player's
// lines, files that cannot be read, and folders that cannot be made.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "platform/settings/settings_file.h"
#include "tests/platform/file_faults.h"
#include "tests/platform/settings/players_file.h"

namespace {

using sdl_kit::DefaultSettings;
using sdl_kit::Settings;

void ExpectDefaults(const Settings& s) {
    EXPECT_EQ(sdl_kit::SettingsText(s), sdl_kit::SettingsText(DefaultSettings()));
}

// Points XDG_CONFIG_HOME and HOME at a temporary folder for one test, so the player's own
// settings are never read or written.
class SettingsFolder : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("blazewick_settings_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
        Keep("XDG_CONFIG_HOME", saved_config_, had_config_);
        Keep("HOME", saved_home_, had_home_);
    }
    void TearDown() override {
        file_calls = kSystemFileCalls;
        Restore("XDG_CONFIG_HOME", saved_config_, had_config_);
        Restore("HOME", saved_home_, had_home_);
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    static void Keep(const char* name, std::string& value, bool& had) {
        const char* v = std::getenv(name);
        had = v != nullptr;
        value = v ? v : "";
    }
    static void Restore(const char* name, const std::string& value, bool had) {
        if (had) ::setenv(name, value.c_str(), 1);
        else ::unsetenv(name);
    }
    std::filesystem::path dir_;
    std::string saved_config_, saved_home_;
    bool had_config_ = false, had_home_ = false;
};

TEST_F(SettingsFolder, PathFollowsXdgConfigHomeThenHome) {
    ::setenv("XDG_CONFIG_HOME", (dir_ / "cfg").c_str(), 1);
    ::setenv("HOME", (dir_ / "home").c_str(), 1);
    EXPECT_EQ(sdl_kit::SettingsPath(), (dir_ / "cfg/blazewick/settings.ini").string());
    ::setenv("XDG_CONFIG_HOME", "", 1);
    EXPECT_EQ(sdl_kit::SettingsPath(), (dir_ / "home/.config/blazewick/settings.ini").string());
    ::setenv("XDG_CONFIG_HOME", "relative/dir", 1);  // not absolute: ignored
    EXPECT_EQ(sdl_kit::SettingsPath(), (dir_ / "home/.config/blazewick/settings.ini").string());
    ::unsetenv("XDG_CONFIG_HOME");
    ::unsetenv("HOME");
    EXPECT_EQ(sdl_kit::SettingsPath(), "");
}

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST_F(SettingsFolder, SavedIntoAFreshFolderAndLoadedBackWithNoTemporaryLeft) {
    sdl_kit::SettingsFile file{(dir_ / "a/b/blazewick/settings.ini").string()};
    EXPECT_FALSE(std::filesystem::exists(file.path));
    ::testing::internal::CaptureStderr();
    ExpectDefaults(sdl_kit::LoadSettings(file));  // missing: the defaults, silently, and written
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(file.first_start);
    EXPECT_EQ(ReadAll(file.path), sdl_kit::SettingsText(DefaultSettings()));
    sdl_kit::SettingsFile again{file.path};
    ExpectDefaults(sdl_kit::LoadSettings(again));
    EXPECT_FALSE(again.first_start);
    Settings s = DefaultSettings();
    s.fullscreen = true;
    ASSERT_TRUE(sdl_kit::SaveSettings(file, s));
    EXPECT_TRUE(sdl_kit::LoadSettings(file).fullscreen);
    s.fullscreen = false;
    ASSERT_TRUE(sdl_kit::SaveSettings(file, s));
    EXPECT_FALSE(sdl_kit::LoadSettings(file).fullscreen);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_ / "a/b/blazewick"),
                            std::filesystem::directory_iterator()),
              1);
}

// A save keeps the player's file as it is on disk at the save, lines edited in since it was
// read included, and changes only the line of what changed.
TEST_F(SettingsFolder, ASaveKeepsThePlayersLines) {
    const std::string path = (dir_ / "settings.ini").string();
    std::ofstream(path, std::ios::binary) << kPlayersFile;
    sdl_kit::SettingsFile file{path};
    ::testing::internal::CaptureStderr();
    Settings s = sdl_kit::LoadSettings(file);
    ::testing::internal::GetCapturedStderr();  // the empty music value is said
    EXPECT_FALSE(file.first_start);
    std::ofstream(path, std::ios::binary | std::ios::app) << "; written while the game ran\n";
    s.fullscreen = true;
    ASSERT_TRUE(sdl_kit::SaveSettings(file, s));
    std::string want = kPlayersFile + "; written while the game ran\n";
    want.replace(want.find("fullscreen=false"), 16, "fullscreen=true");
    EXPECT_EQ(ReadAll(path), want);
}

// A settings file that is there but cannot be read is the player's to mend: it is said once,
// the defaults are played with, and a later save (F11) does not replace it.
TEST_F(SettingsFolder, AFileThatCannotBeReadIsSaidOnceAndNeverWrittenOver) {
    const std::string path = (dir_ / "settings.ini").string();
    const std::string huge = "[display]\nfullscreen = true\n" + std::string(sdl_kit::kMaxSettingsBytes, '#');
    struct Case {
        const char* what;
        std::function<void()> make;
        std::function<void()> check;  // that it is as it was
        std::string reason;
    };
    const Case cases[] = {
        {"too large", [&] { std::ofstream(path, std::ios::binary) << huge; },
         [&] { EXPECT_EQ(ReadAll(path), huge); }, "larger than 65536 bytes"},
        {"a named pipe", [&] { ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0); },
         [&] { EXPECT_TRUE(std::filesystem::is_fifo(path)); }, "a named pipe, not a regular file"},
        {"a folder", [&] { std::filesystem::create_directories(path + "/inside"); },
         [&] { EXPECT_TRUE(std::filesystem::is_directory(path + "/inside")); },
         "a folder, not a regular file"},
        {"a read error", [&] {
             std::ofstream(path) << "[display]\nfullscreen = true\n";
             FailRead();
             ArmFault(1, EIO);
         },
         [&] { EXPECT_EQ(ReadAll(path), "[display]\nfullscreen = true\n"); }, "Input/output error"},
    };
    for (const Case& c : cases) {
        std::filesystem::remove_all(path);
        c.make();
        sdl_kit::SettingsFile file{path};
        ::testing::internal::CaptureStderr();
        const Settings s = sdl_kit::LoadSettings(file);
        file_calls = kSystemFileCalls;  // readable now: still not to be written over
        EXPECT_FALSE(sdl_kit::SaveSettings(file, s)) << c.what;
        const std::string said = ::testing::internal::GetCapturedStderr();
        ExpectDefaults(s);
        EXPECT_TRUE(file.unreadable) << c.what;
        EXPECT_EQ(said, "blazewick: cannot read the settings from settings.ini in " + dir_.string() +
                            " (" + c.reason +
                            "); the defaults are used and the file is left as it is\n")
            << c.what;
        c.check();
    }
}

TEST_F(SettingsFolder, AFolderInTheWayOfASaveIsSaidOnce) {
    // Never read (the settings came from elsewhere): the save itself finds the folder.
    const std::string blocked = (dir_ / "blocked.ini").string();
    std::filesystem::create_directories(blocked + "/inside");
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(sdl_kit::SaveSettings(sdl_kit::SettingsFile{blocked}, DefaultSettings()));
    const std::string complaint = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(complaint.find("blocked.ini"), std::string::npos) << complaint;
    EXPECT_EQ(std::count(complaint.begin(), complaint.end(), '\n'), 1) << complaint;
    EXPECT_TRUE(std::filesystem::is_directory(blocked + "/inside"));
}


// A folder that cannot be made is named, with why, and not the temporary file that then could
// not be made in it. Nobody, root included, may make a folder in /sys.
TEST_F(SettingsFolder, AFolderThatCannotBeMadeIsNamedWithWhy) {
    struct Case {
        const char* what;
        std::function<void()> make;
        std::string path, folder;  // the settings file, and the folder that cannot be made
    };
    const std::string in_file = (dir_ / "config").string();
    const Case cases[] = {
        {"a folder no one may write", [] {}, "/sys/blazewick_settings_test/blazewick/settings.ini",
         "/sys/blazewick_settings_test"},
        {"a file in the folder's place", [&] { std::ofstream(in_file) << "not a folder"; },
         in_file + "/blazewick/settings.ini", in_file},
    };
    for (const Case& c : cases) {
        c.make();
        ::testing::internal::CaptureStderr();
        EXPECT_FALSE(sdl_kit::SaveSettings(sdl_kit::SettingsFile{c.path}, DefaultSettings())) << c.what;
        const std::string said = ::testing::internal::GetCapturedStderr();
        const std::string want = "blazewick: cannot save the settings to settings.ini in " +
                                 c.path.substr(0, c.path.rfind('/')) +
                                 ": cannot make the folder " + c.folder + " (";
        EXPECT_EQ(said.substr(0, want.size()), want) << c.what;
        EXPECT_EQ(said.substr(said.size() - 2), ")\n") << c.what;
        EXPECT_EQ(said.find("temporary"), std::string::npos) << said;
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        EXPECT_FALSE(std::filesystem::is_directory(c.folder)) << c.what;
    }
}

}  // namespace
