// How the finished view reaches the output, chosen once when the renderer is made: through
// SDL's renderer (scaled, turned, smoothed by it), or beside SDL's software renderer written by
// our own code straight into the output's pixels when the scale is a whole number.
#pragma once
#include <SDL.h>

#include <memory>

#include "engine/letterbox.hpp"
#include "platform/sdl/handles.hpp"
#include "platform/sdl/view_target.hpp"

namespace sw::sdl {

class Present {
public:
    virtual ~Present() = default;
    Present(const Present&) = delete;
    Present& operator=(const Present&) = delete;

    // Draws the view into the output's w x h pixels at `box`, bars black. The draw colour is
    // black and blending off when it is called.
    virtual void present(ViewTarget& view, const Letterbox& box, int w, int h) = 0;
    // Shows what was presented and drawn over it since.
    virtual void show() { SDL_RenderPresent(out_); }
    // The output's pixels were lost or moved: the next present draws all of them.
    virtual void output_changed() {}
    // Something was drawn over the output (bars included) after the present.
    virtual void overlay_drawn() {}

protected:
    explicit Present(SDL_Renderer* out) : out_(out) {}
    SDL_Renderer* out_;
};

// The output's pixels when our own code can write them: a software renderer's surface (`given`,
// or the window's) of w x h, in one of the two pixel formats our copies know (32 bits, XRGB or
// ARGB); null otherwise.
SDL_Surface* output_pixels(SDL_Renderer* out, SDL_Surface* given, int w, int h);

// The present for `out`: the direct one when `direct` (SDL's software renderer with our own
// paths on; `given` is the surface it was made on, if not a window's), else SDL's.
std::unique_ptr<Present> make_present(SDL_Renderer* out, SDL_Surface* given, bool software, bool direct);

}  // namespace sw::sdl
