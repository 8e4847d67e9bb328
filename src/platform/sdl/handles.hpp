// SDL's handles, each freed by its own owner: a texture, renderer or surface goes with whatever
// holds it, in the order its holder's members were made.
#pragma once
#include <SDL.h>

#include <memory>

namespace sw::sdl {

struct SdlFree {
    void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
    void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};

using TexturePtr = std::unique_ptr<SDL_Texture, SdlFree>;
using RendererPtr = std::unique_ptr<SDL_Renderer, SdlFree>;
using SurfacePtr = std::unique_ptr<SDL_Surface, SdlFree>;

// A 32-bit texture of `r` with the given access and blend mode; empty when SDL can't make it.
inline TexturePtr make_texture(SDL_Renderer* r, Uint32 format, int access, int w, int h, SDL_BlendMode blend) {
    TexturePtr t(SDL_CreateTexture(r, format, access, w, h));
    if (t) SDL_SetTextureBlendMode(t.get(), blend);
    return t;
}

}  // namespace sw::sdl
