// The simulator's practice modes on a kept run (--replay FILE with one of them): played to a
// frame and dumped (--stop-at), watched to its end and seeked about with a dump after each
// seek (--seek), or taken over at a frame and played on from a key script (--take-over).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct SimConfig;

constexpr std::size_t kMaxSimSeeks = 100000;  // frames in one --seek list

struct SimPractice {
    enum class Mode { None, StopAt, Seek, TakeOver };
    Mode mode = Mode::None;
    std::uint32_t stop_at = 0;          // --stop-at F: 1.. ; past the run's end it stops at its end
    std::vector<std::uint32_t> seeks;   // --seek F1,F2,...: each clamped to the run
    std::uint32_t take_over = 0;        // --take-over F: 1 .. below the run's last frame
    std::string dump_path;              // --dump: the practice dumps go here, not the frame dumps
};

// One of --stop-at, --seek, --take-over and its value into `practice`; false with `error`.
bool ReadPracticeOption(std::string_view name, std::string_view value, SimPractice& practice, std::string& error);
// After the whole command line: what a practice mode needs and excludes, said in `error`.
// A practice mode's --dump is taken for its own dumps.
bool CheckPracticeOptions(SimConfig& config, std::string& error);

// --- the run, fed by sim_run.cpp ---
// Before the replay is read: its watch keeps snapshots, the dump file is opened. 0, or the
// exit code with `error`.
int StartPractice(const SimConfig& config, std::string& error);
// The frames to take off the program's to index the key script: the take-over frame.
int PracticeKeysFrom(const SimConfig& config);
// After every presented frame.
void PracticeAfterFrame(const SimConfig& config);
// After the program: what the mode says, printed; the exit code, with `error` on failure.
int FinishPractice(const SimConfig& config, std::string& error);
