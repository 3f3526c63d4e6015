// A GUI program has no console, so --help, --version and the one-line reports of trouble would
// go nowhere when the game is started from one: before main runs, standard output and error
// that lead nowhere are joined to the console of the program that started the game, if any.
// Output already sent to a file or a pipe stays there.
#include <windows.h>

#include <cstdio>

namespace {

bool LeadsNowhere(DWORD which) {
    const HANDLE handle = GetStdHandle(which);
    return handle == nullptr || handle == INVALID_HANDLE_VALUE || GetFileType(handle) == FILE_TYPE_UNKNOWN;
}

struct JoinParentConsole {
    JoinParentConsole() {
        const bool out = LeadsNowhere(STD_OUTPUT_HANDLE), err = LeadsNowhere(STD_ERROR_HANDLE);
        if (!out && !err) return;
        if (!AttachConsole(ATTACH_PARENT_PROCESS)) return;  // started from Explorer: nowhere to print
        if (out) std::freopen("CONOUT$", "w", stdout);
        if (err) std::freopen("CONOUT$", "w", stderr);
    }
};

const JoinParentConsole join_parent_console;

}  // namespace
