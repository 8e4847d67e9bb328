// Backdrops: the deep-space gradient, two star layers and one layer-2 picture per area, plus the
// falling backdrop pieces and the moon. Every area picture tiles in both directions (it scrolls
// down and, in one boss fight, sideways) and stays dark so bullets stay the brightest things.
#include <string_view>
#include <algorithm>
#include <cmath>
#include <functional>

#include "art/builders.hpp"
#include "art/paint.hpp"
#include "art/palette.hpp"

namespace sw::art {

namespace {

inline float dist2d(float x, float y) { return std::sqrt(x * x + y * y); }

constexpr int W = 240;       // field width
constexpr int kAreaH = 480;  // area pictures: tall enough that a repeat isn't felt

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

float wrap_dist(float a, float b, float period) {
    float d = std::fmod(std::abs(a - b), period);
    return std::min(d, period - d);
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

using Field = std::function<Argb(int x, int y)>;

Image paint_field(int w, int h, const Field& f) {
    Image img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) img.set(x, y, f(x, y));
    return img;
}

// A veil of gas: a ramp of dim colours, its alpha following the same dithered steps.
Argb veil(float v, const Argb* ramp, const int* alphas, int steps, int x, int y) {
    const int i = dither_step(v, steps + 1, x, y) - 1;
    if (i < 0) return 0;
    return with_alpha(ramp[i], alphas[i]);
}

// Area 1, the gravity of the blue side: blue nebula streams bent by a pull from the left.
Image area1() {
    TileFbm base(11, W, kAreaH, 120, 4), warp(12, W, kAreaH, 80, 3);
    const SampledField field(W, kAreaH, 2, 2, [&](float x, float y) {
        const float wv = warp.at(x, y);
        return base.at(x + 70.0f * wv, y + 40.0f * wv);
    });
    TileFbm grain(13, W, kAreaH, 30, 2);
    const SampledField fine(W, kAreaH, 3, 3, [&](float x, float y) { return grain.at(x, y); });
    const Argb ramp[4] = {pal::op(0x0A1430), pal::op(0x10224C), pal::op(0x18346E), pal::op(0x284E90)};
    const int alphas[4] = {90, 150, 200, 225};
    return paint_field(W, kAreaH, [&](int x, int y) {
        // Contours of the field: long stream lines bent round the pull, dark lanes between.
        const float c = field.at(x, y) * 5.0f;
        const float band = 1.0f - 2.0f * std::abs(c - std::floor(c) - 0.5f);
        const float filament = band * band * band * 1.3f;
        return veil(filament * (0.55f + 0.6f * fine.at(x, y)), ramp, alphas, 4, x, y);
    });
}

// Area 2, the ancient planet: an ochre desert in relief with the grid of a ruined city.
Image area2() {
    TileFbm ground_noise(21, W, kAreaH, 60, 4);
    const SampledField ground(W, kAreaH, 2, 2, [&](float x, float y) { return ground_noise.at(x, y); });
    Image img(W, kAreaH);
    const Argb ramp[5] = {pal::op(0x1E140C), pal::op(0x2E2014), pal::op(0x42301C), pal::op(0x584026), pal::op(0x6E5232)};
    std::vector<float> hgt(size_t(W) * kAreaH);
    auto H = [&](int x, int y) -> float& { return hgt[size_t((y + kAreaH) % kAreaH) * W + size_t((x + W) % W)]; };
    for (int y = 0; y < kAreaH; ++y)
        for (int x = 0; x < W; ++x) H(x, y) = ground.at(x, y) * 18.0f;
    // Ruins: walled blocks raised on the plain, laid on a wrapping grid.
    Prng rng(22);
    for (int i = 0; i < 26; ++i) {
        const int bx = rng.range(0, W - 1), by = rng.range(0, kAreaH - 1);
        const int bw = rng.range(3, 7) * 4, bh = rng.range(3, 7) * 4;
        const bool ring_wall = rng.unit() < 0.5f;
        for (int y = 0; y < bh; ++y)
            for (int x = 0; x < bw; ++x) {
                const bool edge = x < 2 || y < 2 || x >= bw - 2 || y >= bh - 2;
                const bool gap = (x > bw / 2 - 2 && x < bw / 2 + 2 && y >= bh - 2);
                if ((ring_wall && edge && !gap) || (!ring_wall && (x % 8 < 2 || y % 8 < 2) && edge))
                    H(bx + x, by + y) += 4.0f;
                else if (!ring_wall && !edge)
                    H(bx + x, by + y) += 1.5f;
            }
    }
    for (int i = 0; i < 7; ++i) {  // round plazas
        const float cx = rng.range(0.0f, float(W)), cy = rng.range(0.0f, float(kAreaH)), r = rng.range(8.0f, 16.0f);
        for (int y = int(cy - r - 2); y <= int(cy + r + 2); ++y)
            for (int x = int(cx - r - 2); x <= int(cx + r + 2); ++x) {
                const float d = dist2d(float(x) - cx, float(y) - cy);
                if (std::abs(d - r) < 1.2f) H(x, y) += 3.5f;
                else if (d < r) H(x, y) -= 1.0f;
            }
    }
    for (int y = 0; y < kAreaH; ++y)
        for (int x = 0; x < W; ++x) {
            // Hill shading: the slope toward the upper-left light.
            const float sx = H(x + 1, y) - H(x - 1, y), sy = H(x, y + 1) - H(x, y - 1);
            const float lit = 0.5f - 0.09f * (sx + sy) + 0.25f * (H(x, y) / 22.0f - 0.4f);
            img.set(x, y, ramp[dither_step(lit, 5, x, y)]);
        }
    return img;
}

// Area 3, the phantasm of yellow: ghostly gold veils swaying down the field, and faint halos.
Image area3() {
    TileFbm mist_noise(31, W, kAreaH, 60, 3);
    const SampledField mist(W, kAreaH, 4, 4, [&](float x, float y) { return mist_noise.at(x, y); });
    const Argb ramp[4] = {pal::op(0x2A2208), pal::op(0x463A10), pal::op(0x665418), pal::op(0x8A7424)};
    const int alphas[4] = {90, 140, 180, 210};
    struct Ribbon {
        float x, amp, width;
        int waves;
        float phase;
    };
    const Ribbon ribbons[4] = {{40, 26, 16, 2, 0.3f}, {120, 34, 22, 1, 2.1f}, {190, 22, 14, 3, 4.0f}, {90, 18, 9, 4, 1.1f}};
    std::vector<float> centres(size_t(kAreaH) * 4);
    for (int y = 0; y < kAreaH; ++y)
        for (int k = 0; k < 4; ++k) {
            const Ribbon& r = ribbons[k];
            centres[size_t(y) * 4 + size_t(k)] = r.x + r.amp * std::sin(float(y) / kAreaH * 6.2832f * float(r.waves) + r.phase);
        }
    Image img = paint_field(W, kAreaH, [&](int x, int y) {
        float v = 0;
        for (int k = 0; k < 4; ++k) {
            const float d = wrap_dist(float(x), centres[size_t(y) * 4 + size_t(k)], float(W)) / ribbons[k].width;
            // A bright thread inside a wide, faint haze: the veils look lit from within.
            if (d < 3.5f) v = std::max(v, 0.75f * std::exp(-d * d * 2.5f) + 0.3f * std::exp(-d * d * 0.35f));
        }
        v *= 0.45f + 0.8f * mist.at(x, y);
        return veil(v, ramp, alphas, 4, x, y);
    });
    Prng rng(33);
    for (int i = 0; i < 6; ++i) {
        const float cx = rng.range(0.0f, float(W)), cy = rng.range(0.0f, float(kAreaH)), r = rng.range(10.0f, 24.0f);
        for (int a = 0; a < 360; a += 2) {
            const float t = float(a) * 0.01745f;
            const int x = ((int(cx + std::cos(t) * r) % W) + W) % W, y = ((int(cy + std::sin(t) * r) % kAreaH) + kAreaH) % kAreaH;
            img.blend(x, y, with_alpha(ramp[3], 60));
        }
    }
    return img;
}

// Area 4, the surface of the moon: grey regolith pocked with craters, lit from the upper left.
Image area4() {
    TileFbm ground_noise(41, W, kAreaH, 40, 4);
    const SampledField ground(W, kAreaH, 2, 2, [&](float x, float y) { return ground_noise.at(x, y); });
    std::vector<float> hgt(size_t(W) * kAreaH);
    auto H = [&](int x, int y) -> float& { return hgt[size_t((y + kAreaH) % kAreaH) * W + size_t((x + W) % W)]; };
    for (int y = 0; y < kAreaH; ++y)
        for (int x = 0; x < W; ++x) H(x, y) = ground.at(x, y) * 6.0f;
    Prng rng(42);
    for (int i = 0; i < 60; ++i) {
        const float r = i < 6 ? rng.range(18.0f, 30.0f) : i < 22 ? rng.range(7.0f, 14.0f) : rng.range(2.5f, 5.0f);
        const float cx = rng.range(0.0f, float(W)), cy = rng.range(0.0f, float(kAreaH));
        const int reach = int(r * 1.6f) + 1;
        for (int y = -reach; y <= reach; ++y)
            for (int x = -reach; x <= reach; ++x) {
                const float d = dist2d(float(x), float(y)) / r;
                float dh = 0;
                if (d < 1.0f) dh = -r * 0.35f * (1.0f - d * d);
                dh += r * 0.12f * std::exp(-(d - 1.0f) * (d - 1.0f) * 18.0f);
                H(int(cx) + x, int(cy) + y) += dh;
            }
    }
    const Argb ramp[5] = {pal::op(0x1A1A22), pal::op(0x282832), pal::op(0x383842), pal::op(0x4A4A56), pal::op(0x5E5E6C)};
    Image img(W, kAreaH);
    for (int y = 0; y < kAreaH; ++y)
        for (int x = 0; x < W; ++x) {
            const float sx = H(x + 1, y) - H(x - 1, y), sy = H(x, y + 1) - H(x, y - 1);
            const float lit = 0.55f - 0.16f * (sx + sy);
            img.set(x, y, ramp[dither_step(lit, 5, x, y)]);
        }
    return img;
}

// Area 5, the third space colony: strips of farmland inside the colony's cylinder, between long
// windows that show the stars.
Image area5() {
    Image img(W, kAreaH);
    TileFbm tex(51, W, kAreaH, 20, 2);
    const int period = 80, land = 60;
    const Argb greens[4] = {pal::op(0x1C3420), pal::op(0x24422A), pal::op(0x2E4E30), pal::op(0x26403A)};
    const Argb road = pal::op(0x3E3A30), rim0 = pal::op(0x2A303C), rim1 = pal::op(0x4A5262), glass = pal::op(0x203050);
    Prng rng(52);
    // Field plots: each land strip is cut into rows of plots; rows repeat every kAreaH.
    struct Plot {
        int y0, y1, x_split, crop0, crop1;
    };
    std::vector<std::vector<Plot>> strips(W / period);
    for (auto& strip : strips) {
        int y = 0;
        while (y < kAreaH) {
            int h = rng.range(3, 8) * 8;
            if (kAreaH - y < 80) h = kAreaH - y;
            strip.push_back({y, y + h, rng.range(18, 42), rng.range(0, 3), rng.range(0, 3)});
            y += h;
        }
    }
    for (int y = 0; y < kAreaH; ++y)
        for (int x = 0; x < W; ++x) {
            const int lx = x % period, si = x / period;
            if (lx >= land) {
                // Window: mostly clear glass with ribs every 40 px and thin frames.
                const bool rib = (y % 40) < 3;
                if (rib) img.set(x, y, (y % 40) == 0 ? rim1 : rim0);
                else img.set(x, y, with_alpha(glass, 40 + (lx == land + 1 || lx == period - 2 ? 40 : 0)));
                continue;
            }
            if (lx < 2 || lx >= land - 2) {
                img.set(x, y, lx == 0 || lx == land - 2 ? rim1 : rim0);
                continue;
            }
            const Plot* p = nullptr;
            for (const Plot& q : strips[size_t(si)])
                if (y >= q.y0 && y < q.y1) p = &q;
            const bool left = lx < p->x_split;
            const int crop = left ? p->crop0 : p->crop1;
            // Roads between plots, and the furrows of each crop.
            if (y - p->y0 < 2 || std::abs(lx - p->x_split) < 1) {
                img.set(x, y, road);
                continue;
            }
            Argb c = greens[crop];
            const bool furrow = crop == 1 ? (y % 4 == 0) : crop == 2 ? ((lx + y) % 5 == 0) : false;
            if (furrow) c = scaled(c, 0.78f);
            if (tex.at(float(x), float(y)) > 0.68f) c = scaled(c, 1.15f);
            img.set(x, y, c);
        }
    // Trees and houses dotted along the roads.
    for (int i = 0; i < 90; ++i) {
        const int si = rng.range(0, int(strips.size()) - 1);
        const int x = si * period + rng.range(4, land - 6), y = rng.range(0, kAreaH - 4);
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

// Area 6, the solar wind: plasma streaming down the field in long dim red streaks that sway as
// they flow, with sparks riding them.
Image area6() {
    TileFbm streak_noise(61, W * 4, kAreaH / 4, 16, 3);
    const SampledField streaks(W, kAreaH, 1, 8, [&](float x, float y) { return streak_noise.at(x * 4.0f, y / 4.0f); });
    TileFbm body_noise(62, W, kAreaH, 120, 2);
    const SampledField body(W, kAreaH, 8, 8, [&](float x, float y) { return body_noise.at(x, y); });
    const Argb ramp[4] = {pal::op(0x2E0C06), pal::op(0x4A160A), pal::op(0x6A2410), pal::op(0x8C3818)};
    const int alphas[4] = {90, 140, 185, 215};
    // The sway: each row shifts sideways along a slow wave that repeats with the picture.
    std::vector<int> sway(kAreaH);
    for (int y = 0; y < kAreaH; ++y)
        sway[size_t(y)] = int(std::lround(9.0f * std::sin(float(y) / kAreaH * 6.2832f * 2.0f) +
                                          4.0f * std::sin(float(y) / kAreaH * 6.2832f * 5.0f + 1.3f)));
    Image img = paint_field(W, kAreaH, [&](int x, int y) {
        const int sx = ((x + sway[size_t(y)]) % W + W) % W;
        const float s = streaks.at(sx, y);
        const float v = (s - 0.42f) * 2.2f * (0.4f + 0.9f * body.at(x, y));
        return veil(v, ramp, alphas, 4, x, y);
    });
    Prng rng(63);
    for (int i = 0; i < 90; ++i) {  // sparks riding the wind, brightest at their heads
        const int x = rng.range(0, W - 1), y = rng.range(0, kAreaH - 1), len = rng.range(3, 9);
        for (int k = 0; k < len; ++k) {
            const int yy = (y + k) % kAreaH;
            const int xx = ((x + sway[size_t(yy)] - sway[size_t(y)]) % W + W) % W;
            img.blend(xx, yy, with_alpha(k == len - 1 ? pal::op(0xD07038) : pal::op(0xA04424), 50 + 130 * k / len));
        }
    }
    return img;
}

// Area 7, the stronghold: the armoured deck of a fortress, plates, pipes, vents and dim lamps.
Image area7() {
    Image img(W, kAreaH);
    const Argb c0 = pal::op(0x14161F), c1 = pal::op(0x1C202C), c2 = pal::op(0x262B3A), c3 = pal::op(0x323A4C),
               c4 = pal::op(0x465268);
    fill_rect(img, 0, 0, W, kAreaH, c1);
    Prng rng(71);
    // Plates on a wrapping grid of columns and rows.
    const int cols[7] = {0, 40, 72, 120, 152, 200, 240};
    for (int ci = 0; ci < 6; ++ci) {
        int y = 0;
        while (y < kAreaH) {
            int h = rng.range(2, 6) * 16;
            if (kAreaH - y < 48) h = kAreaH - y;
            const int x0 = cols[ci], x1 = cols[ci + 1];
            const bool raised = rng.unit() < 0.6f;
            fill_rect(img, x0 + 1, y + 1, x1 - 1, y + h - 1, raised ? c2 : c1);
            // Bevel: lit top-left edges, shaded bottom-right ones.
            fill_rect(img, x0 + 1, y + 1, x1 - 1, y + 2, raised ? c3 : c0);
            fill_rect(img, x0 + 1, y + 1, x0 + 2, y + h - 1, raised ? c3 : c0);
            fill_rect(img, x0 + 1, y + h - 2, x1 - 1, y + h - 1, raised ? c0 : c3);
            fill_rect(img, x1 - 2, y + 1, x1 - 1, y + h - 1, raised ? c0 : c3);
            fill_rect(img, x0, y, x1, y + 1, c0);
            fill_rect(img, x0, y, x0 + 1, y + h, c0);
            for (int bx : {x0 + 4, x1 - 5})
                for (int by : {y + 4, y + h - 5}) img.set(bx, by, c4), img.set(bx + 1, by + 1, c0);
            const float kind = rng.unit();
            if (kind < 0.3f && h >= 32) {  // vents
                for (int vy = y + 8; vy < y + h - 8; vy += 4) fill_rect(img, x0 + 8, vy, x1 - 8, vy + 2, c0);
            } else if (kind < 0.45f) {  // a dim warning lamp
                const int lx = (x0 + x1) / 2, ly = y + h / 2;
                fill_rect(img, lx - 1, ly - 1, lx + 2, ly + 2, c0);
                img.set(lx, ly, pal::op(0x6A1E22));
            }
            y += h;
        }
    }
    // Pipes running the length of the deck in the narrow columns.
    for (int px : {56, 136, 176}) {
        for (int y = 0; y < kAreaH; ++y) {
            fill_rect(img, px - 4, y, px + 4, y + 1, c0);
            fill_rect(img, px - 3, y, px - 1, y + 1, c4);
            fill_rect(img, px - 1, y, px + 2, y + 1, c3);
            fill_rect(img, px + 2, y, px + 3, y + 1, c1);
            if (y % 48 < 3) fill_rect(img, px - 4, y, px + 4, y + 1, c2);
        }
    }
    return img;
}

// The bonus area: a violet nebula strewn with dim golden crystals.
Image area_bonus() {
    TileFbm base_noise(81, W, kAreaH, 120, 4), warp(82, W, kAreaH, 60, 2);
    const SampledField base(W, kAreaH, 2, 2, [&](float x, float y) {
        const float wv = warp.at(x, y);
        return base_noise.at(x + 50.0f * wv, y - 50.0f * wv);
    });
    const Argb ramp[4] = {pal::op(0x1A0E2E), pal::op(0x2A1848), pal::op(0x3E2466), pal::op(0x563486)};
    const int alphas[4] = {110, 165, 210, 235};
    Image img = paint_field(W, kAreaH, [&](int x, int y) {
        const float v = base.at(x, y);
        return veil((v - 0.35f) * 2.0f, ramp, alphas, 4, x, y);
    });
    Prng rng(83);
    for (int i = 0; i < 24; ++i) {
        const int x = rng.range(4, W - 5), y = rng.range(4, kAreaH - 5), s = rng.range(1, 3);
        for (int d = -s; d <= s; ++d) {
            const int k = s - std::abs(d);
            for (int e = -k; e <= k; ++e) img.set(x + d, y + e, e + d < 0 ? pal::op(0x8A6A2A) : pal::op(0x5E4418));
        }
        img.set(x, y - s - 1, with_alpha(pal::op(0xC0A050), 160));
    }
    return img;
}

// The caravan: a dim teal survey grid racing past, with lane markers and red beacons.
Image area_calavan() {
    Image img(W, kAreaH);
    const Argb line_c = with_alpha(pal::op(0x1C3C44), 150), lane = with_alpha(pal::op(0x2A5860), 170),
               node = with_alpha(pal::op(0x3A7078), 200), beacon = pal::op(0x7A2222);
    for (int y = 0; y < kAreaH; ++y)
        for (int x = 0; x < W; ++x) {
            const bool gx = x % 24 == 0, gy = y % 24 == 0;
            if (gx && gy) img.set(x, y, node);
            else if (gx || gy) img.set(x, y, line_c);
        }
    for (int lx : {60, 180})
        for (int y = 0; y < kAreaH; ++y)
            if (y % 32 < 18) img.set(lx, y, lane), img.set(lx + 1, y, lane);
    Prng rng(91);
    for (int i = 0; i < 16; ++i) {
        const int x = rng.range(0, 9) * 24, y = rng.range(0, kAreaH / 24 - 1) * 24;
        img.set(x, y, beacon), img.set(x + 1, y, with_alpha(beacon, 140)), img.set(x - 1, y, with_alpha(beacon, 140));
    }
    return img;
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
    for (uint32_t& p : img.pixels) {
        const double r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
        const double lum = 0.3 * r + 0.59 * g + 0.11 * b;
        auto mix = [&](double c) { return uint32_t(std::clamp((c * 0.7 + lum * 0.3) * 0.62, 0.0, 255.0)); };
        p = (p & 0xFF000000u) | (mix(r) << 16) | (mix(g) << 8) | mix(b);
    }
    return img;
}

}  // namespace

void add_backdrop_art(ArtSet& set) {
    auto add = [&](const char* name, Image img) {
        if (std::string_view(name).starts_with("bg_area") || std::string_view(name) == "bg_bonus" ||
            std::string_view(name) == "bg_calavan")
            img = recede(std::move(img));
        set.sprites.push_back(make_sprite(name, {std::move(img)}, CollisionShape::none(), 0, 0));
    };
    add("bg_space", space_image());
    add("bg_star0", star_layer(1001, 260, false));
    add("bg_star1", star_layer(1002, 34, true));
    add("bg_area1", area1());
    add("bg_area2", area2());
    add("bg_area3", area3());
    add("bg_area4", area4());
    add("bg_area5", area5());
    add("bg_area6", area6());
    add("bg_area7", area7());
    add("bg_bonus", area_bonus());
    add("bg_calavan", area_calavan());
    add("spr_lad2white", falling_dashes(pal::op(0xFFF6D8), pal::op(0xD8C890)));
    add("spr_lad2red", falling_piece(pal::op(0xFF6A5A), pal::op(0xE0302A)));
    set.sprites.push_back(make_sprite("spr_moon", {moon_image()}, CollisionShape::none()));
}

}  // namespace sw::art
