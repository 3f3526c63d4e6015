// The program: kit start-up, the frame loop and shutdown; owns no record, restarts the manager
// with the program's scenes each run.
#include "app/app.h"

#include "app/run_facts.h"
#include "app/scene_table.h"
#include "platform/kit.h"
#include "shell/keyboard.h"
#include "shell/run_replay.h"
#include "shell/scene_manager.h"

constexpr int kWindowed = 1;
static_assert(int{SceneTitle} == int{ShownTitle} && int{SceneGame} == int{ShownPlay} &&
              int{SceneResult} == int{ShownResult});
constexpr int kChosenPathBytes = 256;  // "replays/" and a kept run's name

int RunProgram() {
    ChangeWindowMode(kWindowed);
    SetWindowCaption("Blazewick!");
    SetLogFileEnabled(0);
    if (InitPlatform() == -1) return -1;
    SetArchiveExtension("data");
    SetDrawTarget(kBackBuffer);
    StartSceneManager(kSceneTable);
    SetRunFacts(kGameRunFacts);

    // One pass is one shown frame; PresentFrame waits for the display and so paces the game.
    // A watched run may take several scene frames a pass, or none while paused.
    bool watching_from_list = false;
    for (;;) {
        if (ProcessMessage() != 0) break;
        // Escape is asked of the kit directly: it quits from any scene at once, without a fade.
        if (IsKeyDown(KeyEscape)) break;
        char chosen[kChosenPathBytes];
        if (TakeChosenReplay(chosen, sizeof chosen) == 1) {
            watching_from_list = StartWatching(chosen, WatchMode::Show);
            if (!watching_from_list) ReturnToReplayList();  // said on standard error
        }
        const int scene_frames = WatchFramesThisPass();
        if (scene_frames < 0) {
            // A run watched from the command line ends the program; one from the list goes
            // back to it, over the title.
            if (!watching_from_list) break;
            watching_from_list = false;
            LeaveWatchForTitle();
            ReturnToReplayList();
            continue;
        }
        for (int i = 0; i < scene_frames && WatchGoesOn(); ++i) {
            ClearDrawTarget();
            // The scene ids are the kit's ShownScene values.
            SetShownScene(scene_manager.current_scene);
            RunSceneFrame();
        }
        PresentFrame();
    }

    FinishCurrentScene();
    DeleteAllImages(0);
    DeleteAllMusic();
    DeleteAllSounds(0);
    ShutdownPlatform();
    return 0;
}
