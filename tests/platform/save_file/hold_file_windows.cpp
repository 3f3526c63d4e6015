// Test helper: another process holding a file the way another program would, until its standard
// input closes or a time runs out.
//   hold_file PATH open-shared [MS]   opened for reading, sharing read, write and delete (a
//                                     reader such as another copy of the game), for MS ms
//   hold_file PATH open-unshared [MS] opened for reading, sharing nothing (an editor, a scanner)
//   hold_file FOLDER lock MS     the folder's save lock (blazewick.lock) held for MS ms
// Prints "held" once it holds it; exits 0, or 2 when it cannot.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

std::wstring Widen(const char* utf8) {
    const int length = MultiByteToWideChar(CP_UTF8, 0, utf8, -1, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8, -1, wide.data(), length);
    wide.resize(wcslen(wide.c_str()));
    return wide;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return 2;
    const std::string how = argv[2];
    std::wstring path = Widen(argv[1]);
    DWORD share = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
    DWORD access = GENERIC_READ, disposition = OPEN_EXISTING;
    if (how == "open-unshared") share = 0;
    if (how == "lock") {
        path += L"\\blazewick.lock";
        access |= GENERIC_WRITE;
        disposition = OPEN_ALWAYS;
    }
    const HANDLE file = CreateFileW(path.c_str(), access, share, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        std::fprintf(stderr, "hold_file: cannot open %s: error %lu\n", argv[1], GetLastError());
        return 2;
    }
    if (how == "lock") {
        OVERLAPPED whole{};
        if (!LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK, 0, 1, 0, &whole)) return 2;
        std::printf("held\n");
        std::fflush(stdout);
        Sleep(static_cast<DWORD>(argc > 3 ? std::atoi(argv[3]) : 1000));
        return 0;
    }
    std::printf("held\n");
    std::fflush(stdout);
    if (argc > 3) {
        Sleep(static_cast<DWORD>(std::atoi(argv[3])));
        return 0;
    }
    char byte;
    while (std::fread(&byte, 1, 1, stdin) == 1) {
    }
    CloseHandle(file);
    return 0;
}
