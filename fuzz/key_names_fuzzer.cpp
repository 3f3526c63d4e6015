// Fuzzes the key names: the input is read as a key's name. A name that reads as a key must be
// that key's name but for case (or SDL's ";"), and the key's own name must read back as it;
// the input's first two bytes, read as a code, must give a name that reads back as that code,
// or no name outside 1..511. Any crash or sanitizer report is a finding.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "platform/keys/key_names.h"

namespace {

bool SameButForCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

void CheckCode(int code) {
    const char* name = keys::ScancodeName(code);
    if (name == nullptr) {
        if (code >= 1 && code < keys::kScancodeCount) std::abort();  // a key with no name
        return;
    }
    if (code < 1 || code >= keys::kScancodeCount) std::abort();
    if (name[0] == '\0' || std::strlen(name) >= static_cast<std::size_t>(keys::kMaxKeyNameBytes)) std::abort();
    if (keys::ScancodeFromName(name) != code) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view name(reinterpret_cast<const char*>(data), size);
    const int code = keys::ScancodeFromName(name);
    if (code != keys::ScanUnknown) {
        if (code < 1 || code >= keys::kScancodeCount) std::abort();
        const char* own = keys::ScancodeName(code);
        if (own == nullptr) std::abort();
        if (!SameButForCase(name, own) && !(code == keys::ScanSemicolon && name == ";")) std::abort();
        CheckCode(code);
    }
    if (size >= 2) CheckCode(static_cast<std::int16_t>(data[0] | data[1] << 8));
    return 0;
}
