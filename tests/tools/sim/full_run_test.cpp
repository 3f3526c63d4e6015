// A whole visit of the game in the simulator: the title, a run played from a key script until
// the ship is destroyed, the result screen with the score, back to the title, and the best
// score left on disk.
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/tools/sim/sim_process.h"

namespace {

class FullRun : public SimProcessTest {
protected:
    // The integer after the first "name": in a dump line, or -1 when there is none.
    static long long IntAfter(const std::string& line, const std::string& name) {
        const std::string key = "\"" + name + "\":";
        const std::size_t at = line.find(key);
        if (at == std::string::npos) return -1;
        return std::atoll(line.c_str() + at + key.size());
    }
};

TEST_F(FullRun, TitleGameResultAndBackWithTheBestScoreOnDisk) {
    // Z held throughout; Space tapped every 150 frames leaves the title and the result screen
    // (and does nothing in the game). The ship stays put and fires until it is destroyed.
    {
        std::ofstream keys(Path("keys.txt"));
        keys << "1 40000 Z\n";
        for (int frame = 40; frame <= 40000; frame += 150) keys << frame << ' ' << frame << " Space\n";
    }
    ASSERT_FALSE(std::filesystem::exists(dir_ / "work" / "Hiscore.sav"));
    ASSERT_EQ(Sim("--seed 3 --frames 40000 --keys keys.txt --dump d.jsonl --dump-every 10 --no-render"),
              0)
        << ReadFile(Path("sim.err"));

    std::vector<long long> scenes;  // each scene once per visit, in order
    long long result_score = -1;
    long long best_score = 0;
    std::istringstream dump(ReadFile(Path("d.jsonl")));
    for (std::string line; std::getline(dump, line);) {
        const long long scene = IntAfter(line, "current_scene");
        if (scenes.empty() || scenes.back() != scene) {
            scenes.push_back(scene);
            if (scene == 2 && result_score < 0) result_score = IntAfter(line, "final_score");
        }
        const long long high = IntAfter(line, "high_score");
        if (high > best_score) best_score = high;
    }
    ASSERT_GE(scenes.size(), 4u) << "the run did not come back to the title";
    EXPECT_EQ((std::vector<long long>(scenes.begin(), scenes.begin() + 4)),
              (std::vector<long long>{0, 1, 2, 0}));
    EXPECT_GT(result_score, 0);  // the ship scored before it was destroyed
    EXPECT_GE(best_score, result_score);

    const std::string saved = ReadFile(Path("work/Hiscore.sav"));
    ASSERT_FALSE(saved.empty());
    EXPECT_EQ(std::atoll(saved.c_str()), best_score);
}

}  // namespace
