// Owns title_state: pictures, scroll, prompt blink and leaving flag, set afresh by InitTitle.
#include "scenes/title.h"

#include "platform/kit.h"
#include "shell/keyboard.h"
#include "shell/picture_files.h"
#include "shell/sound.h"

TitleState title_state;

const SceneRoutines title_scene = {InitTitle, UpdateTitle, DrawTitle, FinishTitle};

constexpr int kTileHeight = PictureFileOf(PictureBackground).height;  // repeated downwards
constexpr int kPromptAlphaStep = 3;    // per frame, wrapping to 0 past 255
constexpr int kFadeInFrames = 60;      // black cover clearing as the title opens
constexpr int kLeaveFadeFrames = 120;  // white cover growing before the game
constexpr int kButtonSlot = 0;

void InitTitle() {
    LoadSoundSlot(kButtonSlot, "Sound/button02a.mp3");
    StartSceneMusic("Sound/tw038.mp3");
    title_state.background_image = LoadImageFile(PictureFileOf(PictureBackground).path, 0);
    title_state.logo_image = LoadImageFile(PictureFileOf(PictureTitleLogo).path, 0);
    title_state.prompt_image = LoadImageFile(PictureFileOf(PictureTitlePrompt).path, 0);
    title_state.scroll = 0;
    title_state.prompt_alpha = 0;
    title_state.leaving = 0;
    StartFadeIn(MakeColor(0, 0, 0), kFadeInFrames);
    music_fade.mode = MusicFadeIn;
}

void UpdateTitle() {
    // 481 positions, 0 to 480: at 480 and at 0 the tiles lie the same, so the picture rests a frame.
    if (++title_state.scroll > kTileHeight) title_state.scroll = 0;
    if ((title_state.prompt_alpha += kPromptAlphaStep) > 255) title_state.prompt_alpha = 0;
    if (KeyJustPressed(KeySpace) && title_state.leaving == 0) {
        title_state.leaving = 1;
        StartFadeOut(MakeColor(255, 255, 255), kLeaveFadeFrames);
        PlaySlot(kButtonSlot);
        music_fade.mode = MusicFadeOut;
    }
    if (title_state.leaving != 0 && screen_fade.state == FadeFull) scene_manager.next_scene = SceneGame;
}

void DrawTitle() {
    DrawImage(0, title_state.scroll, title_state.background_image, 0);
    DrawImage(0, title_state.scroll - kTileHeight, title_state.background_image, 0);
    DrawImage(0, 0, title_state.logo_image, 1);
    SetBlendMode(BlendAlpha, title_state.prompt_alpha);
    DrawImage(0, 0, title_state.prompt_image, 1);
    SetBlendMode(BlendNone, 0);
}

void FinishTitle() {
    DeleteImage(title_state.prompt_image, 0);
    DeleteImage(title_state.logo_image, 0);
    DeleteImage(title_state.background_image, 0);
    ReleaseAudio();
}
