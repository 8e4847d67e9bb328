#include "platform/sdl/renderer.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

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
    : out_(renderer), output_(output) {
    SDL_RendererInfo info{};
    const bool software = SDL_GetRendererInfo(out_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
    view_ = make_view_target(out_, software, error_);
    if (!view_) return;
    present_ = make_present(out_, output_, software, own_paths);
    own_draws_ = software && own_paths;
    r_ = view_->drawer();
    ready_ = true;
    upload(art);
}

Renderer::~Renderer() = default;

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
        packer.each_piece(q.picture, [&](const AtlasPiece& p) {
            if (pages_[size_t(p.page)])
                q.frame->pieces.push_back({p.page, SDL_Rect{p.src.x, p.src.y, p.src.w, p.src.h}, p.dx, p.dy});
        });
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
            if (i == 0 && own_draws_ && img.width >= Scene::view_w && img.height >= Scene::view_w &&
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
    const bool in_memory = view_->in_memory();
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
            backdrops_[size_t(f.backdrop)].draw(view_->pixels(), Scene::view_w, Scene::view_h,
                                                int(snap(x - xorigin)), int(snap(y - yorigin)));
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
    if (off_view(f, left, top, fox, foy, axs, ays, turned)) return;

    // An opaque picture drawn plain is copied, not blended: the same pixels, and for the
    // software renderer a straight copy instead of a blend of every pixel of the star field.
    const bool plain = f.opaque && !additive && color == colors::white && alpha >= 1;
    if (!turned && !flip && axs == 1 && ays == 1 && blit_own(f, left, top, color, alpha, additive, plain)) return;
    if (own_target_.pixels) return;  // the overlay is only ever drawn by our own code
    draw_pieces(f, left, top, fox, foy, axs, ays, angle, flip, color, alpha, additive, plain);
}

// Drawn entirely off the view: nothing to do (a turned picture stays within its circle).
bool Renderer::off_view(const Frame& f, float left, float top, float fox, float foy, float axs, float ays,
                        bool turned) const {
    const float w = float(f.w) * axs, h = float(f.h) * ays;
    float l = left, t = top, rr = left + w, b = top + h;
    if (turned) {
        const float cx = left + fox * axs, cy = top + foy * ays;
        const float reach = std::hypot(std::max(fox * axs, w - fox * axs), std::max(foy * ays, h - foy * ays));
        l = cx - reach, rr = cx + reach, t = cy - reach, b = cy + reach;
    }
    return rr <= 0 || b <= 0 || l >= float(clip_w_) || t >= float(clip_h_);
}

// A frame's pieces through SDL, scaled, mirrored and turned about the frame's origin.
void Renderer::draw_pieces(const Frame& f, float left, float top, float fox, float foy, float axs, float ays,
                           double angle, int flip, Color color, float alpha, bool additive, bool plain) {
    const bool flip_x = flip & SDL_FLIP_HORIZONTAL, flip_y = flip & SDL_FLIP_VERTICAL;
    for (const Piece& p : f.pieces) {
        SDL_Texture* tex = page(p.page);
        set_mods(tex, color, alpha, additive);
        if (plain) SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_NONE);
        const float px = flip_x ? float(f.w - p.dx - p.src.w) : float(p.dx);
        const float py = flip_y ? float(f.h - p.dy - p.src.h) : float(p.dy);
        const SDL_FRect dst{left + px * axs, top + py * ays, float(p.src.w) * axs, float(p.src.h) * ays};
        if (angle == 0 && !flip) {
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
    if (!own_draws_) return {};
    return {view_->pixels(), Scene::view_w};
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
        if (!l.visible || layer_map(l) || !frame_of(l.sprite, 0)) continue;
        if (!(layers[i] = backdrop(l.sprite))) return false;
    }
    constexpr int w = Scene::view_w, h = Scene::view_h;
    SDL_RenderFlush(r_);
    uint32_t* view = view_->pixels();
    if (from == 0) std::fill_n(view, size_t(w) * h, 0xFF000000u | backdrop_clear);
    if (space) space->draw(view, w, h, 0, 0);
    for (int i = 0; i < 3; ++i) {
        const BackgroundLayer& l = scene.layers[i];
        if (layers[i])
            each_copy(layers[i]->width(), layers[i]->height(), l.x - scene.view_x, l.y - scene.view_y, l.tiled,
                      l.tiled, [&](float x, float y) { layers[i]->draw(view, w, h, int(x), int(y)); });
        else if (const GroundRef* map = i >= from - 2 && l.visible ? layer_map(l) : nullptr)
            draw_ground(*map, l.x - scene.view_x, l.y - scene.view_y, l.tiled);
    }
    return true;
}

const Renderer::GroundRef* Renderer::layer_map(const BackgroundLayer& l) const {
    if (l.tile_map < 0 || size_t(l.tile_map) >= grounds_.size() || grounds_[size_t(l.tile_map)].tile <= 0) return nullptr;
    return &grounds_[size_t(l.tile_map)];
}

void Renderer::draw_ground(const GroundRef& g, float ox, float oy, bool repeat) {
    if (g.tile <= 0) return;
    // Repeating both ways, as a tiled layer does, (sx, sy) is where a copy's top-left corner
    // lands, on or above and left of the view's; drawn once, it is the map's own corner.
    const int w = g.columns * g.tile, h = g.rows * g.tile;
    int sx = int(snap(ox)), sy = int(snap(oy));
    if (repeat) {
        sx %= w, sy %= h;
        if (sx > 0) sx -= w;
        if (sy > 0) sy -= h;
    }
    const int first_col = std::max(0, -sx / g.tile), first_row = std::max(0, -sy / g.tile);
    for (int row = first_row, top = sy + first_row * g.tile; top < Scene::view_h && (repeat || row < g.rows);
         row = repeat ? (row + 1) % g.rows : row + 1, top += g.tile) {
        const uint16_t* cells = &g.cells[size_t(row) * size_t(g.columns)];
        for (int col = first_col, left = sx + first_col * g.tile; left < Scene::view_w && (repeat || col < g.columns);) {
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
            col = repeat ? (col + n) % g.columns : col + n;
        }
    }
}

void Renderer::draw_layer(const BackgroundLayer& l, float view_x, float view_y) {
    if (!l.visible) return;
    if (const GroundRef* map = layer_map(l)) return draw_ground(*map, l.x - view_x, l.y - view_y, l.tiled);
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
        SDL_Texture* captured = view_->captured();
        set_mods(captured, cap->color, cap->alpha, false);
        const SDL_FRect dst{snap(cap->x - ox), snap(cap->y - oy), float(Scene::view_w), float(Scene::view_h)};
        SDL_RenderCopyF(r_, captured, nullptr, &dst);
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
    view_->aim();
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
        if (l.visible && (layer_map(l) ? l.tiled && layer_map(l)->covers
                                       : covers_view(frame_of(l.sprite, 0), l.x - scene.view_x, l.y - scene.view_y, l.tiled)))
            from = 2 + i;
    }
    if (ground && ground->covers) from = 5;
    const bool own = from <= 4 && own_draws_ && draw_base_own(scene, from);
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
    if (present_) present_->show();
    else SDL_RenderPresent(out_);
}

void Renderer::finish_view() {
    if (ok()) view_->finish();
}

void Renderer::capture() {
    if (ok() && view_->capture()) has_capture_ = true;
}

void Renderer::serve_requests(Scene& scene) {
    if (scene.capture_requested) {
        capture();
        scene.capture_requested = false;
        scene.has_capture = has_capture_;
    }
}

Letterbox Renderer::present_view(ScaleMode mode, int rotation) {
    if (view_) view_->release();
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
    present_->present(*view_, box, output_w, output_h);
    return box;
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
    view_->release();
    int output_w = 0, output_h = 0;
    SDL_GetRendererOutputSize(out_, &output_w, &output_h);
    // A software renderer's glyphs belong to the view's own renderer: they are copied into the
    // output's pixels by our own code.
    SDL_Surface* out = nullptr;
    if (view_->in_memory()) {
        if (!(out = output_pixels(out_, output_, output_w, output_h))) return;
        SDL_RenderFlush(out_);
        if (SDL_MUSTLOCK(out) && SDL_LockSurface(out) != 0) return;
        own_target_ = {static_cast<uint32_t*>(out->pixels), out->pitch / int(sizeof(uint32_t))};
        present_->overlay_drawn();
    }
    constexpr int margin = 4;
    const int line_h = fonts_[size_t(overlay_font_)].line_height;
    int w = 0;
    for (const std::string& l : lines) w = std::max(w, text_width(overlay_font_, l));
    const int h = line_h * int(lines.size());
    int x = margin, y = margin;
    clip_w_ = output_w;
    clip_h_ = output_h;
    if (box.x < w + 2 * margin && box.y < h + 2 * margin) {
        x = std::max(0, box.x) + margin;
        y = std::max(0, box.y) + margin;
        // A dark card keeps the figures readable over the game.
        draw_overlay_card({x - margin / 2, y - margin / 2, w + margin, h + margin}, out, output_w, output_h);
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

// The overlay's card: blended by our own code into the output's pixels when it has them.
void Renderer::draw_overlay_card(const SDL_Rect& card, SDL_Surface* out, int output_w, int output_h) {
    if (!out) {
        SDL_SetRenderDrawBlendMode(out_, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(out_, 0, 0, 0, 176);
        SDL_RenderFillRect(out_, &card);
        return;
    }
    for (int cy = std::max(0, card.y); cy < std::min(output_h, card.y + card.h); ++cy)
        for (int cx = std::max(0, card.x); cx < std::min(output_w, card.x + card.w); ++cx) {
            uint32_t& p = own_target_.pixels[std::ptrdiff_t(cy) * own_target_.pitch + cx];
            p = blend_over(0xB0000000u, p);
        }
}

Image Renderer::read_view() {
    if (!ok()) return {};
    return view_->read();
}

bool Renderer::load_view(const Image& view) { return ok() && view_->load(view); }

Image Renderer::read_output() {
    if (view_) view_->release();
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(out_, &w, &h) != 0 || w <= 0 || h <= 0) return {};
    Image img(w, h, 0);
    if (SDL_RenderReadPixels(out_, nullptr, SDL_PIXELFORMAT_ARGB8888, img.pixels.data(), w * int(sizeof(uint32_t))) != 0)
        return {};
    return img;
}

}  // namespace sw::sdl
