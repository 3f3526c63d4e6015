// What a name may hold, checked by code point with ICU's Unicode categories.
#include <openssl/evp.h>
#include <unicode/uchar.h>

#include <cstdint>
#include <string>

#include "board/names.h"

namespace {

// One code point from valid, shortest-form UTF-8 at `at`; false on a broken sequence.
bool NextCodePoint(std::string_view s, std::size_t& at, char32_t& cp) {
    // Plain char may be signed, so bytes from 0x80 up would come out negative and spoil the
    // comparisons and shifts below.
    const auto b = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char c = b(at);
    int extra;
    char32_t min;
    if (c < 0x80) { cp = c; at += 1; return true; }
    // The lead byte gives the number of continuation bytes and the first payload bits; `min` is
    // the smallest code point that needs that length. For C3 A9, extra is 1 and cp starts as 3,
    // then becomes (3 << 6) | 0x29 = 0xE9.
    if ((c & 0xE0) == 0xC0) { extra = 1; cp = c & 0x1F; min = 0x80; }
    else if ((c & 0xF0) == 0xE0) { extra = 2; cp = c & 0x0F; min = 0x800; }
    else if ((c & 0xF8) == 0xF0) { extra = 3; cp = c & 0x07; min = 0x10000; }
    else return false;
    for (int i = 1; i <= extra; ++i) {
        // Stops a sequence cut off by the end of the name before a byte past it is read.
        if (at + static_cast<std::size_t>(i) >= s.size()) return false;
        const unsigned char k = b(at + static_cast<std::size_t>(i));
        if ((k & 0xC0) != 0x80) return false;
        cp = (cp << 6) | (k & 0x3F);
    }
    // Refuses overlong forms, values past Unicode's end and the surrogates. C0 AF decodes to 0x2F,
    // below its min of 0x80, so a slash can't slip in under a second spelling.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    // Moves on only after success; a failed call leaves `at` where it was.
    at += static_cast<std::size_t>(extra) + 1;
    return true;
}

// Characters that show nothing or reorder what follows, which the C library may still class
// as letters or leave unclassed: fillers, joiners, marks of direction, the soft hyphen.
bool Invisible(char32_t cp) {
    return cp == 0x00AD || cp == 0x034F || cp == 0x061C || cp == 0x115F || cp == 0x1160 || cp == 0x17B4 ||
           cp == 0x17B5 || cp == 0x180E || (cp >= 0x200B && cp <= 0x200F) || (cp >= 0x202A && cp <= 0x202E) ||
           (cp >= 0x2060 && cp <= 0x206F) || cp == 0x3164 || cp == 0xFEFF || cp == 0xFFA0 ||
           (cp >= 0xFE00 && cp <= 0xFE0F) || (cp >= 0xE0000 && cp <= 0xE0FFF) || (cp >= 0x1D173 && cp <= 0x1D17A);
}

bool Letter(char32_t cp) { return (U_GET_GC_MASK(static_cast<UChar32>(cp)) & U_GC_L_MASK) != 0; }
// Decimal digits of any script count, but superscripts and fractions have other categories and do
// not.
bool Digit(char32_t cp) { return u_charType(static_cast<UChar32>(cp)) == U_DECIMAL_DIGIT_NUMBER; }
// The vowel signs and accents that scripts such as Devanagari write letters with.
bool Mark(char32_t cp) { return (U_GET_GC_MASK(static_cast<UChar32>(cp)) & U_GC_M_MASK) != 0; }

}  // namespace

bool CheckName(std::string_view name, std::string& reason) {
    if (name.empty()) {
        reason = "the name is empty";
        return false;
    }
    int count = 0;
    // A combining mark needs a letter before it, directly or through other marks. An accent after
    // "e" passes; the same accent after "-" or at the start is refused.
    bool after_letter = false;
    for (std::size_t at = 0; at < name.size();) {
        char32_t cp;
        if (!NextCodePoint(name, at, cp)) {
            reason = "the name is not valid UTF-8";
            return false;
        }
        // Counts code points, not bytes or visible characters: a letter followed by a separate
        // accent uses two of the sixteen. The message spells the limit out, so it has to change
        // along with kMaxNameCharacters.
        if (++count > kMaxNameCharacters) {
            reason = "the name is longer than 16 characters";
            return false;
        }
        const bool allowed = cp == ' ' || cp == '-' || cp == '_' || cp == '.' ||
                             (!Invisible(cp) && (Letter(cp) || Digit(cp) || (after_letter && Mark(cp))));
        after_letter = allowed && (Letter(cp) || Mark(cp));
        if (!allowed) {
            // Picks the most specific reason, controls before invisible characters. A tab is
            // reported as a control character, U+200B as an invisible one.
            reason = cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp < 0xA0) ? "the name holds a control character"
                     : Invisible(cp)                                  ? "the name holds an invisible character"
                                                                      : "the name holds a character other than letters, digits, space, '-', '_' and '.'";
            return false;
        }
    }
    // Looking at single bytes is enough, because the loop lets through no space other than the
    // ASCII one.
    if (name.front() == ' ' || name.back() == ' ') {
        reason = "the name starts or ends with a space";
        return false;
    }
    return true;
}

bool CheckKey(std::string_view key) {
    if (key.size() != 32) return false;
    // Capitals are refused rather than folded, so a key has a single spelling and therefore a
    // single hash.
    for (char c : key)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

std::string Sha256Hex(std::string_view bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha256(), nullptr);
    static const char hex[] = "0123456789abcdef";
    std::string out;
    for (unsigned int i = 0; i < length; ++i) {
        // High half first: byte 0xAB becomes "ab", and the 32 bytes of a SHA-256 digest become 64
        // characters.
        out += hex[digest[i] >> 4];
        out += hex[digest[i] & 15];
    }
    return out;
}
