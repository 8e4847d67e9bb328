// The bosses of areas 4 and 5, seen from above and lit from the upper left: the moon
// installation with its three gun turrets, and the colony's battleship pair, the gun ship with
// its heavy cannon and the tank carrier with its deck hatch. Each has a destroyed frame that
// reads at a glance: burnt plating, craters, broken hull.
#include <cmath>
#include <cstdint>
#include <vector>

#include "art/builders.hpp"
#include "art/paint.hpp"
#include "art/palette.hpp"

namespace sw::art {

namespace {

constexpr std::initializer_list<Argb> kGun = {pal::gun0, pal::gun1, pal::gun2, pal::gun3};
constexpr std::initializer_list<Argb> kCrim = {pal::crim0, pal::crim1, pal::crim2, pal::crim3};
constexpr std::initializer_list<Argb> kBurnt = {pal::smoke1, pal::smoke0, pal::gun0, pal::gun1};



// Scorch marks, cracks and embers over a destroyed picture, placed from a fixed seed so every
// build draws the same wreck.
void scorch(Image& img, float cx, float cy, float rx, float ry, uint32_t seed, int marks) {
    uint32_t s = seed;
    auto next = [&] {
        s = s * 1664525u + 1013904223u;
        return float((s >> 8) & 0xFFFF) / 65535.0f;
    };
    for (int k = 0; k < marks; ++k) {
        const float x = cx + (next() * 2 - 1) * rx, y = cy + (next() * 2 - 1) * ry;
        const int ix = int(x), iy = int(y);
        if (ix < 0 || iy < 0 || ix >= img.width || iy >= img.height || alpha(img.at(ix, iy)) == 0) continue;
        disc(img, x, y, 2 + next() * 4, pal::ink);
        disc(img, x, y, 1 + next() * 1.5f, next() < 0.5f ? pal::fire4 : pal::fire3);
        const int len = 4 + int(next() * 10);
        const float a = next() * 6.283f;
        line(img, ix, iy, ix + int(std::cos(a) * float(len)), iy + int(std::sin(a) * float(len)), pal::smoke1);
    }
}

// --- the moon installation -------------------------------------------------------------------------

// 208 x 120; the turrets stand on its three pads at x 56, 104 and 152 on the centre row.
constexpr int inst_w = 208, inst_h = 120;
constexpr float inst_c = 104, inst_mid = 60;
constexpr float pads[3] = {inst_c - 48, inst_c, inst_c + 48};

Image installation(bool destroyed) {
    Image img(inst_w, inst_h);
    const auto metal = destroyed ? kBurnt : kGun;
    const auto trim = destroyed ? kBurnt : kCrim;
    // The blast wall around the whole site, an elongated octagon.
    bevel_part(img, mirror_half({{inst_c, 2}, {60, 2}, {18, 14}, {2, 38}, {2, 82}, {18, 106}, {60, 118}, {inst_c, 118}},
                                inst_c),
               metal, 5.0f);
    // The inner deck a step lower, with the three pad sockets.
    bevel_part(img,
               mirror_half({{inst_c, 16}, {62, 16}, {24, 26}, {14, 44}, {14, 76}, {24, 94}, {62, 104}, {inst_c, 104}},
                           inst_c),
               destroyed ? kBurnt : kGun, 3.0f, -0.3f);
    // Armoured bunkers at the four corners with vents.
    for (float bx : {30.0f, float(inst_w) - 30}) {
        for (float by : {28.0f, float(inst_h) - 28}) {
            bevel_part(img, {{bx - 12, by - 9}, {bx + 12, by - 9}, {bx + 12, by + 9}, {bx - 12, by + 9}}, trim, 2.5f);
            for (int v = -6; v <= 6; v += 4) line(img, int(bx) - 8, int(by) + v, int(bx) + 8, int(by) + v, pal::crim0);
        }
    }
    // Conduits linking the pads, then the pads: octagonal rings in the deck.
    fill_rect(img, int(pads[0]), int(inst_mid) - 3, int(pads[2]), int(inst_mid) + 3, pal::gun0);
    fill_rect(img, int(pads[0]), int(inst_mid) - 3, int(pads[2]), int(inst_mid) - 2, pal::gun2);
    fill_rect(img, int(inst_c) - 3, 18, int(inst_c) + 3, 102, pal::gun0);
    for (float px : pads) {
        std::vector<Pt> oct;
        for (int k = 0; k < 8; ++k) {
            const float a = float(k) * 0.785398f + 0.392699f;
            oct.push_back({px + std::cos(a) * 20, inst_mid + std::sin(a) * 20});
        }
        bevel_part(img, oct, metal, 3.0f);
        ring(img, px, inst_mid, 14, 16, pal::ink);
        disc(img, px, inst_mid, 14, destroyed ? pal::smoke1 : pal::gun1);
    }
    // Deck markings and lights.
    if (!destroyed) {
        for (float px : pads)
            for (int k = 0; k < 4; ++k) {
                const float a = float(k) * 1.5708f + 0.785f;
                img.set(int(px + std::cos(a) * 18), int(inst_mid + std::sin(a) * 18), pal::amber1);
            }
        for (int x = 30; x < inst_w - 30; x += 8) {
            img.set(x, 10, pal::amber0);
            img.set(x, inst_h - 11, pal::amber0);
        }
        // A radar dish on the upper wall and an antenna mast on the lower.
        shade_ball(img, inst_c, 9, 6, kGun);
        disc(img, inst_c - 1, 8, 2, pal::gun1);
        line(img, int(inst_c), inst_h - 14, int(inst_c), inst_h - 4, pal::gun3);
        img.set(int(inst_c), inst_h - 15, pal::crim2);
    } else {
        for (float px : pads) {
            disc(img, px, inst_mid, 12, pal::ink);
            disc(img, px + 1, inst_mid + 1, 5, pal::fire4);
            img.set(int(px), int(inst_mid), pal::fire2);
        }
        scorch(img, inst_c, inst_mid, 92, 50, 0x5EEDu, 26);
        // The wall broken through in two places.
        polygon(img, {{40, 0}, {58, 0}, {52, 14}, {44, 12}}, pal::clear);
        polygon(img, {{150, 120}, {170, 120}, {164, 106}, {154, 108}}, pal::clear);
    }
    return inked(img);
}

// A turret: frame 0 a closed dome, 1 its shutters parting, 2 open on three glowing muzzles,
// 3 a burnt socket.
Image gun_dome(int frame) {
    Image img(32, 32);
    const float c = 16;
    if (frame == 3) {
        bevel_part(img, {{8, 5}, {23, 4}, {28, 13}, {25, 26}, {9, 28}, {4, 17}}, kBurnt, 2.0f);
        disc(img, c, c, 6, pal::ink);
        img.set(14, 15, pal::fire3), img.set(18, 17, pal::fire4), img.set(16, 19, pal::fire3);
        line(img, 6, 8, 12, 13, pal::smoke1);
        line(img, 26, 22, 20, 18, pal::smoke1);
        return inked(img);
    }
    shade_ball(img, c, c, 12, kCrim);
    ring(img, c, c, 11, 12.5f, pal::gun1);
    const int gap = frame == 0 ? 0 : frame == 1 ? 3 : 6;
    // The shutters: two plates that slide apart to the sides.
    fill_rect(img, int(c) - 8 - gap, 8, int(c) - gap, 24, pal::gun2);
    fill_rect(img, int(c) - 8 - gap, 8, int(c) - gap, 9, pal::gun3);
    fill_rect(img, int(c) + gap, 8, int(c) + 8 + gap, 24, pal::gun1);
    if (gap > 0) {
        fill_rect(img, int(c) - gap, 8, int(c) + gap, 24, pal::ink);
        if (frame == 2)
            for (float mx : {c - 4, c, c + 4}) {
                disc(img, mx, c + 2, 1.5f, pal::fire2);
                img.set(int(mx), int(c) + 2, pal::fire0);
            }
    }
    img.set(9, 6, pal::amber1);
    return inked(img);
}

// --- the battleship pair ---------------------------------------------------------------------------

// Both hulls are 64 x 160, bow down the screen, their centre at (32, 80).
constexpr int ship_w = 64, ship_h = 160;
constexpr float ship_c = 32, ship_mid = 80;

// The shared hull outline: a pointed bow at the bottom, a square stern at the top.
std::vector<Pt> hull_shape() {
    return mirror_half({{ship_c, 2}, {14, 2}, {6, 6}, {4, 60}, {8, 118}, {22, 146}, {ship_c, 158}}, ship_c);
}

// daisen1: the gun ship; frame 0 afloat, 1 its running lights lit, 2 sunk (broken in two).
Image gun_ship(int frame) {
    Image img(ship_w, ship_h);
    const bool sunk = frame == 2;
    bevel_part(img, hull_shape(), sunk ? kBurnt : kCrim, 5.0f);
    // Deck: a crimson armour belt, plating lines and the cannon's barbette at the centre.
    bevel_part(img, mirror_half({{ship_c, 16}, {12, 20}, {12, 100}, {16, 126}, {ship_c, 140}}, ship_c),
               sunk ? kBurnt : kGun, 2.0f);
    for (int y = 24; y < 136; y += 10) line(img, 14, y, ship_w - 15, y, sunk ? pal::smoke1 : pal::gun1);
    disc(img, ship_c, ship_mid, 17, pal::ink);
    disc(img, ship_c, ship_mid, 15, sunk ? pal::smoke0 : pal::gun1);
    ring(img, ship_c, ship_mid, 12, 13, pal::gun0);
    // Bridge tower aft and two small gun tubs fore.
    bevel_part(img, mirror_half({{ship_c, 26}, {20, 30}, {22, 52}, {ship_c, 54}}, ship_c), sunk ? kBurnt : kGun, 2.0f,
               0.2f);
    ellipse(img, ship_c, 40, 5, 3, sunk ? pal::smoke1 : pal::glass0);
    for (float ty : {114.0f, 128.0f}) shade_ball(img, ship_c, ty, 5, sunk ? kBurnt : kCrim);
    // Stern engines with their wake glow.
    for (float ex : {ship_c - 12, ship_c + 12}) {
        fill_rect(img, int(ex) - 4, 1, int(ex) + 4, 6, pal::gun0);
        if (!sunk) disc(img, ex, 3, 2, frame == 1 ? pal::flame1 : pal::flame2);
    }
    if (!sunk) {
        const Argb lamp = frame == 1 ? pal::amber1 : pal::amber0;
        for (int y = 64; y <= 100; y += 12) img.set(6, y, lamp), img.set(ship_w - 7, y, lamp);
    } else {
        // Broken amidships: a gap across the hull, fires on both halves.
        polygon(img, {{0, 96}, {64, 88}, {64, 98}, {0, 106}}, pal::clear);
        scorch(img, ship_c, ship_mid, 24, 70, 0xB0A7u, 22);
    }
    return inked(img);
}

// daisen2: the carrier, a flat deck with a launch hatch 24 below its centre; frames 0 closed,
// 1 opening, 2 open, 3 sunk.
Image carrier(int frame) {
    Image img(ship_w, ship_h);
    const bool sunk = frame == 3;
    bevel_part(img, hull_shape(), sunk ? kBurnt : kCrim, 5.0f);
    // The flight deck, edged with crimson, a landing stripe down its middle.
    bevel_part(img, mirror_half({{ship_c, 10}, {10, 12}, {10, 110}, {14, 132}, {ship_c, 146}}, ship_c),
               sunk ? kBurnt : kGun, 2.0f);
    if (!sunk) {
        for (int y = 16; y < 80; y += 8) fill_rect(img, int(ship_c) - 1, y, int(ship_c) + 1, y + 4, pal::gun3);
        for (int y = 14; y < 140; y += 6) img.set(12, y, pal::crim2), img.set(ship_w - 13, y, pal::crim1);
    }
    // The island on the right side of the deck.
    bevel_part(img, {{46, 36}, {55, 40}, {55, 70}, {46, 72}}, sunk ? kBurnt : kGun, 2.0f, 0.2f);
    ellipse(img, 50, 46, 2, 3, sunk ? pal::smoke1 : pal::glass0);
    // The hatch, its doors sliding to the sides as it opens.
    const int hy = int(ship_mid) + 24, half = 12;
    fill_rect(img, int(ship_c) - half - 1, hy - 13, int(ship_c) + half + 1, hy + 13, pal::ink);
    const int gap = frame == 1 ? 5 : frame == 2 ? 11 : 0;
    if (!sunk) {
        if (gap > 0) {
            fill_rect(img, int(ship_c) - gap, hy - 12, int(ship_c) + gap, hy + 12, pal::night);
            glow(img, ship_c, float(hy), float(gap) + 3, pal::fire3, 0.6f);
        }
        fill_rect(img, int(ship_c) - half, hy - 12, int(ship_c) - gap, hy + 12, pal::gun2);
        fill_rect(img, int(ship_c) + gap, hy - 12, int(ship_c) + half, hy + 12, pal::gun1);
        for (int y = hy - 10; y < hy + 12; y += 5) {
            line(img, int(ship_c) - half, y, int(ship_c) - gap - 1, y, pal::gun3);
            line(img, int(ship_c) + gap, y, int(ship_c) + half - 1, y, pal::gun0);
        }
        for (float ex : {ship_c - 12, ship_c + 12}) disc(img, ex, 3, 2, pal::flame2);
    } else {
        fill_rect(img, int(ship_c) - half, hy - 12, int(ship_c) + half, hy + 12, pal::smoke1);
        polygon(img, {{0, 52}, {64, 60}, {64, 70}, {0, 62}}, pal::clear);
        scorch(img, ship_c, ship_mid, 24, 70, 0xCA77u, 22);
    }
    return inked(img);
}

// daisen1_h: the heavy cannon pointing right (it turns to aim), 96 x 48 around its pivot; frame
// 1 is the charge, the barrel glowing hot toward its mouth.
Image cannon(bool charging) {
    Image img(96, 48);
    const float cx = 48, cy = 24;
    // Twin barrels on a long cradle.
    fill_rect(img, int(cx), int(cy) - 5, int(cx) + 40, int(cy) - 1, pal::gun1);
    fill_rect(img, int(cx), int(cy) + 1, int(cx) + 40, int(cy) + 5, pal::gun1);
    fill_rect(img, int(cx), int(cy) - 5, int(cx) + 40, int(cy) - 4, pal::gun3);
    fill_rect(img, int(cx), int(cy) + 1, int(cx) + 40, int(cy) + 2, pal::gun2);
    fill_rect(img, int(cx) + 36, int(cy) - 6, int(cx) + 42, int(cy) + 6, pal::gun2);
    // The armoured housing, a rounded wedge.
    bevel_part(img, {{cx - 14, cy - 12}, {cx + 8, cy - 14}, {cx + 18, cy - 6}, {cx + 18, cy + 6}, {cx + 8, cy + 14},
                     {cx - 14, cy + 12}, {cx - 18, cy}},
               kCrim, 3.0f);
    fill_rect(img, int(cx) - 10, int(cy) - 2, int(cx) + 10, int(cy) + 2, pal::crim0);
    if (charging) {
        for (int k = 0; k < 4; ++k) {
            const float gx = cx + 22 + float(k) * 6;
            glow(img, gx, cy, 4 + float(k), pal::fire2, 0.35f + 0.15f * float(k));
        }
        disc(img, cx + 41, cy - 3, 2, pal::fire1);
        disc(img, cx + 41, cy + 3, 2, pal::fire1);
        disc(img, cx - 6, cy, 3, pal::fire1);
        img.set(int(cx) - 6, int(cy), pal::fire0);
    } else {
        disc(img, cx - 6, cy, 2.5f, pal::amber0);
    }
    return inked(img);
}

}  // namespace

void add_surface_boss_art(ArtSet& set) {
    set.sprites.push_back(make_sprite("spr_zanac_boss", {installation(false), installation(true)},
                                      CollisionShape::box(-100, -56, 100, 56), inst_c, inst_mid));
    set.sprites.push_back(make_sprite("spr_zanac_boss_sub", {gun_dome(0), gun_dome(1), gun_dome(2), gun_dome(3)},
                                      CollisionShape::circle(0, 0, 12)));
    // The hulls are solid down their middle only, so the sight slides over the beam edges.
    set.sprites.push_back(make_sprite("spr_daisen1", {gun_ship(0), gun_ship(1), gun_ship(2)},
                                      CollisionShape::box(-24, -74, 24, 76), ship_c, ship_mid));
    set.sprites.push_back(make_sprite("spr_daisen2", {carrier(0), carrier(1), carrier(2), carrier(3)},
                                      CollisionShape::box(-24, -74, 24, 76), ship_c, ship_mid));
    set.sprites.push_back(
        make_sprite("spr_daisen1_h", {cannon(false), cannon(true)}, CollisionShape::circle(0, 0, 14), 48, 24));
}

}  // namespace sw::art
