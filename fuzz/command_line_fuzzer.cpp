// Fuzzes the command line's reading: the input is the words after the program's name, split at
// NUL bytes. Besides any crash or sanitizer report, a finding is a reading that is not the same
// twice, a usage error without its words or its status 2, a play with a problem, a replay that
// no word named, or an answer that does not give the status its action promises.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/command_line.h"

namespace {

std::FILE* g_sink = nullptr;  // /dev/null: the answers are printed, then thrown away

bool SameReading(const CommandLine& a, const CommandLine& b) {
    return a.action == b.action && a.problem == b.problem && a.replay == b.replay;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    g_sink = std::fopen("/dev/null", "w");
    return g_sink ? 0 : 1;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> text(1);
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0) text.emplace_back();
        else text.back() += static_cast<char>(data[i]);
    }
    if (size == 0) text.clear();
    std::vector<const char*> words;
    for (const std::string& w : text) words.push_back(w.c_str());

    const CommandLine line = ParseCommandLine(words);
    if (!SameReading(line, ParseCommandLine(words))) std::abort();
    const std::optional<int> answer = AnswerCommandLine(line, g_sink, g_sink);
    switch (line.action) {
        case CommandAction::Play: {
            if (!line.problem.empty() || answer.has_value()) std::abort();
            if (line.replay.empty()) break;
            bool named = false;
            for (const std::string& w : text) named = named || w == line.replay || w == "--replay=" + line.replay;
            if (!named) std::abort();
            break;
        }
        case CommandAction::Help:
        case CommandAction::Version:
            if (!line.problem.empty() || answer != 0) std::abort();
            break;
        case CommandAction::UsageError:
            if (line.problem.empty() || answer != 2) std::abort();
            break;
    }
    return 0;
}
