// The box a player with no pictures at all is shown, in the game's own window: the report lines
// wrapped to the window, until a key, a button or a click puts it away. Drawn by the game and
// waited for on its own event queue, so closing the window, SIGTERM and SIGINT end the game
// from it as from any other screen.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/files/asset_file.h"
#include "platform/kit.h"
#include "platform/sdl/sdl_kit_internal.h"

namespace sdl_kit {
namespace {

constexpr const char* kReportPrefix = "blazewick: ";
constexpr const char* kNoPicturesHeading = "Blazewick! has no pictures";
constexpr const char* kNoPicturesIntro = "The game could not load any of its pictures:";
constexpr const char* kNoPicturesFooter =
    "Any key or a click plays on without pictures; closing the window quits.";
// Text height in window pixels: one line in this many of the window's rows, within limits.
constexpr int kRowsPerLine = 40;
constexpr int kMinLineSize = 11;
constexpr int kMaxLineSize = 28;
constexpr int kLineGap = 4;  // pixels between lines, at any size
// The box's colours; the window tests find the box by its edge (tests/window/clear_word_test.sh).
constexpr SDL_Color kBoxFill = {40, 20, 20, 255};
constexpr SDL_Color kBoxEdge = {220, 80, 60, 255};

struct BoxLayout {
    int size;     // text size in pixels
    int margin;   // pixels around the box and inside it
    int width;    // the box's text width in pixels
    int lines;    // lines that fit in the window's height
};

BoxLayout LayOut(int window_w, int window_h) {
    BoxLayout layout{};
    layout.size = std::clamp(window_h / kRowsPerLine, kMinLineSize, kMaxLineSize);
    layout.margin = layout.size;
    layout.width = std::max(window_w - 4 * layout.margin, layout.size);
    layout.lines = std::max((window_h - 4 * layout.margin) / (layout.size + kLineGap), 1);
    return layout;
}

// What the box says, before wrapping: an intro, the report lines and how many more there are.
std::vector<std::string> BoxText() {
    std::size_t more = 0;
    std::vector<std::string> text = {kNoPicturesIntro};
    for (std::string line : ReportedLines(&more)) {
        if (line.rfind(kReportPrefix, 0) == 0) line.erase(0, SDL_strlen(kReportPrefix));
        while (!line.empty() && line.back() == '\n') line.pop_back();
        text.push_back(line);
    }
    if (more > 0) text.push_back("(and " + std::to_string(more) + " more lines on standard error)");
    return text;
}

// One frame of the box, straight into the window: black, a framed panel, the heading, the
// lines that fit and the footer.
void DrawBox(const std::vector<std::string>& text) {
    KitState& k = Kit();
    SDL_SetRenderTarget(k.renderer, nullptr);
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(k.renderer, &w, &h) != 0 || w <= 0 || h <= 0) return;
    const BoxLayout layout = LayOut(w, h);
    const auto measure = [&layout](const std::string& s) { return TextWidth(layout.size, s.c_str()); };
    // A report line's own lines after its first are indented, so each report stands apart.
    const int indent = 2 * layout.size;
    std::vector<std::string> lines;
    std::vector<bool> indented;
    for (const std::string& paragraph : text) {
        const std::vector<std::string> wrapped = WrapToWidth(paragraph, layout.width - indent, measure);
        for (std::size_t i = 0; i < wrapped.size(); ++i) {
            lines.push_back(wrapped[i]);
            indented.push_back(i > 0);
        }
    }
    // Heading, a blank, the lines, a blank, the footer: the lines give way first.
    const int room = std::max(layout.lines - 4, 1);
    if (static_cast<int>(lines.size()) > room) {
        const std::size_t cut = lines.size() - static_cast<std::size_t>(room) + 1;
        lines.resize(static_cast<std::size_t>(room) - 1);
        lines.push_back("(" + std::to_string(cut) + " more lines on standard error)");
        indented.resize(lines.size(), false);
        indented.back() = false;
    }
    const std::vector<std::string> footer = WrapToWidth(kNoPicturesFooter, layout.width, measure);
    const int step = layout.size + kLineGap;
    const int rows = 2 + static_cast<int>(lines.size()) + 1 + static_cast<int>(footer.size());
    const int box_h = std::min(rows * step + 2 * layout.margin, h - 2 * layout.margin);
    const SDL_Rect box{layout.margin, std::max((h - box_h) / 2, 0), w - 2 * layout.margin, box_h};

    SDL_SetRenderDrawBlendMode(k.renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(k.renderer, 0, 0, 0, 255);
    SDL_RenderClear(k.renderer);
    SDL_SetRenderDrawColor(k.renderer, kBoxFill.r, kBoxFill.g, kBoxFill.b, kBoxFill.a);
    SDL_RenderFillRect(k.renderer, &box);
    SDL_SetRenderDrawColor(k.renderer, kBoxEdge.r, kBoxEdge.g, kBoxEdge.b, kBoxEdge.a);
    SDL_RenderDrawRect(k.renderer, &box);
    const int x = box.x + layout.margin;
    int y = box.y + layout.margin;
    DrawTextInWindow(x, y, layout.size, kNoPicturesHeading, MakeColor(255, 200, 120));
    y += 2 * step;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        DrawTextInWindow(indented[i] ? x + indent : x, y, layout.size, lines[i].c_str(), MakeColor(255, 255, 255));
        y += step;
    }
    y += step;
    for (const std::string& line : footer) {
        DrawTextInWindow(x, y, layout.size, line.c_str(), MakeColor(200, 200, 200));
        y += step;
    }
    SDL_RenderPresent(k.renderer);
}

bool PutsTheBoxAway(const SDL_Event& event) {
    switch (event.type) {
        case SDL_KEYDOWN: return event.key.repeat == 0;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_CONTROLLERBUTTONDOWN: return true;
        default: return false;
    }
}

}  // namespace

std::vector<std::string> WrapToWidth(const std::string& text, int width,
                                     const std::function<int(const std::string&)>& measure) {
    std::vector<std::string> lines;
    std::string line;
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t space = text.find(' ', i);
        const std::size_t end = space == std::string::npos ? text.size() : space;
        const std::string word = text.substr(i, end - i);
        i = end == text.size() ? end : end + 1;
        const std::string joined = line.empty() ? word : line + " " + word;
        if (measure(joined) <= width) {
            line = joined;
            continue;
        }
        if (!line.empty()) lines.push_back(line);
        line = word;
        // A word wider than the line (a long path) is cut where it meets the edge.
        while (line.size() > 1 && measure(line) > width) {
            std::size_t fits = 1;
            while (fits < line.size() && measure(line.substr(0, fits + 1)) <= width) ++fits;
            lines.push_back(line.substr(0, fits));
            line.erase(0, fits);
        }
    }
    if (!line.empty() || lines.empty()) lines.push_back(line);
    return lines;
}

void ShowWhenNoPictures() {
    KitState& k = Kit();
    if (k.sim_driven || k.pictures_loaded > 0 || k.pictures_failed == 0) return;
    if (ShowsNothing(SDL_GetCurrentVideoDriver())) return;
    const std::vector<std::string> text = BoxText();
    DrawBox(text);
    SDL_Event event;
    while (!k.quit_seen && !k.quit_requested) {
        if (!WaitForEvent(event)) break;
        if (event.type == SDL_QUIT) k.quit_seen = true;
        else if (event.type == SDL_WINDOWEVENT) HandleWindowEvent(event.window);
        if (PutsTheBoxAway(event)) break;
        if (event.type == SDL_WINDOWEVENT) DrawBox(text);
    }
    SDL_SetRenderTarget(k.renderer, k.back_buffer);
    // The box held the game for as long as it was open: no frames to catch up.
    RestartFrameBeat();
}

}  // namespace sdl_kit
