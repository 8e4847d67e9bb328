// The ship and everything that flies with it: companions, shots, the sight and the laser.
#include <algorithm>
#include <cmath>

#include "art/builders.hpp"
#include "art/paint.hpp"
#include "art/palette.hpp"

namespace sw::art {

namespace {

Palette ship_palette() {
    return Palette{{'d', pal::steel0}, {'m', pal::steel1}, {'l', pal::steel2}, {'h', pal::steel3},
                           {'w', pal::white},  {'g', pal::glass0}, {'c', pal::glass1}, {'e', pal::glass2},
                           {'x', pal::gun0},   {'n', pal::gun1},   {'r', pal::crim2},  {'R', pal::crim1},
                           {'f', pal::flame0}, {'y', pal::flame1}, {'o', pal::flame2}, {'q', pal::flame3}};
}

// The hull seen level, left half; the right half mirrors it one step darker.
Image ship_level() {
    Image img = pixel_map(
        {
            "............",  //
            "...........h",  //
            "..........lh",  //
            "..........lh",  //
            ".........mlh",  //
            ".........mle",  //
            ".........gce",  //
            "........mgce",  //
            "........mgcc",  //
            "..n.....mlgc",  //
            "..n....dmllh",  //
            ".dh...dmlllh",  //
            ".dh..dmllhhl",  //
            ".dh.dmllhhll",  //
            ".dhdmlhhllml",  //
            ".dmmlhlllmml",  //
            ".dRrmmmmmmml",  //
            ".ddRdddmmmdl",  //
            "..dd..dxnnxd",  //
            ".......xnnx.",  //
            "............",  //
            "............",  //
            "............",  //
            "............",  //
        },
        ship_palette(), Mirror::Even, "hllmec");
    return img;
}

// The ship rolled to the left: the left wing dips away from the light and foreshortens, the
// right wing rises into it. Made from the level hull so both always match.
Image ship_bank_left(const Image& level) {
    const Palette p = ship_palette();
    auto step = [&](Argb c, int dir) {
        const Argb ramp[4] = {p['d'], p['m'], p['l'], p['h']};
        for (int i = 0; i < 4; ++i)
            if (ramp[i] == c) return ramp[std::clamp(i + dir, 0, 3)];
        return c;
    };
    Image out(24, 24);
    int dx = 1;
    for (int sx = 0; sx < 24; ++sx) {
        if (sx == 3 || sx == 5) continue;  // the dipped wing loses two columns
        for (int y = 0; y < 24; ++y) {
            Argb c = level.at(sx, y);
            if (alpha(c) == 0) continue;
            if (sx < 10) c = step(c, -1);
            if (sx > 13) c = step(c, +1);
            out.set(dx, y, c);
        }
        ++dx;
    }
    return out;
}

// Twin engine flames under the nozzles; `power` 0 cruise, 1 flicker, 2 fly-in afterburner.
void engine_flames(Image& img, int power, int left = 8, int right = 14) {
    const int cols[2] = {left, right};
    for (int e = 0; e < 2; ++e) {
        const int x = cols[e];
        if (power == 0) {
            fill_rect(img, x, 20, x + 2, 21, pal::flame1);
            fill_rect(img, x, 21, x + 2, 22, pal::flame2);
        } else if (power == 1) {
            fill_rect(img, x, 20, x + 2, 21, pal::flame0);
            fill_rect(img, x, 21, x + 2, 22, pal::flame1);
            fill_rect(img, x, 22, x + 2, 23, pal::flame2);
        } else {
            fill_rect(img, x - 1, 20, x + 3, 21, pal::flame1);
            fill_rect(img, x, 20, x + 2, 22, pal::flame0);
            fill_rect(img, x, 22, x + 2, 23, pal::flame1);
            img.set(x - 1, 21, pal::flame2);
            img.set(x + 2, 21, pal::flame2);
            fill_rect(img, x, 23, x + 2, 24, pal::flame2);
        }
    }
}

std::vector<Image> ship_frames() {
    Image level = ship_level();
    Image bank = ship_bank_left(level);
    outline(level, pal::ink);
    outline(bank, pal::ink);

    Image f0 = level, f1 = level, f4 = level;
    engine_flames(f0, 0);
    engine_flames(f1, 1);
    engine_flames(f4, 2);
    Image f2 = bank, f3 = flip_x(bank);
    engine_flames(f2, 0, 7, 13);
    engine_flames(f3, 0, 9, 15);
    return {f0, f1, f2, f3, f4};
}

// The jet flame of the fly-in: two long plumes below the ship's nozzles. The canvas includes the
// ship's own area (transparent) so the origin sits on the ship's centre.
std::vector<Image> long_frames() {
    std::vector<Image> frames;
    for (int f = 0; f < 3; ++f) {
        Image img(24, 56);
        const int len = 28 + f * 3;
        for (int e = 0; e < 2; ++e) {
            const float cx = e == 0 ? 9.0f : 15.0f;
            for (int y = 0; y < len; ++y) {
                const float t = float(y) / float(len);
                const float half = 2.2f * (1.0f - t * 0.8f) + (f == 1 ? 0.3f : 0.0f);
                for (int x = 0; x < 24; ++x) {
                    const float d = std::abs(float(x) + 0.5f - cx);
                    if (d > half + 0.8f) continue;
                    const float core = 1.0f - d / (half + 0.8f);
                    Argb c = t < 0.15f ? pal::flame0 : t < 0.4f ? pal::flame1 : t < 0.7f ? pal::flame2 : pal::flame3;
                    if (core > 0.6f && t < 0.5f) c = pal::flame0;
                    const int a = int(255.0f * std::min(1.0f, core * 1.6f) * (1.0f - t * t));
                    img.blend(x, 22 + y, with_alpha(c, a));
                }
            }
        }
        frames.push_back(img);
    }
    return frames;
}

// The pickup area: a faint ring of radius 20 (the game tints it cyan).
Image circle_image() {
    Image img(44, 44);
    ring(img, 22, 22, 19.0f, 20.5f, with_alpha(pal::white, 70));
    ring(img, 22, 22, 18.0f, 19.0f, with_alpha(pal::white, 28));
    for (int i = 0; i < 4; ++i) {
        const int dx[4] = {0, 1, 0, -1}, dy[4] = {-1, 0, 1, 0};
        for (int k = 18; k <= 21; ++k) img.set(22 + dx[i] * k - (dx[i] < 0), 22 + dy[i] * k - (dy[i] < 0),
                                               with_alpha(pal::white, 150));
    }
    return img;
}

// The pickup flash: a ring growing through the frames; frame 4 is the bright burst, frame 1 the
// small afterglow the game shows after it.
std::vector<Image> powerup_frames() {
    std::vector<Image> frames;
    for (int f = 0; f < 5; ++f) {
        Image img(48, 48);
        const float r = 6.0f + 4.0f * float(f);
        const int a = f == 4 ? 255 : 120 + 25 * f;
        glow(img, 24, 24, r + 2.0f, with_alpha(pal::laser1, 255), f == 4 ? 0.35f : 0.18f, 1.5f);
        ring(img, 24, 24, r - 1.5f, r + 0.5f, with_alpha(pal::laser1, a));
        ring(img, 24, 24, r - 0.8f, r, with_alpha(pal::white, a));
        if (f >= 3) {
            for (int k = 0; k < 8; ++k) {
                const float ang = float(k) * 0.785398f + 0.39f;
                const int sx = 24 + int(std::lround(std::cos(ang) * (r + 3.0f)));
                const int sy = 24 + int(std::lround(std::sin(ang) * (r + 3.0f)));
                img.set(sx, sy, pal::white);
                if (f == 4) {
                    img.set(sx + 1, sy, with_alpha(pal::laser1, 160));
                    img.set(sx - 1, sy, with_alpha(pal::laser1, 160));
                    img.set(sx, sy + 1, with_alpha(pal::laser1, 160));
                    img.set(sx, sy - 1, with_alpha(pal::laser1, 160));
                }
            }
        }
        frames.push_back(img);
    }
    return frames;
}

std::vector<Image> dead_frames() {
    // 72 pixels: the loss of the ship is the biggest single blast in the game.
    constexpr int size = 72, c = size / 2;
    constexpr float k = float(size) / 48.0f;  // laid out on a 48-pixel plan
    Image f0 = blast(size, 11, 0), f1 = blast(size, 12, 1), f2 = blast(size, 13, 2);
    // Flying hull plates and sparks.
    Prng rng(99);
    for (int i = 0; i < 12; ++i) {
        const float a = rng.range(0.0f, 6.2831f), r0 = rng.range(6.0f, 12.0f) * k;
        const int x0 = c + int(std::cos(a) * r0), y0 = c + int(std::sin(a) * r0);
        const int x1 = c + int(std::cos(a) * (r0 + 9 * k)), y1 = c + int(std::sin(a) * (r0 + 9 * k));
        f0.set(x1, y1, pal::steel2);
        f0.set(x1 + 1, y1, pal::steel1);
        f0.set(x1, y1 + 1, pal::steel0);
        f1.set(x1 + (x1 - c) / 3, y1 + (y1 - c) / 3, pal::steel1);
        blend_line(f2, x0 + (x0 - c), y0 + (y0 - c), x1 + (x1 - c) / 2, y1 + (y1 - c) / 2, with_alpha(pal::fire2, 90));
    }
    for (int i = 0; i < 20; ++i) {
        const int x = rng.range(4, size - 5), y = rng.range(4, size - 5);
        f2.set(x, y, with_alpha(pal::fire1, 200));
    }
    return {f0, f1, f2};
}

// The main gun's bolt, pointing right: a white-hot core two-thirds of its length, a hot edge
// of the laser's full cyan on both sides, and a faint cyan glow outside that; the tail fades.
// Full cyan and white read over every backdrop, and the needle shape is never an enemy's.
Image shot_image() {
    Image img(14, 5);
    for (int x = 0; x < 14; ++x) {
        const float t = float(x) / 13.0f;  // 0 tail, 1 head
        const int fade = int(110 + 145 * std::min(1.0f, t * 2.2f));
        img.set(x, 2, with_alpha(t > 0.3f ? pal::white : pal::laser1, fade));
        if (x >= 2 && x <= 12) {
            const Argb edge = x >= 11 ? pal::laser1 : pal::laser0;
            img.set(x, 1, with_alpha(edge, std::min(255, fade + 20)));
            img.set(x, 3, with_alpha(edge, std::min(255, fade + 20)));
        }
        if (x >= 5 && x <= 11) {
            img.set(x, 0, with_alpha(pal::laser1, 80 + 8 * (x - 5)));
            img.set(x, 4, with_alpha(pal::laser1, 80 + 8 * (x - 5)));
        }
    }
    img.set(13, 2, pal::white);
    return img;
}

std::vector<Image> shot_ato_frames() {
    Image a(11, 11), b(11, 11);
    glow(a, 5.5f, 5.5f, 5.5f, pal::laser1, 0.7f, 1.6f);
    for (int k = -4; k <= 4; ++k) {
        const int v = 255 - std::abs(k) * 40;
        a.set(5 + k, 5, with_alpha(pal::white, v));
        a.set(5, 5 + k, with_alpha(pal::white, v));
    }
    disc(a, 5.5f, 5.5f, 1.6f, pal::white);
    glow(b, 5.5f, 5.5f, 3.5f, pal::laser1, 0.6f, 1.5f);
    for (int k = -2; k <= 2; ++k) {
        b.set(5 + k, 5, with_alpha(pal::white, 200 - std::abs(k) * 50));
        b.set(5, 5 + k, with_alpha(pal::white, 200 - std::abs(k) * 50));
    }
    return {a, b};
}

// The rear guard: an arc of energy around the ship's tail. Origin (20, 4) is the ship's centre.
std::vector<Image> backshot_frames() {
    std::vector<Image> frames;
    for (int f = 0; f < 2; ++f) {
        Image img(40, 24);
        const float cx = 20.0f, cy = 4.0f;
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 40; ++x) {
                const float dx = float(x) + 0.5f - cx, dy = float(y) + 0.5f - cy;
                const float d = std::sqrt(dx * dx + dy * dy);
                if (dy < 2.0f) continue;
                const float edge = std::abs(d - 16.0f);
                if (edge > 3.0f) continue;
                // Brighter toward the middle of the arc, fading at its ends.
                const float spread = std::clamp((dy - 2.0f) / 10.0f, 0.0f, 1.0f);
                float a = (1.0f - edge / 3.0f) * spread;
                if (edge < 0.8f) a = std::min(1.0f, a + 0.35f);
                const bool hex = ((x / 3 + y / 3 + f) % 2) == 0;
                const Argb c = edge < 0.8f ? pal::white : hex ? pal::laser1 : pal::steel2;
                img.blend(x, y, with_alpha(c, int(a * (f == 0 ? 200.0f : 150.0f))));
            }
        frames.push_back(img);
    }
    return frames;
}

// The lock-on sight: corner brackets, a ring and a centre pip. White; the game tints it.
std::vector<Image> lockon_frames() {
    Image armed(24, 24), idle(24, 24);
    auto bracket = [](Image& img, int thick, Argb c) {
        for (int i = 0; i < 7; ++i)
            for (int t = 0; t < thick; ++t) {
                const int a = 1 + i, b = 1 + t;
                img.set(a, b, c), img.set(b, a, c);
                img.set(22 - i, b, c), img.set(22 - t, a, c);
                img.set(a, 22 - t, c), img.set(b, 22 - i, c);
                img.set(22 - i, 22 - t, c), img.set(22 - t, 22 - i, c);
            }
    };
    bracket(armed, 2, pal::white);
    ring(armed, 12, 12, 6.0f, 7.0f, with_alpha(pal::white, 170));
    fill_rect(armed, 11, 11, 13, 13, pal::white);
    for (int k : {4, 5, 18, 19}) armed.set(k, 12, pal::white), armed.set(12, k, pal::white);
    outline(armed, with_alpha(pal::ink, 200));

    bracket(idle, 1, with_alpha(pal::white, 210));
    fill_rect(idle, 11, 11, 13, 13, with_alpha(pal::white, 200));
    outline(idle, with_alpha(pal::ink, 160));
    return {armed, idle};
}

// The lock marker: frame 0 spins (four arrowheads), frame 1 closes in, frame 2 is locked.
std::vector<Image> lock_frames() {
    std::vector<Image> frames;
    auto arrows = [](Image& img, int r) {
        for (int k = 0; k < 3; ++k) {
            // Arrowheads pointing at the centre from the four sides.
            for (int s = -k; s <= k; ++s) {
                img.set(12 + s, 12 - r - k, pal::white);
                img.set(12 + s - 1, 12 - r - k, pal::white);
                img.set(12 + s, 11 + r + k, pal::white);
                img.set(12 + s - 1, 11 + r + k, pal::white);
                img.set(12 - r - k, 12 + s, pal::white);
                img.set(12 - r - k, 12 + s - 1, pal::white);
                img.set(11 + r + k, 12 + s, pal::white);
                img.set(11 + r + k, 12 + s - 1, pal::white);
            }
        }
    };
    Image f0(24, 24), f1(24, 24), f2(24, 24);
    arrows(f0, 7);
    ring(f0, 12, 12, 10.0f, 11.0f, with_alpha(pal::white, 90));
    arrows(f1, 5);
    ring(f1, 12, 12, 9.0f, 10.0f, with_alpha(pal::white, 150));
    // Locked: a square with notched sides and a diamond at its heart.
    for (int i = 2; i <= 21; ++i) {
        if (i >= 9 && i <= 14) continue;
        f2.set(i, 2, pal::white), f2.set(i, 21, pal::white), f2.set(2, i, pal::white), f2.set(21, i, pal::white);
        f2.set(i, 3, pal::white), f2.set(i, 20, pal::white), f2.set(3, i, pal::white), f2.set(20, i, pal::white);
    }
    for (int d = 0; d <= 3; ++d) {
        f2.set(12 - d, 9 + d, pal::white), f2.set(11 + d, 9 + d, pal::white);
        f2.set(12 - d, 14 - d, pal::white), f2.set(11 + d, 14 - d, pal::white);
    }
    for (Image* f : {&f0, &f1, &f2}) outline(*f, with_alpha(pal::ink, 190));
    frames = {f0, f1, f2};
    return frames;
}

// A soft horizontal streak: white core, alpha falling off across and toward the tail.
Image streak(int w, int h, float core, float tail_fade, float head_round, float strength) {
    Image img(w, h);
    const float cy = float(h) * 0.5f;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float t = (float(x) + 0.5f) / float(w);  // 0 tail, 1 head
            const float dy = std::abs(float(y) + 0.5f - cy) / cy;
            float a = std::pow(std::max(0.0f, 1.0f - dy), 1.4f);
            a *= 1.0f - tail_fade * (1.0f - t);
            if (head_round > 0 && t > 1.0f - head_round) {
                const float k = (t - (1.0f - head_round)) / head_round;
                a *= std::max(0.0f, 1.0f - k * k * (0.6f + dy));
            }
            const Argb c = dy < core ? pal::white : mix(pal::white, pal::laser1, 0.5f);
            img.set(x, y, with_alpha(c, int(std::clamp(a * strength, 0.0f, 1.0f) * 255.0f)));
        }
    return img;
}

}  // namespace

void add_player_art(ArtSet& set) {
    set.sprites.push_back(make_sprite("spr_player", ship_frames(), CollisionShape::box(-2, -2, 2, 2)));
    set.sprites.push_back(make_sprite("spr_circle", {circle_image()}, CollisionShape::circle(0, 0, 20)));
    set.sprites.push_back(make_sprite("spr_long", long_frames(), CollisionShape::none(), 12, 12));
    set.sprites.push_back(make_sprite("spr_powerup", powerup_frames(), CollisionShape::none()));
    set.sprites.push_back(make_sprite("spr_dead", dead_frames(), CollisionShape::none()));
    set.sprites.push_back(make_sprite("spr_shot", {shot_image()}, CollisionShape::rotbox(-6, -1.5f, 6, 1.5f)));
    set.sprites.push_back(make_sprite("spr_shot_ato", shot_ato_frames(), CollisionShape::none()));
    set.sprites.push_back(
        make_sprite("spr_backshot", backshot_frames(), CollisionShape::box(-17, 2, 17, 19), 20, 4));
    set.sprites.push_back(make_sprite("spr_lockon", lockon_frames(), CollisionShape::box(-12, -12, 12, 12)));
    set.sprites.push_back(make_sprite("spr_lock", lock_frames(), CollisionShape::none()));

    Image head = streak(16, 10, 0.35f, 0.55f, 0.35f, 1.6f);
    disc(head, 12.5f, 5.0f, 2.2f, pal::white);
    set.sprites.push_back(make_sprite("spr_hlaser", {head}, CollisionShape::none()));
    Image mid = streak(16, 8, 0.3f, 0.0f, 0.0f, 1.25f), mid_faded = streak(16, 6, 0.2f, 0.0f, 0.0f, 0.7f);
    set.sprites.push_back(make_sprite("spr_hlaser_mid", {mid, mid_faded}, CollisionShape::none()));
    Image old = streak(16, 6, 0.25f, 0.0f, 0.0f, 1.0f), old_faded = streak(16, 4, 0.0f, 0.0f, 0.0f, 0.5f);
    set.sprites.push_back(make_sprite("spr_hlaser_old", {old, old_faded}, CollisionShape::none()));
}

}  // namespace sw::art
