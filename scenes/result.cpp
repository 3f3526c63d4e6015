// Owns result_state: set by InitResult, except `scroll` (kept across visits) and `final_score` (the game's).
#include "scenes/result.h"

#include "platform/kit.h"
#include "shell/keyboard.h"
#include "shell/picture_files.h"
#include "shell/sound.h"
#include "shell/watch_seek.h"

ResultState result_state;

const SceneRoutines result_scene = {InitResult, UpdateResult, DrawResult, FinishResult};

constexpr int kTileHeight = PictureFileOf(PictureBackground).height;  // repeated downwards
constexpr int kSlideStep = 5;          // pixels a frame
constexpr int kSlideMax = 380;         // pixels: heading at y 100, digits 160, prompt 400
constexpr int kFadeInFrames = 60;      // the run's white cover clearing
constexpr int kLeaveFadeFrames = 120;  // black cover growing before the title
constexpr int kButtonSlot = 0;
constexpr int kScoreDigits = 8;
constexpr int kDigitCell = 60;         // pixels; five cells to a row on the sheet, two rows

// Regions of the sheet and where they rest, bottom edge of the window plus an offset.
constexpr int kHeadingW = 220, kHeadingH = 70;
constexpr int kHeadingX = 210, kHeadingBottom = 480;
constexpr int kDigitsTop = 70;                       // first digit row on the sheet
constexpr int kOnesX = 500, kDigitsBottom = 540;     // the ones digit; higher digits step left
constexpr int kPromptSheetY = 200, kPromptW = 512, kPromptH = 50;
constexpr int kPromptX = 80, kPromptBottom = 780;
// The practice line rises with the prompt, just under it.
constexpr int kPracticeTextSize = 16;
constexpr int kPracticeX = 124, kPracticeBottom = kPromptBottom + kPromptH + 8;

void InitResult() {
    LoadSoundSlot(kButtonSlot, "Sound/button02a.mp3");
    StartSceneMusic("Sound/tw036.mp3");
    result_state.background_image = LoadImageFile(PictureFileOf(PictureBackground).path, 0);
    result_state.sheet_image = LoadImageFile(PictureFileOf(PictureResultSheet).path, 0);
    StartFadeIn(MakeColor(255, 255, 255), kFadeInFrames);
    result_state.slide = 0;
    result_state.leaving = false;
    result_state.practice = InPracticeRun();
    music_fade.mode = MusicFadeIn;
}

void UpdateResult() {
    if (++result_state.scroll > kTileHeight) result_state.scroll = 0;
    if ((result_state.slide += kSlideStep) > kSlideMax) result_state.slide = kSlideMax;
    if (KeyJustPressed(KeySpace) && !result_state.leaving) {
        result_state.leaving = true;
        StartFadeOut(MakeColor(0, 0, 0), kLeaveFadeFrames);
        PlaySlot(kButtonSlot);
        music_fade.mode = MusicFadeOut;
    }
    if (result_state.leaving && screen_fade.state == FadeFull) scene_manager.next_scene = SceneTitle;
}

void DrawResult() {
    DrawImage(0, -result_state.scroll, result_state.background_image, 1);
    DrawImage(0, kTileHeight - result_state.scroll, result_state.background_image, 1);

    // Least significant first; leading zeros are drawn.
    int digits[kScoreDigits];
    int power = 1;
    for (int i = 0; i < kScoreDigits; ++i, power *= 10) digits[i] = result_state.final_score / power % 10;

    const int sheet = result_state.sheet_image;
    DrawImageRegion(kHeadingX, kHeadingBottom - result_state.slide, 0, 0, kHeadingW, kHeadingH, sheet,
                    1, 0);
    for (int i = 0; i < kScoreDigits; ++i) {
        const int d = digits[i];
        DrawImageRegion(kOnesX - kDigitCell * i, kDigitsBottom - result_state.slide,
                        kDigitCell * (d % 5), kDigitsTop + kDigitCell * (d / 5), kDigitCell, kDigitCell,
                        sheet, 1, 0);
    }
    DrawImageRegion(kPromptX, kPromptBottom - result_state.slide, 0, kPromptSheetY, kPromptW, kPromptH,
                    sheet, 1, 0);
    if (!result_state.practice) return;
    const int y = kPracticeBottom - result_state.slide;
    SetTextSize(kPracticeTextSize);
    // A grey copy one pixel down and right lifts the text off the background, as the panel's.
    DrawText(kPracticeX + 1, y + 1, kPracticeResultLine, MakeColor(128, 128, 128), 0);
    DrawText(kPracticeX, y, kPracticeResultLine, MakeColor(255, 255, 255), 0);
}

void FinishResult() {
    DeleteImage(result_state.sheet_image, 0);
    DeleteImage(result_state.background_image, 0);
    ReleaseAudio();
}
