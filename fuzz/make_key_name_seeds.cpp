// Writes the key name fuzzer's seed corpus into the folder given: every key's name, one a file.
#include <string>

#include "platform/keys/key_names.h"
#include "seed_folder.h"

int main(int argc, char** argv) {
    SeedFolder folder(argc, argv, "make_key_name_seeds");
    if (!folder.Given()) return 2;
    for (int code = 1; code < keys::kScancodeCount; ++code)
        folder.Write("key_" + std::to_string(code), keys::ScancodeName(code));
    return folder.Status();
}
