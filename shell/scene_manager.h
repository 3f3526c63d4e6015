// The scene manager: the current and requested scene, and the full-window fade overlay. It knows
// scenes only by id; the program hands it their routines at start-up. Set to the title at
// start-up; the fade is zero at program start.
#pragma once

#include <array>
#include <cstdint>

#include "platform/kit.h"

enum SceneId : std::int32_t { SceneTitle = 0, SceneGame = 1, SceneResult = 2 };
constexpr int kSceneCount = 3;

struct SceneRoutines {
    void (*init)();
    void (*update)();
    void (*draw)();
    void (*finish)();
};

// The routines of each scene, indexed by SceneId.
using SceneTable = std::array<const SceneRoutines*, kSceneCount>;

struct SceneManager {
    SceneTable scenes;
    std::int32_t current_scene;
    std::int32_t next_scene;
    bool init_pending;
};

enum FadeStateId : std::int32_t { FadeNone = 0, FadeOut = 1, FadeFull = 2, FadeIn = 3 };

struct ScreenFade {
    Color color;
    std::int32_t state;
    std::int32_t counter;   // 0 (no cover) .. duration (full cover)
    std::int32_t duration;  // frames; > 0 once a fade has started
};

extern SceneManager scene_manager;
extern ScreenFade screen_fade;

// Puts the manager in its start state with these scenes: the title current, its init still to run.
void StartSceneManager(const SceneTable& scenes);
// One scene frame: keyboard, init once, update, draw, fade overlay, music fade, switch.
void RunSceneFrame();
// The current scene's finish, with the edges of a run when it is the game scene's; skipped
// when its init never ran. At shutdown, and at every switch.
void FinishCurrentScene();
// A switch carried out now: the current scene finished, `scene` current with its init at the
// next frame. RunSceneFrame makes the switch a scene asked for at the end of its frame; the
// watch of a kept run makes its own between frames.
void SwitchScene(std::int32_t scene);

void StartFadeOut(Color color, std::int32_t frames);
void StartFadeIn(Color color, std::int32_t frames);
void UpdateScreenFade();
