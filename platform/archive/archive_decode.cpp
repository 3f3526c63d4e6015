// The decoder of compressed archive members: literal runs, escaped escape bytes, matches.
// Stateless.
#include "platform/archive/archive_decode.h"

#include <cstring>

bool DecodeMember(const std::uint8_t* in, std::size_t in_size, std::uint8_t escape, std::uint8_t* out,
                  std::size_t out_size) {
    const std::uint8_t* ip = in;
    const std::uint8_t* const iend = in + in_size;
    std::uint8_t* op = out;
    std::uint8_t* const oend = out + out_size;
    while (ip < iend) {
        // Everything up to the next escape byte is a literal; most of a picture or a sound is.
        const void* found = std::memchr(ip, escape, static_cast<std::size_t>(iend - ip));
        const std::uint8_t* run_end = found ? static_cast<const std::uint8_t*>(found) : iend;
        const std::size_t run = static_cast<std::size_t>(run_end - ip);
        if (run > static_cast<std::size_t>(oend - op)) return false;
        std::memcpy(op, ip, run);
        op += run;
        ip = run_end;
        if (ip == iend) break;

        ++ip;  // the escape byte
        if (ip == iend) return false;
        std::uint32_t c = *ip++;
        if (c == escape) {
            if (op == oend) return false;
            *op++ = escape;
            continue;
        }
        if (c > escape) --c;
        std::uint32_t length = c >> 3;
        if (c & 4) {
            if (ip == iend) return false;
            length |= static_cast<std::uint32_t>(*ip++) << 5;
        }
        length += 4;
        const std::uint32_t distance_bytes = (c & 3) + 1;
        if (distance_bytes == 4) return false;  // no such token
        if (static_cast<std::size_t>(iend - ip) < distance_bytes) return false;
        std::uint32_t distance = ip[0];
        if (distance_bytes > 1) distance |= static_cast<std::uint32_t>(ip[1]) << 8;
        if (distance_bytes > 2) distance |= static_cast<std::uint32_t>(ip[2]) << 16;
        ip += distance_bytes;
        distance += 1;
        if (distance > static_cast<std::size_t>(op - out)) return false;
        if (length > static_cast<std::size_t>(oend - op)) return false;

        const std::uint8_t* src = op - distance;
        if (distance >= length) {
            std::memcpy(op, src, length);
        } else if (distance == 1) {
            std::memset(op, *src, length);
        } else {
            // The source overlaps what is being written: the last `distance` bytes repeat.
            for (std::uint32_t i = 0; i < length; ++i) op[i] = src[i];
        }
        op += length;
    }
    return op == oend;
}
