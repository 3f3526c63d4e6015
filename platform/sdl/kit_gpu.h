// Whether the machine has a GPU to draw with: a render node under the DRM device folder.
#pragma once

#include <string>

namespace sdl_kit {

// The folder searched for render nodes; /dev/dri unless a test points it elsewhere.
std::string& RenderNodeFolder();
// Whether `folder` holds a render node (renderD128, ...). Without one OpenGL can only be Mesa
// drawing on the processor, which is not worth loading (tens of MB of Mesa and LLVM, kept
// mapped once loaded, and a slower start).
bool HasRenderNode(const std::string& folder);

}  // namespace sdl_kit
