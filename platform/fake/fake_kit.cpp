// The recording fake: kit operations that log themselves and return scripted answers.
#include "platform/fake/fake_kit.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <map>
#include <set>

#include "platform/kit.h"

namespace fake_kit {
namespace {

// All that the fake remembers sits in this one value, so that Reset can restore it by assigning a
// new one. Tests script it through the fake_kit functions; the kit functions further down log
// themselves, then answer from it.
struct FakeState {
    std::vector<Call> calls;
    // Turns off the log alone: handles, keys, message counts and random draws go on changing while
    // it is false.
    bool recording = true;
    bool unseen = false;             // SetUnseenFrames: drawing and effects' plays do nothing
    std::uint64_t random_state = 0;  // what SetRandomState last put, for GetRandomState
    std::uint8_t keys[256] = {};
    // Used up from the front, one value a draw, before `generator` is asked.
    std::deque<int> randoms;
    std::function<int(int)> generator;
    // Matched as exact text, and a path stays failing until Reset.
    std::set<std::string> failing_paths;
    bool fail_init = false;
    // Counted from 1; 0 means never quit.
    int quit_at_message = 0;
    int message_calls = 0;
    // Images and sounds count separately, so an image and a sound can both be handle 1. Deleting
    // does not give a number back, so a stale handle is never mistaken for a newer one until
    // Reset.
    int next_image = 1;
    int next_sound = 1;
    // The latest handle loaded from each path. Deleting leaves the entry here; `live_images` tells
    // whether the handle is still loaded.
    std::map<std::string, int> image_by_path;
    std::map<std::string, int> sound_by_path;
    std::set<int> live_images;
    std::set<int> live_sounds;
};

// Built at the first call, and the same object from then on: Reset assigns into it, so a reference
// to it stays good.
FakeState& State() {
    static FakeState state;
    return state;
}

// Numbers are all kept as doubles, and the text is copied, so the caller's buffer may change
// afterwards. A null text is logged as "".
void Log(const char* op, std::initializer_list<double> args, const char* text = nullptr) {
    FakeState& s = State();
    if (!s.recording) return;
    // Unseen frames draw and play nothing, so nothing of theirs is logged.
    static const std::set<std::string> kUnseenOps = {"ClearDrawTarget", "DrawImage", "DrawImageRotated",
                                                      "DrawImageRegion", "DrawRectangle", "DrawText",
                                                      "PlaySoundHandle"};
    // Only the listed operations go quiet. State changes such as SetBlendMode and SetDrawTint, and
    // PresentFrame too, are still logged in unseen frames.
    if (s.unseen && kUnseenOps.count(op)) return;
    s.calls.push_back(Call{op, std::vector<double>(args), text ? text : ""});
}

bool Fails(const char* path) { return State().failing_paths.count(path ? path : "") > 0; }

}  // namespace

// Handles start from 1 again and all scripted answers are gone, so failures, keys and draws must
// be set up after this call. The menu's state is held apart from FakeState and needs its own
// reset.
void Reset() {
    State() = FakeState{};
    ResetMenu();
}
// This is the live log, not a copy: later operations add to it, and may move its elements, so keep
// no reference to one Call across them.
const std::vector<Call>& Calls() { return State().calls; }
// Empties the log only; the message count, live handles and scripted answers carry on.
void ClearCalls() { State().calls.clear(); }

// Copies, in the order they were made, so the result survives ClearCalls and Reset.
std::vector<Call> CallsNamed(const std::string& op) {
    std::vector<Call> out;
    for (const Call& c : State().calls)
        if (c.op == op) out.push_back(c);
    return out;
}

void SetRecording(bool on) { State().recording = on; }
void SetKey(int code, bool held) {
    if (code >= 0 && code < 256) State().keys[code] = held ? 1 : 0;
}
void ReleaseAllKeys() { std::memset(State().keys, 0, sizeof State().keys); }
// Added behind the values still waiting. They are not checked here; RandomUpTo clamps each one to
// its own range as it is drawn.
void QueueRandom(std::initializer_list<int> values) {
    for (int v : values) State().randoms.push_back(v);
}
void SetRandomFunction(std::function<int(int)> generator) { State().generator = std::move(generator); }
void FailPath(const std::string& path) { State().failing_paths.insert(path); }
void FailInit(bool fail) { State().fail_init = fail; }
// With 3, ProcessMessage answers 0 twice, then -1 on the third call and on each one after it.
// Calls are counted from the last Reset, not from here.
void QuitAtMessage(int call_number) { State().quit_at_message = call_number; }

// Gives -1 for a path that was never loaded. A deleted image still gives its old handle, and a
// grid gives that of its first cell.
int ImageHandleFor(const std::string& path) {
    auto it = State().image_by_path.find(path);
    return it == State().image_by_path.end() ? -1 : it->second;
}
int SoundHandleFor(const std::string& path) {
    auto it = State().sound_by_path.find(path);
    return it == State().sound_by_path.end() ? -1 : it->second;
}
// Every cell of a grid counts as one image.
int LiveImageCount() { return static_cast<int>(State().live_images.size()); }
int LiveSoundCount() { return static_cast<int>(State().live_sounds.size()); }

}  // namespace fake_kit

using fake_kit::Log;
using fake_kit::State;

int ChangeWindowMode(int windowed) { Log("ChangeWindowMode", {double(windowed)}); return 0; }
int SetWindowCaption(const char* caption) { Log("SetWindowCaption", {}, caption); return 0; }
int SetLogFileEnabled(int enabled) { Log("SetLogFileEnabled", {double(enabled)}); return 0; }
int InitPlatform() {
    Log("InitPlatform", {});
    return State().fail_init ? -1 : 0;
}
int SetArchiveExtension(const char* extension) { Log("SetArchiveExtension", {}, extension); return 0; }
int SetDrawTarget(int target) { Log("SetDrawTarget", {double(target)}); return 0; }
int ProcessMessage() {
    Log("ProcessMessage", {});
    auto& s = State();
    ++s.message_calls;
    return (s.quit_at_message > 0 && s.message_calls >= s.quit_at_message) ? -1 : 0;
}
int IsKeyDown(int key_code) {
    Log("IsKeyDown", {double(key_code)});
    return (key_code >= 0 && key_code < 256) ? State().keys[key_code] : 0;
}
int ClearDrawTarget() { Log("ClearDrawTarget", {}); return 0; }
int PresentFrame() { Log("PresentFrame", {}); return 0; }
// The handle counter and the path table are left alone, so images loaded next get new numbers.
int DeleteAllImages(int log_flag) {
    Log("DeleteAllImages", {double(log_flag)});
    State().live_images.clear();
    return 0;
}
int DeleteAllMusic() { Log("DeleteAllMusic", {}); return 0; }
int DeleteAllSounds(int log_flag) {
    Log("DeleteAllSounds", {double(log_flag)});
    State().live_sounds.clear();
    return 0;
}
int ShutdownPlatform() { Log("ShutdownPlatform", {}); return 0; }

int ReadKeyboard(std::uint8_t keys[256]) {
    Log("ReadKeyboard", {});
    std::memcpy(keys, State().keys, 256);
    // The tap is put in the caller's copy only, over the held keys, so IsKeyDown does not see it.
    if (fake_kit::TakeStartTap()) keys[sdl_kit::kGameKeys[sdl_kit::GameKeyStart].code] = 1;
    return 0;
}

int LoadSoundFile(const char* path, int buffers, int unused) {
    Log("LoadSoundFile", {double(buffers), double(unused)}, path);
    // Tested after logging, so a failed attempt is still in the log, but it uses up no handle.
    if (fake_kit::Fails(path)) return -1;
    int handle = State().next_sound++;
    State().sound_by_path[path] = handle;
    State().live_sounds.insert(handle);
    return handle;
}
int SetSoundHandleVolume(int volume, int handle) {
    Log("SetSoundHandleVolume", {double(volume), double(handle)});
    return State().live_sounds.count(handle) ? 0 : -1;
}
// The answer depends only on whether the handle is live; it is the same in unseen frames, where
// just the log entry is missing.
int PlaySoundHandle(int handle, int play_type, int from_start, int pan) {
    Log("PlaySoundHandle", {double(handle), double(play_type), double(from_start), double(pan)});
    return State().live_sounds.count(handle) ? 0 : -1;
}
int DeleteSoundHandle(int handle, int log_flag) {
    Log("DeleteSoundHandle", {double(handle), double(log_flag)});
    // erase gives the number removed, so deleting the same handle twice answers 0 and then -1.
    return State().live_sounds.erase(handle) ? 0 : -1;
}
int PlayMusicFile(const char* path, int play_type) {
    Log("PlayMusicFile", {double(play_type)}, path);
    return fake_kit::Fails(path) ? -1 : 0;
}
int SetMusicVolume(int volume) { Log("SetMusicVolume", {double(volume)}); return 0; }
int StopMusicPlayback() { Log("StopMusicPlayback", {}); return 0; }

int LoadImageFile(const char* path, int flag) {
    Log("LoadImageFile", {double(flag)}, path);
    if (fake_kit::Fails(path)) return -1;
    int handle = State().next_image++;
    State().image_by_path[path] = handle;
    State().live_images.insert(handle);
    return handle;
}
// Returns 0 for success, not a handle: the handles go into the caller's array, which needs room
// for `count`. With next_image at 5 and a count of 3 it receives 5, 6 and 7. A failing path leaves
// the array untouched.
int LoadImageGrid(const char* path, int count, int across, int down, int cell_w, int cell_h,
                  int* handles, int flag) {
    Log("LoadImageGrid", {double(count), double(across), double(down), double(cell_w),
                          double(cell_h), double(flag)}, path);
    if (fake_kit::Fails(path)) return -1;
    for (int i = 0; i < count; ++i) {
        handles[i] = State().next_image++;
        State().live_images.insert(handles[i]);
    }
    // With a count of 0 no cell was written, so handles[0] must not be read.
    if (count > 0) State().image_by_path[path] = handles[0];
    return 0;
}
int DeleteImage(int handle, int log_flag) {
    Log("DeleteImage", {double(handle), double(log_flag)});
    return State().live_images.erase(handle) ? 0 : -1;
}
// The drawing operations answer 0 even for a handle that is not live; a test that cares must
// compare the logged handle.
int DrawImage(int x, int y, int handle, int transparent) {
    Log("DrawImage", {double(x), double(y), double(handle), double(transparent)});
    return 0;
}
int DrawImageRotated(int x, int y, double scale, double angle, int handle, int transparent,
                     int flip) {
    Log("DrawImageRotated", {double(x), double(y), scale, angle, double(handle),
                             double(transparent), double(flip)});
    return 0;
}
int DrawImageRegion(int dx, int dy, int sx, int sy, int w, int h, int handle, int transparent,
                    int flip) {
    Log("DrawImageRegion", {double(dx), double(dy), double(sx), double(sy), double(w), double(h),
                            double(handle), double(transparent), double(flip)});
    return 0;
}
int DrawRectangle(int x1, int y1, int x2, int y2, Color color, int filled) {
    Log("DrawRectangle", {double(x1), double(y1), double(x2), double(y2), double(color),
                          double(filled)});
    return 0;
}
int DrawText(int x, int y, const char* text, Color color, Color edge_color) {
    Log("DrawText", {double(x), double(y), double(color), double(edge_color)}, text);
    return 0;
}
int SetTextSize(int size) { Log("SetTextSize", {double(size)}); return 0; }
int SetBlendMode(BlendMode mode, int param) { Log("SetBlendMode", {double(mode), double(param)}); return 0; }
int SetDrawTint(int red, int green, int blue) {
    Log("SetDrawTint", {double(red), double(green), double(blue)});
    return 0;
}
// Packed as 0xRRGGBB: 255, 128, 0 gives 0xFF8000. Each part keeps its low 8 bits and is not
// clamped, so 256 becomes 0.
Color MakeColor(int red, int green, int blue) {
    return (Color(red & 255) << 16) | (Color(green & 255) << 8) | Color(blue & 255);
}

int SetShownScene(int scene) {
    Log("SetShownScene", {double(scene)});
    fake_kit::Menu().scene = static_cast<menu::Scene>(scene);
    return 0;
}

// The menus' own, and not logged, so the call logs of a frame stay those of the game.
int TakeChosenReplay(char* path, int size) { return menu::TakeChosenReplay(fake_kit::Menu(), path, size); }
int ReturnToReplayList() { return menu::ReturnToReplayList(fake_kit::Menu()); }
// The choice goes through a local, so a null `seed` is allowed and still answers 1.
int TakeChosenRunSeed(std::uint64_t* seed) {
    std::uint64_t chosen = 0;
    if (!menu::TakeChosenRunSeed(fake_kit::Menu(), chosen)) return 0;
    if (seed) *seed = chosen;
    return 1;
}

std::uint64_t GetRandomState() {
    Log("GetRandomState", {});
    return State().random_state;
}
int SetRandomState(std::uint64_t state) {
    // The log's double is exact only up to 2^53: 9007199254740993 is logged as 9007199254740992.
    // GetRandomState returns the exact value, which RandomUpTo neither reads nor changes.
    Log("SetRandomState", {double(state)});
    State().random_state = state;
    return 0;
}
int SetUnseenFrames(int unseen) {
    Log("SetUnseenFrames", {double(unseen)});
    State().unseen = unseen != 0;
    return 0;
}
int SetWatchOverlay(const char* label, const char* message) {
    // Both texts share the one text field, split by a bar; null counts as empty, so "A" with no
    // message is logged as "A|".
    const std::string text = std::string(label ? label : "") + "|" + (message ? message : "");
    Log("SetWatchOverlay", {}, text.c_str());
    return 0;
}
int SetWatching(int watching) {
    Log("SetWatching", {double(watching)});
    fake_kit::Menu().watching = watching != 0;
    return 0;
}

// A queued value comes first, then the generator, then 0. The result is held to 0..n, so a queued
// 9 with n of 5 gives 5; a negative n gives 0 yet still uses up a queued value.
int RandomUpTo(int n) {
    Log("RandomUpTo", {double(n)});
    auto& s = State();
    int value = 0;
    if (!s.randoms.empty()) {
        value = s.randoms.front();
        s.randoms.pop_front();
    } else if (s.generator) {
        value = s.generator(n);
    }
    return std::clamp(value, 0, n < 0 ? 0 : n);
}
// Logged as {length, frame, known, level_count, boss_count, level starts..., boss starts...}
// and its text; hidden as no arguments.
int SetWatchTimeline(const WatchTimelineView* view) {
    if (!view) {
        Log("SetWatchTimeline", {});
        return 0;
    }
    // The entry is built by hand, since its length varies and Log takes a fixed list, so Log's
    // recording test has to be repeated here.
    if (!State().recording) return 0;
    fake_kit::Call call{"SetWatchTimeline",
              {double(view->length), double(view->frame), double(view->known), double(view->level_count),
               double(view->boss_count)},
              view->text ? view->text : ""};
    // The counts at positions 3 and 4 tell a reader where to split: with two levels and one boss,
    // 5 and 6 are level starts and 7 is the boss start.
    for (int i = 0; i < view->level_count; ++i) call.args.push_back(view->level_starts[i]);
    for (int i = 0; i < view->boss_count; ++i) call.args.push_back(view->boss_starts[i]);
    State().calls.push_back(std::move(call));
    return 0;
}
