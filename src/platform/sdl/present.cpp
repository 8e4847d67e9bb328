#include "platform/sdl/present.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "engine/draw.hpp"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace sw::sdl {

namespace {

// The bars around the picture in a w x h output (some of them empty).
std::array<SDL_Rect, 4> bars_around(const Letterbox& box, int w, int h) {
    return {{{0, 0, w, box.y},
             {0, box.y + box.h, w, h - box.y - box.h},
             {0, box.y, box.x, box.h},
             {box.x + box.w, box.y, w - box.x - box.w, box.h}}};
}

// The picture's size as seen, a quarter turn swapping the view's sides.
int seen_width(const Letterbox& box) { return box.rotation != 0 ? Scene::view_h : Scene::view_w; }
int seen_height(const Letterbox& box) { return box.rotation != 0 ? Scene::view_w : Scene::view_h; }

// Through SDL's renderer: the view turned, put into the output's format and enlarged sharp in
// targets of its own as needed, then scaled into the letterbox.
class SdlPresent : public Present {
public:
    SdlPresent(SDL_Renderer* out, Uint32 format) : Present(out), format_(format) {}

    void present(ViewTarget& view, const Letterbox& box, int w, int h) override;

private:
    SDL_Texture* turn(SDL_Texture* view, int rotation);
    SDL_Texture* convert(SDL_Texture* view);
    SDL_Texture* sharpen(SDL_Texture* picture, int w, int h);
    // `into` made once, the size asked, in the output's format: a texture to draw the picture on.
    SDL_Texture* target(TexturePtr& into, int w, int h);

    Uint32 format_;        // the pixels of what the present draws into
    TexturePtr turned_;    // the view a quarter turn round, 400 x 240
    TexturePtr converted_; // the view in the output's format, when it has another
    TexturePtr sharp_;     // fit mode: the picture at a whole multiple, before smoothing
    int sharp_w_ = 0, sharp_h_ = 0;
};

SDL_Texture* SdlPresent::target(TexturePtr& into, int w, int h) {
    if (!into) into = make_texture(out_, format_, SDL_TEXTUREACCESS_TARGET, w, h, SDL_BLENDMODE_NONE);
    return into.get();
}

// Turned at 1x first, then scaled like an upright picture: a software renderer turns 96,000
// pixels instead of every pixel of the window.
SDL_Texture* SdlPresent::turn(SDL_Texture* view, int rotation) {
    const int seen_w = Scene::view_h, seen_h = Scene::view_w;
    SDL_Texture* turned = target(turned_, seen_w, seen_h);
    if (!turned) return view;
    SDL_SetTextureScaleMode(view, SDL_ScaleModeNearest);
    SDL_SetRenderTarget(out_, turned);
    // The upright view centred on the turned target, turned about its centre.
    const SDL_Rect dst{(seen_w - Scene::view_w) / 2, (seen_h - Scene::view_h) / 2, Scene::view_w, Scene::view_h};
    SDL_RenderCopyEx(out_, view, nullptr, &dst, double(rotation), nullptr, SDL_FLIP_NONE);
    SDL_SetRenderTarget(out_, nullptr);
    return turned;
}

// A software renderer scales between two formats pixel by pixel, five times slower than within
// one: the view is put into the window's own format at 1x first.
SDL_Texture* SdlPresent::convert(SDL_Texture* view) {
    SDL_Texture* converted = target(converted_, Scene::view_w, Scene::view_h);
    if (!converted) return view;
    SDL_SetRenderTarget(out_, converted);
    SDL_RenderCopy(out_, view, nullptr, nullptr);
    SDL_SetRenderTarget(out_, nullptr);
    return converted;
}

// Fit mode: the picture enlarged sharp to the whole multiple above the window, to be smoothed
// down from there. Without the big target (too big for this GPU) it is smoothed straight to size.
SDL_Texture* SdlPresent::sharpen(SDL_Texture* picture, int w, int h) {
    if (sharp_w_ != w || sharp_h_ != h) {
        sharp_.reset();
        target(sharp_, w, h);
        sharp_w_ = sharp_ ? w : 0;
        sharp_h_ = sharp_ ? h : 0;
    }
    if (!sharp_) return picture;
    SDL_SetTextureScaleMode(picture, SDL_ScaleModeNearest);
    SDL_SetRenderTarget(out_, sharp_.get());
    SDL_RenderCopy(out_, picture, nullptr, nullptr);
    SDL_SetRenderTarget(out_, nullptr);
    return sharp_.get();
}

void SdlPresent::present(ViewTarget& view, const Letterbox& box, int w, int h) {
    // Only the bars are cleared: the picture covers the rest (a whole-window clear is a second
    // fill of every pixel for a software renderer).
    for (const SDL_Rect& bar : bars_around(box, w, h))
        if (bar.w > 0 && bar.h > 0) SDL_RenderFillRect(out_, &bar);
    SDL_Texture* const shown = view.shown();
    if (!shown) return;
    const bool turned = box.rotation != 0;
    SDL_Texture* picture = turned ? turn(shown, box.rotation) : shown;
    if (picture == shown && format_ != SDL_PIXELFORMAT_ARGB8888) picture = convert(shown);
    if (box.sharp > 1 && (picture != shown || !turned))
        picture = sharpen(picture, seen_width(box) * box.sharp, seen_height(box) * box.sharp);
    const bool sharp = picture == sharp_.get();
    const bool whole = box.scale >= 1 && box.scale == std::floor(box.scale);
    SDL_SetTextureScaleMode(picture, whole && !sharp ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    if (turned && picture != turned_.get() && !sharp) {
        // No turned target could be made: turned and scaled in one go.
        const float pw = float(box.h), ph = float(box.w);
        const SDL_FRect dst{float(box.x) + (float(box.w) - pw) / 2, float(box.y) + (float(box.h) - ph) / 2, pw, ph};
        SDL_RenderCopyExF(out_, picture, nullptr, &dst, double(box.rotation), nullptr, SDL_FLIP_NONE);
    } else {
        const SDL_Rect dst{box.x, box.y, box.w, box.h};
        SDL_RenderCopy(out_, picture, nullptr, &dst);
    }
}

// A row of n pixels, `step` apart in the view, at twice their width into two rows. The window's
// pixels are written past the cache when they line up for it: only the X server reads them.
void double_row(const uint32_t* src, std::ptrdiff_t step, int n, uint32_t* top, uint32_t* bottom) {
    int x = 0;
#ifdef __SSE2__
    const bool aligned = (reinterpret_cast<std::uintptr_t>(top) | reinterpret_cast<std::uintptr_t>(bottom)) % 16 == 0;
    for (; x + 4 <= n; x += 4, src += 4 * step) {
        const __m128i v = step == 1 ? _mm_loadu_si128(reinterpret_cast<const __m128i*>(src))
                                    : _mm_set_epi32(int(src[3 * step]), int(src[2 * step]), int(src[step]), int(*src));
        const __m128i lo = _mm_unpacklo_epi32(v, v), hi = _mm_unpackhi_epi32(v, v);
        auto* t = reinterpret_cast<__m128i*>(top + 2 * x);
        auto* b = reinterpret_cast<__m128i*>(bottom + 2 * x);
        if (aligned) {
            _mm_stream_si128(t, lo);
            _mm_stream_si128(t + 1, hi);
            _mm_stream_si128(b, lo);
            _mm_stream_si128(b + 1, hi);
        } else {
            _mm_storeu_si128(t, lo);
            _mm_storeu_si128(t + 1, hi);
            _mm_storeu_si128(b, lo);
            _mm_storeu_si128(b + 1, hi);
        }
    }
#endif
    for (; x < n; ++x, src += step) top[2 * x] = top[2 * x + 1] = bottom[2 * x] = bottom[2 * x + 1] = *src;
}

// Beside SDL's software renderer: a view scaled by a whole number, upright or turned, is
// written straight into the output's pixels, one pass over the window instead of SDL's copy
// into the window's format and its general stretch. Anything else (a smooth scale, a surface of
// another kind) goes through SDL's present.
class DirectPresent final : public Present {
public:
    DirectPresent(SDL_Renderer* out, SDL_Surface* given, Uint32 format)
        : Present(out), given_(given), sdl_(out, format) {}

    void present(ViewTarget& view, const Letterbox& box, int w, int h) override {
        direct_ = present_direct(view, box, w, h);
        if (!direct_) sdl_.present(view, box, w, h);
    }
    void show() override;
    void output_changed() override { output_kept_ = false; }
    void overlay_drawn() override { overlay_drawn_ = true; }

private:
    bool present_direct(ViewTarget& view, const Letterbox& box, int w, int h);
    void fill_bars(SDL_Surface* out, const Letterbox& box, int w, int h);
    void scale_into(SDL_Surface* out, const uint32_t* view, const Letterbox& box);

    SDL_Surface* given_;  // the surface the renderer was made on, when not a window's
    SdlPresent sdl_;
    // Where the direct present last put the picture, and whether the output still holds that
    // frame's bars.
    struct Placed {
        const void* pixels = nullptr;
        int w = 0, h = 0, x = 0, y = 0, pw = 0, ph = 0;
        friend bool operator==(const Placed&, const Placed&) = default;
    };
    Placed placed_;
    bool output_kept_ = false;
    bool whole_output_ = true;  // this frame's present redrew the bars: all of the output is shown
    bool overlay_drawn_ = false;
    bool direct_ = false;  // the last present was the direct one
};

uint32_t* row_of(SDL_Surface* out, int y) {
    return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(out->pixels) + std::ptrdiff_t(y) * out->pitch);
}

bool DirectPresent::present_direct(ViewTarget& view, const Letterbox& box, int w, int h) {
    if (box.sharp != 0 || box.scale < 1 || box.scale != std::floor(box.scale)) return false;
    SDL_Surface* out = output_pixels(out_, given_, w, h);
    if (!out) return false;
    const int k = int(box.scale);
    if (box.x < 0 || box.y < 0 || box.w != seen_width(box) * k || box.h != seen_height(box) * k ||
        box.x + box.w > w || box.y + box.h > h)
        return false;
    view.finish();
    // Whatever the output's renderer still holds lands before the pixels are written.
    SDL_RenderFlush(out_);
    if (SDL_MUSTLOCK(out) && SDL_LockSurface(out) != 0) return false;
    // The bars stay black in the output's pixels from one frame to the next: they are filled
    // again, and the whole output shown, only when the output is new, has changed size or was
    // uncovered, the picture has moved, or the overlay was drawn over them.
    const Placed placed{out->pixels, w, h, box.x, box.y, box.w, box.h};
    whole_output_ = !output_kept_ || overlay_drawn_ || !(placed == placed_);
    placed_ = placed;
    output_kept_ = true;
    overlay_drawn_ = false;
    if (whole_output_) fill_bars(out, box, w, h);
    scale_into(out, view.pixels(), box);
    if (SDL_MUSTLOCK(out)) SDL_UnlockSurface(out);
    return true;
}

void DirectPresent::fill_bars(SDL_Surface* out, const Letterbox& box, int w, int h) {
    const Uint32 black = SDL_MapRGBA(out->format, 0, 0, 0, 255);
    for (const SDL_Rect& bar : bars_around(box, w, h))
        for (int y = bar.y; bar.w > 0 && y < bar.y + bar.h; ++y) std::fill_n(row_of(out, y) + bar.x, bar.w, black);
}

void DirectPresent::scale_into(SDL_Surface* out, const uint32_t* view, const Letterbox& box) {
    const int k = int(box.scale), seen_w = seen_width(box), seen_h = seen_height(box);
    for (int sy = 0; sy < seen_h; ++sy) {
        // The seen row sy, walked along the view: upright, the view's own row; turned clockwise,
        // the view's column sy from the bottom up (its top lands at the window's right); turned
        // the other way, the view's column sy from the right, from the top down.
        const uint32_t* s = view + std::ptrdiff_t(sy) * Scene::view_w;
        std::ptrdiff_t step = 1;
        if (box.rotation == 90) {
            s = view + std::ptrdiff_t(Scene::view_h - 1) * Scene::view_w + sy;
            step = -Scene::view_w;
        } else if (box.rotation == 270) {
            s = view + (Scene::view_w - 1 - sy);
            step = Scene::view_w;
        }
        uint32_t* d = row_of(out, box.y + sy * k) + box.x;
        if (k == 2) {
            // The common window, 2x: both rows written from one read.
            double_row(s, step, seen_w, d, row_of(out, box.y + sy * k + 1) + box.x);
            continue;
        }
        for (int x = 0; x < seen_w; ++x, s += step) std::fill_n(d + x * k, k, *s);
        for (int j = 1; j < k; ++j) std::copy_n(d, box.w, row_of(out, box.y + sy * k + j) + box.x);
    }
#ifdef __SSE2__
    _mm_sfence();  // the streamed pixels are all written before SDL hands them over
#endif
}

void DirectPresent::show() {
    SDL_Window* window = given_ ? nullptr : SDL_RenderGetWindow(out_);
    if (!direct_ || !window) {
        SDL_RenderPresent(out_);
        return;
    }
    // The direct present wrote the window's pixels itself: only what changed goes to the screen.
    SDL_RenderFlush(out_);
    const SDL_Rect picture{placed_.x, placed_.y, placed_.pw, placed_.ph};
    if (whole_output_ || overlay_drawn_ || SDL_UpdateWindowSurfaceRects(window, &picture, 1) != 0)
        SDL_UpdateWindowSurface(window);
}

}  // namespace

SDL_Surface* output_pixels(SDL_Renderer* out, SDL_Surface* given, int w, int h) {
    SDL_Surface* s = given;
    if (!s)
        if (SDL_Window* window = SDL_RenderGetWindow(out)) s = SDL_GetWindowSurface(window);
    if (!s || s->w != w || s->h != h || !s->format ||
        (s->format->format != SDL_PIXELFORMAT_ARGB8888 && s->format->format != SDL_PIXELFORMAT_RGB888))
        return nullptr;
    return s;
}

std::unique_ptr<Present> make_present(SDL_Renderer* out, SDL_Surface* given, bool software, bool direct) {
    Uint32 format = SDL_PIXELFORMAT_ARGB8888;
    // A software renderer drawing a window draws into the window's own pixels.
    if (software)
        if (SDL_Window* window = SDL_RenderGetWindow(out))
            if (const Uint32 f = SDL_GetWindowPixelFormat(window); f == SDL_PIXELFORMAT_RGB888) format = f;
    if (software && direct) return std::make_unique<DirectPresent>(out, given, format);
    return std::make_unique<SdlPresent>(out, format);
}

}  // namespace sw::sdl
