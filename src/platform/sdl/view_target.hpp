// What the 240 x 400 view is drawn into, chosen once when the renderer is made: a target
// texture of the output's own renderer (a GPU's), or beside SDL's software renderer pixels of
// our own with a software renderer of their own, so that our code and SDL's take turns on the
// same memory and the present reads the view where it lies.
#pragma once
#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>

#include "engine/image.hpp"
#include "platform/sdl/handles.hpp"

namespace sw::sdl {

class ViewTarget {
public:
    virtual ~ViewTarget() = default;
    ViewTarget(const ViewTarget&) = delete;
    ViewTarget& operator=(const ViewTarget&) = delete;

    // The renderer that draws the view (and owns the atlas pages).
    SDL_Renderer* drawer() const { return drawer_; }
    // The view's own pixels, 0xAARRGGBB in rows of the view's width; null for a texture.
    virtual uint32_t* pixels() { return nullptr; }
    bool in_memory() { return pixels() != nullptr; }
    // The drawer draws into the view from now on.
    virtual void aim() {}
    // The output's renderer draws into its own output again (a GPU target is let go).
    virtual void release() {}
    // Everything drawn so far is in the view (a renderer that queues its drawing does it now).
    void finish() { SDL_RenderFlush(drawer_); }

    virtual Image read() = 0;
    // Puts a finished frame into the view, as if it had been drawn.
    virtual bool load(const Image& view) = 0;
    // Copies the view into the captured image (captured()); false when it could not.
    virtual bool capture() = 0;
    // The captured image, a texture of drawer().
    SDL_Texture* captured() const { return capture_.get(); }
    // The view as a texture of the output's renderer, for the present; null on failure.
    virtual SDL_Texture* shown() = 0;

protected:
    explicit ViewTarget(SDL_Renderer* drawer) : drawer_(drawer) {}
    bool make_capture(int access, std::string& error);

    SDL_Renderer* drawer_;
    TexturePtr capture_;
};

// A view target for `out`: its own pixels when `out` is SDL's software renderer, else a target
// texture. Null, with the reason in `error`, when it cannot be made.
std::unique_ptr<ViewTarget> make_view_target(SDL_Renderer* out, bool software, std::string& error);

}  // namespace sw::sdl
