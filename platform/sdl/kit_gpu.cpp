// The GPU check behind the renderer's choice: a render node under the DRM device folder.
#include "platform/sdl/kit_gpu.h"

#include <filesystem>

namespace sdl_kit {

std::string& RenderNodeFolder() {
    static std::string folder = "/dev/dri";
    return folder;
}

bool HasRenderNode(const std::string& folder) {
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().filename().string().rfind("renderD", 0) == 0) return true;
    return false;
}

}  // namespace sdl_kit
