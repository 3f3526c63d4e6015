// Owns kSceneTable: which routines run under each scene id.
#include "app/scene_table.h"

#include "game/game_scene.h"
#include "scenes/result.h"
#include "scenes/title.h"

// Rows in SceneId order.
constinit const SceneTable kSceneTable = {
    &title_scene,   // SceneTitle
    &game_scene,    // SceneGame
    &result_scene,  // SceneResult
};
