#include "platform/sdl/renderer.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace sw::sdl {

namespace {

// Pixel positions are rounded half up, the same way for every command, so a sprite at x 10.5
// and a text at x 10.5 land on the same column on every renderer.
float snap(float v) { return std::floor(v + 0.5f); }

// Pages are at most this big; pictures larger than a page are cut into page-sized pieces.
constexpr int max_page = 2048;
// The touch ring: grows from radius 3 to about 14 over its 16 frames.
constexpr int ring_size = 33;
float ring_radius(int age) { return 3.0f + 0.75f * float(age); }

Image make_ring(int age) {
    Image img(ring_size, ring_size, 0);
    const float c = ring_size / 2.0f, r = ring_radius(age);
    constexpr float half_width = 0.9f;
    for (int y = 0; y < ring_size; ++y)
        for (int x = 0; x < ring_size; ++x) {
            const float d = std::hypot(float(x) + 0.5f - c, float(y) + 0.5f - c);
            const float cover = std::clamp(half_width + 0.5f - std::abs(d - r), 0.0f, 1.0f);
            if (cover > 0) img.set(x, y, (uint32_t(std::lround(cover * 255)) << 24) | 0xFFFFFFu);
        }
    return img;
}

// Where the copies of a w x h picture placed at (ox, oy) land over the view, repeated along the
// tiled directions. Every copy starts on the same whole-pixel grid, so neighbours meet without
// a seam.
template <class Copy>
void each_copy(int w, int h, float ox, float oy, bool tile_x, bool tile_y, Copy&& copy) {
    if (w <= 0 || h <= 0) return;
    float sx = snap(ox), sy = snap(oy);
    if (tile_x) {
        sx = std::fmod(sx, float(w));
        if (sx > 0) sx -= float(w);
    }
    if (tile_y) {
        sy = std::fmod(sy, float(h));
        if (sy > 0) sy -= float(h);
    }
    for (float y = sy; y < Scene::view_h; y += float(h)) {
        for (float x = sx; x < Scene::view_w; x += float(w)) {
            copy(x, y);
            if (!tile_x) break;
        }
        if (!tile_y) break;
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

// The bars around the picture in a w x h output (some of them empty).
std::array<SDL_Rect, 4> bars_around(const Letterbox& box, int w, int h) {
    return {{{0, 0, w, box.y},
             {0, box.y + box.h, w, h - box.y - box.h},
             {0, box.y, box.x, box.h},
             {box.x + box.w, box.y, w - box.x - box.w, box.h}}};
}

// A ground tile map checked and measured: which tiles are opaque, whether it hides what lies
// below. A map whose cells name tiles its sheet doesn't hold is left empty (tile 0): not drawn.
template <class GroundRef>
void measure_ground(const TileMap& src, GroundRef& g) {
    const bool whole = src.tile > 0 && src.columns > 0 && src.rows > 0 && src.per_row() > 0 &&
                       src.cells.size() == size_t(src.columns) * size_t(src.rows) &&
                       src.tiles <= src.per_row() * (src.sheet.height / src.tile) &&
                       std::all_of(src.cells.begin(), src.cells.end(),
                                   [&](uint16_t c) { return c == TileMap::clear || c < src.tiles; });
    if (!whole) return;
    g.tile = src.tile;
    g.columns = src.columns;
    g.rows = src.rows;
    g.per_row = src.per_row();
    g.cells = src.cells;
    g.sheet.w = src.sheet.width;
    g.sheet.h = src.sheet.height;
    g.opaque.assign(size_t(src.tiles), 0);
    for (int t = 0; t < src.tiles; ++t) {
        bool full = true;
        for (int y = 0; y < src.tile && full; ++y)
            for (int x = 0; x < src.tile && full; ++x)
                full = (src.sheet.at(src.tile_x(t) + x, src.tile_y(t) + y) >> 24) == 0xFF;
        g.opaque[size_t(t)] = full;
    }
    g.covers = !g.cells.empty() && std::none_of(g.cells.begin(), g.cells.end(), [&](uint16_t c) {
        return c == TileMap::clear || !g.opaque[size_t(c)];
    });
}

}  // namespace

Renderer::Renderer(SDL_Renderer* renderer, const ArtSet& art, SDL_Surface* output, bool own_paths)
    : out_(renderer), r_(renderer), output_(output), own_paths_(own_paths) {
    SDL_RendererInfo info{};
    software_ = SDL_GetRendererInfo(out_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
    if (software_) {
        // A software renderer drawing a window draws into the window's own pixels.
        if (SDL_Window* window = SDL_RenderGetWindow(out_))
            if (const Uint32 f = SDL_GetWindowPixelFormat(window); f == SDL_PIXELFORMAT_RGB888) output_format_ = f;
        view_surface_ =
            SDL_CreateRGBSurfaceWithFormat(0, Scene::view_w, Scene::view_h, 32, SDL_PIXELFORMAT_ARGB8888);
        own_r_ = view_surface_ && view_surface_->pitch == Scene::view_w * int(sizeof(uint32_t))
                     ? SDL_CreateSoftwareRenderer(view_surface_)
                     : nullptr;
        if (!own_r_) {
            error_ = std::string("cannot make the view's pixels: ") + SDL_GetError();
            return;
        }
        r_ = own_r_;
    } else {
        view_ = SDL_CreateTexture(r_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, Scene::view_w, Scene::view_h);
        if (!view_) {
            error_ = std::string("cannot make the view target: ") + SDL_GetError();
            return;
        }
        SDL_SetTextureBlendMode(view_, SDL_BLENDMODE_NONE);
    }
    // Software: the captured frame is copied in from the view's pixels; GPU: drawn into.
    capture_ = SDL_CreateTexture(r_, SDL_PIXELFORMAT_ARGB8888,
                                 software_ ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_TARGET, Scene::view_w,
                                 Scene::view_h);
    if (!capture_) {
        error_ = std::string("cannot make the view target: ") + SDL_GetError();
        return;
    }
    SDL_SetTextureBlendMode(capture_, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(capture_, SDL_ScaleModeNearest);
    ready_ = true;
    upload(art);
}

Renderer::~Renderer() {
    pages_.clear();  // textures of r_, which may be own_r_
    if (sharp_) SDL_DestroyTexture(sharp_);
    if (turned_) SDL_DestroyTexture(turned_);
    if (converted_) SDL_DestroyTexture(converted_);
    if (shown_view_) SDL_DestroyTexture(shown_view_);
    if (view_) SDL_DestroyTexture(view_);
    if (capture_) SDL_DestroyTexture(capture_);
    if (own_r_) SDL_DestroyRenderer(own_r_);
    if (view_surface_) SDL_FreeSurface(view_surface_);
}

void Renderer::upload(const ArtSet& art) {
    const SpriteTable table(art);
    bg_space_ = table.find("bg_space");
    overlay_font_ = table.find_font("font_menu");

    SDL_RendererInfo info{};
    SDL_GetRendererInfo(r_, &info);
    int page_w = max_page, page_h = max_page;
    if (info.max_texture_width > 0) page_w = std::min(page_w, info.max_texture_width);
    if (info.max_texture_height > 0) page_h = std::min(page_h, info.max_texture_height);
    AtlasPacker packer(page_w, page_h);
    std::vector<Queued> queued;
    queue_sprites(art, table, packer, queued);
    queue_fonts(art, packer, queued);
    std::vector<Image> ring_images;
    for (int a = 0; a < RingEffect::lifetime; ++a) ring_images.push_back(make_ring(a));
    rings_.assign(RingEffect::lifetime, {});
    for (int a = 0; a < RingEffect::lifetime; ++a) queue(ring_images[size_t(a)], rings_[size_t(a)], packer, queued);
    queue_grounds(art, packer, queued);

    packer.pack();
    upload_pages(packer);
    for (const Queued& q : queued)
        for (const AtlasPiece& p : packer.pieces(q.picture))
            if (pages_[size_t(p.page)])
                q.frame->pieces.push_back({p.page, SDL_Rect{p.src.x, p.src.y, p.src.w, p.src.h}, p.dx, p.dy});
    for (GroundRef& g : grounds_) {
        if (g.tile <= 0) continue;
        g.strips.assign(size_t(g.sheet.h / g.tile), -1);
        for (size_t p = 0; p < g.sheet.pieces.size(); ++p) g.strips[size_t(g.sheet.pieces[p].dy / g.tile)] = int(p);
    }
}

// A picture to go into the atlas for frame `f`; the frame gets its pieces once it is packed.
void Renderer::queue(const Image& img, Frame& f, AtlasPacker& packer, std::vector<Queued>& queued) {
    f.w = img.width;
    f.h = img.height;
    f.pieces.clear();
    const int picture = packer.add(img);
    if (picture < 0) return;
    f.opaque = std::all_of(img.pixels.begin(), img.pixels.end(), [](uint32_t p) { return (p >> 24) == 0xFF; });
    queued.push_back({&f, picture});
}

void Renderer::queue_sprites(const ArtSet& art, const SpriteTable& table, AtlasPacker& packer,
                             std::vector<Queued>& queued) {
    sprites_.assign(size_t(table.size()), {});
    // A sprite named twice: the later one wins, as in the table.
    std::vector<const SpriteArt*> by_id(sprites_.size(), nullptr);
    for (const SpriteArt& s : art.sprites)
        if (const int id = table.find(s.info.name); id >= 0) by_id[size_t(id)] = &s;
    for (size_t id = 0; id < by_id.size(); ++id) {
        if (!by_id[id]) continue;
        const SpriteArt& s = *by_id[id];
        SpriteFrames& sf = sprites_[id];
        sf.xorigin = s.info.xorigin;
        sf.yorigin = s.info.yorigin;
        sf.frames.assign(s.frames.size(), {});
        for (size_t i = 0; i < s.frames.size(); ++i) {
            const Image& img = s.frames[i];
            // A picture as big as the view's width both ways is a backdrop: when our own code
            // draws, it is kept as a backdrop picture, and not in the atlas as well.
            if (i == 0 && software_ && own_paths_ && img.width >= Scene::view_w && img.height >= Scene::view_w &&
                img.pixels.size() >= size_t(img.width) * size_t(img.height)) {
                Frame& f = sf.frames[0];
                f.w = img.width;
                f.h = img.height;
                f.backdrop = int(backdrops_.size());
                backdrops_.emplace_back(img);
                f.opaque = backdrops_.back().opaque();
                continue;
            }
            queue(img, sf.frames[i], packer, queued);
        }
    }
}

void Renderer::queue_fonts(const ArtSet& art, AtlasPacker& packer, std::vector<Queued>& queued) {
    fonts_.assign(art.fonts.size(), {});
    for (size_t f = 0; f < art.fonts.size(); ++f) {
        fonts_[f].line_height = art.fonts[f].line_height;
        fonts_[f].glyphs.assign(art.fonts[f].glyphs.size(), {});
    }
    for (size_t f = 0; f < art.fonts.size(); ++f)
        for (size_t g = 0; g < art.fonts[f].glyphs.size(); ++g) {
            const Glyph& src = art.fonts[f].glyphs[g];
            GlyphRef& dst = fonts_[f].glyphs[g];
            dst.advance = src.advance;
            dst.xoffset = src.xoffset;
            dst.yoffset = src.yoffset;
            queue(src.image, dst.frame, packer, queued);
        }
}

// A tile map's sheet goes up a row of tiles to a piece (see AtlasPacker::add_rows).
void Renderer::queue_grounds(const ArtSet& art, AtlasPacker& packer, std::vector<Queued>& queued) {
    grounds_.assign(art.tile_maps.size(), {});
    for (size_t m = 0; m < art.tile_maps.size(); ++m) {
        const TileMap& src = art.tile_maps[m];
        GroundRef& g = grounds_[m];
        measure_ground(src, g);
        if (g.tile <= 0) continue;
        if (const int picture = packer.add_rows(src.sheet, src.tile); picture >= 0) queued.push_back({&g.sheet, picture});
    }
}

// Each page is made and filled a band of rows at a time: a whole page in memory beside the art
// and the page itself was the window's largest start-up cost (16 MB).
void Renderer::upload_pages(const AtlasPacker& packer) {
    constexpr int band_h = 64;
    const int page_w = packer.page_width();
    std::vector<uint32_t> band(size_t(page_w) * band_h);
    // Our own code copies from a software renderer's pages: they are streaming textures,
    // surfaces in memory whose pixels, handed out by a lock, stay where they are for the
    // texture's life.
    const bool in_memory = software_;
    if (in_memory) page_pixels_.assign(size_t(packer.pages()), {});
    for (int p = 0; p < packer.pages(); ++p) {
        const int ph = packer.page_height(p);
        TexturePtr t = make_texture(r_, SDL_PIXELFORMAT_ARGB8888,
                                    in_memory ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC, page_w, ph,
                                    SDL_BLENDMODE_BLEND);
        if (!t) {
            error_ = std::string("cannot make an atlas page: ") + SDL_GetError();
            pages_.emplace_back();
            continue;
        }
        for (int top = 0; top < ph; top += band_h) {
            const int bottom = std::min(ph, top + band_h);
            packer.fill(p, top, bottom, band.data());
            const SDL_Rect rows{0, top, page_w, bottom - top};
            SDL_UpdateTexture(t.get(), &rows, band.data(), page_w * int(sizeof(uint32_t)));
        }
        SDL_SetTextureScaleMode(t.get(), SDL_ScaleModeNearest);
        void* pixels = nullptr;
        int pitch = 0;
        if (in_memory && SDL_LockTexture(t.get(), nullptr, &pixels, &pitch) == 0) {
            page_pixels_[size_t(p)] = {static_cast<const uint32_t*>(pixels), pitch / int(sizeof(uint32_t))};
            SDL_UnlockTexture(t.get());
        }
        pages_.push_back(std::move(t));
    }
}

const Renderer::Frame* Renderer::frame_of(int sprite, int frame) const {
    if (sprite < 0 || size_t(sprite) >= sprites_.size()) return nullptr;
    const auto& frames = sprites_[size_t(sprite)].frames;
    if (frames.empty()) return nullptr;
    const int n = int(frames.size());
    return &frames[size_t(((frame % n) + n) % n)];
}

void Renderer::set_mods(SDL_Texture* t, Color color, float alpha, bool additive) {
    SDL_SetTextureColorMod(t, Uint8((color >> 16) & 0xFF), Uint8((color >> 8) & 0xFF), Uint8(color & 0xFF));
    SDL_SetTextureAlphaMod(t, Uint8(std::lround(std::clamp(alpha, 0.0f, 1.0f) * 255)));
    SDL_SetTextureBlendMode(t, additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
}

void Renderer::draw_frame(const Frame& f, float x, float y, float xorigin, float yorigin, float xscale,
                          float yscale, float rot, Color color, float alpha, bool additive) {
    if (xscale == 0 || yscale == 0 || alpha <= 0) return;
    if (f.pieces.empty()) {
        // A backdrop picture kept out of the atlas: drawn plain at 1x by our own code, the one
        // way backdrops are drawn.
        if (f.backdrop >= 0 && !own_target_.pixels && xscale == 1 && yscale == 1 && std::fmod(rot, 360.0f) == 0 &&
            color == colors::white && alpha >= 1 && !additive) {
            SDL_RenderFlush(r_);
            backdrops_[size_t(f.backdrop)].draw(static_cast<uint32_t*>(view_surface_->pixels), Scene::view_w,
                                                Scene::view_h, int(snap(x - xorigin)), int(snap(y - yorigin)));
        }
        return;
    }
    const bool flip_x = xscale < 0, flip_y = yscale < 0;
    const float axs = std::abs(xscale), ays = std::abs(yscale);
    // The origin within the picture as it is drawn (mirrored pictures keep their origin point).
    const float fox = flip_x ? float(f.w) - xorigin : xorigin;
    const float foy = flip_y ? float(f.h) - yorigin : yorigin;
    const float left = snap(x - fox * axs), top = snap(y - foy * ays);
    double angle = std::fmod(double(rot), 360.0);
    if (angle < 0) angle += 360;
    const bool turned = angle != 0;
    const int flip = (flip_x ? SDL_FLIP_HORIZONTAL : 0) | (flip_y ? SDL_FLIP_VERTICAL : 0);

    // Drawn entirely off the view: nothing to do (a turned picture stays within its circle).
    {
        const float w = float(f.w) * axs, h = float(f.h) * ays;
        float l = left, t = top, rr = left + w, b = top + h;
        if (turned) {
            const float cx = left + fox * axs, cy = top + foy * ays;
            const float reach = std::hypot(std::max(fox * axs, w - fox * axs), std::max(foy * ays, h - foy * ays));
            l = cx - reach, rr = cx + reach, t = cy - reach, b = cy + reach;
        }
        if (rr <= 0 || b <= 0 || l >= float(clip_w_) || t >= float(clip_h_)) return;
    }

    // An opaque picture drawn plain is copied, not blended: the same pixels, and for the
    // software renderer a straight copy instead of a blend of every pixel of the star field.
    const bool plain = f.opaque && !additive && color == colors::white && alpha >= 1;
    if (!turned && !flip && axs == 1 && ays == 1 && blit_own(f, left, top, color, alpha, additive, plain)) return;
    if (own_target_.pixels) return;  // the overlay is only ever drawn by our own code
    for (const Piece& p : f.pieces) {
        SDL_Texture* tex = page(p.page);
        set_mods(tex, color, alpha, additive);
        if (plain) SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_NONE);
        const float px = flip_x ? float(f.w - p.dx - p.src.w) : float(p.dx);
        const float py = flip_y ? float(f.h - p.dy - p.src.h) : float(p.dy);
        const SDL_FRect dst{left + px * axs, top + py * ays, float(p.src.w) * axs, float(p.src.h) * ays};
        if (!turned && !flip) {
            // A piece off the view (of a tiled layer's copy, of a star field) is not drawn.
            if (dst.x + dst.w <= 0 || dst.y + dst.h <= 0 || dst.x >= float(clip_w_) || dst.y >= float(clip_h_)) continue;
            SDL_RenderCopyF(r_, tex, &p.src, &dst);
        } else {
            const SDL_FPoint centre{(fox - px) * axs, (foy - py) * ays};
            // SDL turns clockwise on screen; the game's angles turn counter-clockwise.
            SDL_RenderCopyExF(r_, tex, &p.src, &dst, -angle, &centre, SDL_RendererFlip(flip));
        }
    }
}

// Where our own code copies to: the overlay's output pixels while it is drawn, else the view's
// own pixels (with SDL's software renderer and the own paths on); none otherwise.
Renderer::Target Renderer::own_target() const {
    if (own_target_.pixels) return own_target_;
    if (!view_surface_ || !own_paths_) return {};
    return {static_cast<uint32_t*>(view_surface_->pixels), Scene::view_w};
}

// A rectangle of an atlas page copied by our own code, its top-left corner at (x, y) and cut
// to what is drawn on, as SDL would draw it. False when there are no pixels of ours to copy
// from or into; whatever SDL still holds for the view is drawn first.
bool Renderer::copy_own(int page, const SDL_Rect& src, int x, int y, Color color, Uint8 fade, BlitMode mode) {
    const Target to = own_target();
    if (!to.pixels || page < 0 || size_t(page) >= page_pixels_.size() || !page_pixels_[size_t(page)].pixels)
        return false;
    if (!own_target_.pixels) SDL_RenderFlush(r_);
    const int x0 = std::max(x, 0), y0 = std::max(y, 0);
    const int x1 = std::min(x + src.w, clip_w_), y1 = std::min(y + src.h, clip_h_);
    if (x1 <= x0 || y1 <= y0) return true;
    const PagePixels& from = page_pixels_[size_t(page)];
    const uint32_t* s = from.pixels + std::ptrdiff_t(src.y + y0 - y) * from.pitch + (src.x + x0 - x);
    blit(s, from.pitch, to.pixels + std::ptrdiff_t(y0) * to.pitch + x0, to.pitch, x1 - x0, y1 - y0, color, fade, mode);
    return true;
}

// A picture at 1x, upright and unmirrored, copied by our own code (see copy_own()).
bool Renderer::blit_own(const Frame& f, float left, float top, Color color, float alpha, bool additive, bool plain) {
    if (!own_target().pixels) return false;
    for (const Piece& p : f.pieces)
        if (size_t(p.page) >= page_pixels_.size() || !page_pixels_[size_t(p.page)].pixels) return false;
    const auto fade = Uint8(std::lround(std::clamp(alpha, 0.0f, 1.0f) * 255));
    const BlitMode mode = plain ? BlitMode::copy : additive ? BlitMode::add : BlitMode::blend;
    for (const Piece& p : f.pieces) copy_own(p.page, p.src, int(left) + p.dx, int(top) + p.dy, color, fade, mode);
    return true;
}

void Renderer::draw_part(const Frame& f, int left, int top, int w, int h, float x, float y, float xscale,
                         float yscale, Color color, float alpha, bool additive) {
    if (w < 0) {
        left = top = 0;
        w = f.w;
        h = f.h;
    }
    const float axs = std::abs(xscale), ays = std::abs(yscale);
    const float ox = snap(x), oy = snap(y);
    for (const Piece& p : f.pieces) {
        // The asked-for part, within this piece.
        const int l = std::max(left, p.dx), t = std::max(top, p.dy);
        const int r = std::min(left + w, p.dx + p.src.w), b = std::min(top + h, p.dy + p.src.h);
        if (r <= l || b <= t) continue;
        const SDL_Rect src{p.src.x + (l - p.dx), p.src.y + (t - p.dy), r - l, b - t};
        const SDL_FRect dst{ox + float(l - left) * axs, oy + float(t - top) * ays, float(r - l) * axs,
                            float(b - t) * ays};
        SDL_Texture* tex = page(p.page);
        set_mods(tex, color, alpha, additive);
        SDL_RenderCopyF(r_, tex, &src, &dst);
    }
}

void Renderer::draw_tiled(const Frame& f, float ox, float oy, bool tile_x, bool tile_y) {
    each_copy(f.w, f.h, ox, oy, tile_x, tile_y,
              [&](float x, float y) { draw_frame(f, x, y, 0, 0, 1, 1, 0, colors::white, 1, false); });
}

const BackdropPicture* Renderer::backdrop(int sprite) const {
    const Frame* f = frame_of(sprite, 0);
    return f && f->backdrop >= 0 ? &backdrops_[size_t(f->backdrop)] : nullptr;
}

// The base below the ground, from `from` up (0 the clear colour, 1 the star field, 2..4 the
// layers), put together by our own code straight in the view's pixels. False, with nothing
// drawn, when a picture it needs is not kept as a backdrop picture.
bool Renderer::draw_base_own(const Scene& scene, int from) {
    const BackdropPicture* space = nullptr;
    if (from <= 1 && frame_of(bg_space_, 0) && !(space = backdrop(bg_space_))) return false;
    const BackdropPicture* layers[3] = {};
    for (int i = std::max(0, from - 2); i < 3; ++i) {
        const BackgroundLayer& l = scene.layers[i];
        if (!l.visible || !frame_of(l.sprite, 0)) continue;
        if (!(layers[i] = backdrop(l.sprite))) return false;
    }
    constexpr int w = Scene::view_w, h = Scene::view_h;
    SDL_RenderFlush(r_);
    uint32_t* view = static_cast<uint32_t*>(view_surface_->pixels);
    if (from == 0) std::fill_n(view, size_t(w) * h, 0xFF000000u | backdrop_clear);
    if (space) space->draw(view, w, h, 0, 0);
    for (int i = 0; i < 3; ++i) {
        const BackgroundLayer& l = scene.layers[i];
        if (layers[i])
            each_copy(layers[i]->width(), layers[i]->height(), l.x - scene.view_x, l.y - scene.view_y, l.tiled,
                      l.tiled, [&](float x, float y) { layers[i]->draw(view, w, h, int(x), int(y)); });
    }
    return true;
}

void Renderer::draw_ground(const GroundRef& g, float ox, float oy) {
    if (g.tile <= 0) return;
    // The map repeats both ways, as a tiled layer does; (sx, sy) is where a copy's top-left
    // corner lands, on or above and left of the view's.
    const int w = g.columns * g.tile, h = g.rows * g.tile;
    int sx = int(snap(ox)) % w, sy = int(snap(oy)) % h;
    if (sx > 0) sx -= w;
    if (sy > 0) sy -= h;
    const int first_col = -sx / g.tile, first_row = -sy / g.tile;
    for (int row = first_row, top = sy + first_row * g.tile; top < Scene::view_h;
         row = (row + 1) % g.rows, top += g.tile) {
        const uint16_t* cells = &g.cells[size_t(row) * size_t(g.columns)];
        for (int col = first_col, left = sx + first_col * g.tile; left < Scene::view_w;) {
            const uint16_t t = cells[col];
            // The run of cells that hold the sheet's next tiles, in the same row of the sheet.
            int n = 1;
            if (t != TileMap::clear)
                while (col + n < g.columns && left + n * g.tile < Scene::view_w && cells[col + n] == t + n &&
                       (t + n) % g.per_row != 0 && g.opaque[size_t(t + n)] == g.opaque[size_t(t)])
                    ++n;
            const int strip = t == TileMap::clear ? -1 : g.strips[size_t(t / g.per_row)];
            if (strip >= 0) {
                const Piece& p = g.sheet.pieces[size_t(strip)];
                const SDL_Rect src{p.src.x + t % g.per_row * g.tile, p.src.y, n * g.tile, g.tile};
                const bool opaque = g.opaque[size_t(t)];
                if (!copy_own(p.page, src, left, top, colors::white, 255, opaque ? BlitMode::copy : BlitMode::blend)) {
                    SDL_Texture* tex = page(p.page);
                    set_mods(tex, colors::white, 1, false);
                    if (opaque) SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_NONE);
                    const SDL_Rect dst{left, top, n * g.tile, g.tile};
                    SDL_RenderCopy(r_, tex, &src, &dst);
                }
            }
            left += n * g.tile;
            col = (col + n) % g.columns;
        }
    }
}

void Renderer::draw_layer(const BackgroundLayer& l, float view_x, float view_y) {
    if (!l.visible) return;
    const Frame* f = frame_of(l.sprite, 0);
    if (!f) return;
    draw_tiled(*f, l.x - view_x, l.y - view_y, l.tiled, l.tiled);
}

void Renderer::draw_rings(const Scene& scene, bool above) {
    for (const RingEffect& ring : scene.rings) {
        if (ring.above != above || ring.age < 0 || ring.age >= RingEffect::lifetime) continue;
        const float fade = 1.0f - float(ring.age) / float(RingEffect::lifetime);
        const float c = ring_size / 2.0f;
        draw_frame(rings_[size_t(ring.age)], ring.x - scene.view_x, ring.y - scene.view_y, c, c, 1, 1, 0, ring.color,
                   fade, false);
    }
}

void Renderer::draw_text(const DrawText& t, float x, float y) {
    if (t.font < 0 || size_t(t.font) >= fonts_.size()) return;
    const FontRef& font = fonts_[size_t(t.font)];
    const std::string& s = t.text;
    float line_top = snap(y);
    size_t start = 0;
    while (start <= s.size()) {
        size_t end = s.find('#', start);
        if (end == std::string::npos) end = s.size();
        int width = 0;
        for (size_t i = start; i < end; ++i) {
            const auto c = static_cast<unsigned char>(s[i]);
            if (c < font.glyphs.size()) width += font.glyphs[c].advance;
        }
        float pen = x;
        if (t.align == Align::center) pen = x - float(width) / 2;
        if (t.align == Align::right) pen = x - float(width);
        pen = snap(pen);
        for (size_t i = start; i < end; ++i) {
            const auto c = static_cast<unsigned char>(s[i]);
            if (c >= font.glyphs.size()) continue;
            const GlyphRef& g = font.glyphs[c];
            draw_frame(g.frame, pen + float(g.xoffset), line_top + float(g.yoffset), 0, 0, 1, 1, 0, t.color, t.alpha,
                       false);
            pen += float(g.advance);
        }
        line_top += float(font.line_height);
        start = end + 1;
    }
}

void Renderer::draw_rect(const DrawRect& rc, float ox, float oy) {
    // The rectangle covers x1 up to (not including) x2, like the view's own 0..240.
    const float l = snap(std::min(rc.x1, rc.x2) - ox), r = snap(std::max(rc.x1, rc.x2) - ox);
    const float t = snap(std::min(rc.y1, rc.y2) - oy), b = snap(std::max(rc.y1, rc.y2) - oy);
    if (r <= l || b <= t || rc.alpha <= 0) return;
    SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(r_, Uint8((rc.color >> 16) & 0xFF), Uint8((rc.color >> 8) & 0xFF), Uint8(rc.color & 0xFF),
                           Uint8(std::lround(std::clamp(rc.alpha, 0.0f, 1.0f) * 255)));
    const SDL_FRect box{l, t, r - l, b - t};
    if (rc.outline) SDL_RenderDrawRectF(r_, &box);
    else SDL_RenderFillRectF(r_, &box);
}

void Renderer::draw_command(const DrawCommand& c, const Scene& scene) {
    const float ox = c.screen ? 0 : scene.view_x, oy = c.screen ? 0 : scene.view_y;
    if (const auto* s = std::get_if<DrawSprite>(&c.what)) {
        const Frame* f = frame_of(s->sprite, s->frame);
        if (!f) return;
        if (s->part_w >= 0) {
            draw_part(*f, s->part_left, s->part_top, s->part_w, s->part_h, s->x - ox, s->y - oy, s->xscale, s->yscale,
                      s->color, s->alpha, s->additive);
        } else {
            const SpriteFrames& sf = sprites_[size_t(s->sprite)];
            draw_frame(*f, s->x - ox, s->y - oy, sf.xorigin, sf.yorigin, s->xscale, s->yscale, s->rot, s->color,
                       s->alpha, s->additive);
        }
    } else if (const auto* t = std::get_if<DrawText>(&c.what)) {
        draw_text(*t, t->x - ox, t->y - oy);
    } else if (const auto* r = std::get_if<DrawRect>(&c.what)) {
        draw_rect(*r, ox, oy);
    } else if (const auto* cap = std::get_if<DrawCaptured>(&c.what)) {
        if (!has_capture_) return;
        set_mods(capture_, cap->color, cap->alpha, false);
        const SDL_FRect dst{snap(cap->x - ox), snap(cap->y - oy), float(Scene::view_w), float(Scene::view_h)};
        SDL_RenderCopyF(r_, capture_, nullptr, &dst);
    }
}

bool Renderer::covers_view(const Frame* f, float ox, float oy, bool tiled) const {
    if (!f || !f->opaque || f->w <= 0 || f->h <= 0) return false;
    if (tiled) return true;
    const float l = snap(ox), t = snap(oy);
    return l <= 0 && t <= 0 && l + float(f->w) >= Scene::view_w && t + float(f->h) >= Scene::view_h;
}

void Renderer::draw_view(const Scene& scene, const DrawList& list) {
    if (!ok()) return;
    clip_w_ = Scene::view_w;
    clip_h_ = Scene::view_h;
    if (view_) SDL_SetRenderTarget(r_, view_);
    // The base (clear colour, star field, three layers, ground) is drawn from the topmost
    // opaque picture that covers the whole view: in play the ground alone hides all the rest,
    // and a software renderer saves five full-view fills a frame.
    const Frame* space = frame_of(bg_space_, 0);
    const GroundRef* ground = scene.ground.visible && scene.ground.tile_map >= 0 &&
                                      size_t(scene.ground.tile_map) < grounds_.size()
                                  ? &grounds_[size_t(scene.ground.tile_map)]
                                  : nullptr;
    int from = 0;  // 0 clear, 1 star field, 2..4 the layers, 5 the ground
    if (covers_view(space, 0, 0, false)) from = 1;
    for (int i = 0; i < 3; ++i) {
        const BackgroundLayer& l = scene.layers[i];
        if (l.visible && covers_view(frame_of(l.sprite, 0), l.x - scene.view_x, l.y - scene.view_y, l.tiled))
            from = 2 + i;
    }
    if (ground && ground->covers) from = 5;
    const bool own = from <= 4 && view_surface_ && own_paths_ && draw_base_own(scene, from);
    if (own) from = 5;
    if (from == 0) {
        SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(r_, Uint8(backdrop_clear >> 16), Uint8((backdrop_clear >> 8) & 0xFF),
                               Uint8(backdrop_clear & 0xFF), 255);
        SDL_RenderClear(r_);
    }
    if (from <= 1 && space) draw_frame(*space, 0, 0, 0, 0, 1, 1, 0, colors::white, 1, false);
    for (int i = std::max(0, from - 2); i < 3; ++i) draw_layer(scene.layers[i], scene.view_x, scene.view_y);
    if (ground) draw_ground(*ground, -scene.view_x, scene.ground.offset_y - scene.view_y);
    draw_rings(scene, false);
    for (const DrawCommand& c : list) draw_command(c, scene);
    draw_rings(scene, true);
}

void Renderer::show() {
    SDL_Window* window = view_surface_ && !output_ ? SDL_RenderGetWindow(out_) : nullptr;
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

void Renderer::finish_view() {
    if (ok()) SDL_RenderFlush(r_);
}

void Renderer::capture() {
    if (!ok()) return;
    if (view_surface_) {
        finish_view();
        if (SDL_UpdateTexture(capture_, nullptr, view_surface_->pixels, view_surface_->pitch) != 0) return;
    } else {
        SDL_SetRenderTarget(r_, capture_);
        SDL_RenderCopy(r_, view_, nullptr, nullptr);
        SDL_SetRenderTarget(r_, view_);
    }
    has_capture_ = true;
}

// The view as a texture of the output's renderer: the view target itself, or the view's own
// pixels copied into one.
SDL_Texture* Renderer::shown_view() {
    if (!view_surface_) return view_;
    finish_view();
    if (!shown_view_) {
        shown_view_ =
            SDL_CreateTexture(out_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, Scene::view_w, Scene::view_h);
        if (!shown_view_) return nullptr;
        SDL_SetTextureBlendMode(shown_view_, SDL_BLENDMODE_NONE);
    }
    SDL_UpdateTexture(shown_view_, nullptr, view_surface_->pixels, view_surface_->pitch);
    return shown_view_;
}

void Renderer::serve_requests(Scene& scene) {
    if (scene.capture_requested) {
        capture();
        scene.capture_requested = false;
        scene.has_capture = has_capture_;
    }
}

Letterbox Renderer::present_view(ScaleMode mode, int rotation) {
    if (view_) SDL_SetRenderTarget(out_, nullptr);
    // Asked only now: while the view target is set, SDL reports the target's size instead.
    int output_w = 0, output_h = 0;
    SDL_GetRendererOutputSize(out_, &output_w, &output_h);
    const Letterbox box = Letterbox::place(output_w, output_h, mode, rotation);
    SDL_SetRenderDrawColor(out_, 0, 0, 0, 255);
    SDL_SetRenderDrawBlendMode(out_, SDL_BLENDMODE_NONE);
    if (!ok()) {
        SDL_RenderClear(out_);
        return box;
    }
    direct_ = false;
    if (present_direct(box, output_w, output_h)) return box;
    // Only the bars are cleared: the picture covers the rest (a whole-window clear is a
    // second fill of every pixel for a software renderer).
    for (const SDL_Rect& bar : bars_around(box, output_w, output_h))
        if (bar.w > 0 && bar.h > 0) SDL_RenderFillRect(out_, &bar);
    SDL_Texture* const view = shown_view();
    if (!view) return box;
    SDL_Texture* picture = view;
    const bool turned = box.rotation != 0;
    const int seen_w = turned ? Scene::view_h : Scene::view_w, seen_h = turned ? Scene::view_w : Scene::view_h;
    if (turned) {
        // Turned at 1x first, then scaled like an upright picture: a software renderer turns
        // 96,000 pixels instead of every pixel of the window.
        if (!turned_) {
            turned_ = SDL_CreateTexture(out_, output_format_, SDL_TEXTUREACCESS_TARGET, seen_w, seen_h);
            if (turned_) SDL_SetTextureBlendMode(turned_, SDL_BLENDMODE_NONE);
        }
        if (turned_) {
            SDL_SetTextureScaleMode(view, SDL_ScaleModeNearest);
            SDL_SetRenderTarget(out_, turned_);
            // The upright view centred on the turned target, turned about its centre.
            const SDL_Rect dst{(seen_w - Scene::view_w) / 2, (seen_h - Scene::view_h) / 2, Scene::view_w, Scene::view_h};
            SDL_RenderCopyEx(out_, view, nullptr, &dst, double(box.rotation), nullptr, SDL_FLIP_NONE);
            SDL_SetRenderTarget(out_, nullptr);
            picture = turned_;
        }
    }
    if (picture == view && output_format_ != SDL_PIXELFORMAT_ARGB8888) {
        // A software renderer scales between two formats pixel by pixel, five times slower
        // than within one: the view is put into the window's own format at 1x first.
        if (!converted_) {
            converted_ = SDL_CreateTexture(out_, output_format_, SDL_TEXTUREACCESS_TARGET, Scene::view_w, Scene::view_h);
            if (converted_) SDL_SetTextureBlendMode(converted_, SDL_BLENDMODE_NONE);
        }
        if (converted_) {
            SDL_SetRenderTarget(out_, converted_);
            SDL_RenderCopy(out_, view, nullptr, nullptr);
            SDL_SetRenderTarget(out_, nullptr);
            picture = converted_;
        }
    }
    if (box.sharp > 1 && (picture != view || !turned)) {
        const int sw = seen_w * box.sharp, sh = seen_h * box.sharp;
        if (sharp_w_ != sw || sharp_h_ != sh) {
            if (sharp_) SDL_DestroyTexture(sharp_);
            sharp_ = SDL_CreateTexture(out_, output_format_, SDL_TEXTUREACCESS_TARGET, sw, sh);
            sharp_w_ = sharp_ ? sw : 0;
            sharp_h_ = sharp_ ? sh : 0;
            if (sharp_) SDL_SetTextureBlendMode(sharp_, SDL_BLENDMODE_NONE);
        }
        // Without the big target (too big for this GPU) the picture is smoothed straight to size.
        if (sharp_) {
            SDL_SetTextureScaleMode(picture, SDL_ScaleModeNearest);
            SDL_SetRenderTarget(out_, sharp_);
            SDL_RenderCopy(out_, picture, nullptr, nullptr);
            SDL_SetRenderTarget(out_, nullptr);
            picture = sharp_;
        }
    }
    const bool whole = box.scale >= 1 && box.scale == std::floor(box.scale);
    SDL_SetTextureScaleMode(picture, whole && picture != sharp_ ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    if (turned && picture != turned_ && picture != sharp_) {
        // No turned target could be made: turned and scaled in one go.
        const float pw = float(box.h), ph = float(box.w);
        const SDL_FRect dst{float(box.x) + (float(box.w) - pw) / 2, float(box.y) + (float(box.h) - ph) / 2, pw, ph};
        SDL_RenderCopyExF(out_, picture, nullptr, &dst, double(box.rotation), nullptr, SDL_FLIP_NONE);
    } else {
        const SDL_Rect dst{box.x, box.y, box.w, box.h};
        SDL_RenderCopy(out_, picture, nullptr, &dst);
    }
    return box;
}

// The output's pixels when our own code can write them: a software renderer's surface (the
// window's, or the one it was made on) of the size asked, in one of the two pixel formats our
// copies know (32 bits, XRGB or ARGB); null otherwise.
SDL_Surface* Renderer::own_output(int w, int h) const {
    if (!view_surface_) return nullptr;
    SDL_Surface* out = output_;
    if (!out)
        if (SDL_Window* window = SDL_RenderGetWindow(out_)) out = SDL_GetWindowSurface(window);
    if (!out || out->w != w || out->h != h || !out->format ||
        (out->format->format != SDL_PIXELFORMAT_ARGB8888 && out->format->format != SDL_PIXELFORMAT_RGB888))
        return nullptr;
    return out;
}

// A software renderer's view scaled by a whole number, upright or turned, is written straight
// into the output's pixels: one pass over the window instead of SDL's copy into the window's
// format and its general stretch. Anything else (a smooth scale, a surface of another kind)
// goes through the renderer.
bool Renderer::present_direct(const Letterbox& box, int output_w, int output_h) {
    if (!own_paths_ || box.sharp != 0 || box.scale < 1 || box.scale != std::floor(box.scale)) return false;
    SDL_Surface* out = own_output(output_w, output_h);
    if (!out) return false;
    const int k = int(box.scale);
    const bool turned = box.rotation != 0;
    const int seen_w = turned ? Scene::view_h : Scene::view_w, seen_h = turned ? Scene::view_w : Scene::view_h;
    if (box.x < 0 || box.y < 0 || box.w != seen_w * k || box.h != seen_h * k || box.x + box.w > output_w ||
        box.y + box.h > output_h)
        return false;
    finish_view();
    // Whatever the output's renderer still holds lands before the pixels are written.
    SDL_RenderFlush(out_);
    if (SDL_MUSTLOCK(out) && SDL_LockSurface(out) != 0) return false;
    const auto row = [&](int y) {
        return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(out->pixels) + std::ptrdiff_t(y) * out->pitch);
    };
    // The bars stay black in the output's pixels from one frame to the next: they are filled
    // again, and the whole output shown, only when the output is new, has changed size or was
    // uncovered, the picture has moved, or the overlay was drawn over them.
    const Placed placed{out->pixels, output_w, output_h, box.x, box.y, box.w, box.h};
    whole_output_ = !output_kept_ || overlay_drawn_ || !(placed == placed_);
    placed_ = placed;
    output_kept_ = true;
    overlay_drawn_ = false;
    if (whole_output_) {
        const Uint32 black = SDL_MapRGBA(out->format, 0, 0, 0, 255);
        for (const SDL_Rect& bar : bars_around(box, output_w, output_h))
            for (int y = bar.y; bar.w > 0 && y < bar.y + bar.h; ++y) std::fill_n(row(y) + bar.x, bar.w, black);
    }
    direct_ = true;
    const uint32_t* view = static_cast<const uint32_t*>(view_surface_->pixels);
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
        uint32_t* d = row(box.y + sy * k) + box.x;
        if (k == 2) {
            // The common window, 2x: both rows written from one read.
            double_row(s, step, seen_w, d, row(box.y + sy * k + 1) + box.x);
            continue;
        }
        for (int x = 0; x < seen_w; ++x, s += step) std::fill_n(d + x * k, k, *s);
        for (int j = 1; j < k; ++j) std::copy_n(d, box.w, row(box.y + sy * k + j) + box.x);
    }
#ifdef __SSE2__
    _mm_sfence();  // the streamed pixels are all written before SDL hands them over
#endif
    if (SDL_MUSTLOCK(out)) SDL_UnlockSurface(out);
    return true;
}

int Renderer::text_width(int font, const std::string& s) const {
    if (font < 0 || size_t(font) >= fonts_.size()) return 0;
    int width = 0;
    for (const char ch : s) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < fonts_[size_t(font)].glyphs.size()) width += fonts_[size_t(font)].glyphs[c].advance;
    }
    return width;
}

void Renderer::draw_overlay(const std::vector<std::string>& lines, const Letterbox& box) {
    if (!ok() || overlay_font_ < 0 || lines.empty()) return;
    if (view_) SDL_SetRenderTarget(out_, nullptr);
    int output_w = 0, output_h = 0;
    SDL_GetRendererOutputSize(out_, &output_w, &output_h);
    // A software renderer's glyphs belong to the view's own renderer: they are copied into the
    // output's pixels by our own code.
    SDL_Surface* out = own_output(output_w, output_h);
    if (view_surface_) {
        if (!out) return;
        SDL_RenderFlush(out_);
        if (SDL_MUSTLOCK(out) && SDL_LockSurface(out) != 0) return;
        own_target_ = {static_cast<uint32_t*>(out->pixels), out->pitch / int(sizeof(uint32_t))};
        overlay_drawn_ = true;
    }
    constexpr int margin = 4;
    const int line_h = fonts_[size_t(overlay_font_)].line_height;
    int w = 0;
    for (const std::string& l : lines) w = std::max(w, text_width(overlay_font_, l));
    const int h = line_h * int(lines.size());
    int x = margin, y = margin;
    bool over_view = false;
    if (box.x < w + 2 * margin && box.y < h + 2 * margin) {
        x = std::max(0, box.x) + margin;
        y = std::max(0, box.y) + margin;
        over_view = true;
    }
    clip_w_ = output_w;
    clip_h_ = output_h;
    if (over_view) {
        // A dark card keeps the figures readable over the game.
        const SDL_Rect card{x - margin / 2, y - margin / 2, w + margin, h + margin};
        if (out) {
            for (int cy = std::max(0, card.y); cy < std::min(output_h, card.y + card.h); ++cy)
                for (int cx = std::max(0, card.x); cx < std::min(output_w, card.x + card.w); ++cx) {
                    uint32_t& p = own_target_.pixels[std::ptrdiff_t(cy) * own_target_.pitch + cx];
                    p = blend_over(0xB0000000u, p);
                }
        } else {
            SDL_SetRenderDrawBlendMode(out_, SDL_BLENDMODE_BLEND);
            SDL_SetRenderDrawColor(out_, 0, 0, 0, 176);
            SDL_RenderFillRect(out_, &card);
        }
    }
    DrawText t;
    t.font = overlay_font_;
    t.color = 0x80FF80;
    for (size_t i = 0; i < lines.size(); ++i) {
        t.text = lines[i];
        draw_text(t, float(x), float(y + int(i) * line_h));
    }
    clip_w_ = Scene::view_w;
    clip_h_ = Scene::view_h;
    if (out) {
        own_target_ = {};
        if (SDL_MUSTLOCK(out)) SDL_UnlockSurface(out);
    }
}

Image Renderer::read_view() {
    Image img(Scene::view_w, Scene::view_h, 0);
    if (!ok()) return {};
    if (view_surface_) {
        finish_view();
        const auto* p = static_cast<const uint32_t*>(view_surface_->pixels);
        std::copy_n(p, img.pixels.size(), img.pixels.begin());
        return img;
    }
    SDL_SetRenderTarget(r_, view_);
    if (SDL_RenderReadPixels(r_, nullptr, SDL_PIXELFORMAT_ARGB8888, img.pixels.data(),
                             Scene::view_w * int(sizeof(uint32_t))) != 0)
        return {};
    return img;
}

}  // namespace sw::sdl

namespace sw::sdl {

bool Renderer::load_view(const Image& view) {
    if (!ok() || view.width != Scene::view_w || view.height != Scene::view_h ||
        view.pixels.size() != size_t(Scene::view_w) * Scene::view_h)
        return false;
    if (view_surface_) {
        finish_view();
        std::copy(view.pixels.begin(), view.pixels.end(), static_cast<uint32_t*>(view_surface_->pixels));
        return true;
    }
    return SDL_UpdateTexture(view_, nullptr, view.pixels.data(), Scene::view_w * int(sizeof(uint32_t))) == 0;
}

Image Renderer::read_output() {
    if (view_) SDL_SetRenderTarget(out_, nullptr);
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(out_, &w, &h) != 0 || w <= 0 || h <= 0) return {};
    Image img(w, h, 0);
    if (SDL_RenderReadPixels(out_, nullptr, SDL_PIXELFORMAT_ARGB8888, img.pixels.data(), w * int(sizeof(uint32_t))) != 0)
        return {};
    return img;
}

}  // namespace sw::sdl
