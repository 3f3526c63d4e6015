// Every Windows program of ours writes its standard output and error, and reads its standard
// input, in binary mode: a line ends in "\n" as on POSIX, so what a test or a script reads of it
// is what the program printed. Set before main runs.
#include <fcntl.h>
#include <io.h>

#include <cstdio>

namespace {

struct BinaryStdio {
    BinaryStdio() {
        _setmode(_fileno(stdin), _O_BINARY);
        _setmode(_fileno(stdout), _O_BINARY);
        _setmode(_fileno(stderr), _O_BINARY);
    }
};

const BinaryStdio binary_stdio;

}  // namespace
