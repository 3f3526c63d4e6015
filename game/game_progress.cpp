// The run's score, level, banner and scroll; reset by InitGame (all but high_score, scroll_y).
#include "game/game_progress.h"

#include "platform/kit.h"

GameProgress game_progress;

constexpr std::int32_t kBannerStartX = -kScreenWidth;  // the banner enters from a screen's width left

void AddScore(std::int32_t points) {
    // Unsigned comparisons, as the score has always been compared: a negative best score
    // would count as higher than any score.
    game_progress.score += points;
    if (static_cast<std::uint32_t>(game_progress.score) > static_cast<std::uint32_t>(kScoreCap)) {
        game_progress.score = kScoreCap;
    }
    if (static_cast<std::uint32_t>(game_progress.high_score) <
        static_cast<std::uint32_t>(game_progress.score)) {
        game_progress.high_score = game_progress.score;
    }
}

void StartBanner(std::int32_t kind) {
    game_progress.banner_x = kBannerStartX;
    game_progress.banner_hold = 0;
    game_progress.banner_speed = 0;
    game_progress.banner_alpha = 0;
    game_progress.banner_state = BannerEnter;
    game_progress.banner_kind = kind;
}
