// The small painting kit every sprite builder uses: colours, our own random stream, tileable
// noise, pixel maps with palettes, shapes, outlines and light from the upper left.
#pragma once
#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/assets.hpp"
#include "engine/image.hpp"

namespace sw::art {

using Argb = uint32_t;

// ---- colours ---------------------------------------------------------------------------------
constexpr int alpha(Argb c) { return int(c >> 24); }
constexpr Argb with_alpha(Argb c, int a) {
    return (uint32_t(a < 0 ? 0 : a > 255 ? 255 : a) << 24) | (c & 0xFFFFFFu);
}
// Linear mix of every channel (alpha too); t 0 gives a, 1 gives b.
Argb mix(Argb a, Argb b, float t);
// Multiplies the colour channels by f (alpha kept).
Argb scaled(Argb c, float f);
// Perceived brightness 0..1.
float luma(Argb c);
// Picks from a ramp (darkest first) by a value 0..1.
Argb ramp_pick(std::initializer_list<Argb> ramp, float v);

// ---- our own deterministic random stream (the game's Rng is never touched by the art) --------
class Prng {
public:
    explicit Prng(uint32_t seed) : s_(seed * 2654435761u + 0x9E3779B9u) {}
    uint32_t next() {
        s_ += 0x6D2B79F5u;
        uint32_t z = s_;
        z = (z ^ (z >> 15)) * (z | 1u);
        z ^= z + (z ^ (z >> 7)) * (z | 61u);
        return z ^ (z >> 14);
    }
    float unit() { return float(next() >> 8) * (1.0f / 16777216.0f); }
    float range(float lo, float hi) { return lo + (hi - lo) * unit(); }
    int range(int lo, int hi) { return lo + int(next() % uint32_t(hi - lo + 1)); }

private:
    uint32_t s_;
};

// Value noise that repeats every `period_x` x `period_y` pixels, so backdrops tile seamlessly.
class TileNoise {
public:
    // cell: lattice spacing in pixels; it must divide both periods.
    TileNoise(uint32_t seed, int period_x, int period_y, int cell);
    float at(float x, float y) const;  // 0..1

private:
    int cx_, cy_;
    float inv_cell_;
    std::vector<float> lattice_;
};
// Fractal sum of tileable noise, octaves halving the cell each time; result 0..1.
class TileFbm {
public:
    TileFbm(uint32_t seed, int period_x, int period_y, int cell, int octaves);
    float at(float x, float y) const;

private:
    std::vector<TileNoise> layers_;
};

// A smooth field sampled every sx x sy pixels and filled in between by bilinear steps; it wraps
// at w x h (which the steps must divide). Costs a fraction of evaluating noise per pixel.
class SampledField {
public:
    // sx and sy must be powers of two.
    template <class F>
    SampledField(int w, int h, int sx, int sy, F&& f)
        : w_(w / sx), h_(h / sy), shx_(log2i(sx)), shy_(log2i(sy)), inv_x_(1.0f / float(sx)), inv_y_(1.0f / float(sy)) {
        v_.resize(size_t(w_) * size_t(h_));
        for (int j = 0; j < h_; ++j)
            for (int i = 0; i < w_; ++i) v_[size_t(j) * size_t(w_) + size_t(i)] = f(float(i * sx), float(j * sy));
    }
    // For 0 <= x < w, 0 <= y < h.
    float at(int x, int y) const {
        const int x0 = x >> shx_, y0 = y >> shy_;
        const float tx = float(x - (x0 << shx_)) * inv_x_, ty = float(y - (y0 << shy_)) * inv_y_;
        const int x1 = x0 + 1 == w_ ? 0 : x0 + 1, y1 = y0 + 1 == h_ ? 0 : y0 + 1;
        const float* r0 = &v_[size_t(y0) * size_t(w_)];
        const float* r1 = &v_[size_t(y1) * size_t(w_)];
        const float a = r0[x0] + (r0[x1] - r0[x0]) * tx;
        const float b = r1[x0] + (r1[x1] - r1[x0]) * tx;
        return a + (b - a) * ty;
    }

private:
    static int log2i(int v) {
        int s = 0;
        while ((1 << s) < v) ++s;
        return s;
    }
    int w_, h_, shx_, shy_;
    float inv_x_, inv_y_;
    std::vector<float> v_;
};

// ---- pixel maps ------------------------------------------------------------------------------
// A colour per character; '.' and ' ' are transparent.
class Palette {
public:
    Palette(std::initializer_list<std::pair<char, Argb>> entries);
    Argb operator[](char c) const { return colors_[static_cast<unsigned char>(c) & 127]; }

private:
    std::array<Argb, 128> colors_{};
};

enum class Mirror : uint8_t {
    None,  // the rows are the whole picture
    Even,  // the rows are the left half; the right half is its mirror (even width)
    Odd,   // as Even, sharing the last column as the centre (odd width)
};

// Builds a picture from rows of characters. For mirrored maps, `relight` lists character pairs
// ("ld" turns l into d) applied on the mirrored half, so the light still comes from the left.
Image pixel_map(std::initializer_list<std::string_view> rows, const Palette& palette,
                Mirror mirror = Mirror::None, std::string_view relight = {});

// ---- drawing ---------------------------------------------------------------------------------
struct Pt {
    float x, y;
};

void fill_rect(Image& img, int x0, int y0, int x1, int y1, Argb c);  // x1, y1 exclusive
void blend_rect(Image& img, int x0, int y0, int x1, int y1, Argb c);
void disc(Image& img, float cx, float cy, float r, Argb c);
void blend_disc(Image& img, float cx, float cy, float r, Argb c);
void ring(Image& img, float cx, float cy, float r_in, float r_out, Argb c);
void ellipse(Image& img, float cx, float cy, float rx, float ry, Argb c);
void line(Image& img, int x0, int y0, int x1, int y1, Argb c);
void blend_line(Image& img, int x0, int y0, int x1, int y1, Argb c);
void polygon(Image& img, const std::vector<Pt>& pts, Argb c);
// A soft radial glow: colour c with alpha falling from `peak` at the centre to 0 at radius r.
void glow(Image& img, float cx, float cy, float r, Argb c, float peak = 1.0f, float power = 2.0f);

// ---- whole-picture passes --------------------------------------------------------------------
// Adds a 1 px outline in `ink` on transparent pixels next to the shape (4-neighbours; with
// `corners` the diagonal ones too). Pixels with alpha < `threshold` count as empty.
void outline(Image& img, Argb ink, bool corners = false, int threshold = 128);
Image flip_x(const Image& img);
Image flip_y(const Image& img);
Image rotate90(const Image& img);  // clockwise
// Rotation about the centre by whole-pixel sampling (crisp), same size.
Image rotate_nearest(const Image& img, float degrees);
// Copies src onto dst at (x, y), replacing pixels where src is not transparent.
void stamp(Image& dst, const Image& src, int x, int y);
Image crop(const Image& img, int x, int y, int w, int h);
Image scale_nearest(const Image& img, int factor);
// Box-filtered downscale to w x h.
Image downscale(const Image& img, int w, int h);
// Replaces every colour by `c`, keeping alpha (for masks and white glyphs).
void recolor(Image& img, Argb c);
// Multiplies the whole picture's alpha.
void fade(Image& img, float f);

// ---- shading ---------------------------------------------------------------------------------
// A mask is a picture whose alpha marks the shape; `shade_bevel` paints every shape pixel from
// the ramp (darkest first) by how it faces the light from the upper left, treating the shape as
// a raised slab whose edges round off over `bevel` pixels.
void shade_bevel(Image& img, const Image& mask, std::initializer_list<Argb> ramp, float bevel,
                 float bias = 0.0f);
// Paints a shaded sphere (light from the upper left) into the picture.
void shade_ball(Image& img, float cx, float cy, float r, std::initializer_list<Argb> ramp,
                float bias = 0.0f);

// ---- effects --------------------------------------------------------------------------------
// One full picture of an explosion on a size x size canvas. `age` 0 is the moment of the
// burst: a white-hot heart inside a ragged fireball whose outer edge burns brighter (the rim
// of the shock front), sparks flying off and a soft halo. `age` 1 is the fire burning out: a
// broken ring of flame, its rim still bright, around a smoke cloud, embers drifting. `age` 2
// is the smoke left behind with the last embers. The halo and smoke are soft alpha; the fire
// itself is crisp pixels of the FIRE ramp, hotter toward the light.
Image blast(int size, uint32_t seed, int age);

// ---- sprite records --------------------------------------------------------------------------
// A sprite with its origin at the centre unless given.
SpriteArt make_sprite(std::string name, std::vector<Image> frames, CollisionShape shape);
SpriteArt make_sprite(std::string name, std::vector<Image> frames, CollisionShape shape, float xorigin,
                      float yorigin);

}  // namespace sw::art
