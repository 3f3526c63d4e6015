// The kept files on Windows, against the faults Windows has: names outside ASCII, a file another
// process holds open (sharing it or not) while it is replaced, a read-only file, another copy
// holding the folder's lock, and the reading's refusals.
#include <gtest/gtest.h>

#include <windows.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/save_file.h"
#include "platform/system.h"
#include "platform/windows/wide_text.h"
#include "tests/temp_working_directory.h"

namespace {

namespace fs = std::filesystem;

// Written and read as UTF-8 names through the wide calls, as the game does.
void WriteRaw(const std::string& path, const std::string& bytes) {
    std::ofstream out(fs::path(Widen(path)), std::ios::binary | std::ios::trunc);
    out << bytes;
}

// A file that cannot be opened reads as an empty string, so a test expecting bytes fails on the
// comparison itself.
std::string ReadRaw(const std::string& path) {
    std::ifstream in(fs::path(Widen(path)), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Goes through the listing the saves themselves offer and keeps the names that
// SavedNameOfTemporary recognises, so an empty result means no save left a temporary file behind.
std::vector<std::string> Temporaries(const std::string& folder) {
    std::vector<std::string> names, temps;
    EXPECT_TRUE(ListSavedFolder(folder, names));
    for (const std::string& name : names)
        if (!SavedNameOfTemporary(name).empty()) temps.push_back(name);
    return temps;
}

// Another process holding a file (see hold_file_windows.cpp), until it is let go.
class Holder {
public:
    // Starts the helper with both ends of its talk on pipes and returns only once it has answered
    // or failed. A failure at any step leaves Held() false instead of throwing, so a test must
    // assert Held() before relying on the hold.
    explicit Holder(const std::string& command_tail) {
        const fs::path helper = fs::path(Widen(ProgramFile())).parent_path() / BLAZEWICK_HOLD_FILE;
        // TRUE makes the pipe ends inheritable, which the child needs to use them as its standard
        // input and output.
        SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
        HANDLE in_read = nullptr, out_write = nullptr;
        if (!CreatePipe(&in_read, &in_write_, &inherit, 0) || !CreatePipe(&out_read_, &out_write, &inherit, 0)) return;
        // Our own ends must stay out of the child. If it inherited a copy of in_write_, closing
        // ours in Release would not end its input, and the wait there could last for ever.
        SetHandleInformation(in_write_, HANDLE_FLAG_INHERIT, 0);
        SetHandleInformation(out_read_, HANDLE_FLAG_INHERIT, 0);
        STARTUPINFOW start{};
        start.cb = sizeof start;
        start.dwFlags = STARTF_USESTDHANDLES;
        start.hStdInput = in_read;
        start.hStdOutput = out_write;
        start.hStdError = GetStdHandle(STD_ERROR_HANDLE);
        // CreateProcessW may write into its command line, so it gets a buffer of our own. The
        // quotes keep a helper path with spaces as one argument.
        std::wstring line = L"\"" + helper.wstring() + L"\" " + Widen(command_tail);
        PROCESS_INFORMATION process{};
        started_ = CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &start, &process);
        // The child has its own copies by now. Keeping out_write open here would leave ReadFile
        // below blocked if the child ended without a word, as the pipe would still have a writer.
        CloseHandle(in_read);
        CloseHandle(out_write);
        if (!started_) return;
        process_ = process.hProcess;
        CloseHandle(process.hThread);
        // "held" and its line end, which the helper's text-mode output makes "\r\n".
        char said[8] = {};
        DWORD got = 0;
        // Blocks until the helper speaks, which is what orders the test after the hold. Only four
        // bytes are asked for, so the line end stays in the pipe; a shorter or different answer
        // leaves held_ false.
        held_ = ReadFile(out_read_, said, 4, &got, nullptr) && std::string(said, got) == "held";
    }
    ~Holder() {
        Release();
        if (process_) CloseHandle(process_);
        if (out_read_) CloseHandle(out_read_);
    }
    bool Held() const { return started_ && held_; }
    // Lets go of the file and waits for the process to end.
    void Release() {
        // Clearing the handle makes a second call harmless, as when a test releases early and the
        // destructor does so again.
        if (in_write_) {
            CloseHandle(in_write_);
            in_write_ = nullptr;
        }
        if (process_) WaitForSingleObject(process_, INFINITE);
    }
    // Polls with a zero timeout, so it tells whether the process is already gone without waiting
    // for it.
    bool Ended() const { return process_ && WaitForSingleObject(process_, 0) == WAIT_OBJECT_0; }

private:
    // The null handles let the destructor run after an early return from the constructor: each one
    // is tested before it is waited on or closed.
    bool started_ = false, held_ = false;
    HANDLE in_write_ = nullptr, out_read_ = nullptr, process_ = nullptr;
};

class SaveFileWindowsTest : public ::testing::Test {
protected:
    TempWorkingDirectory dir_;
    // The working directory as UTF-8, to build absolute paths and to match the folder named in the
    // messages.
    std::string Here() const { return Narrow(fs::current_path().wstring()); }
};

TEST_F(SaveFileWindowsTest, NamesOutsideAsciiAreMadeSavedReadListedAndReplaced) {
    // Two- and three-byte UTF-8 sequences, a space and both kinds of separator, with a second
    // level below, so one call has to make nested folders.
    const std::string folder = Here() + "\\Spieler \xC3\x84\xC3\xB6 \xE6\x97\xA5\xE6\x9C\xAC/tief";
    ASSERT_TRUE(MakeSavedFolder(folder));
    const std::string path = folder + "/Bestwert \xC3\xA9.sav";
    // The first pass makes the file and the second replaces it with longer bytes.
    for (const std::string bytes : {"first", "second, longer"}) {
        ASSERT_TRUE(WriteSavedFile(path.c_str(), bytes, "the best score"));
        std::string read;
        EXPECT_EQ(ReadSavedFile(path.c_str(), 100, LongerFile::Refuse, read).outcome, SavedFileRead::Read);
        EXPECT_EQ(read, bytes);
        EXPECT_EQ(ReadRaw(path), bytes);  // the name Windows holds is the same name
    }
    std::vector<std::string> names;
    ASSERT_TRUE(ListSavedFolder(folder, names));
    EXPECT_EQ(names, std::vector<std::string>{"Bestwert \xC3\xA9.sav"});
    EXPECT_TRUE(Temporaries(folder).empty());
}

// Windows will not move a file over one that is open, shared or not: a reader that lets go
// within the save's wait for it (as another copy's read does) is waited for, and the save is made.
TEST_F(SaveFileWindowsTest, AFileAnotherProcessReadsForAMomentIsReplacedOnceItLetsGo) {
    WriteRaw("Hiscore.sav", "100");
    Holder reader("Hiscore.sav open-shared 500");
    ASSERT_TRUE(reader.Held());
    ::testing::internal::CaptureStderr();
    EXPECT_TRUE(WriteSavedFile("Hiscore.sav", "200", "the best score"));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    // Ended does not wait, so true here shows the holder had gone by the time the save returned.
    EXPECT_TRUE(reader.Ended());
    EXPECT_EQ(ReadRaw("Hiscore.sav"), "200");
    EXPECT_TRUE(Temporaries(".").empty());
}

TEST_F(SaveFileWindowsTest, AFileAnotherProcessHoldsUnsharedIsLeftWholeAndTheSaveSaysWhy) {
    WriteRaw("Hiscore.sav", "100");
    // No time is given here, unlike the shared hold above: the file stays held until Release.
    Holder editor("Hiscore.sav open-unshared");
    ASSERT_TRUE(editor.Held());
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(WriteSavedFile("Hiscore.sav", "200", "the best score"));
    const std::string said = ::testing::internal::GetCapturedStderr();
    // Position 0 means the message starts this way. The rest is the reason, which is left open
    // here; the next check holds the whole to a single line.
    EXPECT_EQ(said.find("blazewick: cannot save the best score to Hiscore.sav in " + Here() + ": "), 0u) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    // Reading it meanwhile is refused too, as unreadable, never as missing.
    std::string read;
    const SavedFileRead held = ReadSavedFile("Hiscore.sav", 100, LongerFile::Refuse, read);
    EXPECT_EQ(held.outcome, SavedFileRead::Unreadable);
    EXPECT_EQ(held.reason, SystemMessage(ERROR_SHARING_VIOLATION));
    // Must come before ReadRaw, which cannot open the file while it is held unshared and would
    // give an empty string.
    editor.Release();
    EXPECT_EQ(ReadRaw("Hiscore.sav"), "100");
    EXPECT_TRUE(Temporaries(".").empty());
}

TEST_F(SaveFileWindowsTest, AReadOnlyFileIsReadButNeverReplaced) {
    WriteRaw("settings.ini", "kept");
    ASSERT_TRUE(SetFileAttributesW(L"settings.ini", FILE_ATTRIBUTE_READONLY));
    std::string read;
    EXPECT_EQ(ReadSavedFile("settings.ini", 100, LongerFile::Refuse, read).outcome, SavedFileRead::Read);
    EXPECT_EQ(read, "kept");
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(WriteSavedFile("settings.ini", "new", "the settings"));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "blazewick: cannot save the settings to settings.ini in " + Here() +
                  ": it is read-only, and is left as it is\n");
    EXPECT_EQ(ReadRaw("settings.ini"), "kept");
    // Windows will not delete a read-only file, so the attribute is taken off again before the
    // folder is cleaned up.
    SetFileAttributesW(L"settings.ini", FILE_ATTRIBUTE_NORMAL);
}

// Another copy holds the folder's lock for a while: the save waits for it, says so once past a
// second, and saves once it is let go, never while it is held.
TEST_F(SaveFileWindowsTest, ASaveWaitsForAnotherCopysFolderLock) {
    WriteRaw("Hiscore.sav", "1");
    // Holds the lock 1500 ms beyond the point where the save speaks up: were kSaveLockSayMs 1000,
    // the hold would last 2500 ms. The margin makes sure the message is due before the lock is
    // free.
    Holder other(Here() + " lock " + std::to_string(kSaveLockSayMs + 1500));
    ASSERT_TRUE(other.Held());
    ::testing::internal::CaptureStderr();
    EXPECT_TRUE(WriteSavedFile("Hiscore.sav", "2", "the best score"));
    EXPECT_TRUE(other.Ended()) << "saved while the other copy held the folder";
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "blazewick: waiting for another copy of the game to finish saving in the folder of Hiscore.sav in " +
                  Here() + "\n");
    EXPECT_EQ(ReadRaw("Hiscore.sav"), "2");
}

TEST_F(SaveFileWindowsTest, NeverReplaceTakesOnlyAFreeName) {
    WriteRaw("run.replay", "old");
    ::testing::internal::CaptureStderr();
    // Cleared first, so that EEXIST below can only come from this call.
    errno = 0;
    EXPECT_FALSE(WriteSavedFile("run.replay", "new", "the run", SaveOver::NeverReplace));
    EXPECT_EQ(errno, EEXIST);
    EXPECT_TRUE(WriteSavedFile("other.replay", "new", "the run", SaveOver::NeverReplace));
    // A taken name is reported through the result and errno alone, with nothing printed.
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(ReadRaw("run.replay"), "old");
    EXPECT_EQ(ReadRaw("other.replay"), "new");
    EXPECT_TRUE(Temporaries(".").empty());
}

TEST_F(SaveFileWindowsTest, ReadingTellsMissingFromUnreadableAndKeepsToItsLimit) {
    fs::create_directory("a folder");
    WriteRaw("long", "0123456789");
    WriteRaw("crlf", "4200\r\n");
    struct Case {
        const char* path;
        LongerFile longer;
        SavedFileRead::Outcome outcome;
        const char* reason;
        const char* bytes;
    };
    // All are read with a limit of 4 bytes. The ten bytes of "long" are refused whole or cut to
    // "0123", and the six of "crlf" are cut just before the line end. An empty reason means none
    // may be given.
    const Case cases[] = {
        {"missing", LongerFile::Refuse, SavedFileRead::Missing, "", ""},
        {"no folder/missing", LongerFile::Refuse, SavedFileRead::Missing, "", ""},
        {"a folder", LongerFile::Refuse, SavedFileRead::Unreadable, "a folder, not a regular file", ""},
        {"long", LongerFile::Refuse, SavedFileRead::Unreadable, "larger than 4 bytes", ""},
        {"long", LongerFile::Cut, SavedFileRead::Read, "", "0123"},
        {"crlf", LongerFile::Cut, SavedFileRead::Read, "", "4200"},  // binary: the bytes as they are
        {"NUL", LongerFile::Refuse, SavedFileRead::Unreadable, "a device, not a regular file", ""},
    };
    for (const Case& c : cases) {
        // Filled beforehand to show that a refused read empties the string and does not leave old
        // bytes in it.
        std::string read = "stale";
        const SavedFileRead result = ReadSavedFile(c.path, 4, c.longer, read);
        EXPECT_EQ(result.outcome, c.outcome) << c.path;
        EXPECT_EQ(result.reason, c.reason) << c.path;
        EXPECT_EQ(read, c.bytes) << c.path;
    }
    std::string whole;
    ASSERT_EQ(ReadSavedFile("crlf", 100, LongerFile::Refuse, whole).outcome, SavedFileRead::Read);
    EXPECT_EQ(whole, "4200\r\n");
}

TEST_F(SaveFileWindowsTest, StaleTemporaryFilesOfTheSameFileAreRemovedAfterASave) {
    WriteRaw("Hiscore.sav.abc123.tmp", "killed save");
    WriteRaw("Other.sav.abc123.tmp", "another file's");
    // A folder whose name fits the temporary pattern of the same file; the clean-up must pass it
    // over.
    fs::create_directory("Hiscore.sav.zzz999.tmp");
    ASSERT_TRUE(WriteSavedFile("Hiscore.sav", "5", "the best score"));
    EXPECT_FALSE(fs::exists("Hiscore.sav.abc123.tmp"));
    EXPECT_TRUE(fs::exists("Other.sav.abc123.tmp"));
    EXPECT_TRUE(fs::is_directory("Hiscore.sav.zzz999.tmp"));
}

TEST_F(SaveFileWindowsTest, AFolderIsMadeWithItsParentsAndAFileInTheWayIsSaid) {
    EXPECT_TRUE(MakeSavedFolder(Here() + "\\a\\b/c"));
    EXPECT_TRUE(fs::is_directory("a/b/c"));
    EXPECT_TRUE(MakeSavedFolder(Here() + "\\a\\b/c"));  // there already: fine
    WriteRaw("file", "x");
    // Only a nonzero errno is asked for below, so it has to start at zero.
    errno = 0;
    EXPECT_FALSE(MakeSavedFolder(Here() + "\\file\\inside"));
    EXPECT_NE(errno, 0);
}

}  // namespace
