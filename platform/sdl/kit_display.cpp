// What the kit learns and says about the display it shows the game on: no display at all, a
// video driver that did not start, an OpenGL driver that draws on the processor.
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/files/asset_file.h"
#include "platform/sdl/sdl_kit_internal.h"

namespace sdl_kit {
namespace {

constexpr const char* kPrefix = "blazewick: ";
constexpr const char* kWaylandDefaultSocket = "wayland-0";  // what a client tries with no WAYLAND_DISPLAY
constexpr unsigned kGlRendererName = 0x1F01;                // GL_RENDERER, for glGetString
// The renderer names of Mesa's rasterisers that run on the processor, lower case.
constexpr const char* kProcessorRasterisers[] = {"llvmpipe", "softpipe", "swrast", "software rasterizer"};

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The video driver the player named with SDL_VIDEODRIVER, or "".
std::string ForcedVideoDriver() {
    const char* forced = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    return forced ? forced : "";
}

// What SDL looked for a display in, each with why it gave none.
std::string DisplaysTried() {
    const std::string x_display = Environment("DISPLAY");
    std::string said = x_display.empty() ? "DISPLAY is not set"
                                         : "the X display " + x_display + " (DISPLAY) does not answer";
    // A Wayland client connects to WAYLAND_DISPLAY, or wayland-0, in XDG_RUNTIME_DIR unless
    // the name is a path of its own.
    std::string socket = Environment("WAYLAND_DISPLAY");
    if (socket.empty()) socket = kWaylandDefaultSocket;
    const std::string runtime = Environment("XDG_RUNTIME_DIR");
    if (socket[0] != '/') socket = runtime.empty() ? "" : runtime + "/" + socket;
    std::error_code ec;
    if (socket.empty()) said += "; no Wayland socket (XDG_RUNTIME_DIR is not set)";
    else if (std::filesystem::exists(socket, ec)) said += "; the Wayland socket " + socket + " does not answer";
    else said += "; no Wayland socket at " + socket;
    return said;
}

}  // namespace

void Say(const std::string& text) { WriteAssetReportLine((kPrefix + text + "\n").c_str()); }

bool ShowsNothing(const char* video_driver) {
    return video_driver && (SDL_strcmp(video_driver, "offscreen") == 0 || SDL_strcmp(video_driver, "dummy") == 0);
}

void SayNoDisplay(const char* video_driver) {
    const std::string driver = video_driver ? video_driver : "";
    if (!ForcedVideoDriver().empty()) {
        Say("no display: SDL_VIDEODRIVER asks for SDL's \"" + driver + "\" driver, which shows nothing");
        return;
    }
    Say("no display: " + DisplaysTried() + " (SDL found only its \"" + driver +
        "\" driver, which shows nothing); start the game from a desktop session");
}

void SayVideoDidNotStart() {
    const std::string forced = ForcedVideoDriver();
    if (!forced.empty()) Say("the video driver \"" + forced + "\" named by SDL_VIDEODRIVER did not start: " + SDL_GetError());
    else Say("no display: " + DisplaysTried() + " (SDL: " + SDL_GetError() + ")");
}

void SayWithSDLError(const char* what) { Say(std::string(what) + ": " + SDL_GetError()); }

bool PlayerChoseRenderer() {
    const char* chosen = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    return chosen && *chosen;
}

std::string ProcessorRasteriser(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name || SDL_strncmp(info.name, "opengl", 6) != 0)
        return "";
    // The renderer's context is current on this thread once it is made.
    using GetString = const unsigned char* (*)(unsigned);
    auto get_string = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (!get_string || !SDL_GL_GetCurrentContext()) return "";
    const unsigned char* name = get_string(kGlRendererName);
    if (!name) return "";
    const std::string gl_renderer = reinterpret_cast<const char*>(name);
    const std::string lower = Lower(gl_renderer);
    for (const char* marker : kProcessorRasterisers)
        if (lower.find(marker) != std::string::npos) return gl_renderer;
    return "";
}

}  // namespace sdl_kit
