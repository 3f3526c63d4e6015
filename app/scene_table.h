// The program's scenes by id: the one place that knows every scene, handed to the manager at start-up.
#pragma once

#include "shell/scene_manager.h"

extern const SceneTable kSceneTable;
