// Owns scene_manager and screen_fade: the manager is set to the title by each run; a fade replaces the last.
#include "shell/scene_manager.h"

#include "shell/keyboard.h"
#include "shell/run_replay.h"
#include "shell/sound.h"
#include "shell/watch_seek.h"

SceneManager scene_manager;
ScreenFade screen_fade;

void StartSceneManager(const SceneTable& scenes) {
    scene_manager.scenes = scenes;
    scene_manager.current_scene = SceneTitle;
    scene_manager.next_scene = SceneTitle;
    scene_manager.init_pending = true;
}

// A run is the game scene from its init to its finish; its replay is fed at each of its edges.
void RunSceneFrame() {
    BeginAskedWatch();
    const bool in_run = scene_manager.current_scene == SceneGame;
    if (in_run && scene_manager.init_pending) BeginRun();
    UpdateKeyboard();
    if (in_run) TakeRunKeys();
    const SceneRoutines* scene = scene_manager.scenes[scene_manager.current_scene];
    if (scene_manager.init_pending) {
        scene->init();
        scene_manager.init_pending = false;
        if (in_run) AfterRunSetUp();
    }
    scene->update();
    scene->draw();
    UpdateScreenFade();
    UpdateMusicFade();
    if (in_run) EndRunFrame();
    // The switch waits for the end of the frame, so the old scene's last frame is shown with
    // its full cover and the new scene's init opens the next frame.
    // A watched run that can be seeked waits at its last frame (shell/watch_seek.h).
    if (scene_manager.next_scene != scene_manager.current_scene && !WatchHoldsScene())
        SwitchScene(scene_manager.next_scene);
}

// A scene whose init never ran (quit right after a switch, or before the first frame) has
// nothing to release, and the game scene must not write a high score it never read.
void FinishCurrentScene() {
    if (scene_manager.init_pending) return;
    const bool in_run = scene_manager.current_scene == SceneGame;
    if (in_run) BeforeRunFinish();
    scene_manager.scenes[scene_manager.current_scene]->finish();
    // A run quit from (Escape, the window closed) is kept like any other.
    if (in_run) EndRun();
}

void SwitchScene(std::int32_t scene) {
    FinishCurrentScene();
    scene_manager.current_scene = scene;
    scene_manager.next_scene = scene;
    scene_manager.init_pending = true;
}

void StartFadeOut(Color color, std::int32_t frames) {
    screen_fade.color = color;
    screen_fade.state = FadeOut;
    screen_fade.counter = 0;
    screen_fade.duration = frames;
}

void StartFadeIn(Color color, std::int32_t frames) {
    screen_fade.color = color;
    screen_fade.state = FadeIn;
    screen_fade.counter = frames;
    screen_fade.duration = frames;
}

static void DrawFadeOverlay() {
    SetBlendMode(BlendAlpha, screen_fade.counter * 255 / screen_fade.duration);
    DrawRectangle(0, 0, kScreenWidth, kScreenHeight, screen_fade.color, 1);
    SetBlendMode(BlendNone, 0);
}

void UpdateScreenFade() {
    switch (screen_fade.state) {
        case FadeOut:
            if (++screen_fade.counter > screen_fade.duration) {
                screen_fade.counter = screen_fade.duration;
                screen_fade.state = FadeFull;
            }
            DrawFadeOverlay();
            break;
        case FadeIn:
            // Opacity 0 is still drawn once; the frame after it shows no overlay at all.
            if (--screen_fade.counter < 0) {
                screen_fade.counter = 0;
                screen_fade.state = FadeNone;
            } else {
                DrawFadeOverlay();
            }
            break;
        case FadeFull:
            DrawFadeOverlay();
            break;
        default:
            break;
    }
}
