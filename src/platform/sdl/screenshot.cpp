/*
 * Builds a chain in which each link needs the one before: a 32-bit surface, a software renderer on
 * it, then a Renderer over both. OffscreenRenderer keeps its chain across frames, so an image
 * captured in one frame can be shown in a later one. window_picture makes a chain of the window's
 * size for a single call and feeds it a finished view instead of a scene.
 */
#include "platform/sdl/screenshot.hpp"

#include <SDL.h>

#include "platform/sdl/renderer.hpp"

namespace sw::sdl {

OffscreenRenderer::OffscreenRenderer(const ArtSet& art, bool own_paths) {
    surface_.reset(SDL_CreateRGBSurfaceWithFormat(0, Scene::view_w, Scene::view_h, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!surface_) {
        error_ = std::string("cannot make the picture surface: ") + SDL_GetError();
        return;
    }
    sdl_.reset(SDL_CreateSoftwareRenderer(surface_.get()));
    if (!sdl_) {
        error_ = std::string("cannot make the software renderer: ") + SDL_GetError();
        return;
    }
    renderer_ = std::make_unique<Renderer>(sdl_.get(), art, surface_.get(), own_paths);
    if (!renderer_->ok()) error_ = renderer_->error();
}

// Defined here because the header only declares Renderer, and unique_ptr needs the full type to
// delete it.
OffscreenRenderer::~OffscreenRenderer() = default;

// renderer_ stays null when the constructor returned early, so it is tested first.
bool OffscreenRenderer::ok() const { return renderer_ && renderer_->ok(); }

Image OffscreenRenderer::render(const Scene& scene, const DrawList& list) {
    if (!ok()) return {};
    renderer_->draw_view(scene, list);
    // Copied after drawing, so the capture holds this frame; the request stays set in the const
    // scene.
    if (scene.capture_requested) renderer_->capture();
    return renderer_->read_view();
}

Image OffscreenRenderer::render(Scene& scene, const DrawList& list) {
    if (!ok()) return {};
    renderer_->draw_view(scene, list);
    renderer_->serve_requests(scene);
    return renderer_->read_view();
}

Image window_picture(const Image& view, int w, int h, ScaleMode mode, int rotation, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why + ": " + SDL_GetError();
        return Image{};
    };
    const SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!surface) return fail("cannot make a " + std::to_string(w) + "x" + std::to_string(h) + " surface");
    const RendererPtr sdl(SDL_CreateSoftwareRenderer(surface.get()));
    if (!sdl) return fail("cannot make the software renderer");
    // The present needs no art: only the finished view goes through it.
    Renderer r(sdl.get(), ArtSet{}, surface.get());
    if (!r.load_view(view)) return fail("cannot load the view");
    r.present_view(mode, rotation);
    Image out = r.read_output();
    if (out.pixels.empty()) return fail("cannot read the window picture");
    return out;
}

}  // namespace sw::sdl
