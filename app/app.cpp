// The program: kit start-up, the frame loop and shutdown; owns no record, restarts the manager
// with the program's scenes each run.
#include "app/app.h"

#include <cstdint>

#include "app/run_facts.h"
#include "app/scene_table.h"
#include "platform/kit.h"
#include "shell/keyboard.h"
#include "shell/run_replay.h"
#include "shell/scene_manager.h"

constexpr int kWindowed = 1;
static_assert(int{SceneTitle} == int{ShownTitle} && int{SceneGame} == int{ShownPlay} &&
              int{SceneResult} == int{ShownResult});

// A run the player chose to begin from a given seed (the title's Daily run) begins from it
// with the background at rest, before the game scene's first frame records both in its
// replay's header.
static void StartChosenSeed() {
    if (scene_manager.current_scene != SceneGame || !scene_manager.init_pending) return;
    std::uint64_t seed = 0;
    if (TakeChosenRunSeed(&seed) != 1) return;
    SetRandomState(seed);
    kGameRunFacts.set_scroll_bits(0);
}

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
    for (;;) {
        if (ProcessMessage() != 0) break;
        // Escape is asked of the kit directly: it quits from any scene at once, without a fade.
        if (IsKeyDown(KeyEscape)) break;
        // A run chosen in the kit's list is watched from this pass; a watch that is over goes
        // back to the list, or, watched from the command line, ends the program.
        WatchChosenRun();
        const int scene_frames = WatchFramesThisPass();
        if (scene_frames < 0) {
            if (!LeaveWatch()) break;
            continue;
        }
        for (int i = 0; i < scene_frames && WatchGoesOn(); ++i) {
            ClearDrawTarget();
            // The scene ids are the kit's ShownScene values.
            SetShownScene(scene_manager.current_scene);
            StartChosenSeed();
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
