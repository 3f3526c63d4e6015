// Score, best score, level, level timer, banner and background scroll of the run.
// Reset by InitGame at the start of every run, except `high_score` and `scroll_y`.
#pragma once

#include <cstdint>

constexpr std::int32_t kScoreCap = 99999999;  // eight digits on the panel

enum BannerState : std::int32_t {
    BannerHidden = 0,
    BannerEnter = 1,
    BannerHold = 2,
    BannerLeave = 3,
};

enum BannerKind : std::int32_t {
    BannerLevelUp = 0,
    BannerGameStart = 1,
    BannerWarning = 2,
};

struct GameProgress {
    std::int32_t score;       // 0 .. kScoreCap
    std::int32_t high_score;  // from "Hiscore.sav", raised by AddScore
    std::int32_t level;       // 1 .. 99
    std::int32_t banner_x;    // left edge of the banner picture, pixels
    std::int32_t banner_speed;  // pixels per frame
    std::int32_t banner_hold;   // frames held at x 0
    std::int32_t banner_alpha;  // 0 .. 255
    std::int32_t banner_state;  // BannerState
    std::int32_t banner_kind;   // BannerKind
    float level_timer;   // frames into the current level
    float scroll_speed;  // background pixels per frame
    float scroll_y;      // background offset, 0 .. below 480; kept from run to run
};

extern GameProgress game_progress;

// The one way points are added: the score stops at kScoreCap and the best score follows it.
// Both comparisons are unsigned, as the score has always been compared.
void AddScore(std::int32_t points);
// Sends the banner of `kind` in from the left edge again.
void StartBanner(std::int32_t kind);
