// The result scene: the run's score rising over the background; Space returns to the title.
// `scroll` lives on from one visit to the next; `final_score` is written by the game scene.
#pragma once

#include <cstdint>

#include "shell/scene_manager.h"

struct ResultState {
    std::int32_t scroll;  // upward offset of the background, 0..480
    std::int32_t sheet_image;
    std::int32_t slide;  // how far the content has risen, 0..380
    bool leaving;
    std::int32_t background_image;
    std::int32_t final_score;
    bool practice;  // the run was a practice run (shell/watch_seek.h): its score is not the best
};

extern ResultState result_state;
extern const SceneRoutines result_scene;

void InitResult();
void UpdateResult();
void DrawResult();
void FinishResult();

// Under the score after a practice run: the rule that its score is not kept as the best.
constexpr const char* kPracticeResultLine = "practice: the best score is kept for full runs";
