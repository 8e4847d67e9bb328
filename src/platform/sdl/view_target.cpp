#include "platform/sdl/view_target.hpp"

#include <algorithm>

#include "engine/draw.hpp"

namespace sw::sdl {

namespace {

constexpr int view_pitch = Scene::view_w * int(sizeof(uint32_t));

bool fits_view(const Image& view) {
    return view.width == Scene::view_w && view.height == Scene::view_h &&
           view.pixels.size() == size_t(Scene::view_w) * Scene::view_h;
}

// A target texture of the output's own renderer: a GPU draws the view where it will be shown.
class TextureView final : public ViewTarget {
public:
    TextureView(SDL_Renderer* out, TexturePtr view) : ViewTarget(out), view_(std::move(view)) {}

    void aim() override { SDL_SetRenderTarget(drawer_, view_.get()); }
    void release() override { SDL_SetRenderTarget(drawer_, nullptr); }
    Image read() override {
        Image img(Scene::view_w, Scene::view_h, 0);
        aim();
        if (SDL_RenderReadPixels(drawer_, nullptr, SDL_PIXELFORMAT_ARGB8888, img.pixels.data(), view_pitch) != 0)
            return {};
        return img;
    }
    bool load(const Image& view) override {
        return fits_view(view) && SDL_UpdateTexture(view_.get(), nullptr, view.pixels.data(), view_pitch) == 0;
    }
    // The captured image is drawn into, as the view is.
    bool capture() override {
        SDL_SetRenderTarget(drawer_, capture_.get());
        SDL_RenderCopy(drawer_, view_.get(), nullptr, nullptr);
        SDL_SetRenderTarget(drawer_, view_.get());
        return true;
    }
    SDL_Texture* shown() override { return view_.get(); }

    bool make(std::string& error) { return make_capture(SDL_TEXTUREACCESS_TARGET, error); }

private:
    TexturePtr view_;
};

// The view's own pixels, drawn by a software renderer of their own and by our own code.
class MemoryView final : public ViewTarget {
public:
    MemoryView(SDL_Renderer* out, SurfacePtr surface, RendererPtr drawer)
        : ViewTarget(drawer.get()), out_(out), surface_(std::move(surface)), own_(std::move(drawer)) {}

    uint32_t* pixels() override { return static_cast<uint32_t*>(surface_->pixels); }
    Image read() override {
        Image img(Scene::view_w, Scene::view_h, 0);
        finish();
        std::copy_n(pixels(), img.pixels.size(), img.pixels.begin());
        return img;
    }
    bool load(const Image& view) override {
        if (!fits_view(view)) return false;
        finish();
        std::copy(view.pixels.begin(), view.pixels.end(), pixels());
        return true;
    }
    // The captured image is copied in from the view's pixels.
    bool capture() override {
        finish();
        return SDL_UpdateTexture(capture_.get(), nullptr, surface_->pixels, surface_->pitch) == 0;
    }
    // The view's pixels copied into a texture of the output's renderer.
    SDL_Texture* shown() override {
        finish();
        if (!shown_) {
            shown_ = make_texture(out_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, Scene::view_w,
                                  Scene::view_h, SDL_BLENDMODE_NONE);
            if (!shown_) return nullptr;
        }
        SDL_UpdateTexture(shown_.get(), nullptr, surface_->pixels, surface_->pitch);
        return shown_.get();
    }

    bool make(std::string& error) { return make_capture(SDL_TEXTUREACCESS_STREAMING, error); }

private:
    SDL_Renderer* out_;
    // Freed in this order's reverse: the textures before their renderer, it before its surface.
    SurfacePtr surface_;
    RendererPtr own_;
    TexturePtr shown_;  // of out_
};

}  // namespace

bool ViewTarget::make_capture(int access, std::string& error) {
    capture_ = make_texture(drawer_, SDL_PIXELFORMAT_ARGB8888, access, Scene::view_w, Scene::view_h,
                            SDL_BLENDMODE_BLEND);
    if (!capture_) {
        error = std::string("cannot make the view target: ") + SDL_GetError();
        return false;
    }
    SDL_SetTextureScaleMode(capture_.get(), SDL_ScaleModeNearest);
    return true;
}

std::unique_ptr<ViewTarget> make_view_target(SDL_Renderer* out, bool software, std::string& error) {
    if (software) {
        SurfacePtr surface(
            SDL_CreateRGBSurfaceWithFormat(0, Scene::view_w, Scene::view_h, 32, SDL_PIXELFORMAT_ARGB8888));
        // Our own copies take the view's rows to lie one right after the other.
        RendererPtr drawer(surface && surface->pitch == view_pitch ? SDL_CreateSoftwareRenderer(surface.get()) : nullptr);
        if (!drawer) {
            error = std::string("cannot make the view's pixels: ") + SDL_GetError();
            return nullptr;
        }
        auto view = std::make_unique<MemoryView>(out, std::move(surface), std::move(drawer));
        return view->make(error) ? std::move(view) : nullptr;
    }
    TexturePtr texture = make_texture(out, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, Scene::view_w,
                                      Scene::view_h, SDL_BLENDMODE_NONE);
    if (!texture) {
        error = std::string("cannot make the view target: ") + SDL_GetError();
        return nullptr;
    }
    auto view = std::make_unique<TextureView>(out, std::move(texture));
    return view->make(error) ? std::move(view) : nullptr;
}

}  // namespace sw::sdl
