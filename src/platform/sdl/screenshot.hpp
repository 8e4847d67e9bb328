// The window's renderer drawing into memory, for screenshots of headless frames (SDL's
// software renderer, so the picture is the same on every machine).
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/assets.hpp"
#include "engine/draw.hpp"
#include "engine/image.hpp"
#include "engine/letterbox.hpp"
#include "platform/sdl/handles.hpp"

namespace sw::sdl {

class Renderer;

// The window's renderer drawing into memory: SDL's software renderer on a 240 x 400 surface.
// Needs no window and no video driver.
class OffscreenRenderer {
public:
    // Without `own_paths` SDL draws every pixel (see Renderer).
    explicit OffscreenRenderer(const ArtSet& art, bool own_paths = true);
    ~OffscreenRenderer();
    OffscreenRenderer(const OffscreenRenderer&) = delete;
    OffscreenRenderer& operator=(const OffscreenRenderer&) = delete;

    bool ok() const;
    const std::string& error() const { return error_; }
    // Draws the frame, keeps a capture if the scene asks for one (the scene itself is left as
    // it is), and returns the view's pixels (empty on failure).
    Image render(const Scene& scene, const DrawList& list);
    // Draws the frame and serves the scene's requests as the window does.
    Image render(Scene& scene, const DrawList& list);
    Renderer& renderer() { return *renderer_; }
    SDL_Renderer* sdl() const { return sdl_.get(); }

private:
    // Freed in reverse: the renderer's textures, then SDL's renderer, then its surface.
    SurfacePtr surface_;
    RendererPtr sdl_;
    std::unique_ptr<Renderer> renderer_;
    std::string error_;
};

// A finished 240 x 400 frame as a window of w x h shows it: through the window's own present
// (black bars, the scale mode, the turn), on SDL's software renderer. Empty with a reason on
// failure.
Image window_picture(const Image& view, int w, int h, ScaleMode mode, int rotation, std::string* error);

}  // namespace sw::sdl
