// The daily seeds: HMAC-SHA256 of the day's date under the board's secret.
#include <openssl/hmac.h>
#include <openssl/rand.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <ctime>

#include "board/daily.h"
#include "platform/save_file.h"

namespace {
constexpr std::size_t kSecretBytes = 32;
constexpr const char kHex[] = "0123456789abcdef";
}  // namespace

bool LoadDailySecret(const std::string& data_dir, std::string& secret, std::string& error) {
    const std::string path = data_dir + "/daily.secret";
    std::string text;
    const SavedFileRead read = ReadSavedFile(path.c_str(), 1024, LongerFile::Refuse, text);
    if (read.outcome == SavedFileRead::Unreadable) {
        error = "the daily secret " + PlaceOf(path) + " cannot be read: " + read.reason;
        return false;
    }
    // An unreadable file has already stopped the start and a file that was read is settled here,
    // so only the remaining outcome goes on to make a new secret.
    if (read.outcome == SavedFileRead::Read) {
        while (!text.empty() && text.back() == '\n') text.pop_back();
        // kHex holds lowercase digits only, so a secret written in uppercase is refused too.
        if (text.size() != kSecretBytes * 2 || text.find_first_not_of(kHex) != std::string::npos) {
            error = "the daily secret " + PlaceOf(path) + " is not 64 hex digits; it is left as it is";
            return false;
        }
        // The secret stays as its 64 hex characters, and DailySeed keys the HMAC with that text.
        // Decoding it to 32 bytes would change every day's seed.
        secret = text;
        return true;
    }
    unsigned char random[kSecretBytes];
    if (RAND_bytes(random, sizeof random) != 1) {
        error = "no random bytes for the daily secret " + PlaceOf(path);
        return false;
    }
    text.clear();
    for (unsigned char b : random) {
        text += kHex[b >> 4];
        text += kHex[b & 15];
    }
    // Only the board's own user may read it.
    const mode_t old = umask(077);
    const bool saved = WriteSavedFile(path.c_str(), text + "\n", "the daily secret", SaveOver::NeverReplace);
    // The umask belongs to the whole process, so it is put back before either result is handled.
    // umask cannot fail, so errno below is still the one the write left.
    umask(old);
    if (!saved) {
        if (errno == EEXIST) return LoadDailySecret(data_dir, secret, error);  // another board made it first
        error = "the daily secret " + PlaceOf(path) + " cannot be made";
        return false;
    }
    secret = text;
    return true;
}

std::string DayOf(std::int64_t seconds) {
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char text[16];
    std::strftime(text, sizeof text, "%Y-%m-%d", &tm);
    return text;
}

std::int64_t DayStart(std::int64_t seconds) {
    // Rounds down for times before 1970 as well: -1 gives (-1 - 86399) / 86400 = -1, the day
    // before, where plain division would give 0.
    const std::int64_t day = seconds >= 0 ? seconds / 86400 : (seconds - 86399) / 86400;
    return day * 86400;
}

bool ParseDay(const std::string& day, std::int64_t& start) {
    if (day.size() != 10 || day[4] != '-' || day[7] != '-') return false;
    // With every position known to be a digit, std::stoi below can neither throw nor accept a sign
    // or a space.
    for (int i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (day[static_cast<std::size_t>(i)] < '0' || day[static_cast<std::size_t>(i)] > '9') return false;
    std::tm tm{};
    tm.tm_year = std::stoi(day.substr(0, 4)) - 1900;
    tm.tm_mon = std::stoi(day.substr(5, 2)) - 1;
    tm.tm_mday = std::stoi(day.substr(8, 2));
    if (tm.tm_year < 70) return false;
    // timegm carries fields that are out of range instead of failing, so the comparison below is
    // what catches them. `start` is written even when the answer is false, so callers must test
    // the result first.
    start = static_cast<std::int64_t>(timegm(&tm));
    return DayOf(start) == day;  // 2027-02-30 comes back as another day
}

std::uint64_t DailySeed(const std::string& secret, const std::string& day) {
    unsigned char mac[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    HMAC(EVP_sha256(), secret.data(), static_cast<int>(secret.size()),
         reinterpret_cast<const unsigned char*>(day.data()), day.size(), mac, &length);
    std::uint64_t seed = 0;
    // The first 8 bytes of the MAC, most significant first, so the seed is the same whatever the
    // machine's byte order.
    for (int i = 0; i < 8; ++i) seed = seed << 8 | mac[i];
    return seed;
}
