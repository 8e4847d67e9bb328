// The ten enemy bullets: white-hot centres in saturated magenta, orange or violet cores, each with
// a dark rim of its own hue so it reads on every backdrop (docs/ART.md).
#include <algorithm>
#include <cmath>

#include "art/builders.hpp"
#include "art/paint.hpp"
#include "art/palette.hpp"

namespace sw::art {

namespace {

struct Hue {
    Argb rim, core, glow;
};
constexpr Hue kMagenta{pal::mag_rim, pal::mag_core, pal::mag_glow};
constexpr Hue kOrange{pal::ora_rim, pal::ora_core, pal::ora_glow};
constexpr Hue kViolet{pal::vio_rim, pal::vio_core, pal::vio_glow};

// A round bullet: rim, core, a bright inner ring and the white heart. `pulse` 1 is the second
// frame of the blink (a larger heart and a lit rim).
Image orb(int size, float r, const Hue& h, int pulse) {
    Image img(size, size);
    const float c = float(size) * 0.5f;
    disc(img, c, c, r, h.core);
    disc(img, c - 0.3f, c - 0.3f, r * 0.62f, h.glow);
    disc(img, c - 0.4f, c - 0.4f, r * (pulse ? 0.42f : 0.32f) + 0.2f, pal::white);
    outline(img, h.rim);
    if (pulse) {
        // The rim catches the light on the upper left.
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                if (img.at(x, y) == h.rim && float(x + y) < c * 1.3f) img.set(x, y, h.core);
        outline(img, with_alpha(h.rim, 150));
    }
    return img;
}

// A hollow ring bullet: the ring launched by the urchin.
Image ring_orb(int size, const Hue& h, int pulse) {
    Image img(size, size);
    const float c = float(size) * 0.5f;
    ring(img, c, c, 2.2f, 4.2f, h.core);
    ring(img, c, c, 2.6f, 3.4f, h.glow);
    disc(img, c, c, pulse ? 1.6f : 1.1f, pal::white);
    outline(img, h.rim);
    return img;
}

// A dart pointing right (+x): a pointed white-hot head, a core body and a short tail.
Image dart(int w, int h, const Hue& hue) {
    Image img(w, h);
    const float cy = float(h) * 0.5f;
    std::vector<Pt> body = {{0.5f, cy}, {float(w) * 0.35f, cy - float(h) * 0.36f}, {float(w) - 2.5f, cy - 1.2f},
                            {float(w) - 1.0f, cy}, {float(w) - 2.5f, cy + 1.2f}, {float(w) * 0.35f, cy + float(h) * 0.36f}};
    polygon(img, body, hue.core);
    fill_rect(img, int(float(w) * 0.3f), int(cy) - 1, w - 2, int(cy) + 1, hue.glow);
    fill_rect(img, int(float(w) * 0.55f), int(cy) - 1, w - 2, int(cy) + 1, pal::white);
    outline(img, hue.rim);
    return img;
}

// The shot-proof spike: a faceted diamond with a white seam, armoured in violet.
Image spike(int w, int h, const Hue& hue) {
    Image img(w, h);
    const float cy = float(h) * 0.5f;
    polygon(img, {{1.0f, cy}, {float(w) * 0.45f, 1.0f}, {float(w) - 1.0f, cy}, {float(w) * 0.45f, float(h) - 1.0f}},
            hue.core);
    polygon(img, {{3.0f, cy}, {float(w) * 0.45f, 2.5f}, {float(w) - 3.0f, cy}}, hue.glow);
    fill_rect(img, 3, int(cy), w - 3, int(cy) + 1, pal::white);
    fill_rect(img, int(float(w) * 0.45f) - 1, int(cy) - 1, int(float(w) * 0.45f) + 1, int(cy) + 2, pal::white);
    outline(img, hue.rim);
    return img;
}

// One segment of a boss's downward beam: white core, saturated sheath, soft ends so segments
// emitted one after another read as one beam.
Image beam(int w, int h, const Hue& hue) {
    Image img(w, h);
    const float cx = float(w) * 0.5f;
    for (int y = 0; y < h; ++y) {
        const float t = float(y) / float(h - 1);
        const float end = std::min(1.0f, std::min(t, 1.0f - t) * 6.0f);  // fades over the last 8 rows
        for (int x = 0; x < w; ++x) {
            const float d = std::abs(float(x) + 0.5f - cx) / cx;
            Argb c;
            float a;
            if (d < 0.28f) c = pal::white, a = 1.0f;
            else if (d < 0.5f) c = hue.glow, a = 1.0f;
            else if (d < 0.78f) c = hue.core, a = 1.0f;
            else if (d < 0.95f) c = hue.rim, a = 0.9f;
            else continue;
            const float width_at = 0.5f + 0.5f * end;  // the ends taper
            if (d > width_at) continue;
            img.set(x, y, with_alpha(c, int(a * (0.35f + 0.65f * end) * 255.0f)));
        }
    }
    return img;
}

// The homing missile, pointing right: gunmetal body, glowing warhead, flickering exhaust.
std::vector<Image> missile_frames() {
    std::vector<Image> frames;
    const Palette p{{'d', pal::gun0}, {'m', pal::gun1}, {'l', pal::gun2}, {'h', pal::gun3},
                    {'r', pal::mag_core}, {'g', pal::mag_glow}, {'w', pal::white}, {'y', pal::flame1},
                    {'o', pal::flame2}, {'f', pal::flame0}};
    for (int f = 0; f < 2; ++f) {
        Image img = pixel_map(
            {
                "................",  //
                ".....ll.........",  //
                "....dmhhhhhhrg..",  //
                "..ddmlllllllrgw.",  //
                "..ddmmmmmmmmrgw.",  //
                "....dmdddddmrr..",  //
                ".....dd.........",  //
                "................",  //
            },
            p);
        outline(img, pal::ink);
        if (f == 0) {
            fill_rect(img, 0, 3, 2, 5, pal::flame1);
            img.set(1, 3, pal::flame0), img.set(1, 4, pal::flame0);
        } else {
            fill_rect(img, 0, 3, 2, 5, pal::flame2);
            img.set(1, 4, pal::flame1);
        }
        frames.push_back(img);
    }
    return frames;
}

// The slow homing shell, pointing right: a heavy orange egg, white-hot at the front.
Image shell_image() {
    Image img(13, 13);
    ellipse(img, 6.5f, 6.5f, 5.2f, 4.4f, pal::ora_core);
    ellipse(img, 7.5f, 6.0f, 3.4f, 2.6f, pal::ora_glow);
    ellipse(img, 8.5f, 5.8f, 1.8f, 1.4f, pal::white);
    fill_rect(img, 1, 6, 3, 7, pal::ora_glow);
    outline(img, pal::ora_rim);
    return img;
}

}  // namespace

void add_bullet_art(ArtSet& set) {
    set.sprites.push_back(make_sprite("spr_bullet", {orb(11, 4.4f, kOrange, 0), orb(11, 4.4f, kOrange, 1)},
                                      CollisionShape::circle(0, 0, 3.5f)));
    set.sprites.push_back(make_sprite("spr_bullet4", {orb(9, 3.4f, kMagenta, 0), orb(9, 3.4f, kMagenta, 1)},
                                      CollisionShape::circle(0, 0, 2.5f)));
    set.sprites.push_back(make_sprite("spr_bullet2", {dart(12, 7, kMagenta)}, CollisionShape::rotbox(-4, -1.5f, 4, 1.5f)));
    set.sprites.push_back(make_sprite("spr_bullet2_2", {dart(12, 7, kOrange)}, CollisionShape::rotbox(-4, -1.5f, 4, 1.5f)));
    set.sprites.push_back(make_sprite("spr_bullet5", {spike(14, 9, kViolet)}, CollisionShape::rotbox(-5, -2, 5, 2)));
    set.sprites.push_back(make_sprite("spr_bullet_circle", {ring_orb(11, kMagenta, 0), ring_orb(11, kMagenta, 1)},
                                      CollisionShape::circle(0, 0, 3.5f)));
    set.sprites.push_back(make_sprite("spr_bullet_l", {beam(14, 48, kMagenta)}, CollisionShape::box(-4, -21, 4, 21)));
    set.sprites.push_back(make_sprite("spr_bullet_l2", {beam(14, 48, kOrange)}, CollisionShape::box(-4, -21, 4, 21)));
    set.sprites.push_back(make_sprite("spr_bullet_m", missile_frames(), CollisionShape::rotbox(-6, -2.5f, 7, 2.5f)));
    set.sprites.push_back(make_sprite("spr_bullet3", {shell_image()}, CollisionShape::rotbox(-4.5f, -3.5f, 4.5f, 3.5f)));
}

}  // namespace sw::art
