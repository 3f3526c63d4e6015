// The list of kept runs driven through the simulator's scripts, in this process: what it shows
// of the replays folder (newest first, date, score, level, length; none; a file that cannot be
// read), where it opens from, and a chosen run watched and the list shown again after it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/replay/replay_file.h"
#include "platform/sdl/sim_hooks.h"
#include "shell/run_replay.h"
#include "shell/scene_manager.h"
#include "tests/tools/sim/sim_process.h"
#include "tools/sim/sim_run.h"

namespace {

constexpr const char* kRun = "run-20260101-000000-00-00000000.replay";

class SimReplayList : public SimProcessTest {
protected:
    void SetUp() override {
        SimProcessTest::SetUp();
        CopyArchivesToWork();
        std::filesystem::create_directories(dir_ / "work" / "replays");
    }
    // A session that ends while watching leaves the watch as it was: none carries over.
    void TearDown() override {
        watch = Watch{};
        SimProcessTest::TearDown();
    }

    // A kept run's file holding only what the list reads right: its header.
    void Kept(const std::string& name, std::int64_t date, std::int32_t score, std::int32_t level,
              std::uint32_t frames) {
        ReplayHeader h{};
        h.date = date;
        h.score = score;
        h.level = level;
        h.frames = frames;
        const std::vector<KeyRun> runs = {{0, frames}};
        const std::vector<std::uint64_t> digests(frames / kReplayDigestEvery, 0);
        WriteFile("work/replays/" + name, EncodeReplay(h, runs, digests));
    }

    // A real run of `frames` frames, recorded by the simulator, kept under `name`.
    ReplayHeader Recorded(const std::string& name) {
        WriteFile("rec.txt", "40 40 Space\n300 390 Z\n320 350 Left\n");
        SimConfig config;
        config.frames = 400;
        config.no_render = true;
        config.keys_path = Path("rec.txt");
        config.record_path = Path("work/replays/" + name);
        config.workdir = Path("work");
        std::string error;
        EXPECT_EQ(RunSimulation(config, error), 0) << error;
        Replay replay;
        EXPECT_TRUE(ReadReplay(Path("work/replays/" + name).c_str(), replay, error)) << error;
        return replay.header;
    }

    // What the run showed: each tick's page, the list's rows, the frames of a watched run.
    struct Tick {
        int frame, tick;
        std::string page;
    };
    struct Seen {
        std::vector<Tick> pages;
        std::vector<std::string> list;    // the list's rows, as first seen
        std::vector<int> watched_frames;  // frames presented while a run was watched
        int last_scene = -1;              // the scene of the last frame
    };

    Seen Run(const std::string& keys, int frames) {
        WriteFile("keys.txt", keys);
        SimConfig config;
        config.frames = frames;
        config.no_render = true;
        config.keys_path = Path("keys.txt");
        config.workdir = Path("work");
        Seen seen;
        config.tick_observer = [&seen](int frame, int tick) {
            const std::string page = sim_hooks::OverlayPageShown();
            seen.pages.push_back(Tick{frame, tick, page});
            if (page == "Replays" && seen.list.empty()) seen.list = sim_hooks::OverlayRows();
        };
        config.observer = [&seen](int frame) {
            if (watch.status != WatchStatus::None) seen.watched_frames.push_back(frame);
            seen.last_scene = scene_manager.current_scene;
        };
        std::string error;
        EXPECT_EQ(RunSimulation(config, error), 0) << error;
        return seen;
    }

    static bool Showed(const Seen& seen, const std::string& page, int after_frame) {
        for (const Tick& t : seen.pages)
            if (t.frame > after_frame && t.page == page) return true;
        return false;
    }
    static std::string PageAt(const Seen& seen, int frame, int tick) {
        for (const Tick& t : seen.pages)
            if (t.frame == frame && t.tick == tick) return t.page;
        return "(none)";
    }
};

TEST_F(SimReplayList, ShowsTheKeptRunsNewestFirstWithTheirFigures) {
    // Named out of order on purpose: the newest by name comes first, whatever the file order.
    Kept("run-20260304-050600-01-00001200.replay", 1772600760, 1200, 3, 3725);
    Kept("run-20251231-235959-00-00987654.replay", 1767225599, 987654, 12, 60 * 60 * 12 + 59);
    Kept("run-20260304-050600-00-00000000.replay", 1772600760, 0, 1, 59);
    WriteFile("work/replays/notes.txt", "not a run: left out\n");
    const Seen seen = Run("10 10 R\n10.2 10.2 Backspace\n", 12);
    const std::vector<std::string> expected = {
        "2026-03-04 05:06 | score 1200 | level 3    1:02",
        "2026-03-04 05:06 | score 0 | level 1    0:00",
        "2025-12-31 23:59 | score 987654 | level 12    12:00",
    };
    EXPECT_EQ(seen.list, expected);
    EXPECT_FALSE(Showed(seen, "Replays", 10)) << "Backspace leaves the list";
}

TEST_F(SimReplayList, NoneKeptAndAFileThatCannotBeRead) {
    struct Case {
        const char* what;
        bool folder;
        const char* broken;  // bytes of one kept run's file, nullptr: none
        std::vector<std::string> rows;
    };
    const Case cases[] = {
        {"no folder yet", false, nullptr, {"No replays kept yet"}},
        {"an empty folder", true, nullptr, {"No replays kept yet"}},
        // The date from the file's name: its header cannot be trusted.
        {"a file that is no replay", true, "garbage", {"2026-01-01 00:00 | cannot be watched"}},
        {"a header cut short", true, "BZWKRUN\n\x01", {"2026-01-01 00:00 | cannot be watched"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(Path("work/replays"));
        if (c.folder) std::filesystem::create_directories(Path("work/replays"));
        if (c.broken) WriteFile(std::string("work/replays/") + kRun, c.broken);
        // Opened twice, and Enter on its row each time: nothing to watch, the list stays.
        testing::internal::CaptureStderr();
        const Seen seen = Run("10 10 R\n10.2 10.2 Return\n10.4 10.4 Backspace\n20 20 R\n20.2 20.2 Return\n"
                              "20.4 20.4 Backspace\n",
                              24);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(seen.list, c.rows);
        EXPECT_TRUE(seen.watched_frames.empty());
        EXPECT_EQ(PageAt(seen, 10, 3), "Replays") << "Enter on the row closed the list";
        EXPECT_EQ(PageAt(seen, 20, 3), "Replays") << "Enter on the row closed the list";
        const std::size_t said = err.find(kRun);
        if (c.broken) {
            ASSERT_NE(said, std::string::npos) << err;
            EXPECT_NE(err.find("cannot watch the kept run"), std::string::npos) << err;
            EXPECT_EQ(err.find(kRun, said + 1), std::string::npos) << "said once only:\n" << err;
        } else {
            EXPECT_EQ(err, "");
        }
    }
}

TEST_F(SimReplayList, AFileWithAGoodHeaderIsCheckedWholeBeforeItIsListedAsARun) {
    // A real run cut short, one byte flipped in its keys, and grown past what a run can be:
    // each header reads right, and each is listed as damaged, never as a run to watch.
    Recorded(kRun);
    const std::string whole = ReadFile(Path(std::string("work/replays/") + kRun));
    ASSERT_GT(whole.size(), kReplayHeaderBytes + 16);
    std::string flipped = whole;
    flipped[kReplayHeaderBytes + 4] = static_cast<char>(flipped[kReplayHeaderBytes + 4] ^ 0x5A);
    const std::string cases[] = {whole.substr(0, whole.size() - 9), flipped,
                                 whole + std::string(kMaxReplayBytes, '\0')};
    for (const std::string& bytes : cases) {
        SCOPED_TRACE(bytes.size());
        WriteFile(std::string("work/replays/") + kRun, bytes);
        ReplayHeader header;
        std::string reason;
        ASSERT_TRUE(DecodeReplayHeader(bytes, header, reason)) << reason;
        testing::internal::CaptureStderr();
        const Seen seen = Run("10 10 R\n10.2 10.2 Return\n10.4 10.4 Backspace\n", 12);
        const std::string err = testing::internal::GetCapturedStderr();
        ASSERT_EQ(seen.list.size(), 1u);
        EXPECT_EQ(seen.list[0], "2026-01-01 00:00 | cannot be watched");
        EXPECT_TRUE(seen.watched_frames.empty());
        EXPECT_NE(err.find("cannot watch the kept run"), std::string::npos) << err;
    }
}

TEST_F(SimReplayList, AChosenRunIsWatchedAndTheListShowsAgain) {
    const ReplayHeader h = Recorded(kRun);
    ASSERT_GT(h.frames, 60u);
    // The list shows again before the frame after the run's last, or the frame Backspace stopped it.
    const int back = 10 + static_cast<int>(h.frames), stop = 40;
    const std::string after_end = std::to_string(back) + ".2 " + std::to_string(back) + ".2 Backspace\n";
    struct Case {
        const char* what;
        std::string keys;
        int back;           // the frame before which the list shows again
        const char* under;  // the page Backspace on the list goes back to ("" none: the title)
    };
    const Case cases[] = {
        {"R on the title, to the run's end", "10 10 R\n10.2 10.2 Return\n" + after_end, back, ""},
        {"from the title's menu, stopped by Backspace",
         "10 10 P\n10.2 10.2 Down\n10.4 10.4 Return\n10.6 10.6 Return\n"
         "40 40 Backspace\n40.2 40.2 Backspace\n",
         stop, "Menu"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing::internal::CaptureStderr();
        const Seen seen = Run(c.keys, back + 20);
        testing::internal::GetCapturedStderr();
        ASSERT_FALSE(seen.watched_frames.empty());
        // Watched from the frame after the choice, in one stretch, up to the list.
        EXPECT_EQ(seen.watched_frames.front(), 10);
        EXPECT_EQ(seen.watched_frames.back(), c.back - 1);
        EXPECT_EQ(static_cast<int>(seen.watched_frames.size()), c.back - 10);
        EXPECT_EQ(PageAt(seen, c.back, 1), "Replays");
        EXPECT_EQ(PageAt(seen, c.back, 3), c.under[0] ? c.under : "(none)");
        // The title again, whichever scene the watched run was in.
        EXPECT_EQ(seen.last_scene, 0);
    }
}

TEST_F(SimReplayList, PWhileWatchingPausesThePlaybackNotTheGame) {
    Recorded(kRun);
    WriteFile("keys.txt", "10 10 R\n10.2 10.2 Return\n20 20 P\n");
    SimConfig config;
    config.frames = 40;
    config.no_render = true;
    config.keys_path = Path("keys.txt");
    config.workdir = Path("work");
    bool page_opened = false;
    config.tick_observer = [&page_opened](int frame, int) { page_opened = page_opened || frame > 10; };
    std::uint32_t played = 0;
    config.observer = [&played](int) { played = watch.frame; };
    std::string error;
    ASSERT_EQ(RunSimulation(config, error), 0) << error;
    EXPECT_FALSE(page_opened) << "P opened a page while watching";
    EXPECT_EQ(played, 10u) << "frames 10 to 19 played, then paused";
}

TEST_F(SimReplayList, TheReplaysItemIsOfferedOffTheRunOnly) {
    struct Case {
        const char* what;
        const char* keys;
        std::vector<std::string> rows;
    };
    const Case cases[] = {
        {"on the title, its menu", "10 10 P\n", {"Start", "Replays", "Options", "Controls", "Quit"}},
        {"in a run", "40 40 Space\n300 300 P\n", {"Resume", "Options", "Controls", "Quit"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFile("keys.txt", c.keys);
        SimConfig config;
        config.frames = 310;
        config.keys_path = Path("keys.txt");
        config.workdir = Path("work");
        std::vector<std::string> rows;
        config.tick_observer = [&rows](int, int) {
            if (rows.empty()) rows = sim_hooks::OverlayRows();
        };
        std::string error;
        testing::internal::CaptureStderr();
        EXPECT_EQ(RunSimulation(config, error), 0) << error;
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(rows, c.rows);
    }
}

}  // namespace
