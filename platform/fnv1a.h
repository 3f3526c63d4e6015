// The 64-bit FNV-1a hash that replay digests are made of: over a whole text at once, or fed a
// byte at a time as a writer's output.
#pragma once

#include <cstdint>
#include <string_view>

constexpr std::uint64_t kFnv1aOffset = 0xcbf29ce484222325ULL;
constexpr std::uint64_t kFnv1aPrime = 0x100000001b3ULL;

constexpr std::uint64_t Fnv1a64Step(std::uint64_t hash, char c) {
    return (hash ^ static_cast<unsigned char>(c)) * kFnv1aPrime;
}

constexpr std::uint64_t Fnv1a64(std::string_view bytes) {
    std::uint64_t hash = kFnv1aOffset;
    for (char c : bytes) hash = Fnv1a64Step(hash, c);
    return hash;
}

// A writer's output that keeps only the hash of what was written: the same value as Fnv1a64 of
// the text, with nothing allocated.
struct Fnv1aSink {
    std::uint64_t hash = kFnv1aOffset;

    Fnv1aSink& operator+=(char c) {
        hash = Fnv1a64Step(hash, c);
        return *this;
    }
    Fnv1aSink& operator+=(const char* text) {
        for (; *text; ++text) hash = Fnv1a64Step(hash, *text);
        return *this;
    }
};
