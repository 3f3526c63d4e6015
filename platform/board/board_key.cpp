// The player's key: made from getrandom, kept through the one atomic writer.
#include "platform/board/board_key.h"

#include <sys/random.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "platform/save_file.h"

namespace {

// Reads the key file, and makes one only when the file is missing. LoadBoardKey takes a file's
// text only when IsBoardKey agrees; for a new key it draws bytes through RandomBytes, spells them
// as hex and saves them before handing the key out, so a key that could not be saved is never
// used.
constexpr std::size_t kKeyFileLimit = 256;  // a key and a line break, with room to spare

bool RandomBytes(unsigned char* out, std::size_t size, std::string& reason) {
    std::size_t got = 0;
    while (got < size) {
        // getrandom may give fewer bytes than asked or be interrupted by a signal, so the loop
        // goes on from `got` until the buffer is full.
        const ssize_t n = getrandom(out + got, size - got, 0);
        if (n < 0) {
            if (errno == EINTR) continue;
            reason = std::strerror(errno);
            return false;
        }
        got += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

bool IsBoardKey(const std::string& text) {
    if (text.size() != kBoardKeyDigits) return false;
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

bool LoadBoardKey(const std::string& path, std::string& key, std::string& error) {
    std::string bytes;
    const SavedFileRead read = ReadSavedFile(path.c_str(), kKeyFileLimit, LongerFile::Refuse, bytes);
    if (read.outcome == SavedFileRead::Unreadable) {
        error = "the board key " + PlaceOf(path) + " cannot be read (" + read.reason + "); it is left as it is";
        return false;
    }
    if (read.outcome == SavedFileRead::Read) {
        while (!bytes.empty() && (bytes.back() == '\n' || bytes.back() == '\r')) bytes.pop_back();
        if (!IsBoardKey(bytes)) {
            error = "the board key " + PlaceOf(path) + " holds no key (32 hex digits); it is left as it is";
            return false;
        }
        key = bytes;
        return true;
    }
    unsigned char random[kBoardKeyDigits / 2];
    std::string reason;
    if (!RandomBytes(random, sizeof random, reason)) {
        error = "cannot make the board key " + PlaceOf(path) + ": the system's random source failed (" + reason + ")";
        return false;
    }
    static const char kHex[] = "0123456789abcdef";
    std::string made;
    // Each byte gives two digits, the high four bits first: 0x3f becomes "3f", and 16 bytes make
    // the 32 digits.
    for (unsigned char b : random) {
        made += kHex[b >> 4];
        made += kHex[b & 15];
    }
    // NeverReplace: another copy of the game that made one first keeps its key.
    if (!WriteSavedFile(path.c_str(), made + "\n", "the board key", SaveOver::NeverReplace)) {
        // The other copy's file is read by a second pass through this function, so both end up
        // with the same key.
        if (errno == EEXIST) return LoadBoardKey(path, key, error);
        error = "cannot make the board key " + PlaceOf(path);
        return false;
    }
    // Only the player reads it.
    chmod(path.c_str(), 0600);
    key = made;
    return true;
}
