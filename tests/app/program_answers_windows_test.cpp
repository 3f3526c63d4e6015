// The Windows game, a GUI program, still answers --help, --version and mistakes on its standard
// output and error when they lead to a pipe, before touching anything: the built blazewick.exe
// started as another program would start it.
#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "platform/system.h"
#include "platform/windows/wide_text.h"
#include "tests/temp_working_directory.h"

namespace {

namespace fs = std::filesystem;

// The exit code is a DWORD because GetExitCodeProcess writes straight into it; it stays ~0u when
// the game could not be started.
struct Outcome {
    DWORD exit_code;
    std::string out;
    std::string err;
};

// Reads until ReadFile fails or returns nothing, which for a pipe comes once its last write handle
// is closed. The caller must therefore close its own write end first, or this blocks forever.
std::string ReadAll(HANDLE pipe) {
    std::string all;
    char chunk[4096];
    DWORD got = 0;
    while (ReadFile(pipe, chunk, sizeof chunk, &got, nullptr) && got > 0) all.append(chunk, got);
    return all;
}

// Runs the game beside this test program with `args`, in the working folder.
Outcome RunGame(const std::vector<std::string>& args) {
    const fs::path game = fs::path(Widen(ProgramFile())).parent_path() / L"blazewick.exe";
    std::wstring line = L"\"" + game.wstring() + L"\"";
    // Each argument is quoted by itself, so --bogus adds a space and "--bogus" to the line, and a
    // space inside an argument does not split it.
    for (const std::string& a : args) line += L" \"" + Widen(a) + L"\"";
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE out_read, out_write, err_read, err_write;
    EXPECT_TRUE(CreatePipe(&out_read, &out_write, &inherit, 0) && CreatePipe(&err_read, &err_write, &inherit, 0));
    // The pipes were created with all their handles inheritable; the read ends are taken back out
    // so that the child gets only the ends it writes to.
    SetHandleInformation(out_read, HANDLE_FLAG_INHERIT, 0);
    SetHandleInformation(err_read, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW start{};
    start.cb = sizeof start;
    // Without this flag the three handles set below would be ignored.
    start.dwFlags = STARTF_USESTDHANDLES;
    start.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    start.hStdOutput = out_write;
    start.hStdError = err_write;
    PROCESS_INFORMATION process{};
    // With no application name, the quoted first word of the line names the program.
    // CreateProcessW may write to the line, hence data() on a non-const string. The null folder
    // starts the child in this process's current one.
    const bool started =
        CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &start, &process);
    CloseHandle(out_write);
    CloseHandle(err_write);
    Outcome o{~0u, "", ""};
    if (started) {
        o.out = ReadAll(out_read);  // the answers are far smaller than a pipe holds
        o.err = ReadAll(err_read);
        // The streams can end before the process does, and the exit code is final only after this
        // wait.
        WaitForSingleObject(process.hProcess, INFINITE);
        GetExitCodeProcess(process.hProcess, &o.exit_code);
        CloseHandle(process.hProcess);
        CloseHandle(process.hThread);
    } else {
        ADD_FAILURE() << "cannot start " << Narrow(game.wstring()) << ": " << SystemMessage(GetLastError());
    }
    CloseHandle(out_read);
    CloseHandle(err_read);
    return o;
}

TEST(ProgramAnswersTest, ItAnswersBeforeStartingAnything) {
    TempWorkingDirectory dir;
    const std::string usage = UsageText();
    struct Case {
        std::vector<std::string> args;
        DWORD exit_code;
        std::string out;
        std::string err;
    };
    const Case cases[] = {
        {{"--help"},          0, usage,                               ""},
        {{"--version"},       0, "blazewick " BLAZEWICK_VERSION "\n", ""},
        {{"--bogus"},         2, "", "blazewick: unknown option '--bogus'\n\n" + usage},
        {{"--replay="},       2, "", "blazewick: option '--replay' needs FILE, not an empty word\n\n" + usage},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0]);
        const Outcome o = RunGame(c.args);
        EXPECT_EQ(o.exit_code, c.exit_code);
        EXPECT_EQ(o.out, c.out);
        EXPECT_EQ(o.err, c.err);
        // Checked after every case, so a file left by one run is reported under that run's trace.
        EXPECT_TRUE(fs::is_empty(fs::current_path()));
    }
}

}  // namespace
