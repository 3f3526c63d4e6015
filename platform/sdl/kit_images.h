// The image table's record and what its files share: handles to pictures and grid cells, the
// decoded pictures' kept textures, the tinted copy and the software renderer's turning
// scratch. Part of the platform record.
#pragma once

#include <SDL.h>

#include "platform/sdl/kit_buffer_pixels.h"
#include "platform/sdl/kit_decoded_files.h"

namespace sdl_kit {

constexpr int kMaxImages = 4096;  // image handles 1..kMaxImages

struct ImageEntry {
    SDL_Texture* texture;  // nullptr: free
    bool owns_texture;     // false: the texture is the decoded picture's, kept until shutdown
    SDL_Rect source;       // where the picture lies in the texture: all of it, or a grid's cell
    int width;             // source.w
    int height;            // source.h
    // The smallest box holding every pixel whose alpha is above 0 (w 0: none), from the
    // picture's top-left corner: a blended draw leaves the rest of the picture's area as it was,
    // so only this part is drawn. Found at the first draw that needs it when visible_known is
    // false: a scene's cells are many, and most are not drawn in its first frame.
    SDL_Rect visible;
    bool visible_known;
    // The decoded picture that `source` is part of, kept until shutdown by the decoded-file
    // table; nullptr for a cell with a texture of its own and a picture the table had no room for.
    const SDL_Surface* kept_pixels;
};

// A decoded picture's texture, made once and kept, with its pixels, until shutdown. Making a
// texture copies the picture (and on SDL's software renderer, keeps that copy), and finding its
// visible box reads it all, which weighed on a scene's first frame (bench/README.md). So each picture the worker decodes gets its texture between the title's frames, one a
// frame, and a handle to the picture, or to a cell of it, draws from that texture.
struct PictureTexture {
    const SDL_Surface* pixels;  // the decoded picture; nullptr: a free slot
    SDL_Texture* texture;
    SDL_Rect visible;           // of the whole picture
};

// A large opaque picture drawn under a tint, kept drawn under that tint: the game's background
// is tinted by the level every frame, and modulating each of its pixels twice a frame costs
// more than all the sprites. The copy's texture is made at start-up for a picture the size of
// the screen (a background) and kept across scenes: the first touch of its 1.2 MB of fresh
// memory is slow on a virtual machine (bench/README.md).
struct TintedCopy {
    SDL_Texture* texture;  // streaming, the size of the picture; nullptr: none yet
    int width;
    int height;
    int handle;            // the picture it holds; 0: none
    int tint[3];
};

// Where the software renderer turns a picture at its own size before enlarging it.
struct TurnScratch {
    SDL_Texture* texture;  // a render target, grown as larger pictures come
    int width;
    int height;
    SDL_Surface* pixels;   // the texture's pixels after each turn (the kit's, or read back), the same size
    // SDL's stretch of a turned picture, before it is blended onto the back buffer; grown as
    // larger draws come (at most a few pixels beyond the buffer on each side).
    SDL_Surface* stretched;
};

struct ImageState {
    ImageEntry table[kMaxImages];  // handle h is table[h - 1]
    PictureTexture pictures[kMaxDecodedFiles];
    bool pictures_all_made;  // every picture decoded ahead has its texture: nothing more to do
    TintedCopy tinted;
    TurnScratch turn_scratch;
    BufferScratch buffer_scratch;
    KeptBlend kept_blend;
};

// --- kit_images.cpp ---
// The handle's entry, or nullptr for a handle that holds no picture.
ImageEntry* LookupImage(int handle);
// The box of the pixels in `area` (which lies on the surface) whose alpha is above 0, from the
// area's top-left corner; {0, 0, 0, 0} when there are none, all of the area when the surface has
// no alpha to read.
SDL_Rect VisibleBox(const SDL_Surface* surface, const SDL_Rect& area);
// The picture's visible box, found now if it was not yet.
const SDL_Rect& VisibleOf(ImageEntry& image);

// --- kit_picture_textures.cpp ---
// The kept texture of a decoded picture, made now if it was not made ahead; nullptr when it
// cannot be made, or there is no room to keep it.
const PictureTexture* TextureOfPicture(const SDL_Surface* pixels);
void ForgetPictureTextures();

// --- kit_tinted_copy.cpp ---
// The picture as the current tint makes it, or nullptr when it is to be drawn tinted directly:
// it is small, or its decoded pixels were not kept.
SDL_Texture* TintedPicture(int handle, const ImageEntry& image);
// The copy's texture, made for a picture of w x h unless it is that size already; false when it
// cannot be made.
bool TintedCopyHolds(int width, int height);
// The copy no longer stands for the handle, which is freed.
void ForgetTintedPicture(int handle);
void ForgetTintedCopy();

// --- kit_image_draws.cpp ---
// The colour and alpha modulation for pictures under the current blend and tint.
void ApplyPictureState(SDL_Texture* texture, int transparent);

// --- kit_software_draws.cpp ---
// Draws `source` of `texture` stretched over `target`; on SDL's software renderer only as much
// of it as lands on the back buffer. `pixels`, when given, are the texture's own (ARGB8888, the
// same size): a blended, untinted draw below full opacity is then stretched by SDL's own
// stretch and blended by the kit (kit_buffer_pixels.h), the same bytes as SDL's whole draw.
int StretchOntoBuffer(SDL_Texture* texture, const SDL_Rect& source, const SDL_FRect& target,
                      const SDL_Surface* pixels = nullptr);
// Draws a blended picture turned by `angle` radians (and flipped) and enlarged by `scale` about
// (x, y), as the software renderer does it cheaply; false when that way cannot be taken, and
// nothing was drawn.
bool DrawTurnedThenEnlarged(const ImageEntry& image, int x, int y, double scale, double angle,
                            SDL_RendererFlip flip, int transparent);
void ForgetTurnScratch();

}  // namespace sdl_kit
