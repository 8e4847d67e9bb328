#include "platform/sdl/screenshot.hpp"

#include <SDL.h>

#include <map>

#include "art/art.hpp"
#include "platform/sdl/renderer.hpp"

namespace sw::sdl {

OffscreenRenderer::OffscreenRenderer(const ArtSet& art) {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, Scene::view_w, Scene::view_h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface_) {
        error_ = std::string("cannot make the picture surface: ") + SDL_GetError();
        return;
    }
    sdl_ = SDL_CreateSoftwareRenderer(surface_);
    if (!sdl_) {
        error_ = std::string("cannot make the software renderer: ") + SDL_GetError();
        return;
    }
    renderer_ = std::make_unique<Renderer>(sdl_, art);
    if (!renderer_->ok()) error_ = renderer_->error();
}

OffscreenRenderer::~OffscreenRenderer() {
    renderer_.reset();
    if (sdl_) SDL_DestroyRenderer(sdl_);
    if (surface_) SDL_FreeSurface(surface_);
}

bool OffscreenRenderer::ok() const { return renderer_ && renderer_->ok(); }

Image OffscreenRenderer::render(const Scene& scene, const DrawList& list) {
    if (!ok()) return {};
    renderer_->draw_view(scene, list);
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
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) return fail("cannot make a " + std::to_string(w) + "x" + std::to_string(h) + " surface");
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
    Image out;
    if (!sdl) {
        out = fail("cannot make the software renderer");
    } else {
        {
            // The present needs no art: only the finished view goes through it.
            Renderer r(sdl, ArtSet{});
            if (!r.load_view(view)) {
                out = fail("cannot load the view");
            } else {
                r.present_view(mode, rotation);
                out = r.read_output();
                if (out.pixels.empty()) out = fail("cannot read the window picture");
            }
        }
        SDL_DestroyRenderer(sdl);
    }
    SDL_FreeSurface(surface);
    return out;
}

headless::FrameHook screenshot_hook(const std::vector<std::pair<uint64_t, std::string>>& shots,
                                    const std::vector<headless::WindowShot>& window_shots, ScaleMode mode,
                                    int rotation) {
    if (shots.empty() && window_shots.empty()) return {};
    struct State {
        std::multimap<uint64_t, std::string> shots;
        std::multimap<uint64_t, headless::WindowShot> window_shots;
        ScaleMode mode;
        int rotation;
        std::unique_ptr<OffscreenRenderer> out;  // made on first use: the art is drawn once
    };
    auto st = std::make_shared<State>();
    for (const auto& s : shots) st->shots.emplace(s.first, s.second);
    for (const auto& s : window_shots) st->window_shots.emplace(s.frame, s);
    st->mode = mode;
    st->rotation = rotation;
    return [st](uint64_t frame, const World& w, const DrawList& list, std::string* error) {
        const auto [from, to] = st->shots.equal_range(frame);
        const auto [wfrom, wto] = st->window_shots.equal_range(frame);
        // Frames between shots are drawn only when the game captures one for later.
        if (from == to && wfrom == wto && !w.scene.capture_requested) return true;
        if (!st->out) {
            st->out = std::make_unique<OffscreenRenderer>(art::build_art());
            if (!st->out->ok()) {
                *error = "--screenshot: " + st->out->error();
                return false;
            }
        }
        // The hook stands in for the window's renderer, so it answers the capture request as the
        // window does; the world itself is not const in the sim, only this view of it.
        const Image img = st->out->render(const_cast<Scene&>(w.scene), list);
        if (img.pixels.empty()) {
            *error = std::string("--screenshot: cannot read the frame: ") + SDL_GetError();
            return false;
        }
        for (auto it = from; it != to; ++it)
            if (!write_png(it->second, img)) {
                *error = "--screenshot: cannot write '" + it->second + "'";
                return false;
            }
        for (auto it = wfrom; it != wto; ++it) {
            const headless::WindowShot& shot = it->second;
            std::string why;
            const Image pic = window_picture(img, shot.w, shot.h, st->mode, st->rotation, &why);
            if (pic.pixels.empty()) {
                *error = "--window-shot: " + why;
                return false;
            }
            if (!write_png(shot.file, pic)) {
                *error = "--window-shot: cannot write '" + shot.file + "'";
                return false;
            }
        }
        return true;
    };
}

}  // namespace sw::sdl
