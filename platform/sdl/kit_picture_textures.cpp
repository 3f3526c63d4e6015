// The decoded pictures' kept textures, the game's-thread half of the decoded-file table: made
// between frames as the worker finishes each picture, and kept until shutdown.
#include "platform/sdl/sdl_kit_internal.h"

namespace sdl_kit {
namespace {

const PictureTexture* FindPictureTexture(const SDL_Surface* pixels) {
    for (const PictureTexture& made : Kit().images.pictures)
        if (made.pixels == pixels) return &made;
    return nullptr;
}

}  // namespace

const PictureTexture* TextureOfPicture(const SDL_Surface* pixels) {
    if (const PictureTexture* made = FindPictureTexture(pixels)) return made;
    PictureTexture* slot = nullptr;
    for (PictureTexture& unused : Kit().images.pictures)
        if (!unused.pixels) {
            slot = &unused;
            break;
        }
    if (!slot) return nullptr;
    // SDL takes the surface as writable, but only reads it.
    SDL_Texture* texture = SDL_CreateTextureFromSurface(Kit().renderer, const_cast<SDL_Surface*>(pixels));
    if (!texture) return nullptr;
    *slot = PictureTexture{pixels, texture, VisibleBox(pixels, SDL_Rect{0, 0, pixels->w, pixels->h})};
    return slot;
}

void ForgetPictureTextures() {
    ImageState& images = Kit().images;
    for (PictureTexture& made : images.pictures)
        if (made.texture) SDL_DestroyTexture(made.texture);
    for (PictureTexture& made : images.pictures) made = PictureTexture{};
    images.pictures_all_made = false;
}

void MakePictureTexturesAhead() {
    if (Kit().sim.no_render || Kit().images.pictures_all_made) return;
    const SDL_Surface* ready[kMaxDecodedFiles];
    bool all_decoded = false;
    const int count = ReadyPictures(ready, all_decoded);
    for (int i = 0; i < count; ++i)
        if (!FindPictureTexture(ready[i])) {
            TextureOfPicture(ready[i]);
            return;  // one a frame: a large picture's fresh pages are slow to fault in
        }
    Kit().images.pictures_all_made = all_decoded;
}

int PictureTexturesMade() {
    int made = 0;
    for (const PictureTexture& picture : Kit().images.pictures) made += picture.texture ? 1 : 0;
    return made;
}

}  // namespace sdl_kit
