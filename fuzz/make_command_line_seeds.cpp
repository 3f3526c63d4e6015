// Writes the command-line fuzzer's seed corpus into the folder given: the words of each command
// line, NUL between them, from every option of the program's table used rightly and wrongly,
// and the usual mistakes.
#include <iostream>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "seed_folder.h"

namespace {

// The words of one command line, NUL between them.
std::string Joined(const std::vector<std::string>& words) {
    std::string bytes;
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (i > 0) bytes += '\0';
        bytes += words[i];
    }
    return bytes;
}

}  // namespace

int main(int argc, char** argv) {
    SeedFolder folder(argc, argv, "make_command_line_seeds");
    if (!folder.Given()) return 2;
    std::vector<std::vector<std::string>> lines = {
        {}, {"--"}, {"stray"}, {"-"}, {""}, {"--", "--help"}, {"--bogus=3"}, {"-help"},
    };
    for (const OptionRow& row : kProgramOptions) {
        const std::string name = row.long_name;
        if (row.argument == nullptr) {
            lines.push_back({name});
            lines.push_back({name + "=yes"});
            lines.push_back({name, "stray"});
        } else {
            lines.push_back({name, "run.replay"});
            lines.push_back({name + "=dir/run.replay"});
            lines.push_back({name});
            lines.push_back({name + "="});
            lines.push_back({name, ""});
            lines.push_back({name, "a", name, "b", "--"});
        }
        if (row.short_name != nullptr) lines.push_back({row.short_name});
    }
    int number = 0;
    for (const auto& words : lines) folder.Write("seed-" + std::to_string(number++), Joined(words));
    std::cout << number << " seeds in " << folder.Path() << "\n";
    return std::cout ? folder.Status() : 1;
}
