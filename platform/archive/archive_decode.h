// The decoder of compressed archive members. Stateless.
#pragma once

#include <cstddef>
#include <cstdint>

// Decodes the token stream `in` (the bytes after the 9-byte header) with escape byte `escape`
// into exactly `out_size` bytes at `out`. False, with `out` partly written, when the stream is
// malformed: a token cut off at the end, a match reaching before the start of the output or
// past its end, an unknown distance size, or a stream that ends before the output is full.
bool DecodeMember(const std::uint8_t* in, std::size_t in_size, std::uint8_t escape, std::uint8_t* out,
                  std::size_t out_size);
