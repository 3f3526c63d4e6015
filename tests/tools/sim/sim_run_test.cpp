// Whole headless runs of blazewick-sim: reproducible dumps, key scripts reaching the game,
// the chosen frames dumped and captured, bad input refused.
#include <SDL_image.h>

#include <string>
#include <vector>

#include "tests/tools/sim/sim_process.h"

namespace {

using SimRun = SimProcessTest;

// Starts the simulator with a seed, a frame count and often a key script, then checks what it
// leaves behind: one JSON line per dumped frame, PNG pictures, or an exit code with a message in
// sim.err. Key script lines give a first frame, a last frame and the keys held between them.
// Frames count from 1, so in a full dump frame N is at index N - 1.
TEST_F(SimRun, SameSeedAndKeysGiveTheSameDumpByteForByte) {
    WriteFile("keys.txt", "30 31 Space\n150 200 Z Left\n160 170 X\n");
    ASSERT_EQ(Sim("--seed 9 --frames 400 --keys keys.txt --dump a.jsonl"), 0)
        << ReadFile(Path("sim.err"));
    ASSERT_EQ(Sim("--seed 9 --frames 400 --keys keys.txt --dump b.jsonl"), 0)
        << ReadFile(Path("sim.err"));
    const std::string a = ReadFile(Path("a.jsonl"));
    // The count also keeps two empty dumps from passing as equal.
    EXPECT_EQ(Lines(a).size(), 400u);
    EXPECT_EQ(a, ReadFile(Path("b.jsonl")));
}

TEST_F(SimRun, SpaceOnTheTitleReachesTheGameScene) {
    WriteFile("keys.txt", "# leave the title\n40 40 Space\n");
    ASSERT_EQ(Sim("--frames 200 --keys keys.txt --dump d.jsonl"), 0) << ReadFile(Path("sim.err"));
    const std::vector<std::string> lines = Lines(ReadFile(Path("d.jsonl")));
    // front(), back() and lines[39] below need these lines to exist, so a wrong count ends the
    // test.
    ASSERT_EQ(lines.size(), 200u);
    EXPECT_NE(lines.front().find(R"("frame":1,)"), std::string::npos);
    EXPECT_NE(lines.front().find(R"("current_scene":0)"), std::string::npos);
    // Index 39 is frame 40, the one frame for which Space is scripted; it must appear as code 57.
    EXPECT_NE(lines[39].find(R"("held":[57])"), std::string::npos) << lines[39];
    EXPECT_NE(lines.back().find(R"("frame":200,)"), std::string::npos);
    EXPECT_NE(lines.back().find(R"("current_scene":1)"), std::string::npos) << lines.back();
}

// Counterpart of the test above: the same 200 frames without Space stay in scene 0, so the key
// causes the change.
TEST_F(SimRun, WithoutKeysTheTitleStays) {
    ASSERT_EQ(Sim("--frames 200 --dump d.jsonl"), 0);
    const std::vector<std::string> lines = Lines(ReadFile(Path("d.jsonl")));
    ASSERT_EQ(lines.size(), 200u);
    EXPECT_NE(lines.back().find(R"("current_scene":0)"), std::string::npos);
}

TEST_F(SimRun, DumpsEveryKthFrameAndTheLast) {
    ASSERT_EQ(Sim("--frames 20 --dump-every 7 --dump d.jsonl"), 0);
    const std::vector<std::string> lines = Lines(ReadFile(Path("d.jsonl")));
    // Multiples of 7 up to 20 give frames 7 and 14; frame 20 is added as the last.
    ASSERT_EQ(lines.size(), 3u);
    // rfind from position 0 matches only at the start of the line, and the comma keeps 7 from
    // matching 70.
    EXPECT_EQ(lines[0].rfind(R"({"frame":7,)", 0), 0u) << lines[0];
    EXPECT_EQ(lines[1].rfind(R"({"frame":14,)", 0), 0u) << lines[1];
    EXPECT_EQ(lines[2].rfind(R"({"frame":20,)", 0), 0u) << lines[2];
}

TEST_F(SimRun, EscapeEndsTheRunAndItsLastFrameIsStillDumped) {
    WriteFile("keys.txt", "13 13 Escape\n");
    ASSERT_EQ(Sim("--frames 100 --dump-every 5 --keys keys.txt --dump d.jsonl"), 0);
    const std::vector<std::string> lines = Lines(ReadFile(Path("d.jsonl")));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1].rfind(R"({"frame":10,)", 0), 0u) << lines[1];
    // Escape is seen before frame 13 is drawn: frame 12 was the last one presented.
    EXPECT_EQ(lines[2].rfind(R"({"frame":12,)", 0), 0u) << lines[2];
}

TEST_F(SimRun, ShotIsTheFramesPictureAt640By480) {
    // The later frame is asked for first, so the order of the --shot options must not matter.
    ASSERT_EQ(Sim("--frames 10 --shot 10:shot.png --shot 3:early.png"), 0)
        << ReadFile(Path("sim.err"));
    for (const char* name : {"shot.png", "early.png"}) {
        SDL_Surface* picture = IMG_Load(Path(name).c_str());
        // A null picture must end the test before its size is read.
        ASSERT_NE(picture, nullptr) << name;
        EXPECT_EQ(picture->w, 640);
        EXPECT_EQ(picture->h, 480);
        SDL_FreeSurface(picture);
    }
}

TEST_F(SimRun, BadInputExitsWithCodeTwoAndSaysWhy) {
    WriteFile("bad.txt", "1 5 Space\n7 3 Z\n");
    EXPECT_EQ(Sim("--keys bad.txt --frames 10"), 2);
    EXPECT_NE(ReadFile(Path("sim.err")).find("line 2"), std::string::npos);
    EXPECT_EQ(Sim("--keys missing.txt --frames 10"), 2);
    EXPECT_EQ(Sim("--frames ten"), 2);
    EXPECT_NE(ReadFile(Path("sim.err")).find("--frames"), std::string::npos);
    EXPECT_EQ(Sim("--frames 5 --workdir no/such/dir"), 2);
}

}  // namespace
