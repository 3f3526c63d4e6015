// The compressor of archive members (hash-chain matches, escape byte = least frequent byte)
// and the token writer it shares with tests. Stateless.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// How far back the match finder looks along one hash chain: longer finds slightly better
// matches, shorter packs faster.
constexpr int kDefaultChainLength = 48;

// Appends one literal byte (the escape byte itself goes out doubled).
void EmitLiteral(std::vector<std::uint8_t>& out, std::uint8_t byte, std::uint8_t escape);
// Appends one match: length 4..8195, distance 1..16777216.
void EmitMatch(std::vector<std::uint8_t>& out, std::uint32_t length, std::uint32_t distance, std::uint8_t escape);
// Wraps a token stream in the 9-byte header of a compressed member.
std::vector<std::uint8_t> MakePackedBlock(std::uint32_t unpacked_size, std::uint8_t escape,
                                          const std::vector<std::uint8_t>& tokens);

// The least frequent byte value of `data` (the lowest value among equals).
std::uint8_t LeastFrequentByte(const std::uint8_t* data, std::size_t size);

// The compressed block (header and tokens) of `data`, or false when it would not be smaller
// than the data itself (the member is then stored).
bool CompressMember(const std::uint8_t* data, std::size_t size, std::vector<std::uint8_t>* out,
                    int chain_length = kDefaultChainLength);
