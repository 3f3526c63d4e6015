// The heads-up display and the banner; its only state is the banner fields of game_progress.
#include "game/hud.h"

#include <cstdio>

#include "game/game_images.h"
#include "game/game_progress.h"
#include "game/level.h"
#include "game/play_field.h"
#include "game/player/player.h"
#include "platform/kit.h"

namespace {

constexpr int kTextBuffer = 256;
constexpr int kTextSize = 14;
constexpr int kTextAlpha = 200;
constexpr int kTintAlpha = 128;
constexpr int kScoreDigits = 8;

// Regions of the sheets: x, y, width, height in pixels.
constexpr int kGaugeWidth = 140;          // at 1000 points
constexpr int kGaugeHeight = 16;
constexpr int kExpBarWidth = 150;         // at 100 experience
constexpr int kExpBarHeight = 26;         // also the row pitch of the weapon panel
constexpr int kLevelCellPitch = 21;       // cells 20 wide
constexpr int kLevelCellSize = 20;
constexpr int kLevelCellSheetY = 80;
constexpr int kLevelCellLeft = 125;       // where the level cell begins along the bar
constexpr int kLevelCellX = 605;
constexpr int kLevelCellY = 162;
constexpr int kLevelCellRowPitch = 27;    // on screen, one pixel more than the sheet's rows
constexpr int kSmallDigitWidth = 12;
constexpr int kSmallDigitHeight = 16;
constexpr int kSmallDigitSheetY = 38;
constexpr int kSmallDigitPitch = 13;      // on screen
constexpr int kLargeDigitSize = 23;
constexpr int kLargeDigitSheetY = 70;
constexpr int kLabelWidth = 128;
constexpr int kMarkerCell = 15;
constexpr int kBombIconCell = 2;
constexpr int kBombIconPitch = 30;

// Banner slide: speeds in pixels per frame, opacity per frame.
constexpr std::int32_t kBannerAcceleration = 3;
constexpr std::int32_t kBannerTopSpeed = 100;
constexpr std::int32_t kBannerFade = 15;
constexpr std::int32_t kBannerHoldFrames = 30;
constexpr std::int32_t kBannerExitX = kScreenWidth;  // hidden once past the right edge

constexpr float kMarkerTravel = kScreenHeight;  // pixels: the panel's height, climbed over one level

void DrawRegion(int x, int y, int sx, int sy, int w, int h, int handle) {
    DrawImageRegion(x, y, sx, sy, w, h, handle, 1, 0);
}

void DrawSmallDigit(int x, int y, int digit) {
    DrawRegion(x, y, kSmallDigitWidth * digit, kSmallDigitSheetY, kSmallDigitWidth,
               kSmallDigitHeight, game_images.score_sheet_image);
}

void DrawLargeDigit(int x, int y, int digit) {
    DrawRegion(x, y, kLargeDigitSize * (digit % 5), kLargeDigitSheetY + kLargeDigitSize * (digit / 5),
               kLargeDigitSize, kLargeDigitSize, game_images.score_sheet_image);
}

void DrawScoreLabel(int x, int y) {
    DrawRegion(x, y, 0, 0, kLabelWidth, 16, game_images.score_sheet_image);
}
void DrawHighScoreLabel(int x, int y) {
    DrawRegion(x, y, 0, 16, kLabelWidth, 22, game_images.score_sheet_image);
}
void DrawLevelLabel(int x, int y) {
    DrawRegion(x, y, 0, 52, kLabelWidth, 16, game_images.score_sheet_image);
}

void DrawPercent(int x, int y, const char* format, std::int32_t points) {
    char text[kTextBuffer];
    std::snprintf(text, sizeof text, format, static_cast<int>(points * 100 / 1000));
    // A grey copy one pixel down and right lifts the white text off the panel.
    DrawText(x + 1, y + 1, text, MakeColor(128, 128, 128), 0);
    DrawText(x, y, text, MakeColor(255, 255, 255), 0);
}

// Both passes of the score panel: the shadow 2 pixels off (the marker's 1), the main copy.
void DrawScoreLayer(int offset, int marker_offset, const int* score_digits,
                    const int* high_digits, std::int32_t q) {
    DrawImage(kFieldWidth + marker_offset, 472 + marker_offset - q, game_images.item_images[kMarkerCell], 1);
    DrawScoreLabel(kFieldWidth + offset, 0 + offset);
    DrawHighScoreLabel(kFieldWidth + offset, 40 + offset);
    for (int i = 0; i < kScoreDigits; ++i) {
        const int x = 627 + offset - kSmallDigitPitch * i;
        DrawSmallDigit(x, 22 + offset, score_digits[i]);
        DrawSmallDigit(x, 62 + offset, high_digits[i]);
    }
}

// Digits of n, least significant first.
void TakeDigits(std::int32_t n, int* digits) {
    for (int i = 0; i < kScoreDigits; ++i) {
        digits[i] = n % 10;
        n /= 10;
    }
}

}  // namespace

std::int32_t MarkerOffset(float level_timer) {
    // The product in single precision, truncated, then divided as integers.
    return static_cast<std::int32_t>(level_timer * -kMarkerTravel) /
           -static_cast<std::int32_t>(kLevelFrames);
}

void DrawPlayerPanel() {
    const PlayerState& ship = player_state;

    DrawRectangle(489, 99, 631, 117, MakeColor(0, 0, 0), 1);
    DrawRegion(490, 100, 0, 0, ship.life * kGaugeWidth / kMaxLife, kGaugeHeight,
               game_images.life_gauge_image);
    // This frame is one pixel shorter than the LP frame.
    DrawRectangle(489, 119, 631, 136, MakeColor(0, 0, 0), 1);
    DrawRegion(490, 120, 0, kGaugeHeight, ship.energy * kGaugeWidth / kMaxEnergy, kGaugeHeight,
               game_images.life_gauge_image);

    SetTextSize(kTextSize);
    SetBlendMode(BlendAlpha, kTextAlpha);
    DrawPercent(540, 102, "LP:%d%%", ship.life);
    DrawPercent(540, 122, "EP:%d%%", ship.energy);
    SetBlendMode(BlendNone, 0);

    DrawRegion(kFieldWidth, 160, 0, 0, 145, 80, game_images.weapon_panel_image);
    for (int i = 0; i < kWeaponCount; ++i) {
        DrawRegion(kLevelCellX, kLevelCellY + kLevelCellRowPitch * i,
                   kLevelCellPitch * ship.weapon_level[i], kLevelCellSheetY, kLevelCellSize,
                   kLevelCellSize, game_images.weapon_panel_image);
    }

    SetBlendMode(BlendAlpha, kTintAlpha);
    SetDrawTint(0, 128, 255);
    for (int i = 0; i < kWeaponCount; ++i) {
        DrawRegion(kFieldWidth, 160 + kExpBarHeight * i, 0, kExpBarHeight * i,
                   ship.weapon_exp[i] * kExpBarWidth / 100, kExpBarHeight,
                   game_images.weapon_panel_image);
    }
    // The bar goes on over the level cell; below 84 experience it does not reach it and the
    // region's width is 0 or less, which draws nothing.
    for (int i = 0; i < kWeaponCount; ++i) {
        DrawRegion(kLevelCellX, kLevelCellY + kLevelCellRowPitch * i,
                   kLevelCellPitch * ship.weapon_level[i], kLevelCellSheetY,
                   ship.weapon_exp[i] * kExpBarWidth / 100 - kLevelCellLeft, kLevelCellSize,
                   game_images.weapon_panel_image);
    }
    SetDrawTint(255, 255, 255);
    SetBlendMode(BlendNone, 0);

    DrawRegion(kFieldWidth, (ship.weapon + 6) * kLevelCellRowPitch, 0, 100, 150, 25,
               game_images.weapon_panel_image);

    for (int i = 0; i < ship.bombs; ++i) {
        DrawImage(490 + kBombIconPitch * i, 250, game_images.item_images[kBombIconCell], 1);
    }
}

void DrawScorePanel() {
    int score_digits[kScoreDigits];
    int high_digits[kScoreDigits];
    TakeDigits(game_progress.score, score_digits);
    TakeDigits(game_progress.high_score, high_digits);
    const std::int32_t q = MarkerOffset(game_progress.level_timer);

    SetDrawTint(0, 0, 0);
    DrawScoreLayer(2, 1, score_digits, high_digits, q);
    SetDrawTint(255, 255, 255);
    DrawScoreLayer(0, 0, score_digits, high_digits, q);

    const int tens = game_progress.level / 10;
    const int ones = game_progress.level % 10;
    SetDrawTint(0, 0, 0);
    DrawLevelLabel(487, 462);
    DrawLargeDigit(537, 454, tens);
    DrawLargeDigit(557, 454, ones);
    SetDrawTint(255, 255, 255);
    DrawLevelLabel(485, 460);
    DrawLargeDigit(535, 452, tens);
    DrawLargeDigit(555, 452, ones);

    UpdateBanner();
    if (game_progress.banner_state != BannerHidden) {
        SetBlendMode(BlendAlpha, game_progress.banner_alpha);
        std::int32_t picture = game_images.level_up_image;
        if (game_progress.banner_kind == BannerGameStart) picture = game_images.game_start_image;
        if (game_progress.banner_kind == BannerWarning) picture = game_images.emergency_image;
        DrawImage(game_progress.banner_x, 0, picture, 1);
        SetBlendMode(BlendNone, 0);
    }
}

void UpdateBanner() {
    GameProgress& banner = game_progress;
    switch (banner.banner_state) {
        case BannerEnter:
            banner.banner_speed += kBannerAcceleration;
            if (banner.banner_speed > kBannerTopSpeed) banner.banner_speed = kBannerTopSpeed;
            banner.banner_x += banner.banner_speed;
            banner.banner_alpha += kBannerFade;
            if (banner.banner_alpha > 255) banner.banner_alpha = 255;
            if (banner.banner_x > 0) {
                banner.banner_speed = 0;
                banner.banner_x = 0;
                banner.banner_state = BannerHold;
            }
            break;
        case BannerHold:
            banner.banner_hold += 1;
            if (banner.banner_hold > kBannerHoldFrames) banner.banner_state = BannerLeave;
            break;
        case BannerLeave:
            banner.banner_speed += kBannerAcceleration;
            if (banner.banner_speed > kBannerTopSpeed) banner.banner_speed = kBannerTopSpeed;
            banner.banner_x += banner.banner_speed;
            banner.banner_alpha -= kBannerFade;
            if (banner.banner_alpha < 0) banner.banner_alpha = 0;
            if (banner.banner_x > kBannerExitX) banner.banner_state = BannerHidden;
            break;
        default:
            break;
    }
}
