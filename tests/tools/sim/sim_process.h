// A fixture for tests that run the blazewick-sim executable: a fresh temporary folder per test
// (with an empty work/ inside as the simulator's workdir), removed afterwards, and helpers to
// write and read files there and to run the simulator in it.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

class SimProcessTest : public ::testing::Test {
protected:
    void SetUp() override {
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = std::filesystem::temp_directory_path() /
               ("blazewick_" + std::string(test->test_suite_name()) + "_" + std::to_string(::getpid()) +
                "_" + test->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_ / "work");
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    std::string Path(const std::string& name) const { return (dir_ / name).string(); }

    // Copies the build's two asset archives into work/, so the simulator plays with the
    // game's own pictures and sounds. The simulator sits in BUILD/tools/sim/.
    void CopyArchivesToWork() const {
        const std::filesystem::path build =
            std::filesystem::path(BLAZEWICK_SIM_PATH).parent_path().parent_path().parent_path();
        for (const char* archive : {"Graphics.data", "Sound.data"})
            std::filesystem::copy_file(build / archive, dir_ / "work" / archive);
    }

    void WriteFile(const std::string& name, const std::string& text) const {
        std::ofstream(Path(name), std::ios::binary) << text;
    }

    static std::string ReadFile(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    static std::vector<std::string> Lines(const std::string& text) {
        std::vector<std::string> lines;
        std::stringstream s(text);
        for (std::string line; std::getline(s, line);) lines.push_back(line);
        return lines;
    }

    // Runs the simulator in the test's folder (its workdir: work/) and returns its exit code;
    // what it prints goes to sim.out and sim.err there.
    int Sim(const std::string& args) const {
        const std::string command = "cd '" + dir_.string() + "' && '" BLAZEWICK_SIM_PATH
                                    "' --workdir work " + args + " >sim.out 2>sim.err";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    std::filesystem::path dir_;
};
