// The heads-up display on the right panel and the sliding banner. Stateless apart from the
// banner fields of game_progress.
#pragma once

#include <cstdint>

// Gauges, percentages, weapon panel with experience bars and cursor, bomb icons.
void DrawPlayerPanel();
// Score, best score, level, level-timer marker, then the banner.
void DrawScorePanel();
// One frame of the banner's slide in, hold and slide out; called by DrawScorePanel.
void UpdateBanner();
// How far the level-timer marker has climbed from its bottom position, pixels.
std::int32_t MarkerOffset(float level_timer);
