// Backdrops: the deep-space gradient, two star layers and one long sky per area behind play
// (layer 2, kept as a tile map), plus the falling backdrop pieces and the moon. Every sky repeats
// in both directions (it scrolls down and, in one boss fight, sideways) and stays dark so
// bullets stay the brightest things.
#include <string_view>
#include <algorithm>
#include <array>
#include <cmath>

#include "art/builders.hpp"
#include "art/paint.hpp"
#include "art/palette.hpp"

namespace sw::art {

namespace {

inline float dist2d(float x, float y) { return std::sqrt(x * x + y * y); }

constexpr int W = 240;       // field width

// 4 x 4 ordered dither threshold, 0..1.
float bayer(int x, int y) {
    static const int m[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    return (float(m[y & 3][x & 3]) + 0.5f) / 16.0f;
}

// Picks a ramp step for v (0..1) with ordered dithering between neighbouring steps, so gradients
// stay crisp pixels instead of smooth blends.
int dither_step(float v, int steps, int x, int y) {
    const float s = std::clamp(v, 0.0f, 0.9999f) * float(steps);
    const int i = int(s);
    return std::min(steps - 1, i + ((s - float(i)) > bayer(x, y) ? 1 : 0));
}

// ---- space and stars -------------------------------------------------------------------------

Image space_image() {
    Image img(W, 400);
    TileFbm neb_noise(501, W, 400, 80, 3);
    const SampledField neb(W, 400, 4, 4, [&](float x, float y) { return neb_noise.at(x, y); });
    const Argb ramp[4] = {pal::space0, pal::op(0x070920), pal::space1, pal::op(0x10143A)};
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < W; ++x) {
            const float t = 1.0f - float(y) / 399.0f;  // lighter toward the top
            const float v = 0.2f + 0.45f * t + 0.35f * (neb.at(x, y) - 0.5f);
            img.set(x, y, ramp[dither_step(v, 4, x, y)]);
        }
    return img;
}

// Stars on a transparent field, wrapping at the edges so the layer tiles.
Image star_layer(uint32_t seed, int count, bool bright) {
    Image img(W, 400);
    Prng rng(seed);
    auto put = [&](int x, int y, Argb c) { img.blend(((x % W) + W) % W, ((y % 400) + 400) % 400, c); };
    const Argb tints[4] = {pal::white, pal::op(0xCFE0FF), pal::op(0xFFE9C4), pal::op(0xE6D6FF)};
    for (int i = 0; i < count; ++i) {
        const int x = rng.range(0, W - 1), y = rng.range(0, 399);
        const Argb tint = tints[rng.range(0, 3)];
        const float r = rng.unit();
        if (!bright) {
            put(x, y, with_alpha(tint, int(70 + 130 * r * r)));
            if (r > 0.93f) put(x + 1, y, with_alpha(tint, 60));
        } else {
            put(x, y, tint);
            const int arm = r > 0.8f ? 3 : r > 0.4f ? 2 : 1;
            for (int k = 1; k <= arm; ++k) {
                const int a = 170 / k;
                put(x + k, y, with_alpha(tint, a)), put(x - k, y, with_alpha(tint, a));
                put(x, y + k, with_alpha(tint, a)), put(x, y - k, with_alpha(tint, a));
            }
        }
    }
    return img;
}

// ---- area pictures ---------------------------------------------------------------------------

// A veil of gas: a ramp of dim colours, its alpha following the same dithered steps.
Argb veil(float v, const Argb* ramp, const int* alphas, int steps, int x, int y) {
    const int i = dither_step(v, steps + 1, x, y) - 1;
    if (i < 0) return 0;
    return with_alpha(ramp[i], alphas[i]);
}

// ---- long skies ------------------------------------------------------------------------------
// The area pictures behind play are eight screens long (3200 rows): they come round again only
// after 640 frames even at area 1's opening speed of 5 a frame. Each is laid out from a few
// motifs of its area's own on a clear field, so the star layers show between them, or on a
// small repeating ground. Every motif is painted once and set down on whole tiles (on whole
// periods of the ground), never over another, so each time it is set down it is the same tiles
// as before: the set keeps each sky as a tile map of a few hundred tiles, not as its picture.

constexpr int kSkyH = 3200;
constexpr int kTile = 16;
constexpr int kStripH = 60;  // of the area-select buttons' pictures

struct Motif {
    Image picture;   // its sides whole multiples of the tile (of the ground's period on one)
    int weight = 1;  // how often it is picked against the others; 0: only where `at` puts it
    int side = 0;    // 0 anywhere across; -1 against the left edge, 1 the right; 2 in the middle
    int at = -1;     // >= 0: also set down once with its top at this row
};

// Where a motif may go: every cell it covers, and a cell of space round it, still free.
class Cells {
public:
    explicit Cells(int margin) : margin_(margin), used_(size_t(W / kTile) * (kSkyH / kTile), false) {}
    bool take(int x, int y, int w, int h) {
        const int c0 = x / kTile - margin_, c1 = (x + w) / kTile + margin_;
        const int r0 = y / kTile - margin_, r1 = (y + h) / kTile + margin_;
        for (int r = std::max(0, r0); r < std::min(kSkyH / kTile, r1); ++r)
            for (int c = std::max(0, c0); c < std::min(W / kTile, c1); ++c)
                if (used_[size_t(r) * (W / kTile) + size_t(c)]) return false;
        for (int r = y / kTile; r < (y + h) / kTile; ++r)
            for (int c = x / kTile; c < (x + w) / kTile; ++c) used_[size_t(r) * (W / kTile) + size_t(c)] = true;
        return true;
    }

private:
    int margin_;
    std::vector<bool> used_;
};

// Sets the motifs down the sky: first each where its `at` says, then at random free places
// (on multiples of the ground's period, or of the tile over a clear field) for `tries` tries.
Image recede(Image img);

Image lay_out(const std::vector<Motif>& motifs, uint32_t seed, int tries, const Image* ground = nullptr,
              int margin = 1) {
    // Each picture recedes once, before it is set down (many times).
    std::vector<Image> receded;
    for (const Motif& m : motifs) receded.push_back(recede(m.picture));
    Image sky(W, kSkyH);
    if (ground) {
        const Image base = recede(*ground);
        for (int y = 0; y < kSkyH; ++y) {
            const auto row = base.pixels.begin() + std::ptrdiff_t(y % base.height) * base.width;
            for (int x = 0; x < W; x += base.width) std::copy(row, row + base.width, sky.pixels.begin() + y * W + x);
        }
    }
    const int step = ground ? ground->width : kTile;
    Cells cells(ground ? 0 : margin);
    auto put = [&](const Motif& m, int y) {
        const int w = m.picture.width, h = m.picture.height;
        Prng pick(uint32_t(y) * 7919u + seed);
        const int x = m.side == -1 ? 0
                      : m.side == 1 ? W - w
                      : m.side == 2 ? (W - w) / 2 / step * step
                                    : pick.range(0, (W - w) / step) * step;
        if (y + h > kSkyH || !cells.take(x, y, w, h)) return;
        sky.draw(receded[size_t(&m - motifs.data())], x, y);
    };
    for (const Motif& m : motifs)
        if (m.at >= 0) put(m, m.at);
    int total = 0;
    for (const Motif& m : motifs) total += m.weight;
    Prng rng(seed);
    for (int i = 0; i < tries && total > 0; ++i) {
        int r = rng.range(0, total - 1);
        size_t k = 0;
        while (r >= motifs[k].weight) r -= motifs[k++].weight;
        put(motifs[k], rng.range(0, (kSkyH - motifs[k].picture.height) / step) * step);
    }
    return sky;
}

// A band of gas along a curve down a w x h canvas: `centre(t)` its middle (t from 0 at the top
// to 1 at the bottom), `half(t)` its half-width; the noise frays it into threads, and the ramp
// with its alphas gives it the area's colour, dithered.
template <class Centre, class Half>
Image gas_band(uint32_t seed, int w, int h, Centre centre, Half half, const Argb* ramp, const int* alphas,
               float threads = 5.0f) {
    TileFbm base_noise(seed, w, h, 32, 3), fine_noise(seed + 1, w, h, 16, 2);
    const SampledField base(w, h, 2, 2, [&](float x, float y) { return base_noise.at(x, y); });
    const SampledField fine(w, h, 2, 2, [&](float x, float y) { return fine_noise.at(x, y); });
    Image img(w, h);
    for (int y = 0; y < h; ++y) {
        const float t = (float(y) + 0.5f) / float(h);
        const float c = centre(t), hw = std::max(0.5f, half(t));
        for (int x = 0; x < w; ++x) {
            const float d = (float(x) + 0.5f - c) / hw;
            if (std::abs(d) > 2.6f) continue;
            const float f = base.at(x, y);
            const float ct = f * threads;
            const float band = 1.0f - 2.0f * std::abs(ct - std::floor(ct) - 0.5f);
            const float body = std::exp(-d * d * 1.1f);
            // Thinning out over the last 16 pixels to each side of the canvas: no motif shows its box.
            const float room = std::min({float(x), float(w - 1 - x), float(y), float(h - 1 - y)}) / 16.0f;
            const float edge = std::min(1.0f, room) * std::min(1.0f, room);
            const float v = 1.4f * edge * body * (0.35f + 0.75f * band * band) * (0.6f + 0.6f * fine.at(x, y));
            if (const Argb p = veil(v, ramp, alphas, 4, x, y)) img.set(x, y, p);
        }
    }
    return img;
}

// The limb of a great round body standing off the side of the field: banded, darker toward
// its edge, with a thin lit rim and a soft haze outside it. `left`: it stands off the left.
Image limb(uint32_t seed, int w, int h, float r, bool left, const Argb* bands, int nbands, Argb rim, Argb haze) {
    Image img(w, h);
    const float cx = left ? float(w - 8) - r : 8.0f + r;  // its edge 8 pixels in from the far side
    const float cy = float(h) * 0.5f;
    TileNoise turb(seed, 64, h, 16);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float dx = float(x) + 0.5f - cx, dy = float(y) + 0.5f - cy;
            const float d = std::sqrt(dx * dx + dy * dy);
            if (d > r + 6) continue;
            if (d > r) {
                const float a = 1.0f - (d - r) / 6.0f;
                img.set(x, y, with_alpha(haze, int(90 * a * a)));
                continue;
            }
            if (d > r - 1.5f) {
                img.set(x, y, rim);
                continue;
            }
            const float lat = dy / r + 0.08f * turb.at(float(x % 64), float(y));
            const float v = 0.5f + 0.5f * std::sin(lat * 9.0f + 2.0f * turb.at(float(x % 64) * 0.5f, float(y)));
            const float dark = std::pow(1.0f - (r - d) / r, 3.0f);  // the limb darkens toward the edge
            const int i = std::clamp(dither_step(v * (1.0f - 0.6f * dark), nbands, x, y), 0, nbands - 1);
            img.set(x, y, bands[i]);
        }
    return img;
}

// A far star: a bright point with a soft glow and a four-pointed glint.
Image far_star(int size, Argb core, Argb light) {
    Image img(size, size);
    const float c = float(size) * 0.5f;
    glow(img, c, c, c, light, 0.45f, 2.2f);
    for (int k = 1; k < size / 2; ++k) {
        const int a = 200 * (size / 2 - k) / (size / 2);
        for (const auto& [dx, dy] : {std::pair{k, 0}, {-k, 0}, {0, k}, {0, -k}})
            img.blend(int(c) + dx, int(c) + dy, with_alpha(light, a / 2));
    }
    disc(img, c, c, 1.6f, core);
    return img;
}

// Area 1, the gravity of the blue side: blue streams bent round a pull from the left, the limb
// of the blue giant that pulls them, its moons and far blue stars.
Image sky_area1() {
    const Argb ramp[4] = {pal::op(0x0A1430), pal::op(0x10224C), pal::op(0x18346E), pal::op(0x284E90)};
    const int alphas[4] = {80, 135, 185, 215};
    std::vector<Motif> m;
    for (uint32_t k = 0; k < 5; ++k) {
        const int w = 96 + 32 * int(k % 2), h = 192 + 64 * int(k % 3);
        const float lean = 0.25f + 0.1f * float(k);
        m.push_back({gas_band(110 + k, w, h,
                              [=](float t) { return float(w) * (0.8f - lean * t * t - 0.15f * t); },
                              [=](float t) { return float(w) * (0.1f + 0.2f * std::sin(3.1416f * t)); }, ramp, alphas),
                     3});
    }
    for (uint32_t k = 0; k < 3; ++k)  // small wisps torn off the streams
        m.push_back({gas_band(130 + k, 64, 128, [=](float t) { return 44.0f - (16.0f + 8.0f * float(k)) * t * t; },
                              [](float t) { return 6.0f + 10.0f * std::sin(3.1416f * t); }, ramp, alphas),
                     3});
    const Argb bands[5] = {pal::op(0x0C1838), pal::op(0x132650), pal::op(0x1A3468), pal::op(0x23447E), pal::op(0x2E5694)};
    m.push_back({limb(120, 96, 480, 330, true, bands, 5, pal::op(0x6A9AE0), pal::op(0x3A6AC0)), 0, -1, 640});
    Image moon(48, 48);
    shade_ball(moon, 24, 24, 13, {pal::op(0x0E1A34), pal::op(0x1C3058), pal::op(0x2E4A80), pal::op(0x5A7AB0)});
    m.push_back({moon, 1});
    m.push_back({far_star(32, pal::op(0xE8F0FF), pal::op(0x6A9AE8)), 2});
    return lay_out(m, 101, 900, nullptr, 0);
}

// Area 3, the phantasm of yellow: gold veils swaying down the field, lit from within, faint
// halos and the pale lanterns of phantoms.
Image sky_area3() {
    const Argb ramp[4] = {pal::op(0x2A2208), pal::op(0x463A10), pal::op(0x665418), pal::op(0x8A7424)};
    const int alphas[4] = {80, 130, 175, 205};
    std::vector<Motif> m;
    for (uint32_t k = 0; k < 6; ++k) {
        const int w = 64 + 32 * int(k % 2), h = 224 + 96 * int(k % 3);
        const float waves = 0.5f + 0.5f * float(k % 3), amp = float(w) * 0.24f, phase = float(k) * 1.7f;
        m.push_back({gas_band(310 + k, w, h,
                              [=](float t) { return float(w) * 0.5f + amp * std::sin(6.2832f * waves * t + phase); },
                              [=](float t) { return float(w) * (0.05f + 0.1f * std::sin(3.1416f * t)); }, ramp, alphas,
                              3.0f),
                     2});
    }
    for (int r : {24, 40}) {
        Image halo(2 * r + 16, 2 * r + 16);
        const float c = float(r + 8);
        ring(halo, c, c, float(r) - 1.4f, float(r), with_alpha(ramp[3], 90));
        ring(halo, c, c, float(r) - 5.0f, float(r) - 4.0f, with_alpha(ramp[2], 45));
        Prng rng(330 + uint32_t(r));
        for (int i = 0; i < r / 3; ++i) {
            const float a = rng.range(0.0f, 6.2832f);
            halo.blend(int(c + std::cos(a) * float(r)), int(c + std::sin(a) * float(r)), with_alpha(pal::op(0xE8D890), 150));
        }
        m.push_back({halo, 1});
    }
    for (int k = 0; k < 2; ++k) {  // mirages: pools of light rippling out in rings
        Image pool(96 + 32 * k, 64);
        const float cx = float(pool.width) / 2, cy = 32, rx = cx - 6;
        glow(pool, cx, cy, 14, ramp[2], 0.5f, 1.6f);
        for (int r = 0; r < 4; ++r) {
            const float f = 0.3f + 0.23f * float(r);
            for (int a = 0; a < 360; a += 1) {
                const float t = float(a) * 0.01745f;
                pool.blend(int(cx + std::cos(t) * rx * f), int(cy + std::sin(t) * 26.0f * f), with_alpha(ramp[3 - r / 2], 80 - 15 * r));
            }
        }
        m.push_back({pool, 3});
    }
    Image lantern(48, 48);
    glow(lantern, 24, 24, 22, ramp[2], 0.5f, 1.8f);
    glow(lantern, 24, 24, 8, pal::op(0xD8C070), 0.7f, 1.5f);
    m.push_back({lantern, 2});
    return lay_out(m, 303, 900, nullptr, 0);
}

// A hot streak down a w x h canvas, swaying, widest and brightest at its head (the bottom: the
// wind blows down the field).
Image plasma_streak(uint32_t seed, int w, int h, const Argb* ramp, const int* alphas) {
    const float sway = float(w) * 0.15f, phase = float(seed % 7);
    Image img = gas_band(seed, w, h, [=](float t) { return float(w) * 0.5f + sway * std::sin(6.2832f * t + phase); },
                         [=](float t) { return float(w) * (0.06f + 0.16f * t * t); }, ramp, alphas, 7.0f);
    const float hx = float(w) * 0.5f + sway * std::sin(6.2832f + phase);
    glow(img, hx, float(h) - 10.0f, 9.0f, pal::op(0xE07A3A), 0.55f, 1.8f);
    img.blend(int(hx), h - 10, with_alpha(pal::op(0xFFC080), 200));
    return img;
}

// Area 6, the solar wind: plasma streaming down in long streaks, flare loops, sparks, and the
// burning limb of the sun off the right of the field.
Image sky_area6() {
    const Argb ramp[4] = {pal::op(0x2E0C06), pal::op(0x4A160A), pal::op(0x6A2410), pal::op(0x8C3818)};
    const int alphas[4] = {80, 130, 180, 210};
    std::vector<Motif> m;
    for (uint32_t k = 0; k < 6; ++k) m.push_back({plasma_streak(610 + k, 48 + 16 * int(k % 2), 192 + 64 * int(k % 3), ramp, alphas), 4});
    for (uint32_t k = 0; k < 3; ++k) m.push_back({plasma_streak(640 + k, 32, 96 + 32 * int(k), ramp, alphas), 3});
    Image loop(96, 64);
    for (int a = 0; a <= 180; a += 2) {
        const float t = float(a) * 0.01745f;
        const float x = 48 + 38 * std::cos(t), y = 58 - 46 * std::sin(t);
        blend_disc(loop, x, y, 3.5f, with_alpha(ramp[2], 60));
        blend_disc(loop, x, y, 1.6f, with_alpha(pal::op(0xC05A28), 110));
    }
    m.push_back({loop, 1});
    m.push_back({flip_x(loop), 1});
    Image sparks(32, 32);
    Prng rng(620);
    for (int i = 0; i < 9; ++i) {
        const int x = rng.range(2, 29), y = rng.range(2, 25), len = rng.range(3, 6);
        for (int k = 0; k < len; ++k) sparks.blend(x, y + k, with_alpha(k == len - 1 ? pal::op(0xD07038) : pal::op(0xA04424), 60 + 140 * k / len));
    }
    m.push_back({sparks, 2});
    const Argb sun[5] = {pal::op(0x3A1006), pal::op(0x541A08), pal::op(0x70280C), pal::op(0x8A3A12), pal::op(0xA04E1A)};
    m.push_back({limb(630, 96, 480, 330, false, sun, 5, pal::op(0xE08A3A), pal::op(0xC0501E)), 0, 1, 1760});
    return lay_out(m, 606, 900, nullptr, 0);
}

// A stretch of the stronghold's flank, 48 wide and h tall, against the left edge (`left`) or
// the right: a wall of bronze armour plates lit from the upper left along the edge, a pipe down
// it, red lamps on its rim, and (`tower`) a gun tower standing out into the field.
Image flank(uint32_t seed, int h, bool left, bool tower) {
    const Argb c0 = pal::op(0x15120E), c1 = pal::op(0x221D16), c2 = pal::op(0x322A1E), c3 = pal::op(0x463B29),
               c4 = pal::op(0x5E4F36), lamp = pal::op(0xB0302A);
    Image img(48, h);
    Prng rng(seed);
    auto plate = [&](int x0, int y0, int x1, int y1, Argb body) {
        fill_rect(img, x0, y0, x1, y1, body);
        fill_rect(img, x0, y0, x1, y0 + 1, c3), fill_rect(img, x0, y0, x0 + 1, y1, c3);  // lit edges
        fill_rect(img, x0, y1 - 1, x1, y1, c0), fill_rect(img, x1 - 1, y0, x1, y1, c0);  // shaded ones
        img.set(x0 + 2, y0 + 2, c4), img.set(x1 - 3, y0 + 2, c4), img.set(x0 + 2, y1 - 3, c4), img.set(x1 - 3, y1 - 3, c4);
    };
    const int wall = 30, x0 = left ? 0 : 48 - wall, x1 = left ? wall : 48;
    for (int y0 = 0; y0 < h;) {
        const int y1 = std::min(h, y0 + 16 * rng.range(1, 3));
        plate(x0, y0, x1, y1, rng.unit() < 0.7f ? c2 : c1);
        if (y1 - y0 >= 32 && rng.unit() < 0.5f)
            for (int vy = y0 + 6; vy < y1 - 6; vy += 4) fill_rect(img, x0 + 14, vy, x1 - 4, vy + 2, c0);
        y0 = y1;
    }
    if (tower) {
        const int ty0 = h / 2 - 24, ty1 = h / 2 + 24, tx0 = left ? 0 : 0, tx1 = 48;
        plate(tx0, ty0, tx1, ty1, c2);
        plate(tx0 + 8, ty0 + 8, tx1 - 8, ty1 - 8, c3);
        const int gx = left ? 40 : 7;
        fill_rect(img, std::min(gx, gx + (left ? 8 : -8)), h / 2 - 1, std::max(gx, gx + (left ? 8 : -8)), h / 2 + 2, c1);
    }
    const int px = left ? 6 : 41;  // a pipe along the wall
    for (int y = 0; y < h; ++y) {
        fill_rect(img, px - 3, y, px + 3, y + 1, c0);
        fill_rect(img, px - 2, y, px, y + 1, c4), fill_rect(img, px, y, px + 2, y + 1, c1);
        if (y % 32 < 2) fill_rect(img, px - 3, y, px + 3, y + 1, c3);
    }
    const int rim = left ? wall - 1 : 48 - wall;
    for (int y = 24; y < h - 8; y += 48) {
        if (tower && std::abs(y - h / 2) < 32) continue;
        glow(img, float(rim), float(y), 5.0f, lamp, 0.5f, 2.0f);
        img.set(rim, y, pal::op(0xE0503A));
    }
    return img;
}

// A girder bridge between the flanks (144 wide: the field less two walls): two rails and a
// lattice, open between its members.
Image girder(uint32_t seed) {
    const Argb c0 = pal::op(0x15120E), c2 = pal::op(0x322A1E), c3 = pal::op(0x463B29), c4 = pal::op(0x5E4F36);
    constexpr int w = 144;
    Image img(w, 32);
    for (int y : {4, 26}) fill_rect(img, 0, y, w, y + 3, c2), fill_rect(img, 0, y, w, y + 1, c3),
                          fill_rect(img, 0, y + 3, w, y + 4, c0);
    for (int x = 0; x < w; x += 36) {
        fill_rect(img, x, 7, x + 3, 26, c2), fill_rect(img, x, 7, x + 1, 26, c3);
        line(img, x + 3, 8, x + 35, 25, c2), line(img, x + 3, 25, x + 35, 8, c0);
        img.set(x + 1, 5, c4), img.set(x + 1, 27, c4);
    }
    Prng rng(seed);
    const int lx = rng.range(0, 3) * 36 + 18;
    glow(img, float(lx), 16, 6, pal::op(0xC08A2A), 0.5f, 2.0f);
    img.set(lx, 16, pal::op(0xF0C060));
    return img;
}

// Area 7, the stronghold: the fortress's flanks of bronze armour down both edges, girder
// bridges across, gun domes; between them the open space the stars show through.
Image sky_area7() {
    std::vector<Motif> m;
    for (uint32_t k = 0; k < 4; ++k) {
        const int h = 96 + 32 * int(k);
        m.push_back({flank(710 + k, h, true, k % 2 == 1), 4, -1});
        m.push_back({flank(720 + k, h, false, k % 2 == 0), 4, 1});
    }
    m.push_back({girder(730), 2, 2});
    m.push_back({girder(731), 1, 2});
    Image dome(48, 48);
    fill_rect(dome, 8, 36, 40, 42, pal::op(0x221D16));
    shade_ball(dome, 24, 26, 14, {pal::op(0x15120E), pal::op(0x2A2419), pal::op(0x3E3426), pal::op(0x5E4F36), pal::op(0x7A6A4A)});
    line(dome, 24, 12, 24, 3, pal::op(0x463B29));
    glow(dome, 24, 3, 4, pal::op(0xB0302A), 0.6f, 2.0f);
    m.push_back({dome, 1});
    return lay_out(m, 707, 400, nullptr, 0);
}

// The bonus area: drifts of violet gas strewn with dim golden crystals.
Image sky_bonus() {
    const Argb ramp[4] = {pal::op(0x1A0E2E), pal::op(0x2A1848), pal::op(0x3E2466), pal::op(0x563486)};
    const int alphas[4] = {95, 150, 195, 225};
    std::vector<Motif> m;
    for (uint32_t k = 0; k < 4; ++k) {
        const int w = 128 + 32 * int(k % 2), h = 128 + 64 * int(k % 3);
        const float wob = float(k) * 1.3f;
        m.push_back({gas_band(810 + k, w, h, [=](float t) { return float(w) * (0.5f + 0.12f * std::sin(5.0f * t + wob)); },
                              [=](float t) { return float(w) * (0.12f + 0.2f * std::sin(3.1416f * t)); }, ramp, alphas,
                              2.5f),
                     3});
    }
    for (uint32_t k = 0; k < 2; ++k)
        m.push_back({gas_band(815 + k, 96, 96, [](float t) { return 48.0f + 10.0f * std::sin(4.0f * t); },
                              [](float t) { return 8.0f + 16.0f * std::sin(3.1416f * t); }, ramp, alphas, 2.5f),
                     3});
    for (uint32_t k = 0; k < 2; ++k) {
        Image crystals(32, 32);
        Prng rng(820 + k);
        for (int i = 0; i < 3; ++i) {
            const int x = rng.range(6, 25), y = rng.range(6, 25), sz = rng.range(1, 3);
            for (int d = -sz; d <= sz; ++d)
                for (int e = -(sz - std::abs(d)); e <= sz - std::abs(d); ++e)
                    crystals.set(x + d, y + e, e + d < 0 ? pal::op(0x8A6A2A) : pal::op(0x5E4418));
            crystals.blend(x, y - sz - 1, with_alpha(pal::op(0xC0A050), 160));
        }
        m.push_back({crystals, 2});
    }
    m.push_back({far_star(32, pal::op(0xF0E0FF), pal::op(0x8A5AD0)), 1});
    return lay_out(m, 808, 900, nullptr, 0);
}

// A ground that repeats every `period` pixels both ways, shaded from its height field `h`
// (which wraps at the period) with light from the upper left, from a ramp of five.
Image relief(int w, int hgt, const std::vector<float>& h, const Argb* ramp, float slope, float base, float lift) {
    Image img(w, hgt);
    auto H = [&](int x, int y) { return h[size_t((y + hgt) % hgt) * size_t(w) + size_t((x + w) % w)]; };
    for (int y = 0; y < hgt; ++y)
        for (int x = 0; x < w; ++x) {
            const float sx = H(x + 1, y) - H(x - 1, y), sy = H(x, y + 1) - H(x, y - 1);
            img.set(x, y, ramp[dither_step(base - slope * (sx + sy) + lift * H(x, y), 5, x, y)]);
        }
    return img;
}

constexpr int kPeriod = 80;  // of the grounds: 3 across the field, 40 down the sky

// A height field over w x h whose noise repeats every kPeriod, so a patch of it set down on a
// multiple of the period meets the ground round it without a seam.
std::vector<float> heights(uint32_t seed, int w, int h, int cell, float scale) {
    TileFbm n(seed, kPeriod, kPeriod, cell, 3);
    std::vector<float> v(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) v[size_t(y) * size_t(w) + size_t(x)] = n.at(float(x % kPeriod), float(y % kPeriod)) * scale;
    return v;
}

// Raises the height field of a w x h patch by a second noise that fades to nothing toward the
// patch's edges, so patches of one ground differ inside yet all meet it without a seam: set
// down across the ground, they keep its period from showing.
void swell(std::vector<float>& v, int w, int h, uint32_t seed, float amp) {
    TileFbm n(seed, w, h, 20, 2);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float wx = std::sin(3.1416f * (float(x) + 0.5f) / float(w)), wy = std::sin(3.1416f * (float(y) + 0.5f) / float(h));
            v[size_t(y) * size_t(w) + size_t(x)] += amp * wx * wx * wy * wy * (n.at(float(x), float(y)) - 0.5f);
        }
}

// Area 2, the ancient planet: an ochre plain in relief, the walled blocks and round plazas of a
// ruined city scattered over it.
Image sky_area2() {
    const Argb ramp[5] = {pal::op(0x1E140C), pal::op(0x2E2014), pal::op(0x42301C), pal::op(0x584026), pal::op(0x6E5232)};
    auto shade = [&](int w, int h, const std::vector<float>& v) { return relief(w, h, v, ramp, 0.09f, 0.5f, 0.011f); };
    const Image ground = shade(kPeriod, kPeriod, heights(21, kPeriod, kPeriod, 20, 18.0f));
    std::vector<Motif> m;
    for (uint32_t k = 0; k < 6; ++k) {
        const int w = kPeriod * (1 + int(k % 2)), h = kPeriod * (1 + int(k / 3 % 2));
        std::vector<float> v = heights(21, w, h, 20, 18.0f);
        auto H = [&](int x, int y) -> float& { return v[size_t(y) * size_t(w) + size_t(x)]; };
        Prng rng(220 + k);
        if (k % 3 == 2) {  // a round plaza
            const float cx = float(w) / 2, cy = float(h) / 2, r = float(std::min(w, h)) * 0.3f;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    const float d = dist2d(float(x) - cx, float(y) - cy);
                    if (std::abs(d - r) < 1.2f) H(x, y) += 3.5f;
                    else if (d < r) H(x, y) -= 1.0f;
                }
        }
        for (int b = 0; b < 2 + int(k % 3); ++b) {  // walled blocks, kept off the patch's edges
            const int bw = rng.range(3, 6) * 4, bh = rng.range(3, 6) * 4;
            const int bx = rng.range(4, w - bw - 4), by = rng.range(4, h - bh - 4);
            const bool ring_wall = rng.unit() < 0.5f;
            for (int y = 0; y < bh; ++y)
                for (int x = 0; x < bw; ++x) {
                    const bool edge = x < 2 || y < 2 || x >= bw - 2 || y >= bh - 2;
                    const bool gap = x > bw / 2 - 2 && x < bw / 2 + 2 && y >= bh - 2;
                    if ((ring_wall && edge && !gap) || (!ring_wall && (x % 8 < 2 || y % 8 < 2) && edge)) H(bx + x, by + y) += 4.0f;
                    else if (!ring_wall && !edge) H(bx + x, by + y) += 1.5f;
                }
        }
        m.push_back({shade(w, h, v), 4});
    }
    for (uint32_t k = 0; k < 10; ++k) {  // dunes
        std::vector<float> v = heights(21, kPeriod, kPeriod, 20, 18.0f);
        swell(v, kPeriod, kPeriod, 240 + k, 26.0f);
        m.push_back({shade(kPeriod, kPeriod, v), 5});
    }
    return lay_out(m, 202, 500, &ground);
}

// Area 4, the surface of the moon: grey regolith pocked with craters of every size, lit from
// the upper left.
Image sky_area4() {
    const Argb ramp[5] = {pal::op(0x1A1A22), pal::op(0x282832), pal::op(0x383842), pal::op(0x4A4A56), pal::op(0x5E5E6C)};
    auto shade = [&](int w, int h, const std::vector<float>& v) { return relief(w, h, v, ramp, 0.16f, 0.55f, 0.0f); };
    const Image ground = shade(kPeriod, kPeriod, heights(41, kPeriod, kPeriod, 20, 6.0f));
    std::vector<Motif> m;
    for (uint32_t k = 0; k < 9; ++k) {
        const int size = kPeriod * (k < 2 ? 2 : 1);
        std::vector<float> v = heights(41, size, size, 20, 6.0f);
        Prng rng(420 + k);
        const int count = k < 2 ? 1 + int(k) : 1 + int(k % 4);
        for (int c = 0; c < count; ++c) {
            const float r = k < 2 ? rng.range(30.0f, 42.0f) : count == 1 ? rng.range(14.0f, 22.0f) : rng.range(4.0f, 9.0f);
            const float reach = r * 1.6f + 1;
            const float cx = rng.range(reach, float(size) - reach), cy = rng.range(reach, float(size) - reach);
            for (int y = 0; y < size; ++y)
                for (int x = 0; x < size; ++x) {
                    const float d = dist2d(float(x) - cx, float(y) - cy) / r;
                    if (d > 1.6f) continue;
                    float dh = d < 1.0f ? -r * 0.35f * (1.0f - d * d) : 0.0f;
                    dh += r * 0.12f * std::exp(-(d - 1.0f) * (d - 1.0f) * 18.0f);
                    v[size_t(y) * size_t(size) + size_t(x)] += dh;
                }
        }
        m.push_back({shade(size, size, v), k < 2 ? 4 : 8});
    }
    for (uint32_t k = 0; k < 10; ++k) {  // rolling regolith
        std::vector<float> v = heights(41, kPeriod, kPeriod, 20, 6.0f);
        swell(v, kPeriod, kPeriod, 440 + k, 9.0f);
        m.push_back({shade(kPeriod, kPeriod, v), 3});
    }
    return lay_out(m, 404, 500, &ground);
}

// A section of one of the colony's strips, kPeriod wide and h tall: 60 pixels of farmland cut
// into plots by roads, with trees and houses along them, and 20 of window onto the stars, its
// ribs every 40 rows. `fallow`: one plain plot, the ground the sections lie on.
Image colony_section(uint32_t seed, int h, bool fallow) {
    constexpr int land = 60;
    const Argb greens[4] = {pal::op(0x1C3420), pal::op(0x24422A), pal::op(0x2E4E30), pal::op(0x26403A)};
    const Argb road = pal::op(0x3E3A30), rim0 = pal::op(0x2A303C), rim1 = pal::op(0x4A5262), glass = pal::op(0x203050);
    TileFbm tex(seed, kPeriod, kPeriod, 20, 2);
    Prng rng(seed);
    Image img(kPeriod, h);
    for (int y0 = 0; y0 < h;) {
        const int y1 = fallow ? h : std::min(h, y0 + rng.range(3, 8) * 8);
        const int split = fallow ? land : rng.range(18, 42), crop0 = fallow ? 0 : rng.range(0, 3), crop1 = rng.range(0, 3);
        for (int y = y0; y < y1; ++y)
            for (int x = 0; x < kPeriod; ++x) {
                if (x >= land) {
                    const bool rib = y % 40 < 3;
                    img.set(x, y, rib ? (y % 40 == 0 ? rim1 : rim0)
                                      : with_alpha(glass, 40 + (x == land + 1 || x == kPeriod - 2 ? 40 : 0)));
                } else if (x < 2 || x >= land - 2) {
                    img.set(x, y, x == 0 || x == land - 2 ? rim1 : rim0);
                } else if ((!fallow && y - y0 < 2) || (!fallow && std::abs(x - split) < 1)) {
                    img.set(x, y, road);
                } else {
                    const int crop = x < split ? crop0 : crop1;
                    Argb c = greens[crop];
                    if (crop == 1 ? y % 4 == 0 : crop == 2 && (x + y) % 5 == 0) c = scaled(c, 0.78f);
                    if (tex.at(float(x), float(y % kPeriod)) > 0.68f) c = scaled(c, 1.15f);
                    img.set(x, y, c);
                }
            }
        y0 = y1;
    }
    for (int i = 0; !fallow && i < h / 24; ++i) {  // trees and houses along the roads
        const int x = rng.range(4, land - 7), y = rng.range(2, h - 5);
        if (rng.unit() < 0.75f) {
            img.set(x, y, pal::op(0x3A6A3A)), img.set(x + 1, y, pal::op(0x2A4E2C));
            img.set(x, y + 1, pal::op(0x2A4E2C)), img.set(x + 1, y + 1, pal::op(0x14261A));
        } else {
            fill_rect(img, x, y, x + 3, y + 3, pal::op(0x6A5A4C));
            fill_rect(img, x, y, x + 3, y + 1, pal::op(0x8A6A52));
            img.set(x + 2, y + 2, pal::op(0x3A2E26));
        }
    }
    return img;
}

// Area 5, the third space colony: strips of farmland inside the colony's cylinder, between long
// windows that show the stars.
Image sky_area5() {
    const Image ground = colony_section(500, kPeriod, true);
    std::vector<Motif> m;
    for (uint32_t k = 0; k < 8; ++k) m.push_back({colony_section(510 + k, kPeriod * (1 + int(k % 3)), false), 1});
    return lay_out(m, 505, 400, &ground);
}

// The caravan: a dim teal survey grid racing past, red beacons on some of its nodes and
// chevrons down the lanes.
Image sky_calavan() {
    const Argb line_c = with_alpha(pal::op(0x1C3C44), 150), node = with_alpha(pal::op(0x3A7078), 200),
               lane = with_alpha(pal::op(0x2A5860), 170), beacon = pal::op(0x7A2222);
    auto grid = [&]() {
        Image img(kPeriod, kPeriod);
        for (int y = 0; y < kPeriod; ++y)
            for (int x = 0; x < kPeriod; ++x) {
                const bool gx = x % 40 == 0, gy = y % 40 == 0;
                if (gx && gy) img.set(x, y, node);
                else if (gx || gy) img.set(x, y, line_c);
            }
        return img;
    };
    const Image ground = grid();
    std::vector<Motif> m;
    for (int k = 0; k < 4; ++k) {
        Image img = grid();
        const int x = 40 * (k % 2), y = 40 * (k / 2);
        glow(img, float(x), float(y), 6, beacon, 0.5f, 2.0f);
        img.set(x, y, pal::op(0xC04040)), img.set(x + 1, y, with_alpha(beacon, 160)), img.set(x, y + 1, with_alpha(beacon, 160));
        m.push_back({img, 2});
    }
    Image chevrons(kPeriod, 2 * kPeriod);
    for (int y = 0; y < chevrons.height; ++y)
        for (int x = 0; x < kPeriod; ++x)
            if ((x % 40 == 0 && y % 40 != 0) || (y % 40 == 0)) chevrons.set(x, y, x % 40 == 0 && y % 40 == 0 ? node : line_c);
    for (int c = 0; c < 4; ++c)
        for (int d = 0; d < 8; ++d) {
            const int cy = 14 + 40 * c + d;
            chevrons.set(20 - d, cy, lane), chevrons.set(20 + d, cy, lane);
            chevrons.set(20 - d, cy + 1, lane), chevrons.set(20 + d, cy + 1, lane);
        }
    m.push_back({chevrons, 1});
    return lay_out(m, 909, 200, &ground);
}

// A falling backdrop piece: a full-width rung of light (white for area 3, red for the caravan).
Image falling_piece(Argb core, Argb edge) {
    Image img(W, 16);
    for (int y = 0; y < 16; ++y) {
        const float d = std::abs(float(y) + 0.5f - 8.0f);
        for (int x = 0; x < W; ++x) {
            const bool gap = (x % 40) >= 36;
            if (gap) continue;
            float a;
            Argb c;
            if (d < 1.0f) c = core, a = 0.75f;
            else if (d < 2.5f) c = edge, a = 0.45f;
            else c = edge, a = 0.22f * (1.0f - (d - 2.5f) / 5.5f);
            if (a <= 0) continue;
            // The rungs' ends brighten like the studs of a ladder.
            if ((x % 40) < 3 && d < 3.0f) a = std::min(1.0f, a + 0.3f);
            img.set(x, y, with_alpha(c, int(a * 255.0f)));
        }
    }
    return img;
}

// Area 3's falling piece: a dotted line of short pale dashes, dim enough to stay behind play
// (a full-width bright bar read as something to dodge), its dashes spaced unevenly so it
// sparkles rather than stripes.
Image falling_dashes(Argb core, Argb edge) {
    Image img(W, 16);
    Prng rng(317);
    for (int x0 = rng.range(0, 8); x0 < W; x0 += rng.range(22, 34)) {
        const int len = rng.range(6, 12);
        for (int x = x0; x < std::min(W, x0 + len); ++x) {
            const bool end = x == x0 || x == x0 + len - 1;
            img.set(x, 8, with_alpha(core, end ? 90 : 120));
            img.set(x, 7, with_alpha(edge, 60));
            img.set(x, 9, with_alpha(edge, 45));
            for (int y : {5, 6, 10, 11}) img.set(x, y, with_alpha(edge, 14));
        }
    }
    return img;
}

// The moon: a grey disc with maria and craters, a lit crescent on the upper left.
Image moon_image() {
    Image img(64, 64);
    glow(img, 32, 32, 32.0f, pal::op(0x8088A8), 0.18f, 2.0f);
    Image body(64, 64);
    shade_ball(body, 32, 32, 26.0f, {pal::op(0x1C1C26), pal::op(0x3A3A48), pal::op(0x6A6A7A), pal::op(0x9C9CAC), pal::op(0xCACAD6)});
    TileNoise maria(7, 64, 64, 16);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            if (alpha(body.at(x, y)) && maria.at(float(x), float(y)) > 0.62f) body.set(x, y, scaled(body.at(x, y), 0.8f));
    Prng rng(8);
    for (int i = 0; i < 9; ++i) {
        const float a = rng.range(0.0f, 6.28f), r = rng.range(0.0f, 20.0f), cr = rng.range(1.5f, 4.0f);
        const float cx = 32 + std::cos(a) * r, cy = 32 + std::sin(a) * r;
        for (int y = int(cy - cr - 1); y <= int(cy + cr + 1); ++y)
            for (int x = int(cx - cr - 1); x <= int(cx + cr + 1); ++x) {
                if (!body.inside(x, y) || !alpha(body.at(x, y))) continue;
                const float dx = float(x) + 0.5f - cx, dy = float(y) + 0.5f - cy, d = dist2d(dx, dy);
                if (d < cr) body.set(x, y, scaled(body.at(x, y), dx + dy > 0 ? 1.15f : 0.7f));
            }
    }
    stamp(img, body, 0, 0);
    return img;
}

// Area pictures sit far behind play: darker and a little greyer, so ships, bullets and
// texts read above every one of them.
Image recede(Image img) {
    auto recede_one = [](uint32_t p) {
        const double r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
        const double lum = 0.3 * r + 0.59 * g + 0.11 * b;
        auto mix = [&](double c) { return uint32_t(std::clamp((c * 0.7 + lum * 0.3) * 0.62, 0.0, 255.0)); };
        return (p & 0xFF000000u) | (mix(r) << 16) | (mix(g) << 8) | mix(b);
    };
    // A sky of 768,000 pixels holds a few hundred colours: each is worked out once (0 stays 0).
    std::array<uint32_t, 1024> from{}, to{};
    for (uint32_t& p : img.pixels) {
        const size_t slot = (p * 2654435761u) >> 22;
        if (from[slot] != p) from[slot] = p, to[slot] = recede_one(p);
        p = to[slot];
    }
    return img;
}

// The sky of each area by its room: painted (its pictures receded as they are set down), then
// kept as a tile map.
struct SkyOf {
    const char* map;
    const char* strip;  // the sprite that stands for it on the area-select buttons
    Image (*paint)();
};
constexpr SkyOf kSkies[std::size(sky_map_names)] = {
    {"sky_stage01", "bg_area1", sky_area1},       {"sky_stage02", "bg_area2", sky_area2},
    {"sky_stage03", "bg_area3", sky_area3},       {"sky_stage04", "bg_area4", sky_area4},
    {"sky_stage05", "bg_area5", sky_area5},       {"sky_stage06", "bg_area6", sky_area6},
    {"sky_stage07", "bg_area7", sky_area7},       {"sky_stage_bonus", "bg_bonus", sky_bonus},
    {"sky_calavan", "bg_calavan", sky_calavan},
};

// The top row of the kStripH rows of a sky with the most paint on them: the strip that shows
// the area best on its button.
int busiest_strip(const Image& sky) {
    std::vector<long> paint(size_t(sky.height) + 1, 0);  // running sum of alpha by row
    for (int y = 0; y < sky.height; ++y) {
        long row = 0;
        for (int x = 0; x < sky.width; ++x) row += alpha(sky.at(x, y));
        paint[size_t(y) + 1] = paint[size_t(y)] + row;
    }
    int best = 0;
    for (int y = 0; y + kStripH <= sky.height; y += 4)
        if (paint[size_t(y + kStripH)] - paint[size_t(y)] > paint[size_t(best + kStripH)] - paint[size_t(best)]) best = y;
    return best;
}

}  // namespace

Image paint_sky_map(std::string_view name) {
    for (const SkyOf& s : kSkies)
        if (name == s.map) return s.paint();
    return {};
}

namespace {

void add_backdrop(ArtSet& set, const char* name, Image img) {
    set.sprites.push_back(make_sprite(name, {std::move(img)}, CollisionShape::none(), 0, 0));
}

}  // namespace

void add_space_art(ArtSet& set) {
    add_backdrop(set, "bg_space", space_image());
    add_backdrop(set, "bg_star0", star_layer(1001, 260, false));
    add_backdrop(set, "bg_star1", star_layer(1002, 34, true));
}

void add_sky(ArtSet& set, const char* name) {
    for (const SkyOf& s : kSkies)
        if (std::string_view(name) == s.map) {
            const Image sky = paint_sky_map(s.map);
            add_backdrop(set, s.strip, crop(sky, 0, busiest_strip(sky), W, kStripH));
            set.tile_maps.push_back(make_tile_map(s.map, sky, kTile));
        }
}

void add_backdrop_pieces(ArtSet& set) {
    add_backdrop(set, "spr_lad2white", falling_dashes(pal::op(0xFFF6D8), pal::op(0xD8C890)));
    add_backdrop(set, "spr_lad2red", falling_piece(pal::op(0xFF6A5A), pal::op(0xE0302A)));
    set.sprites.push_back(make_sprite("spr_moon", {moon_image()}, CollisionShape::none()));
}

}  // namespace sw::art
