// The core bosses: core02's armoured hull around its glowing core, its materialising picture,
// and the charge glow under its beam port.
#include <cmath>
#include <vector>

#include "art/builders.hpp"
#include "art/paint.hpp"
#include "art/palette.hpp"

namespace sw::art {

namespace {

constexpr int kCore02 = 144;

void layer(Image& img, const Image& mask, std::initializer_list<Argb> ramp, float bevel, float bias = 0) {
    Image l(img.width, img.height);
    shade_bevel(l, mask, ramp, bevel, bias);
    stamp(img, l, 0, 0);
}

// The hull: a broad octagon with four swept armour wings and two missile racks on top; the
// core (frame 0 calm cyan, frame 1 bright) sits in a dark socket at the centre.
Image core02_body(bool bright) {
    Image img(kCore02, kCore02);
    const float c = kCore02 / 2.0f;
    // Swept wings behind the hull.
    Image wings(kCore02, kCore02);
    polygon(wings, {{c - 20, c - 30}, {4, c - 6}, {10, c + 22}, {c - 26, c + 14}}, pal::white);
    polygon(wings, {{c + 20, c - 30}, {kCore02 - 4.0f, c - 6}, {kCore02 - 10.0f, c + 22}, {c + 26, c + 14}}, pal::white);
    layer(img, wings, {pal::steel0, pal::steel1, pal::steel2, pal::steel3}, 4);
    // Wing stripes.
    for (int k = 0; k < 3; ++k) {
        line(img, 14 + k * 10, int(c) - 2 + k * 2, 20 + k * 10, int(c) + 16, pal::crim1);
        line(img, kCore02 - 15 - k * 10, int(c) - 2 + k * 2, kCore02 - 21 - k * 10, int(c) + 16, pal::crim1);
    }
    // The main hull.
    Image hull(kCore02, kCore02);
    std::vector<Pt> oct;
    for (int k = 0; k < 8; ++k) {
        const float a = float(k) * 0.785398f + 0.392699f;
        oct.push_back({c + std::cos(a) * 46, c + std::sin(a) * 52});
    }
    polygon(hull, oct, pal::white);
    layer(img, hull, {pal::gun0, pal::gun1, pal::gun2, pal::gun3}, 6);
    // Missile racks on the upper rim and the beam port below.
    Image racks(kCore02, kCore02);
    fill_rect(racks, int(c) - 28, int(c) - 58, int(c) - 12, int(c) - 36, pal::white);
    fill_rect(racks, int(c) + 12, int(c) - 58, int(c) + 28, int(c) - 36, pal::white);
    fill_rect(racks, int(c) - 10, int(c) + 36, int(c) + 10, int(c) + 54, pal::white);
    layer(img, racks, {pal::steel0, pal::steel1, pal::steel2, pal::steel3}, 3);
    for (int k = 0; k < 3; ++k) {
        disc(img, c - 20, c - 52 + float(k) * 6, 2, pal::crim2);
        disc(img, c + 20, c - 52 + float(k) * 6, 2, pal::crim2);
    }
    disc(img, c, c + 48, 5, pal::ink);
    disc(img, c, c + 48, 3, bright ? pal::laser1 : pal::laser0);
    // Plating seams and rivets.
    ring(img, c, c, 33, 34, pal::gun0);
    for (int k = 0; k < 12; ++k) {
        const float a = float(k) * 0.5236f;
        disc(img, c + std::cos(a) * 40, c + std::sin(a) * 40, 1.2f, pal::gun3);
    }
    // The socket and the core.
    disc(img, c, c, 26, pal::ink);
    ring(img, c, c, 24, 26, pal::amber0);
    Image core(kCore02, kCore02);
    if (bright)
        shade_ball(core, c, c, 21, {pal::op(0x1E8FB0), pal::op(0x4CE0FF), pal::op(0xB8F6FF), pal::white});
    else
        shade_ball(core, c, c, 21, {pal::op(0x0C3D5E), pal::op(0x1A7FA8), pal::op(0x46C7EC), pal::op(0xC8F4FF)});
    stamp(img, core, 0, 0);
    glow(img, c - 6, c - 7, 9, pal::white, bright ? 0.9f : 0.6f);
    outline(img, pal::ink);
    return img;
}

// The picture it materialises from: the hull as a cold blue hologram in scan lines.
Image core02_ghost(const Image& body) {
    Image img = body;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            const Argb p = img.at(x, y);
            if (alpha(p) == 0) continue;
            const float l = luma(p);
            Argb q = mix(pal::op(0x10305A), pal::op(0x9FE8FF), l);
            img.set(x, y, with_alpha(q, y % 3 == 0 ? 120 : 215));
        }
    return img;
}

// The charge glow under the beam port before a beam window.
Image laser_charge() {
    Image img(32, 32);
    glow(img, 16, 16, 15, pal::laser0, 1.0f, 1.6f);
    glow(img, 16, 16, 6, pal::white, 1.0f, 2.0f);
    return img;
}

// core01: a smaller glass core in an armoured collar; frame 1 lit.
Image core01_body(bool bright) {
    Image img(40, 40);
    Image collar(40, 40);
    std::vector<Pt> oct;
    for (int k = 0; k < 8; ++k) {
        const float a = float(k) * 0.785398f + 0.392699f;
        oct.push_back({20 + std::cos(a) * 18.5f, 20 + std::sin(a) * 18.5f});
    }
    polygon(collar, oct, pal::white);
    layer(img, collar, {pal::gun0, pal::gun1, pal::gun2, pal::gun3}, 3);
    fill_rect(img, 16, 34, 24, 39, pal::steel1);
    disc(img, 20, 20, 12, pal::ink);
    Image ball(40, 40);
    // In its last phase the game blends it red, which keeps only the red channel: the glass
    // ramps climb in red as evenly as in brightness, so the ball stays round under the tint.
    if (bright)
        shade_ball(ball, 20, 20, 10, {pal::op(0x4A8FB0), pal::op(0x7CD0F0), pal::op(0xBEF4FF), pal::white});
    else
        shade_ball(ball, 20, 20, 10, {pal::op(0x2A4A66), pal::op(0x4C86AC), pal::op(0x84C4E4), pal::op(0xD4F4FF)});
    stamp(img, ball, 0, 0);
    glow(img, 17, 16, 4, pal::white, bright ? 0.9f : 0.5f);
    outline(img, pal::ink);
    return img;
}

// An armour wing beside the core, pointing outward (mirrored for the right one).
Image core01_wing() {
    Image img(32, 30);
    Image m(32, 30);
    polygon(m, {{30, 4}, {30, 26}, {10, 28}, {2, 18}, {6, 6}}, pal::white);
    layer(img, m, {pal::steel0, pal::steel1, pal::steel2, pal::steel3}, 3);
    line(img, 8, 10, 26, 10, pal::crim1);
    line(img, 8, 20, 26, 20, pal::crim1);
    disc(img, 14, 15, 2.5f, pal::amber0);
    outline(img, pal::ink);
    return img;
}

// A rear launcher: a squat box with a missile tube on top.
Image core01_rack() {
    Image img(28, 24);
    Image m(28, 24);
    fill_rect(m, 3, 6, 25, 22, pal::white);
    fill_rect(m, 9, 1, 19, 8, pal::white);
    layer(img, m, {pal::gun0, pal::gun1, pal::gun2, pal::gun3}, 2);
    disc(img, 14, 4, 2.5f, pal::crim2);
    fill_rect(img, 6, 14, 22, 16, pal::crim1);
    outline(img, pal::ink);
    return img;
}

Image laser_charge_small() {
    Image img(24, 24);
    glow(img, 12, 12, 11, pal::laser0, 1.0f, 1.6f);
    glow(img, 12, 12, 4, pal::white, 1.0f, 2.0f);
    return img;
}

// core03: a squat ground fortress, a round bunker on a cross of buttresses with the core under
// a ring of vents; frame 1 lit, frame 2 the burnt-out wreck.
Image core03_body(int frame) {
    const int n = 72;
    const float c = n / 2.0f;
    Image img(n, n);
    Image cross(n, n);
    fill_rect(cross, 4, int(c) - 10, n - 4, int(c) + 10, pal::white);
    fill_rect(cross, int(c) - 10, 4, int(c) + 10, n - 4, pal::white);
    layer(img, cross, {pal::op(0x2E3A2A), pal::op(0x4F6146), pal::op(0x7E9470), pal::op(0xB9C9A6)}, 3);
    Image dome(n, n);
    disc(dome, c, c, 26, pal::white);
    layer(img, dome, {pal::gun0, pal::gun1, pal::gun2, pal::gun3}, 6);
    for (int k = 0; k < 8; ++k) {
        const float a = float(k) * 0.785398f;
        disc(img, c + std::cos(a) * 20, c + std::sin(a) * 20, 2, pal::ink);
    }
    disc(img, c, c, 12, pal::ink);
    if (frame < 2) {
        Image ball(n, n);
        if (frame == 1)
            shade_ball(ball, c, c, 10, {pal::op(0x7A1020), pal::op(0xD03040), pal::op(0xFF8A80), pal::white});
        else
            shade_ball(ball, c, c, 10, {pal::op(0x4A0A18), pal::op(0x8A2536), pal::op(0xC9453F), pal::op(0xF0876A)});
        stamp(img, ball, 0, 0);
        glow(img, c - 3, c - 4, 4, pal::white, frame == 1 ? 0.9f : 0.5f);
    } else {
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x)
                if (alpha(img.at(x, y))) img.set(x, y, scaled(img.at(x, y), 0.45f));
        ring(img, c, c, 8, 12, pal::op(0x3A2A20));
    }
    outline(img, pal::ink);
    return img;
}

// The bonus-area entrance riding on core03: its touch area, 12 pixels around the fortress
// centre. The entrance is never drawn in play; the picture shows the touch area in the export.
Image secret_mark() {
    Image img(25, 25);
    ring(img, 12, 12, 10, 12, pal::op(0x40E0FF));
    return img;
}

}  // namespace

void add_core_art(ArtSet& set) {
    const Image calm = core02_body(false), bright = core02_body(true);
    set.sprites.push_back(make_sprite("spr_core02", {calm, bright, core02_ghost(calm)}, CollisionShape::circle(0, 0, 40)));
    set.sprites.push_back(make_sprite("spr_laser_h", {laser_charge()}, CollisionShape::none()));
    set.sprites.push_back(
        make_sprite("spr_core01", {core01_body(false), core01_body(true)}, CollisionShape::circle(0, 0, 17)));
    const Image wing = core01_wing();
    set.sprites.push_back(make_sprite("spr_core01_1", {wing}, CollisionShape::box(-14, -13, 14, 13)));
    set.sprites.push_back(make_sprite("spr_core01_2", {flip_x(wing)}, CollisionShape::box(-14, -13, 14, 13)));
    const Image rack = core01_rack();
    set.sprites.push_back(make_sprite("spr_core01_3", {rack}, CollisionShape::box(-11, -11, 11, 10)));
    set.sprites.push_back(make_sprite("spr_core01_4", {flip_x(rack)}, CollisionShape::box(-11, -11, 11, 10)));
    set.sprites.push_back(make_sprite("spr_core03", {core03_body(0), core03_body(1), core03_body(2)},
                                      CollisionShape::circle(0, 0, 26)));
    set.sprites.push_back(make_sprite("spr_laser_h2", {laser_charge_small()}, CollisionShape::none()));
    set.sprites.push_back(make_sprite("spr_core03_secret", {secret_mark()}, CollisionShape::circle(0, 0, 12)));
}

}  // namespace sw::art
