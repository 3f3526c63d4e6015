// The platform record's start-up and shutdown, and the message pump and its events. The record
// lives from InitPlatform to ShutdownPlatform; the kit may start again.
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <cstdio>
#include <ctime>
#include <filesystem>

#include "platform/files/asset_file.h"
#include "platform/kit.h"
#include "platform/sdl/kit_board.h"
#include "platform/sdl/kit_gpu.h"
#include "platform/sdl/sdl_kit_internal.h"

namespace sdl_kit {

KitState& Kit() {
    static KitState state;
    return state;
}

namespace {

void SilentLog(void*, int, SDL_LogPriority, const char*) {}

void ApplyLogSetting() {
    KitState& k = Kit();
    if (!k.sdl_log_saved) {
        SDL_LogGetOutputFunction(&k.sdl_log_output, &k.sdl_log_userdata);
        k.sdl_log_saved = true;
    }
    if (k.log_enabled)
        SDL_LogSetOutputFunction(k.sdl_log_output, k.sdl_log_userdata);
    else
        SDL_LogSetOutputFunction(SilentLog, nullptr);
}

// Back to the state before InitPlatform, keeping what was set for the next start.
void ClearRuntime() {
    KitState& k = Kit();
    k.initialised = false;
    k.window = nullptr;
    k.renderer = nullptr;
    k.software_renderer = false;
    k.replaced_gl_renderer.clear();
    k.back_buffer = nullptr;
    k.audio_open = false;
    k.blend_mode = BlendNone;
    k.blend_alpha = 255;
    k.tint[0] = k.tint[1] = k.tint[2] = 255;
    k.text_size = 16;
    k.clear_pending = false;
    RestartFrameBeat();
    k.presented_frames = 0;
    k.quit_seen = false;
    k.quit_requested = false;
    k.key_frame = 0;
    for (auto& key : k.scripted_keys) key = 0;
    k.pictures_loaded = 0;
    k.pictures_failed = 0;
    for (auto& image : k.images.table) image = ImageEntry{};
    for (auto& sound : k.sounds) sound = SoundEntry{};
    k.music_path.clear();
    k.music = nullptr;
    k.music_volume = 0;  // silent until the game sets a volume: a track never starts loud
    k.captured = false;
    k.capture_width = 0;
    k.capture_height = 0;
    k.played.clear();
    k.desktop = DesktopState{};
    ResetOverlay();
    k.watch_overlay = WatchOverlay{};
    k.blip = nullptr;
}

std::uint64_t ClockSeed() {
    return SDL_GetPerformanceCounter() ^ (static_cast<std::uint64_t>(std::time(nullptr)) << 20);
}

// The window's size: the simulator's, or as large as fits the desktop.
void WindowSize(int& w, int& h) {
    const KitState& k = Kit();
    w = kScreenWidth;
    h = kScreenHeight;
    if (k.sim.SizedWindow()) {
        w = k.sim.window_width;
        h = k.sim.window_height;
        return;
    }
    if (k.sim.headless) return;
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return;
    const SDL_Point size = StartSize(usable.w, usable.h, k.desktop.settings.scale);
    w = size.x;
    h = size.y;
}

// Pads are a bonus: without the subsystem the keyboard still plays.
void OpenPads() {
    KitState& k = Kit();
    if (k.sim.pad_source) return;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        std::fprintf(stderr, "gamepads: SDL's game controller support did not start (%s); "
                             "the keyboard still plays\n", SDL_GetError());
        return;
    }
    for (int i = 0; i < SDL_NumJoysticks(); ++i) OpenPad(i);
}

}  // namespace

void ApplySoundSettings() {
    KitState& k = Kit();
    if (!k.audio_open) return;
    // Effects through the mixer's master volume, which music does not follow.
    Mix_MasterVolume(MIX_MAX_VOLUME * k.desktop.settings.effects_percent / 100);
    SetMusicVolume(k.music_volume);
}

void HandleEvent(const SDL_Event& event) {
    KitState& k = Kit();
    switch (event.type) {
        case SDL_QUIT: k.quit_seen = true; break;
        case SDL_WINDOWEVENT: HandleWindowEvent(event.window); break;
        case SDL_KEYDOWN: {
            if (event.key.repeat) break;
            const SDL_Scancode key = event.key.keysym.scancode;
            const bool alt = (event.key.keysym.mod & KMOD_ALT) != 0;
            if (key == SDL_SCANCODE_F11 || (alt && (key == SDL_SCANCODE_RETURN ||
                                                    key == SDL_SCANCODE_KP_ENTER)))
                ToggleFullscreen();
            else if (!OverlayTakesKey(key))
                LatchScancode(key);
            break;
        }
        case SDL_MOUSEBUTTONDOWN: OverlayTakesClick(event.button.button); break;
        case SDL_CONTROLLERDEVICEADDED: OpenPad(event.cdevice.which); break;
        case SDL_CONTROLLERDEVICEREMOVED: ClosePad(event.cdevice.which); break;
        case SDL_CONTROLLERBUTTONDOWN: {
            const int button = PadButtonOf(event.cbutton.button);
            if (!OverlayTakesPadButton(button, true)) LatchPadButton(button);
            break;
        }
        case SDL_CONTROLLERBUTTONUP: OverlayTakesPadButton(PadButtonOf(event.cbutton.button), false); break;
        default: break;
    }
}

}  // namespace sdl_kit

using namespace sdl_kit;

int ChangeWindowMode(int windowed) {
    Kit().windowed = windowed != 0;
    return 0;
}

int SetWindowCaption(const char* caption) {
    if (!caption) return -1;
    Kit().caption = caption;
    if (Kit().window) SDL_SetWindowTitle(Kit().window, caption);
    return 0;
}

int SetLogFileEnabled(int enabled) {
    Kit().log_enabled = enabled != 0;
    ApplyLogSetting();
    SetAssetLogEnabled(enabled != 0);  // the archive layer's complaints go to the same log
    return 0;
}

int SetShownScene(int scene) {
    if (scene < ShownTitle || scene > ShownResult) return -1;
    Kit().overlay.menu.scene = static_cast<menu::Scene>(scene);
    return 0;
}

int SetArchiveExtension(const char* extension) {
    if (!extension) return -1;
    SetAssetArchiveExtension(extension);
    return 0;
}

int InitPlatform() {
    KitState& k = Kit();
    if (k.initialised) return -1;
    ClearRuntime();
    k.played.reserve(1024);  // the frame's sounds for the simulator: room enough never to grow in play
    ApplyLogSetting();
    const bool headless = k.sim.headless;
    if (headless) {
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, k.sim.audio_driver.c_str(), SDL_HINT_OVERRIDE);
        SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER, "software", SDL_HINT_OVERRIDE);
        // The software renderer draws straight into the window's pixels; SDL would otherwise
        // load OpenGL (and with Mesa, LLVM) only to show them.
        SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_OVERRIDE);
    }
    // Pictures are drawn pixel for pixel; the same frame on every machine.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    // The player's settings; the simulator and tests play with the defaults, so runs repeat,
    // unless they name a settings file of their own.
    k.desktop.settings_file.path = headless ? k.sim.settings_path : SettingsPath();
    if (!k.desktop.settings_file.path.empty()) {
        // None yet: a new player, who is shown the controls over the title.
        std::error_code ignored;
        k.overlay.menu.first_start = !std::filesystem::exists(k.desktop.settings_file.path, ignored);
        k.desktop.settings = LoadSettings(k.desktop.settings_file);
    }
    k.desktop.fullscreen = !k.windowed || k.desktop.settings.fullscreen;
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        if (!headless) {
            SayVideoDidNotStart();
            return -1;
        }
        // No offscreen driver in this SDL build: the dummy one has a framebuffer too.
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "dummy", SDL_HINT_OVERRIDE);
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) return -1;
    }
    // With no display SDL falls back on a driver that shows nothing, and the game would play
    // on unseen; only the simulator wants that.
    const char* video_driver = SDL_GetCurrentVideoDriver();
    if (!headless && ShowsNothing(video_driver)) {
        SayNoDisplay(video_driver);
        SDL_Quit();
        return -1;
    }
    // Should the software renderer be the one in use, it writes straight into the X window's
    // shared-memory pixels instead of through an OpenGL texture (with Mesa, LLVM's JIT and a
    // second copy of every frame). Wayland has no such path in SDL 2, so there SDL chooses.
    if (!headless && video_driver && SDL_strcmp(video_driver, "x11") == 0)
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    Uint32 window_flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (k.desktop.fullscreen) window_flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    int window_w = 0, window_h = 0;
    WindowSize(window_w, window_h);
    k.window = SDL_CreateWindow(k.caption.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                window_w, window_h, window_flags);
    if (!k.window) {
        SayWithSDLError("cannot open the window");
        SDL_Quit();
        return -1;
    }
    SetGameIcon();
    // Without a GPU, Mesa's OpenGL draws on the processor, at several times the cost of SDL's
    // own software renderer, and loading it to ask (Mesa and LLVM, which stay mapped) would
    // more than double the memory and the start; a renderer the player named is kept.
    const bool player_chose = PlayerChoseRenderer();
    // Pacing is ours, not the display's: no vsync, so a 144 Hz screen cannot speed the game.
    if (!headless && (player_chose || HasRenderNode(RenderNodeFolder())))
        k.renderer = SDL_CreateRenderer(k.window, -1,
                                        SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    // A GPU's node does not make its OpenGL a GPU's (Xvfb offers Mesa's on the processor).
    if (k.renderer && !player_chose) {
        k.replaced_gl_renderer = ProcessorRasteriser(k.renderer);
        if (!k.replaced_gl_renderer.empty()) {
            SDL_DestroyRenderer(k.renderer);
            k.renderer = nullptr;
        }
    }
    if (!k.renderer)
        k.renderer =
            SDL_CreateRenderer(k.window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    if (k.renderer)
        k.back_buffer = SDL_CreateTexture(k.renderer, SDL_PIXELFORMAT_ARGB8888,
                                          SDL_TEXTUREACCESS_TARGET, kScreenWidth, kScreenHeight);
    if (!k.renderer || !k.back_buffer) {
        SayWithSDLError("cannot draw in the window");
        if (k.renderer) SDL_DestroyRenderer(k.renderer);
        SDL_DestroyWindow(k.window);
        SDL_Quit();
        ClearRuntime();
        return -1;
    }
    SDL_RendererInfo renderer_info{};
    k.software_renderer =
        SDL_GetRendererInfo(k.renderer, &renderer_info) == 0 && (renderer_info.flags & SDL_RENDERER_SOFTWARE) != 0;
    if (k.desktop.fullscreen) SDL_ShowCursor(SDL_DISABLE);
    SDL_SetTextureBlendMode(k.back_buffer, SDL_BLENDMODE_NONE);
    SDL_SetRenderTarget(k.renderer, k.back_buffer);
    SDL_SetRenderDrawColor(k.renderer, 0, 0, 0, 255);
    SDL_RenderClear(k.renderer);

    IMG_Init(IMG_INIT_PNG);
    TTF_Init();
    OpenImages();
    OpenText();
    // A missing audio device leaves the game silent, not stopped.
    k.audio_open = OpenSound();
    ApplySoundSettings();
    OpenPads();
    SeedRandom(k.sim.fixed_seed ? k.sim.seed : ClockSeed());
    k.initialised = true;
    // The simulator's runs never reach a board through the kit: it sends its own (--board).
    if (!headless) RestartBoardLink();
    return 0;
}

int ShutdownPlatform() {
    KitState& k = Kit();
    if (!k.initialised) return -1;
    StopBoardLink();
    StopDecodingAhead();
    FreeBlip();
    ShutdownText();
    ShutdownImages();
    ShutdownSound();
    ForgetDecodedFiles();
    ClosePads();
    SDL_ShowCursor(SDL_ENABLE);
    TTF_Quit();
    IMG_Quit();
    SDL_DestroyTexture(k.back_buffer);
    SDL_DestroyRenderer(k.renderer);
    SDL_DestroyWindow(k.window);
    SDL_Quit();
    ClearRuntime();
    return 0;
}

int ProcessMessage() {
    KitState& k = Kit();
    if (!k.initialised) return -1;
    SDL_Event event;
    while (SDL_PollEvent(&event)) HandleEvent(event);
    if (PadQuitHeld()) k.quit_requested = true;
    if (!k.quit_seen && !k.quit_requested) {
        CheckOpeners();
        RunOverlays();
    }
    if (!k.quit_seen && !k.quit_requested) PauseWhileAway();
    return k.quit_seen || k.quit_requested ? -1 : 0;
}
