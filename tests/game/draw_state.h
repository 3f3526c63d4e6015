// Each draw the fake kit logged, with the blend and tint in effect when it was made: what the
// player sees of it, whatever order the settings before it were made in.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/fake/fake_kit.h"

struct DrawState {
    int blend_mode = 0;  // the kit's state at a frame's start: opaque, untinted
    int blend_alpha = 0;
    std::array<int, 3> tint = {255, 255, 255};
    bool operator==(const DrawState&) const = default;
};

struct SeenDraw {
    fake_kit::Call call;
    DrawState state;
};

// The logged draws in order; `after` receives the state the calls leave for whatever is drawn next.
inline std::vector<SeenDraw> SeenDraws(DrawState* after = nullptr) {
    std::vector<SeenDraw> draws;
    DrawState state;
    for (const fake_kit::Call& c : fake_kit::Calls()) {
        if (c.op == "SetBlendMode") {
            state.blend_mode = static_cast<int>(c.args[0]);
            state.blend_alpha = static_cast<int>(c.args[1]);
        } else if (c.op == "SetDrawTint") {
            for (int i = 0; i < 3; ++i) state.tint[i] = static_cast<int>(c.args[i]);
        } else if (c.op.starts_with("Draw")) {
            draws.push_back({c, state});
        }
    }
    if (after != nullptr) *after = state;
    return draws;
}
