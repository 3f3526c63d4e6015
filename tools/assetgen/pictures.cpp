// The game's pictures: sprites, sheets, banners, logo and background, drawn on each call.
#include "tools/assetgen/pictures.h"

#include <cmath>
#include <cstdio>

#include "shell/picture_files.h"
#include "tools/assetgen/lettering.h"

namespace assetgen {

namespace {

constexpr float kPi = 3.14159265358979f;

// One palette for the whole game: cool blues for the player, warm hostile colours for the
// enemies, hot white-pink for enemy bullets (the brightest thing on screen), gold for rewards.
const Tones kShipTones{Hex(0x0b1026), Hex(0x27468a), Hex(0x4a86d8), Hex(0x9fcdfa), Hex(0xffffff)};
const Tones kGlassTones{Hex(0x0b1026), Hex(0x0e6a80), Hex(0x2fc8e8), Hex(0xb8f6ff), Hex(0xffffff)};
// Shared: the ship's wing trim and the weaver's pods both use these tones, so a change recolours
// the player and an enemy together.
const Tones kTrimTones{Hex(0x2a0c04), Hex(0xa33a0c), Hex(0xf07a1c), Hex(0xffc060), Hex(0xfff2c0)};
const Tones kSpinnerTones{Hex(0x2a0610), Hex(0x86142e), Hex(0xd8344c), Hex(0xff8a84), Hex(0xffe0d8)};
const Tones kDartTones{Hex(0x0a2410), Hex(0x1f7030), Hex(0x44b848), Hex(0xa8ee70), Hex(0xf0ffd0)};
const Tones kWeaverTones{Hex(0x1c0c36), Hex(0x52288e), Hex(0x8a56dc), Hex(0xc8a4ff), Hex(0xf4e8ff)};
// Shared by the spinner's core, the dart's stripe and the weaver's core, which ties the three
// enemy kinds together by one accent colour.
const Tones kEyeTones{Hex(0x3a1800), Hex(0xd87000), Hex(0xffb020), Hex(0xffec80), Hex(0xffffff)};
// Used for the ship's guns and most of the boss; the bomb item also reads its outline and light
// members directly for the collar.
const Tones kMetalTones{Hex(0x0e1016), Hex(0x363b4e), Hex(0x646c88), Hex(0xa4aecb), Hex(0xe8eefc)};
const Tones kBossRedTones{Hex(0x260408), Hex(0x74101e), Hex(0xc42638), Hex(0xff6c5c), Hex(0xffe0c0)};
const Tones kGoldTones{Hex(0x2e1a00), Hex(0xa86a00), Hex(0xf0b418), Hex(0xffe070), Hex(0xffffff)};
const Tones kHeartTones{Hex(0x2a0408), Hex(0xa0101e), Hex(0xf0303c), Hex(0xff9a9a), Hex(0xffffff)};
const Tones kEnergyTones{Hex(0x041232), Hex(0x1a48a8), Hex(0x2f7cf0), Hex(0x8cc4ff), Hex(0xffffff)};
const Tones kBombTones{Hex(0x05060c), Hex(0x1a1e30), Hex(0x3a4262), Hex(0x8090c0), Hex(0xe0e8ff)};
const Tones kPowerTones{Hex(0x2c0e00), Hex(0xb04400), Hex(0xff7a10), Hex(0xffb860), Hex(0xfff0d0)};

// The box to give Fill and DrawShaded when a shape may lie anywhere in the picture. DrawBackground
// passes a small box around each star instead.
Box Full(const Image& img) { return {0, 0, img.w, img.h}; }

// A clear picture of the size the game cuts the file by.
Image Canvas(PictureId id) { return Image(PictureFileOf(id).width, PictureFileOf(id).height); }

// Points around (cx, cy) given as (radius, angle in radians) pairs.
std::vector<float> Polar(float cx, float cy, std::initializer_list<float> ra) {
    // The list is read two values at a time, so it must hold whole pairs; an odd count would step
    // past its end. With y growing downwards, a growing angle turns clockwise on screen: radius 10
    // at kPi / 2 lands 10 pixels below the centre.
    std::vector<float> xy;
    for (auto it = ra.begin(); it != ra.end(); it += 2) {
        xy.push_back(cx + it[0] * std::cos(it[1]));
        xy.push_back(cy + it[0] * std::sin(it[1]));
    }
    return xy;
}

// A bright hit flash over the given silhouette: white hot in the middle, a soft halo around.
void DrawFlash(Image& img, const Shape& silhouette, float cx, float cy, float radius) {
    // The widest and faintest layer goes first, and the narrower, denser ones cover its middle.
    // What stays visible of the two grown shapes is a halo that thins out over two pixels.
    Fill(img, Full(img), Grow(silhouette, 2.0f), Hex(0xfff4c0, 0.45f));
    Fill(img, Full(img), Grow(silhouette, 1.0f), Hex(0xffffff, 0.75f));
    Fill(img, Full(img), silhouette,
         Radial(cx, cy, radius, Hex(0xffffff, 1.0f), Hex(0xfff0a0, 0.95f)));
}

// What a unit's or the boss's drawing function hands back besides the pixels: the outline, centre
// and radius, in canvas pixels, that DrawFlash needs. The flash sheets are built from the same
// outline as the coloured ones, so the two line up when the game swaps them.
struct Sprite {
    Shape silhouette;
    float cx, cy, radius;
};

// --- units: the ship and the three enemy kinds (32 x 32, centred) ---

// Drawn at the canvas's size: the shapes are laid out on the 32-pixel cell and enlarged to the
// canvas, so every edge keeps its one-pixel soft step at any size (outlines grow with it).
Sprite DrawShip(Image& c) {
    // A 32-pixel cell gives 1 and a 256-pixel canvas gives 8. Only the width is read, so the
    // canvas is taken to be square.
    const float k = static_cast<float>(c.w) / 32.0f;
    // Engine flame first, so the hull covers its root.
    Fill(c, Full(c), Enlarge(Capsule(16, 27, 16, 31.2f, 2.6f), k),
         EnlargePaint(Radial(16, 28, 4.5f, Hex(0xffe080), Hex(0xff4010, 0.0f)), k));
    Fill(c, Full(c), Enlarge(Capsule(16, 27, 16, 30, 1.2f), k), Hex(0xfffbe0));
    // The outline is symmetric about x = 16: each point has a partner whose x adds up to 32 with
    // its own, such as 29.5 and 2.5. Move points in pairs to keep the ship even.
    Shape hull = Polygon({16, 1.5f, 19, 9, 21, 14, 29.5f, 21.5f, 29.5f, 26, 21, 24.5f, 19.5f, 28.5f,
                          12.5f, 28.5f, 11, 24.5f, 2.5f, 26, 2.5f, 21.5f, 11, 14, 13, 9});
    // Enlarge scales only the shape. The shading centre, its radius and the outline width are
    // plain canvas pixels, so they are multiplied by k here; leaving one out would look right at
    // 32 pixels and wrong at other sizes.
    DrawShaded(c, Full(c), Enlarge(hull, k), kShipTones, 16 * k, 16 * k, 13 * k, k);
    // Orange trim on the wings and the twin guns at the wing roots.
    Shape trim = MirrorX(Polygon({4, 22.5f, 11, 18.5f, 11.5f, 21, 4, 24.5f}), 16);
    DrawShaded(c, Full(c), Enlarge(trim, k), kTrimTones, 16 * k, 20 * k, 12 * k, 0.0f);
    Shape guns = MirrorX(Capsule(9, 13, 9, 19, 1.1f), 16);
    DrawShaded(c, Full(c), Enlarge(guns, k), kMetalTones, 16 * k, 16 * k, 8 * k, 0.8f * k);
    Shape glass = Ellipse(16, 13, 2.3f, 4.2f);
    DrawShaded(c, Full(c), Enlarge(glass, k), kGlassTones, 16 * k, 13 * k, 3 * k, 0.8f * k);
    // Trim and canopy lie inside the hull and add nothing to the outline. Of the flame only a
    // shorter, thinner stub is included, so a flash keeps the shape of the ship and not of its
    // exhaust.
    return {Enlarge(Union(Union(hull, guns), Capsule(16, 27, 16, 30, 2.0f)), k), 16 * k, 16 * k, 14 * k};
}

// A round body joined with four blades a quarter turn apart. Each blade is a triangle whose tip is
// swept 0.35 radians past the blade's own angle, which gives the still picture a sense of turning.
// Tips reach 14.5 from the centre, leaving 1.5 pixels of the cell for the outline.
Sprite DrawSpinner(Image& c) {
    Shape body = Circle(16, 16, 7.5f);
    for (int k = 0; k < 4; ++k) {
        float a = static_cast<float>(k) * kPi / 2.0f;
        body = Union(body, Polygon(Polar(16, 16, {5.0f, a - 0.5f, 14.5f, a + 0.35f, 9.0f, a + 0.85f})));
    }
    DrawShaded(c, Full(c), body, kSpinnerTones, 16, 16, 13);
    // The eye is shaded with no outline of its own; this dark disc, 1.2 pixels wider in radius,
    // supplies the rim. DrawWeaver does the same with 5.2 and 4.2.
    Fill(c, Full(c), Circle(16, 16, 4.6f), kSpinnerTones.outline);
    DrawShaded(c, Full(c), Circle(16, 16, 3.4f), kEyeTones, 16, 16, 3.4f, 0.0f);
    return {body, 16, 16, 14};
}

// The nose is the point at y = 30.5, the bottom of the cell. The returned outline holds wing and
// fuselage without the exhaust, so the flash leaves the exhaust out.
Sprite DrawDart(Image& c) {
    Shape wing = Polygon({16, 30.5f, 29.5f, 3.5f, 16, 11, 2.5f, 3.5f});
    Shape fuselage = Capsule(16, 5, 16, 23, 3.2f);
    // Exhaust at the back (the top): the dart dives nose first.
    Fill(c, Full(c), MirrorX(Capsule(9.5f, 1.5f, 9.5f, 5, 1.6f), 16), Hex(0xffa030, 0.9f));
    DrawShaded(c, Full(c), Union(wing, fuselage), kDartTones, 16, 14, 13);
    Shape stripe = MirrorX(Polygon({9, 8, 12, 9.5f, 16, 22, 15.5f, 24}), 16);
    // The stripe is cut to the wing shrunk by 1.5 pixels, so however its points are moved it
    // cannot paint over the wing's dark edge.
    DrawShaded(c, Full(c), Intersect(stripe, Grow(wing, -1.5f)), kEyeTones, 16, 14, 10, 0.0f);
    Fill(c, Full(c), Ellipse(16, 16, 1.8f, 3.4f), Hex(0x200404));
    Fill(c, Full(c), Ellipse(16, 16.5f, 1.0f, 2.2f), Hex(0xff3020));
    return {Union(wing, fuselage), 16, 16, 14};
}

// A ring with three pods on its rim and a core held by three spokes. Pods sit 11 from the centre
// with radius 3.4, so they reach 14.4 and stay inside the 16 pixels to the cell's edge.
Sprite DrawWeaver(Image& c) {
    Shape ring = Ring(Circle(16, 16, 9.5f), 5.0f);
    // The first pod, at the top, starts the shape that the loop below joins the other two onto,
    // which is why the loop counts from 1.
    Shape pods = Circle(16 + 11.0f * std::cos(-kPi / 2), 16 + 11.0f * std::sin(-kPi / 2), 3.4f);
    for (int k = 1; k < 3; ++k) {
        float a = -kPi / 2 + static_cast<float>(k) * 2.0f * kPi / 3.0f;
        pods = Union(pods, Circle(16 + 11.0f * std::cos(a), 16 + 11.0f * std::sin(a), 3.4f));
    }
    DrawShaded(c, Full(c), ring, kWeaverTones, 16, 16, 13);
    DrawShaded(c, Full(c), pods, kTrimTones, 16, 16, 13);
    // Spokes tie the core to the ring.
    for (int k = 0; k < 3; ++k) {
        // The spokes start at the bottom, half a turn from the top pod, so they fall midway
        // between pods: spokes at 90, 210 and 330 degrees, pods at 270, 30 and 150.
        float a = kPi / 2 + static_cast<float>(k) * 2.0f * kPi / 3.0f;
        // The spoke ends at 8 to overlap the ring, whose inner edge is at 9.5 - 2.5 = 7. Its other
        // end starts at the centre and is hidden by the core, so the core has to be drawn
        // afterwards.
        Fill(c, Full(c), Capsule(16, 16, 16 + 8.0f * std::cos(a), 16 + 8.0f * std::sin(a), 1.0f),
             kWeaverTones.outline);
    }
    Fill(c, Full(c), Circle(16, 16, 5.2f), kWeaverTones.outline);
    DrawShaded(c, Full(c), Circle(16, 16, 4.2f), kEyeTones, 16, 16, 4.2f, 0.0f);
    // The ring enters the outline as a full disc of its outer radius, 9.5 + 2.5 = 12. The flash
    // therefore fills the gaps between ring and core instead of showing holes.
    return {Union(Union(Circle(16, 16, 12.0f), pods), Circle(16, 16, 5)), 16, 16, 14};
}

// Draws into a cell-sized picture and then copies it, so nothing spills into a neighbour.
template <class F>
void InCell(Image& sheet, int x, int y, int w, int h, F draw) {
    // The drawing function works in the cell's own coordinates, with (0, 0) at its top left, and
    // anything beyond w by h is lost. It may replace the picture it is given, as DrawUnitSheet
    // does, as long as the size stays the same.
    Image c(w, h);
    draw(c);
    Composite(sheet, c, x, y);
}

// Cell `index` of the picture's grid, row by row from the top left.
template <class F>
void InGridCell(Image& sheet, PictureId id, int index, F draw) {
    // Cell size and column count come from the table of picture files, so the generator uses the
    // same grid that table gives. On a grid four cells across with 16-pixel cells, index 5 is
    // column 1 of row 1 and starts at (16, 16).
    const PictureGrid& grid = PictureFileOf(id).grid;
    InCell(sheet, grid.cell_width * (index % grid.across), grid.cell_height * (index / grid.across),
           grid.cell_width, grid.cell_height, draw);
}

// Both unit sheets come from the same four functions in the same cells. The flash sheet runs them
// too, because the outline is known only from what they return.
Image DrawUnitSheet(bool flash) {
    const PictureId id = flash ? PictureUnitVanish : PictureUnit;
    Image sheet = Canvas(id);
    // The position in this array is the unit's cell on the sheet: ship 0, spinner 1, dart 2,
    // weaver 3. DrawContactSheet picks units by these places, so reordering the array changes what
    // it shows.
    Sprite (*draws[4])(Image&) = {DrawShip, DrawSpinner, DrawDart, DrawWeaver};
    for (int i = 0; i < 4; ++i) {
        InGridCell(sheet, id, i, [&](Image& cell) {
            Sprite s = draws[i](cell);
            if (flash) {
                // The coloured drawing is dropped and a clear cell of the same size takes its
                // place. Without this the white layers would let the unit's colours show through
                // at the edges.
                cell = Image(cell.w, cell.h);
                DrawFlash(cell, s.silhouette, s.cx, s.cy, s.radius);
            }
        });
    }
    return sheet;
}

// --- shots: 16 x 16 cells ---

Image DrawShotSheet() {
    // The cell index is the shot's identity, so the numbers are not free to close up: cell 2 is
    // left clear.
    Image sheet = Canvas(PictureShot);
    // 0: the straight gun's bolt, about 5 x 10, cool cyan with a soft halo.
    InGridCell(sheet, PictureShot, 0, [](Image& c) {
        Fill(c, Full(c), Capsule(8, 3, 8, 13, 3.4f), Hex(0x2080ff, 0.35f));
        Fill(c, Full(c), Capsule(8, 3.5f, 8, 12.5f, 2.3f), Linear(0, 3, Hex(0xe0fbff), 0, 13, Hex(0x30b0ff)));
        Fill(c, Full(c), Capsule(8, 4, 8, 9, 1.0f), Hex(0xffffff));
    });
    // 1: the spread and homing shot, 8 x 8, a green-cyan diamond.
    InGridCell(sheet, PictureShot, 1, [](Image& c) {
        Fill(c, Full(c), Circle(8, 8, 5.5f), Hex(0x20f0a0, 0.30f));
        Shape diamond = Polygon({8, 3.5f, 12.5f, 8, 8, 12.5f, 3.5f, 8});
        // The dark rim is the same diamond grown by 0.6 and painted first; the coloured one then
        // covers all but the edge.
        Fill(c, Full(c), Grow(diamond, 0.6f), Hex(0x06402a));
        Fill(c, Full(c), diamond, Radial(7, 7, 5, Hex(0xf0fff0), Hex(0x30d890)));
    });
    // 3: the enemies' round bullet, 8 x 8: white hot core, pink ring, black rim.
    InGridCell(sheet, PictureShot, 3, [](Image& c) {
        // Three discs stacked from the outside in. Their radii leave a black rim of 1.0, a pink
        // ring of 1.6 and a core of radius 3.0. The core's gradient is centred a little up and
        // left of the middle.
        Fill(c, Full(c), Circle(8, 8, 5.6f), Hex(0x1a0010));
        Fill(c, Full(c), Circle(8, 8, 4.6f), Hex(0xff2a78));
        Fill(c, Full(c), Circle(8, 8, 3.0f), Radial(7.4f, 7.4f, 3.2f, Hex(0xffffff), Hex(0xffd0e8)));
    });
    // 4 and 5: bars, 16 x 5: orange, and the fast one in electric magenta with streaks.
    InGridCell(sheet, PictureShot, 4, [](Image& c) {
        // Round caps add the radius to both ends. The body of radius 2.5 runs from 0.7 to 15.3 and
        // is 5 tall, while the rim of 3.4 runs from -0.2 to 16.2 and so just fills the cell's
        // width.
        Fill(c, Full(c), Capsule(3.2f, 8, 12.8f, 8, 3.4f), Hex(0x200600));
        Fill(c, Full(c), Capsule(3.2f, 8, 12.8f, 8, 2.5f), Hex(0xff6a10));
        Fill(c, Full(c), Capsule(3.6f, 8, 12.4f, 8, 1.2f), Hex(0xffffe0));
    });
    InGridCell(sheet, PictureShot, 5, [](Image& c) {
        Fill(c, Full(c), Capsule(3.2f, 8, 12.8f, 8, 3.4f), Hex(0x1c0020));
        Fill(c, Full(c), Capsule(3.2f, 8, 12.8f, 8, 2.5f), Hex(0xf030ff));
        Fill(c, Full(c), Capsule(3.6f, 8, 12.4f, 8, 1.2f), Hex(0xffffff));
        // The streaks lie just above and below the bar on opposite sides. Besides the colour, they
        // are what tells this bar from the one in cell 4.
        Fill(c, Full(c), Capsule(1, 4.5f, 6, 4.5f, 0.5f), Hex(0xf080ff, 0.8f));
        Fill(c, Full(c), Capsule(10, 11.5f, 15, 11.5f, 0.5f), Hex(0xf080ff, 0.8f));
    });
    return sheet;
}

// --- items: 16 x 16 cells ---

Image DrawItemSheet() {
    // Cells 0 to 4 hold the pick-ups and cell 15 the marker for the level timer; cells 5 to 14
    // stay clear.
    Image sheet = Canvas(PictureItem);
    InGridCell(sheet, PictureItem, 0, [](Image& c) {  // life: a red heart
        // Two circles for the lobes and a triangle for the point, joined before shading so that a
        // single outline runs round the whole heart.
        Shape heart = Union(Union(Circle(5.4f, 6.2f, 3.5f), Circle(10.6f, 6.2f, 3.5f)),
                            Polygon({2.2f, 7.4f, 13.8f, 7.4f, 8, 14.0f}));
        DrawShaded(c, Full(c), heart, kHeartTones, 8, 8, 7);
        Fill(c, Full(c), Circle(5.0f, 5.4f, 1.1f), Hex(0xffffff, 0.9f));
    });
    InGridCell(sheet, PictureItem, 1, [](Image& c) {  // energy: a yellow bolt on a blue disc
        DrawShaded(c, Full(c), Circle(8, 8, 6.6f), kEnergyTones, 8, 8, 7);
        Shape bolt = Polygon({9.5f, 2, 4.5f, 9, 7.6f, 9, 6.2f, 14, 11.5f, 6.6f, 8.4f, 6.6f});
        Fill(c, Full(c), Grow(bolt, 0.7f), Hex(0x101830));
        Fill(c, Full(c), bolt, Linear(0, 2, Hex(0xffffc0), 0, 14, Hex(0xffc000)));
    });
    InGridCell(sheet, PictureItem, 2, [](Image& c) {  // bomb: a round bomb with a lit fuse
        Fill(c, Full(c), Capsule(10.5f, 4.5f, 12.5f, 2.5f, 0.7f), Hex(0xc0a070));
        DrawShaded(c, Full(c), Circle(7.2f, 9.2f, 5.6f), kBombTones, 7.2f, 9.2f, 6);
        // The collar comes after the fuse and the body because it hides the place where they meet.
        // The slightly smaller light square on top leaves a dark border of 0.6.
        Fill(c, Full(c), RoundRect(8.2f, 3.0f, 11.6f, 6.4f, 0.8f), kMetalTones.outline);
        Fill(c, Full(c), RoundRect(8.8f, 3.6f, 11.0f, 5.8f, 0.5f), kMetalTones.light);
        Shape spark = Union(Capsule(11.2f, 2.4f, 15.2f, 2.4f, 0.6f), Capsule(13.2f, 0.4f, 13.2f, 4.4f, 0.6f));
        Fill(c, Full(c), spark, Hex(0xffe040));
        Fill(c, Full(c), Circle(13.2f, 2.4f, 1.0f), Hex(0xffffff));
    });
    InGridCell(sheet, PictureItem, 3, [](Image& c) {  // power: an orange capsule marked P
        DrawShaded(c, Full(c), RoundRect(1.8f, 1.8f, 14.2f, 14.2f, 3.2f), kPowerTones, 8, 8, 7);
        Mask p = FitText("P", 8, 9);
        DrawLetteringCentred(c, p, 1, 1, 15, 15, {Flat(Hex(0xffffff)), Hex(0x401400), 1.0f});
    });
    InGridCell(sheet, PictureItem, 4, [](Image& c) {  // coin: gold with a slot mark
        DrawShaded(c, Full(c), Ellipse(8, 8, 5.8f, 6.8f), kGoldTones, 8, 8, 7);
        Fill(c, Full(c), Ring(Ellipse(8, 8, 3.6f, 4.6f), 0.9f), Hex(0xa86a00));
        Fill(c, Full(c), RoundRect(7.1f, 5.0f, 8.9f, 11.0f, 0.8f), Hex(0xfff0a0));
    });
    InGridCell(sheet, PictureItem, 15, [](Image& c) {  // level-timer marker: an arrow pointing into the panel
        // The last point, (5, 8), notches the back edge towards the tip at (14, 8), which makes an
        // arrowhead pointing right and not a plain triangle.
        Shape arrow = Polygon({2.5f, 3, 14, 8, 2.5f, 13, 5, 8});
        Fill(c, Full(c), Grow(arrow, 1.0f), Hex(0x101010));
        Fill(c, Full(c), arrow, Linear(0, 3, Hex(0xffffff), 0, 13, Hex(0xffd040)));
    });
    return sheet;
}

// --- explosions: 8 frames of 64 x 64 per row ---

struct Blast {
    // Size on the last frame, in pixels from the middle of a 64-pixel cell; the first frame starts
    // at 35 percent of it.
    float max_radius;
    // Colours from hottest to coolest. DrawBlastFrame slides along them as the frames advance, so
    // one frame mixes two neighbours at a time.
    Rgba core, mid, edge;
    Rgba ring;
    Rgba spark;
    int lobes;
    int sparks;
    bool smoke;
    // Picks the arrangement of lobes and sparks. Another seed gives another blast of the same size
    // and colours.
    std::uint32_t seed;
};

// Draws one frame from its number alone, with nothing carried over from the frame before. Lobes
// and sparks take their angles from the index, a channel number and the seed, none of which
// depends on the frame, so each keeps its direction through the eight frames and the blast grows
// instead of flickering.
void DrawBlastFrame(Image& c, int frame, const Blast& b) {
    // Frames run 0 to 7, so t goes from exactly 0 to exactly 1.
    float t = static_cast<float>(frame) / 7.0f;
    // The square root makes the blast burst open and then slow down. With a maximum of 25 the
    // radius is 8.75 on frame 0, about 17.4 on frame 2 and 25 on frame 7.
    float r = b.max_radius * (0.35f + 0.65f * std::sqrt(t));
    // The clamp holds full strength through frame 2. Frame 3 drops to about 0.95 and frame 7 ends
    // at 0.05, so the last picture is almost gone when the animation stops.
    float fade = std::clamp(1.15f - 1.1f * t * t, 0.0f, 1.0f);
    // Colours cool from white through the middle colour to the edge colour as it burns out.
    float heat = std::min(1.0f, t * 1.5f);
    // The inside of a lobe runs ahead of its rim in heat: hot reaches the middle colour at t =
    // 2/3, while cool starts 30 percent of the way to the edge colour and arrives there at t =
    // 0.7.
    Rgba hot = Mix(b.core, b.mid, heat), cool = Mix(b.mid, b.edge, std::min(1.0f, 0.3f + t));
    // A soft glow around everything.
    Fill(c, Full(c), Circle(32, 32, std::min(r * 1.2f, 31.5f)),
         Radial(32, 32, std::min(r * 1.2f, 31.5f), WithAlpha(b.mid, 0.55f * fade), WithAlpha(b.mid, 0.0f)));
    // Shock ring, only while the blast is young.
    if (t < 0.65f) {
        // The cap keeps the ring in its cell: 30 plus half the greatest width, 1.3, is 31.3 of the
        // 32 pixels available. The ring shows on frames 0 to 4, thinning and fading as it grows.
        float ring_r = std::min(r * 1.15f, 30.0f);
        Fill(c, Full(c), Ring(Circle(32, 32, ring_r), 2.6f * (1.0f - t)),
             WithAlpha(b.ring, 0.85f * (1.0f - t / 0.65f)));
    }
    // The fireball takes a shrinking share of the radius, 75 percent at first and 50 percent at
    // the end, so glow and sparks pull ahead of it.
    float ball = r * (0.75f - 0.25f * t);
    for (int i = 0; i < b.lobes; ++i) {
        // The second argument of Hash01 is a channel: 1, 2 and 3 give a lobe's angle, distance and
        // size, 4 and 5 a spark's angle and speed. Sharing a channel would tie two of these
        // together, for instance the larger lobes to one side.
        float a = Hash01(static_cast<std::uint32_t>(i), 1, b.seed) * 2.0f * kPi;
        // The last factor grows from 0.6 to 1.6, so lobes drift away from the middle even though
        // the ball's share of the radius shrinks.
        float d = ball * (0.2f + 0.4f * Hash01(static_cast<std::uint32_t>(i), 2, b.seed)) * (0.6f + t);
        float lr = ball * (0.40f + 0.25f * Hash01(static_cast<std::uint32_t>(i), 3, b.seed));
        float lx = 32 + d * std::cos(a), ly = 32 + d * std::sin(a);
        // Smoke starts on frame 3, where t is 0.43. It goes under its own lobe, larger and shifted
        // down and right, so it shows as a dark fringe there and also dulls the lobes drawn before
        // it.
        if (b.smoke && t > 0.35f)
            Fill(c, Full(c), Circle(lx + 1.5f, ly + 2.0f, lr * 1.15f),
                 Radial(lx, ly, lr * 1.15f, Hex(0x40363c, 0.65f * fade), Hex(0x2a2430, 0.2f * fade)));
        // The gradient's centre is moved up and left by a fifth of the lobe's radius, which gives
        // a flat disc the look of a lit ball.
        Fill(c, Full(c), Circle(lx, ly, lr),
             Radial(lx - lr * 0.2f, ly - lr * 0.2f, lr * 1.1f, WithAlpha(hot, fade), WithAlpha(cool, 0.85f * fade)));
    }
    // The white-hot heart shrinks away.
    if (t < 0.7f)
        Fill(c, Full(c), Circle(32, 32, ball * 0.6f * (1.0f - t)),
             Radial(32, 32, ball * 0.6f, WithAlpha(b.core, 1.0f), WithAlpha(hot, 0.8f)));
    // Sparks fly outwards.
    for (int i = 0; i < b.sparks; ++i) {
        float a = Hash01(static_cast<std::uint32_t>(i), 4, b.seed) * 2.0f * kPi;
        // Speeds lie between 0.6 and 1.0, which staggers the sparks so that they do not form a
        // second ring.
        float speed = 0.6f + 0.4f * Hash01(static_cast<std::uint32_t>(i), 5, b.seed);
        // The outer end is capped at 30 to stay in the cell. The inner end sits at 60 percent of
        // it on frame 0 and 85 percent on frame 7, so the streak shortens as it flies.
        float d1 = std::min(r * 1.35f * speed, 30.0f), d0 = d1 * (0.6f + 0.25f * t);
        Fill(c, Full(c),
             Capsule(32 + d0 * std::cos(a), 32 + d0 * std::sin(a), 32 + d1 * std::cos(a),
                     32 + d1 * std::sin(a), 1.0f * (1.0f - 0.4f * t)),
             WithAlpha(b.spark, fade));
    }
}

Image DrawEffectSheet() {
    Image sheet = Canvas(PictureEffect);
    // Frames are addressed by cell index, so a row starts at a multiple of the grid's width. The
    // grid must be at least eight cells wide or frames would run into the next row; with exactly
    // eight, frame 3 of row 1 is cell 11.
    const int across = PictureFileOf(PictureEffect).grid.across;
    const Blast blasts[3] = {
        {15, Hex(0xffffff), Hex(0xffc838), Hex(0xe04010), Hex(0xfff4c0), Hex(0xfff0a0), 5, 7, false, 11},
        {25, Hex(0xffffff), Hex(0x9ad8ff), Hex(0xf07020), Hex(0xd8f0ff), Hex(0xc0ecff), 7, 12, true, 23},
        {29, Hex(0xffffe8), Hex(0xffb030), Hex(0xc82008), Hex(0xffe0b0), Hex(0xffe070), 9, 16, true, 37},
    };
    for (int row = 0; row < 3; ++row)
        for (int f = 0; f < 8; ++f)
            InGridCell(sheet, PictureEffect, across * row + f, [&](Image& c) { DrawBlastFrame(c, f, blasts[row]); });
    return sheet;
}

// --- the boss, 160 x 64, its hit box 156 x 50 in the middle ---

Sprite DrawBossBody(Image& c) {
    // Engines at the back (the top).
    for (float ex : {56.0f, 104.0f})
        Fill(c, Full(c), Capsule(ex, 1.5f, ex, 8, 3.2f), Radial(ex, 3, 5, Hex(0xfff0a0), Hex(0xff5010, 0.2f)));
    // Symmetric about x = 80, with the x of paired points adding up to 160. Pods, cannons and
    // plates are drawn for the left side and mirrored instead.
    Shape wings = Polygon({2.5f, 24, 36, 12, 80, 8, 124, 12, 157.5f, 24, 155, 38, 122, 42, 80, 44, 38, 42, 5, 38});
    Shape pods = MirrorX(Capsule(15, 19, 15, 47, 7), 80);
    Shape cannons = MirrorX(Union(Capsule(15, 44, 15, 56.5f, 3.0f), Capsule(42, 38, 42, 55, 2.6f)), 80);
    Shape hull = Polygon({80, 3, 104, 12, 112, 34, 98, 56.5f, 62, 56.5f, 48, 34, 56, 12});
    // Cannons, wings, pods and hull are painted from back to front, and each part covers the roots
    // of those before it. Changing the order would show the barrels lying across the wings.
    DrawShaded(c, Full(c), cannons, kMetalTones, 80, 40, 70);
    DrawShaded(c, Full(c), wings, kMetalTones, 80, 28, 80);
    DrawShaded(c, Full(c), pods, kBossRedTones, 80, 32, 80);
    DrawShaded(c, Full(c), hull, kMetalTones, 80, 30, 28);
    // Armour plates and the red glowing core.
    Shape plates = MirrorX(Polygon({60, 18, 74, 14, 74, 26, 58, 30}), 80);
    DrawShaded(c, Full(c), plates, kBossRedTones, 80, 22, 24, 0.8f);
    for (float lx : {28.0f, 132.0f}) Fill(c, Full(c), Capsule(lx - 8, 27, lx + 8, 27, 0.7f), kMetalTones.outline);
    Fill(c, Full(c), Circle(80, 38, 8.5f), kMetalTones.outline);
    // The core's gradient is centred at (78, 36), up and left of its middle at (80, 38), and the
    // small white glint sits near the same spot. The dark disc of radius 8.5 below it leaves a rim
    // of 1.5.
    Fill(c, Full(c), Circle(80, 38, 7.0f), Radial(78, 36, 7.5f, Hex(0xfff0c0), Hex(0xe01820)));
    Fill(c, Full(c), Circle(78, 35.5f, 1.8f), Hex(0xffffff));
    for (float lx : {15.0f, 145.0f}) Fill(c, Full(c), Circle(lx, 32, 2.2f), Hex(0xffd040));
    // Plates and core lie inside the hull, so four shapes make the outline. The engine flames are
    // left out and do not light up in the flash.
    Shape all = Union(Union(wings, pods), Union(cannons, hull));
    return {all, 80, 32, 80};
}

Image DrawBoss(bool flash) {
    Image c = Canvas(flash ? PictureBossVanish : PictureBoss);
    Sprite s = DrawBossBody(c);
    if (flash) {
        // As with the units, the coloured boss is drawn to get its outline and then replaced by a
        // clear picture for the flash.
        c = Image(c.w, c.h);
        DrawFlash(c, s.silhouette, 80, 32, 80);
    }
    return c;
}

// --- the bomb's shock disc (drawn up to 13 times larger and turning) ---

Image DrawBombDisc() {
    Image c = Canvas(PictureBombEffect);
    Fill(c, Full(c), Circle(50, 50, 48), Radial(50, 50, 48, Hex(0xe0f8ff, 0.55f), Hex(0x60c0ff, 0.30f)));
    // Three swirl arms make the turning visible.
    for (int arm = 0; arm < 3; ++arm) {
        // Each arm is a spiral of 24 dots. Near the centre the dots overlap and their
        // half-transparent white builds up into a solid stroke; at the outer end they are nearly 5
        // pixels apart and about 3 wide, so the arm breaks up into separate dots.
        for (int i = 0; i < 24; ++i) {
            // Dividing by 23, not 24, lets the last dot reach s = 1. It lies at radius 8 + 36 =
            // 44, turned 2.4 radians from the first, with its own radius down from 3.5 to 1.5.
            float s = static_cast<float>(i) / 23.0f;
            float a = static_cast<float>(arm) * 2.0f * kPi / 3.0f + s * 2.4f;
            float rr = 8 + s * 36;
            Fill(c, Full(c), Circle(50 + rr * std::cos(a), 50 + rr * std::sin(a), 3.5f - 2.0f * s),
                 Hex(0xffffff, 0.5f));
        }
    }
    // A band 4 wide centred on radius 46 covers 44 to 48, so its outer side coincides with the
    // disc's edge. The bluish ring below lies just inside it, from 41.25 to 43.75.
    Fill(c, Full(c), Ring(Circle(50, 50, 46), 4), Hex(0xffffff, 0.9f));
    Fill(c, Full(c), Ring(Circle(50, 50, 42.5f), 2.5f), Hex(0x80d8ff, 0.7f));
    Fill(c, Full(c), Circle(50, 50, 10), Radial(50, 50, 10, Hex(0xffffff, 0.9f), Hex(0xffffff, 0.0f)));
    return c;
}

// --- heads-up display sheets ---

// One size for a whole set of digits, so that every digit matches: the largest that lets
// each of them fit the cell.
int DigitSize(int max_w, int max_h) {
    // Only a starting bound for the minimum below. A set whose digits would all fit at a larger
    // size would be held to 400.
    int size = 400;
    for (char d = '0'; d <= '9'; ++d) {
        char text[2] = {d, 0};
        // The digit with the least room decides for the whole set. Fitting each digit by itself
        // would let a narrow 1 come out larger than an 8.
        size = std::min(size, FitSize(text, max_w, max_h));
    }
    return size;
}

// A digit's mask placed on the common baseline: the ink of a digit sits at the same height
// as that of "0" (all of them stand on the baseline and reach the figure height).
Mask Digit(int d, int size) {
    // d must be 0 to 9; 10 would give the character after '9' in the character set. Pass a size
    // from DigitSize so that digits drawn side by side match.
    char text[2] = {static_cast<char>('0' + d), 0};
    return RenderText(text, size);
}

// Builds a style with fill and outline and leaves the shadow as LetterStyle sets it; callers that
// want a shadow fill in its colour and offsets afterwards. Width 0 with an empty colour is used
// for plain letters.
LetterStyle Style(Paint fill, Rgba outline, float width) {
    LetterStyle s;
    s.fill = std::move(fill);
    s.outline = outline;
    s.outline_width = width;
    return s;
}

Image DrawLifeGauge() {
    Image c = Canvas(PictureLifeGauge);
    // Paints one bar of 140 by 16 pixels starting at row y0. It writes pixels directly instead of
    // blending, so it replaces what was there, and it relies on the canvas holding both bars, 32
    // rows in all.
    auto bar = [&](int y0, Rgba left, Rgba right, Rgba gloss) {
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 140; ++x) {
                float v = static_cast<float>(y) / 15.0f;
                // The colour depends on the column alone, so a bar cut off at some width ends in
                // the colour that belongs to that level.
                Rgba base = Mix(left, right, static_cast<float>(x) / 139.0f);
                // A glossy upper half and a darker lower edge, with notches every 10 pixels.
                Rgba p = v < 0.45f ? Mix(gloss, base, v / 0.45f) : Scale(base, 1.0f - 0.45f * (v - 0.45f));
                // Columns 9, 19 and so on up to 139 are darkened, which divides the bar into 14
                // segments. The factors multiply: a notch in the top or bottom row ends at 0.7 *
                // 0.55 = 0.385 of its colour.
                if (x % 10 == 9) p = Scale(p, 0.7f);
                if (y == 0 || y == 15) p = Scale(p, 0.55f);
                // Set after the mixing and scaling, so the gauge has no see-through pixels
                // whatever those did to alpha.
                p.a = 1.0f;
                c.At(x, y0 + y) = p;
            }
    };
    bar(0, Hex(0xb01030), Hex(0x30c040), Hex(0xffe0e0));   // life: red when low, green when full
    bar(16, Hex(0x1840b0), Hex(0x20c0f0), Hex(0xe0f4ff));  // energy: deep blue to cyan
    return c;
}

Image DrawScoreSheet() {
    // The layout is fixed by the numbers below and not by a grid: labels from rows 0 and 16, small
    // digits from 38, the level label from 54, large digits from 70. InCell keeps each piece
    // within its own rows.
    Image sheet = Canvas(PictureScoreSheet);
    LetterStyle label = Style(Linear(0, 0, Hex(0xffe890), 0, 14, Hex(0xf09020)), Hex(0x301000), 1.0f);
    LetterStyle digit = Style(Linear(0, 0, Hex(0xffffff), 0, 14, Hex(0x90d0ff)), Hex(0x081830), 1.0f);
    InCell(sheet, 0, 0, 128, 16, [&](Image& c) {
        Mask m = FitText("SCORE", 60, 12, 1);
        DrawLettering(c, m, 2, 2, label);
    });
    InCell(sheet, 0, 16, 128, 22, [&](Image& c) {
        Mask m = FitText("HI-SCORE", 80, 12, 1);
        DrawLettering(c, m, 2, 4, label);
    });
    // Small digits keep to rows 38-51: rows 52-53 belong to the level label too.
    int small = DigitSize(9, 11);
    for (int d = 0; d < 10; ++d) {
        // Small digits stand 12 pixels apart. Fitted to 9 by 11 and given an outline of 1 all
        // round, they take at most 11 by 13 of the 12 by 14 cell.
        InCell(sheet, 12 * d, 38, 12, 14, [&](Image& c) {
            DrawLetteringCentred(c, Digit(d, small), 0, 0, 12, 14, digit);
        });
    }
    // The level label keeps to rows 54-67.
    InCell(sheet, 0, 54, 128, 14, [&](Image& c) {
        Mask m = FitText("LEVEL", 46, 11, 1);
        // Placed from the bottom, with one row left below for the outline: a mask 11 high starts
        // at row 2. The label then stands on the same row whatever height the fitting gives.
        DrawLettering(c, m, 1, 14 - m.h - 1, label);
    });
    int large = DigitSize(18, 19);
    for (int d = 0; d < 10; ++d) {
        // Two rows of five cells, 23 pixels apart: digit 7 is column 2 of row 1 and starts at (46,
        // 93).
        InCell(sheet, 23 * (d % 5), 70 + 23 * (d / 5), 23, 23, [&](Image& c) {
            DrawLetteringCentred(c, Digit(d, large), 0, 0, 23, 23,
                                 Style(Linear(0, 0, Hex(0xffffff), 0, 19, Hex(0xffc040)), Hex(0x2a1000), 1.3f));
        });
    }
    return sheet;
}

Image DrawWeaponPanel() {
    Image sheet = Canvas(PictureWeaponPanel);
    const char* names[3] = {"STRAIGHT", "SPREAD", "HOMING"};
    for (int i = 0; i < 3; ++i) {
        // Light, neutral rows: the game tints copies of them blue to make experience bars.
        InCell(sheet, 0, 26 * i, 150, 26, [&](Image& c) {
            // The band ends at x = 122.5 although the cell is 150 wide; the rest of the row stays
            // clear.
            Shape band = RoundRect(1.5f, 2.5f, 122.5f, 23.5f, 4);
            Fill(c, Full(c), Grow(band, 1.0f), Hex(0x1a1e28));
            Fill(c, Full(c), band, Linear(0, 2, Hex(0xf4f6fa), 0, 24, Hex(0xa8aebb)));
            // A small picture of the weapon's shot.
            float cx = 12, cy = 13;
            if (i == 0) {
                Fill(c, Full(c), Capsule(cx, cy - 5, cx, cy + 5, 2.2f), Hex(0x3a4050));
            } else if (i == 1) {
                // Three strokes leave the same point at the bottom, (12, 18), and fan out to x =
                // 7, 12 and 17 at the top.
                for (int k = -1; k <= 1; ++k)
                    Fill(c, Full(c), Capsule(cx, cy + 5, cx + 5.0f * static_cast<float>(k), cy - 5, 1.3f), Hex(0x3a4050));
            } else {
                Fill(c, Full(c), Ring(Circle(cx, cy, 5.5f), 1.6f), Hex(0x3a4050));
                Fill(c, Full(c), Circle(cx, cy, 1.8f), Hex(0x3a4050));
            }
            Mask m = FitText(names[i], 90, 12, 1);
            LetterStyle s = Style(Flat(Hex(0x262a36)), Hex(0xffffff, 0.6f), 0.8f);
            // Text starts at 24, to the right of the picture, and is at most 90 wide, so it ends
            // by 114 and stays within the band. Subtracting half its height centres it on row 13.
            DrawLettering(c, m, 24, 13 - m.h / 2, s);
        });
    }
    // Sized over all ten digits even though the boxes show only 0 to 6, so the limit is the
    // tightest digit of the ten.
    int level_size = DigitSize(11, 13);
    for (int n = 0; n <= 6; ++n) {
        // Boxes are 20 wide and 21 apart, which leaves one clear column between neighbours.
        InCell(sheet, 21 * n, 80, 20, 20, [&](Image& c) {
            Shape box = RoundRect(1, 1, 19, 19, 3.5f);
            Fill(c, Full(c), Grow(box, 0.8f), Hex(0x1a1e28));
            Fill(c, Full(c), box, Linear(0, 1, Hex(0xffffff), 0, 19, Hex(0xb8bec8)));
            Mask m = Digit(n, level_size);
            // Level 6, the last box, gets a red-brown digit so that it stands out from the dark
            // grey ones.
            DrawLetteringCentred(c, m, 0, 0, 20, 20, Style(Flat(Hex(n == 6 ? 0xb03000 : 0x262a36)), {}, 0));
        });
    }
    InCell(sheet, 0, 100, 150, 25, [&](Image& c) {
        // A ring and not a filled shape, so the middle stays clear and whatever lies beneath it
        // shows. Half the width, 1.1, plus the 1.0 of the dark rim uses up the 2 pixels left at
        // the cell's edge.
        Shape frame = Ring(RoundRect(2, 2, 148, 23, 5), 2.2f);
        Fill(c, Full(c), Grow(frame, 1.0f), Hex(0x201000));
        Fill(c, Full(c), frame, Linear(0, 0, Hex(0xfff4a0), 0, 25, Hex(0xffa020)));
    });
    return sheet;
}

// --- banners, 480 x 96 ---

Image DrawBanner(PictureId id, const char* text, Rgba band, Paint fill, Rgba outline, bool hazard) {
    Image c = Canvas(id);
    for (int y = 14; y < 82; ++y) {
        // Fades the band in over its first and last 10 rows: 0 on rows 14 and 81, 0.5 five rows
        // in, 1 from ten rows in. The min below caps it, and the sides do the same over 60
        // columns.
        float edge = std::min(static_cast<float>(y - 14), static_cast<float>(81 - y)) / 10.0f;
        for (int x = 0; x < 480; ++x) {
            float side = std::min(static_cast<float>(x), static_cast<float>(479 - x)) / 60.0f;
            // band.a must be above zero, because the blend below divides by it; the banners here
            // pass 0.55 or 0.65.
            float a = band.a * std::min(1.0f, edge) * std::min(1.0f, side);
            Rgba p = band;
            // Stripes fill the top and bottom eight rows of the band. Adding x and y makes them
            // slant: on row 14, columns 10 to 21 give 24 to 35, which divide to 2 and turn yellow,
            // while the next twelve give 3 and keep the band's colour. The row below starts one
            // column earlier.
            if (hazard && (y < 22 || y > 73) && ((x + y) / 12) % 2 == 0) p = Hex(0xffd000);
            BlendPixel(c, x, y, p, a / band.a * band.a);
        }
    }
    // At most 440 by 52, which leaves room on a 480-pixel banner for the outline of 2.5 and the
    // shadow offset of 3.
    Mask m = FitText(text, 440, 52, 4);
    LetterStyle s = Style(std::move(fill), outline, 2.5f);
    s.shadow = Hex(0x000000, 0.6f);
    s.shadow_dx = 3;
    s.shadow_dy = 3;
    DrawLetteringCentred(c, m, 0, 0, 480, 96, s);
    return c;
}

// --- the scrolling background: deep space that tiles vertically ---

Image DrawBackground() {
    Image c = Canvas(PictureBackground);
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            float fx = static_cast<float>(x), fy = static_cast<float>(y);
            // Three octaves of noise whose periods divide 480, so the top meets the bottom.
            float n = 0.55f * ValueNoise(fx / 80.0f, fy / 80.0f, 8, 6, 3) +
                      0.30f * ValueNoise(fx / 40.0f, fy / 40.0f, 16, 12, 4) +
                      0.15f * ValueNoise(fx / 20.0f, fy / 20.0f, 32, 24, 5);
            // Chooses between violet and teal on a coarser scale than the clouds. Its vertical
            // period is 96 * 5 = 480 as well, which the vertical tiling needs; change the divisor
            // and the count together.
            float hue = ValueNoise(fx / 120.0f, fy / 96.0f, 6, 5, 6);
            // Noise up to 0.42 leaves plain deep space, and the cloud is full from about 0.87 on.
            // A value of 0.62 gives 0.44.
            float cloud = std::clamp((n - 0.42f) * 2.2f, 0.0f, 1.0f);
            Rgba deep = Hex(0x0c1030);
            Rgba neb = Mix(Hex(0x4a2470), Hex(0x145a6a), hue);
            // A full cloud still keeps a quarter of the dark base, so bullets and sprites stay
            // easy to see over it.
            Rgba p = Mix(deep, neb, cloud * 0.75f);
            p.a = 1.0f;
            c.At(x, y) = p;
        }
    // Stars, each also drawn one picture-height above and below so the seam is invisible.
    for (std::uint32_t i = 0; i < 320; ++i) {
        // Channels 10 to 13 with one fixed seed give each star its place, brightness and tint from
        // its index alone, so the sky does not depend on the order of drawing.
        float sx = Hash01(i, 10, 77) * 640.0f, sy = Hash01(i, 11, 77) * 480.0f;
        float mag = Hash01(i, 12, 77);
        // Squaring the brightness keeps most stars small: 0.5 gives a size of about 0.73, and only
        // values near 1 come close to 1.55.
        float size = 0.45f + mag * mag * 1.1f;
        Rgba tint = Mix(Hex(0xb0c8ff), Hex(0xfff0d0), Hash01(i, 13, 77));
        tint.a = 0.35f + 0.65f * mag;
        // A glinting star at y = 2 is also drawn at 482. Its upward ray reaches 4.35 pixels, to
        // 477.65, and so appears on the bottom rows, where it meets the rest of the star when the
        // picture repeats.
        for (float wrap : {-480.0f, 0.0f, 480.0f}) {
            float y = sy + wrap;
            // Copies too far off to touch the picture are skipped. The margin of 8 is wider than
            // the longest ray, 4.35, so no visible part is lost.
            if (y < -8 || y > 488) continue;
            // A box of 13 by 13 pixels is enough for the rays and spares going over the full 640
            // by 480 picture for each star. Lengthen the rays and the box has to grow too.
            Box b{static_cast<int>(sx) - 6, static_cast<int>(y) - 6, static_cast<int>(sx) + 7, static_cast<int>(y) + 7};
            Fill(c, b, Circle(sx, y, size), tint);
            if (mag > 0.93f) {  // a few bright ones glint
                Fill(c, b, Capsule(sx - 4, y, sx + 4, y, 0.35f), WithAlpha(tint, 0.6f));
                Fill(c, b, Capsule(sx, y - 4, sx, y + 4, 0.35f), WithAlpha(tint, 0.6f));
            }
        }
    }
    return c;
}

// --- title and result pictures ---

Image DrawTitleLogo() {
    Image c = Canvas(PictureTitleLogo);
    Mask m = FitText("Blazewick!", 560, 120, 2);
    // Centred across the 640 pixels and around row 150, whatever size the fitting gives.
    int x = (640 - m.w) / 2, y = 150 - m.h / 2;
    // A warm glow behind the letters.
    Image glow(640, 480);
    for (int my = 0; my < m.h; ++my)
        for (int mx = 0; mx < m.w; ++mx) BlendPixel(glow, x + mx, y + my, Hex(0xff6010), m.At(mx, my));
    Image soft = Blur(glow, 9);
    Composite(c, soft, 0, 0, 0.9f);
    LetterStyle s = Style(Linear(0, 0, Hex(0xfffbe0), 0, static_cast<float>(m.h), Hex(0xff3a10)), Hex(0x240800), 4.0f);
    s.shadow = Hex(0x000000, 0.55f);
    s.shadow_dx = 5;
    s.shadow_dy = 6;
    DrawLettering(c, m, x, y, s);
    Mask sub = FitText("SHOOT  THEM  ALL", 300, 18, 3);
    // The second line hangs 24 pixels below the name and follows its fitted height: a name 120
    // high starts at row 90 and puts this line at row 234.
    DrawLettering(c, sub, (640 - sub.w) / 2, y + m.h + 24,
                  Style(Flat(Hex(0xcfe6ff)), Hex(0x0a1030), 2.0f));
    return c;
}

Image DrawTitlePrompt() {
    // A full-size picture that is clear apart from the text at row 360. It can be laid over the
    // logo at the same position without moving either, as DrawContactSheet does.
    Image c = Canvas(PictureTitlePrompt);
    Mask m = FitText("PRESS SPACE KEY", 340, 30, 3);
    LetterStyle s = Style(Linear(0, 0, Hex(0xffffff), 0, static_cast<float>(m.h), Hex(0xa0d8ff)), Hex(0x081028), 2.5f);
    DrawLettering(c, m, (640 - m.w) / 2, 360, s);
    return c;
}

Image DrawEndScore() {
    Image c = Canvas(PictureResultSheet);
    LetterStyle heading = Style(Linear(0, 0, Hex(0xffffff), 0, 50, Hex(0xffb020)), Hex(0x2a1000), 3.0f);
    heading.shadow = Hex(0x000000, 0.5f);
    heading.shadow_dx = 3;
    heading.shadow_dy = 3;
    InCell(c, 0, 0, 220, 70, [&](Image& cell) {
        Mask m = FitText("SCORE", 196, 50, 3);
        DrawLetteringCentred(cell, m, 0, 0, 220, 70, heading);
    });
    int size = DigitSize(46, 50);
    for (int d = 0; d < 10; ++d) {
        // Two rows of five cells, 60 pixels apart, below the 70-pixel heading: digit 8 is column 3
        // of row 1 and starts at (180, 130). The digits end at row 189, clear of the prompt at
        // 200.
        InCell(c, 60 * (d % 5), 70 + 60 * (d / 5), 60, 60, [&](Image& cell) {
            Mask m = Digit(d, size);
            LetterStyle s = Style(Linear(0, 0, Hex(0xffffff), 0, 50, Hex(0x70c0ff)), Hex(0x061838), 3.0f);
            s.shadow = Hex(0x000000, 0.5f);
            s.shadow_dx = 2;
            s.shadow_dy = 3;
            DrawLetteringCentred(cell, m, 0, 0, 60, 60, s);
        });
    }
    InCell(c, 0, 200, 512, 50, [&](Image& cell) {
        // The same text, limits and spacing as in DrawTitlePrompt, so both prompts come out at one
        // size. Change the two together.
        Mask m = FitText("PRESS SPACE KEY", 340, 30, 3);
        DrawLetteringCentred(cell, m, 0, 0, 512, 50,
                             Style(Linear(0, 0, Hex(0xffffff), 0, 30, Hex(0xa0d8ff)), Hex(0x081028), 2.5f));
    });
    return c;
}

}  // namespace

// Draws the ship afresh at the wanted size instead of enlarging pixels, so edges stay sharp. The
// size must be positive; the returned outline is not needed here.
Image DrawShipAt(int size) {
    Image ship(size, size);
    DrawShip(ship);
    return ship;
}

// A new picture needs a case here as well as an entry in kPictureFiles. With no default label,
// compilers that check switches over an enum can point out a missing one.
Image DrawPicture(PictureId id) {
    switch (id) {
        case PictureUnit: return DrawUnitSheet(false);
        case PictureUnitVanish: return DrawUnitSheet(true);
        case PictureShot: return DrawShotSheet();
        case PictureEffect: return DrawEffectSheet();
        case PictureItem: return DrawItemSheet();
        case PictureLifeGauge: return DrawLifeGauge();
        case PictureBackground: return DrawBackground();
        case PictureScoreSheet: return DrawScoreSheet();
        case PictureWeaponPanel: return DrawWeaponPanel();
        case PictureLevelUp:
            return DrawBanner(id, "LEVEL UP", Hex(0x102040, 0.55f),
                              Linear(0, 0, Hex(0xffffff), 0, 52, Hex(0xffb020)), Hex(0x2a1000), false);
        case PictureGameStart:
            return DrawBanner(id, "GAME START", Hex(0x102040, 0.55f),
                              Linear(0, 0, Hex(0xffffff), 0, 52, Hex(0x40c0ff)), Hex(0x041030), false);
        case PictureEmergency:
            return DrawBanner(id, "WARNING", Hex(0x400008, 0.65f),
                              Linear(0, 0, Hex(0xffe0e0), 0, 52, Hex(0xff2020)), Hex(0x200000), true);
        case PictureBombEffect: return DrawBombDisc();
        case PictureBoss: return DrawBoss(false);
        case PictureBossVanish: return DrawBoss(true);
        case PictureTitleLogo: return DrawTitleLogo();
        case PictureTitlePrompt: return DrawTitlePrompt();
        case PictureResultSheet: return DrawEndScore();
    }
    // Reached for an id without a case above. The caller then gets an empty picture and no error.
    return Image();
}

std::vector<Picture> DrawAllPictures() {
    std::vector<Picture> out;
    // One entry for each file in the table, in the table's order, each drawn from scratch.
    for (const PictureFile& file : kPictureFiles) out.push_back({file.id, PictureFileName(file.id), DrawPicture(file.id)});
    return out;
}

// Lays everything out for the eye: the pictures by name, a mock play field, then enlarged sheets.
// It expects the full set from DrawAllPictures, since the lower parts look pictures up by id and
// read fixed rectangles from them.
Image DrawContactSheet(const std::vector<Picture>& pictures) {
    const int kWidth = 2060;
    // Shelf packing at 1x, each picture over a checker board with its name above it.
    struct Place {
        int x, y;
    };
    // Positions are worked out in a first pass because the sheet's height depends on them; the
    // drawing follows once the sheet exists.
    std::vector<Place> places;
    int x = 10, y = 10, shelf = 0;
    for (const Picture& p : pictures) {
        // Starts a new shelf when the picture and a margin of 10 would pass the right edge.
        // Pictures 640 wide go to x = 10, 666 and 1322; a fourth would start at 1978 and wraps.
        if (x + p.image.w + 10 > kWidth) {
            x = 10;
            y += shelf + 30;
            shelf = 0;
        }
        // Records the picture's own corner. The 20 rows above it belong to the shelf and hold the
        // name, which is drawn 17 rows above the picture.
        places.push_back({x, y + 20});
        x += p.image.w + 16;
        shelf = std::max(shelf, p.image.h + 20);
    }
    // The last shelf was never closed by the loop, so its height is added here.
    int mock_y = y + shelf + 30;
    int zoom_y = mock_y + 500;
    // The mock field gets 500 rows, 480 for the background and 20 as a gap, and the enlarged
    // sheets get 420.
    Image sheet(kWidth, zoom_y + 420, Hex(0x202024));
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        const Picture& p = pictures[i];
        const Place& at = places[i];
        // The checks are opaque and go down first, so the picture's clear and half-clear areas can
        // be told from dark ones.
        for (int yy = 0; yy < p.image.h; ++yy)
            for (int xx = 0; xx < p.image.w; ++xx)
                sheet.At(at.x + xx, at.y + yy) = ((xx / 8 + yy / 8) % 2) ? Hex(0x505058) : Hex(0x3a3a40);
        Composite(sheet, p.image, at.x, at.y);
        Mask m = RenderText(p.name.c_str(), 13);
        DrawLettering(sheet, m, at.x, at.y - 17, Style(Flat(Hex(0xffffff)), {}, 0));
    }
    // A mock play field: everything at 1x over the background, as the game would show it.
    auto find = [&](PictureId id) -> const Image& {
        for (const Picture& p : pictures)
            if (p.id == id) return p.image;
        // Falls back to the first picture when the id is not in the list, so the list must not be
        // empty.
        return pictures.front().image;
    };
    // Blends a rectangle of src onto the sheet, so clear parts of a sprite keep the background
    // behind it. It does no clipping of its own: the rectangle has to lie inside both pictures.
    auto blit = [&](const Image& src, int sx, int sy, int w, int h, int dx, int dy) {
        for (int yy = 0; yy < h; ++yy)
            for (int xx = 0; xx < w; ++xx) BlendPixel(sheet, dx + xx, dy + yy, src.At(sx + xx, sy + yy), 1.0f);
    };
    int ox = 10, oy = mock_y;
    blit(find(PictureBackground), 0, 0, 640, 480, ox, oy);
    blit(find(PictureBackground), 0, 0, 640, 240, ox + 650, oy);  // next tile under the top half
    blit(find(PictureBackground), 0, 240, 640, 240, ox + 650, oy + 240);
    const Image& unit = find(PictureUnit);
    const Image& shot = find(PictureShot);
    const Image& item = find(PictureItem);
    const Image& fx = find(PictureEffect);
    // From here on, cells are picked by pixel position and not through the grid table: the ship at
    // (0, 0), enemies at 32 * e, bars on the shots' second row. A change of cell size or order has
    // to be repeated here.
    blit(unit, 0, 0, 32, 32, ox + 224, oy + 400);
    for (int k = 0; k < 6; ++k) blit(shot, 0, 0, 16, 16, ox + 232 - 8 + (k % 2) * 8, oy + 340 - 40 * k);
    for (int k = 0; k < 4; ++k) blit(shot, 16, 0, 16, 16, ox + 180 + 20 * k, oy + 330 - 15 * k);
    for (int e = 1; e <= 3; ++e)
        for (int k = 0; k < 3; ++k) blit(unit, 32 * e, 0, 32, 32, ox + 40 + 140 * k + 30 * e, oy + 60 + 50 * e);
    for (int k = 0; k < 14; ++k) blit(shot, 48, 0, 16, 16, ox + 100 + 20 * k, oy + 250 + (k % 3) * 12);
    for (int k = 0; k < 5; ++k) blit(shot, 0, 16, 16, 16, ox + 300 + 24 * k, oy + 200);
    for (int k = 0; k < 5; ++k) blit(shot, 16, 16, 16, 16, ox + 300 + 24 * k, oy + 220);
    for (int k = 0; k < 5; ++k) blit(item, 16 * k, 0, 16, 16, ox + 60 + 30 * k, oy + 380);
    for (int f = 0; f < 8; ++f) blit(fx, 64 * f, 0, 64, 64, ox + 8 + 58 * f, oy + 10);
    blit(find(PictureBoss), 0, 0, 160, 64, ox + 650 + 160, oy + 40);
    blit(find(PictureBossVanish), 0, 0, 160, 64, ox + 650 + 340, oy + 40);
    // Takes rows 64 to 191 of the sheet, the second and third blasts; the first row is already on
    // the play field.
    blit(find(PictureEffect), 0, 64, 512, 128, ox + 650, oy + 140);
    blit(find(PictureTitleLogo), 0, 0, 640, 480, ox + 1300, oy);
    blit(find(PictureTitlePrompt), 0, 0, 640, 480, ox + 1300, oy);
    // Enlarged sprites and sheets, pixel for pixel, for a close look.
    auto zoom = [&](const Image& src, int factor, int dx, int dy) {
        for (int yy = 0; yy < src.h * factor; ++yy)
            for (int xx = 0; xx < src.w * factor; ++xx) {
                // Whatever would pass the right or bottom edge is cut off, so an enlarged sheet
                // may be larger than the space left for it.
                if (dx + xx >= sheet.w || dy + yy >= sheet.h) continue;
                // The checks are counted in sheet pixels, so they stay 8 wide at any enlargement.
                bool check = ((xx / 8 + yy / 8) % 2) != 0;
                sheet.At(dx + xx, dy + yy) = check ? Hex(0x505058) : Hex(0x3a3a40);
                // Integer division repeats each source pixel: at factor 3, columns 0 to 2 read
                // pixel 0 and columns 3 to 5 read pixel 1, with no smoothing between them.
                BlendPixel(sheet, dx + xx, dy + yy, src.At(xx / factor, yy / factor), 1.0f);
            }
    };
    zoom(find(PictureUnit), 3, 10, zoom_y);
    zoom(find(PictureUnitVanish), 3, 410, zoom_y);
    zoom(find(PictureShot), 4, 810, zoom_y);
    zoom(find(PictureItem), 4, 1080, zoom_y);
    zoom(find(PictureScoreSheet), 3, 1350, zoom_y);
    zoom(find(PictureWeaponPanel), 2, 1745, zoom_y);
    return sheet;
}

}  // namespace assetgen
