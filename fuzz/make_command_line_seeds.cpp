// Writes the command-line fuzzer's seed corpus into the folder given: the words of each command
// line, NUL between them, from every option of the program's table used rightly and wrongly,
// and the usual mistakes.
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "app/command_line.h"

namespace {

void Write(const std::string& folder, int number, const std::vector<std::string>& words) {
    std::string bytes;
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (i > 0) bytes += '\0';
        bytes += words[i];
    }
    std::ofstream(folder + "/seed-" + std::to_string(number), std::ios::binary) << bytes;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: make_command_line_seeds FOLDER\n";
        return 2;
    }
    const std::string folder = argv[1];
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
    for (const auto& words : lines) Write(folder, number++, words);
    std::cout << number << " seeds in " << folder << "\n";
    return std::cout ? 0 : 1;
}
