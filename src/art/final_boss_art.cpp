// The bosses of areas 6 and 7, seen from above, lit from the upper left. They are the largest
// and darkest bodies of the game, violet gunmetal and crimson with solar-hot lights:
// - the ring boss: the solar reactor core `spr_en` and the armour segment `spr_en_sub` its two
//   rings are made of (drawn facing right, toward the centre it turns round);
// - the winged gunship: the hull `spr_raiden_boss` with its eight drone bays, the wing guns
//   `spr_raiden_boss_l` / `_r` and the drone `spr_raiden_boss_sub`;
// - the urchin: the core `spr_urchin00` and the spiked arms `spr_urchinA` (the long axis
//   spike) and `spr_urchinB` (the forked diagonal one), drawn pointing right, outward. Their
//   second phase has its own crimson frames, shaded from the crimson ramp.
// Every part that can fall has a wreck frame: burnt plating, a dead light, scorch marks.
#include <cmath>
#include <vector>

#include "art/builders.hpp"
#include "art/paint.hpp"
#include "art/palette.hpp"

namespace sw::art {

namespace {

using Ramp = std::initializer_list<Argb>;
constexpr Ramp kGun = {pal::gun0, pal::gun1, pal::gun2, pal::gun3};
constexpr Ramp kCrim = {pal::crim0, pal::crim1, pal::crim2, pal::crim3};
constexpr Ramp kBurnt = {pal::smoke1, pal::smoke0, pal::gun0, pal::gun1};
// The second-phase crimson: deep to hot, so the spikes keep their light and shade.
constexpr Ramp kBlood = {pal::op(0x3A0A16), pal::crim1, pal::op(0xD8343A), pal::op(0xFF8C78)};
constexpr Ramp kSolar = {pal::fire4, pal::fire3, pal::fire2, pal::fire1};
constexpr Ramp kSolarHot = {pal::fire3, pal::fire2, pal::fire1, pal::fire0};
constexpr Ramp kDeadCore = {pal::smoke1, pal::smoke0, pal::op(0x5A3A36), pal::op(0x7A524A)};

void disc_part(Image& img, float cx, float cy, float r, Ramp ramp, float bevel) {
    Image m(img.width, img.height);
    disc(m, cx, cy, r, pal::white);
    Image layer(img.width, img.height);
    shade_bevel(layer, m, ramp, bevel);
    stamp(img, layer, 0, 0);
}

// Scorch marks over a wreck: dark blotches and a few hot embers, from our own stream.
void scorch(Image& img, uint32_t seed, int blotches) {
    Prng r(seed);
    for (int k = 0; k < blotches; ++k) {
        const float x = r.range(0.15f, 0.85f) * float(img.width), y = r.range(0.15f, 0.85f) * float(img.height);
        const float rad = r.range(1.5f, 3.5f);
        for (int j = int(y - rad); j <= int(y + rad); ++j)
            for (int i = int(x - rad); i <= int(x + rad); ++i)
                if (img.inside(i, j) && alpha(img.at(i, j)) && std::hypot(float(i) - x, float(j) - y) <= rad)
                    img.set(i, j, scaled(img.at(i, j), 0.45f));
        const int ex = int(x), ey = int(y);
        if (k % 3 == 0 && img.inside(ex, ey) && alpha(img.at(ex, ey))) img.set(ex, ey, pal::fire3);
    }
}

// --- the ring boss -------------------------------------------------------------------------------

constexpr int kEn = 64;

// The reactor: a sphere of solar fire in a heavy collar of eight armour blocks, vents between
// them. Frame 2 blazes, frame 1 smoulders, frame 0 is the burnt-out shell.
Image en_core(int frame) {
    Image img(kEn, kEn);
    const float c = kEn / 2.0f;
    const bool dead = frame == 0;
    for (int k = 0; k < 8; ++k) {
        const float a = float(k) * 0.785398f;
        const float ca = std::cos(a), sa = std::sin(a), cb = std::cos(a + 1.5708f), sb = std::sin(a + 1.5708f);
        auto at = [&](float along, float across) { return Pt{c + ca * along + cb * across, c + sa * along + sb * across}; };
        bevel_part(img, {at(17, -8), at(30, -6), at(31, 6), at(17, 8)}, dead ? kBurnt : kGun, 2.5f);
        line(img, int(at(22, -5).x), int(at(22, -5).y), int(at(22, 5).x), int(at(22, 5).y), pal::gun0);
    }
    disc_part(img, c, c, 21, dead ? kBurnt : kGun, 4);
    disc(img, c, c, 16, pal::ink);
    Image ball(kEn, kEn);
    shade_ball(ball, c, c, 14, dead ? kDeadCore : frame == 2 ? kSolarHot : kSolar);
    stamp(img, ball, 0, 0);
    if (dead) {
        ring(img, c, c, 9, 11, pal::smoke1);
        scorch(img, 61, 9);
    } else {
        // Flares licking out of the vents between the blocks.
        for (int k = 0; k < 8; ++k) {
            const float a = float(k) * 0.785398f + 0.3927f;
            const float fx = c + std::cos(a) * 24, fy = c + std::sin(a) * 24;
            img.set(int(fx), int(fy), frame == 2 ? pal::fire1 : pal::fire3);
        }
        glow(img, c - 4, c - 5, 6, pal::white, frame == 2 ? 0.95f : 0.5f);
    }
    return inked(img);
}

// An armour segment of the rings, facing right (its inner face toward the centre): a curved
// slab, thick in the middle, with a shield lamp; frame 1 is its wreck.
Image en_piece(bool dead) {
    Image img(32, 32);
    std::vector<Pt> slab;
    for (int k = 0; k <= 8; ++k) {
        const float a = -1.0f + float(k) * 0.25f;  // the outer arc, on the left
        slab.push_back({30 - std::cos(a) * 26, 16 + std::sin(a) * 15});
    }
    for (int k = 8; k >= 0; --k) {
        const float a = -1.0f + float(k) * 0.25f;  // the inner arc, on the right
        slab.push_back({34 - std::cos(a) * 16, 16 + std::sin(a) * 11});
    }
    bevel_part(img, slab, dead ? kBurnt : kCrim, 3);
    bevel_part(img, {{5, 13}, {11, 12}, {11, 20}, {5, 19}}, dead ? kBurnt : kGun, 1.5f);
    line(img, 8, 5, 13, 9, pal::crim0);
    line(img, 8, 27, 13, 23, pal::crim0);
    if (dead) {
        scorch(img, 7, 5);
        img.set(8, 16, pal::smoke1);
    } else {
        disc(img, 8, 16, 2, pal::amber0);
        img.set(7, 15, pal::amber1);
    }
    return inked(img);
}

// The two tracks the rings turn on, faint solar glows broken into dashes, so the formation reads
// as two rings even with pieces shot out of them: frame 0 the inner track (48 out), frame 1 the
// outer (90 out). The core draws them turned with the rings.
Image en_track(float radius, int dashes) {
    const int n = 2 * 98;
    const float c = n / 2.0f;
    Image img(n, n);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const float dx = float(x) + 0.5f - c, dy = float(y) + 0.5f - c;
            const float off = std::fabs(std::hypot(dx, dy) - radius);
            if (off > 2.0f) continue;
            const float dash = 0.5f + 0.5f * std::cos(std::atan2(dy, dx) * float(dashes));
            const float a = (1.0f - off / 2.0f) * (0.15f + 0.45f * dash);
            img.set(x, y, with_alpha(pal::fire3, int(a * 255.0f)));
        }
    return img;
}

// --- the winged gunship --------------------------------------------------------------------------

constexpr int kHullW = 160, kHullH = 104;
constexpr float kHullCx = 80, kHullCy = 44;  // the body's centre: the drone bays are placed from it

// The hull, nose down: a broad armoured delta on a long fuselage, twin engines at the tail
// (top), the bridge forward and four drone bays to each side. Frame 1 has the bays open and
// the engines burning; frame 2 is the wreck.
Image gunship_hull(int frame) {
    Image img(kHullW, kHullH);
    const float c = kHullCx;
    const bool dead = frame == 2;
    const Ramp armour = dead ? kBurnt : kGun, hull = dead ? kBurnt : kCrim;
    // The delta wing, under everything.
    bevel_part(img, mirror_half({{2, 44}, {30, 28}, {60, 14}, {80, 12}, {80, 74}, {44, 70}, {8, 58}}, c), armour, 5);
    // The crimson leading edge along the wing's front.
    bevel_part(img, mirror_half({{6, 56}, {44, 67}, {80, 71}, {80, 78}, {44, 75}, {6, 62}}, c), hull, 2);
    // The engines at the tail.
    for (float ex : {c - 24, c + 24}) {
        bevel_part(img, {{ex - 9, 0}, {ex + 9, 0}, {ex + 10, 30}, {ex - 10, 30}}, armour, 3);
        fill_rect(img, int(ex) - 6, 1, int(ex) + 6, 4, pal::ink);
        if (!dead) {
            disc(img, ex, 2, 4, frame == 1 ? pal::flame1 : pal::flame2);
            img.set(int(ex), 1, pal::flame0);
        }
    }
    // The fuselage, its armoured spine and the ram prow at the nose.
    bevel_part(img, mirror_half({{70, 0}, {80, 0}, {80, 103}, {75, 96}, {68, 62}, {66, 20}}, c), hull, 4);
    bevel_part(img, mirror_half({{76, 6}, {80, 4}, {80, 64}, {77, 58}}, c), armour, 2);
    bevel_part(img, mirror_half({{60, 76}, {68, 74}, {72, 96}, {66, 88}}, c), armour, 2);
    // Plating seams across the fuselage, and the bridge ahead of the wing.
    for (int k = 0; k < 4; ++k) line(img, int(c) - 11 + k, 16 + k * 12, int(c) + 10 - k, 16 + k * 12, pal::crim0);
    ellipse(img, c, 66, 5, 8, pal::ink);
    ellipse(img, c, 66, 4, 7, dead ? pal::smoke1 : pal::op(0x5A1530));
    if (!dead) {
        ellipse(img, c - 1, 63, 1.5f, 3.5f, pal::amber1);
        img.set(int(c) - 2, 60, pal::hot1);
    }
    // The drone bays: recesses under each docked drone.
    const float bays[4][2] = {{-61, -7}, {-61, 17}, {-37, -12}, {-37, 12}};
    for (int side : {-1, 1})
        for (const auto& b : bays) {
            // The right-hand bays sit one pixel nearer the centre line (60 and 36 out).
            const float bx = side < 0 ? kHullCx + b[0] : kHullCx - b[0] - 1, by = kHullCy + b[1];
            fill_rect(img, int(bx) - 8, int(by) - 7, int(bx) + 8, int(by) + 7, pal::ink);
            fill_rect(img, int(bx) - 7, int(by) - 6, int(bx) + 7, int(by) + 6, dead ? pal::smoke1 : pal::night);
            // The recess's far walls catch the light from the upper left.
            fill_rect(img, int(bx) - 7, int(by) + 5, int(bx) + 7, int(by) + 6, dead ? pal::smoke0 : pal::gun1);
            fill_rect(img, int(bx) + 6, int(by) - 6, int(bx) + 7, int(by) + 6, dead ? pal::smoke0 : pal::gun1);
            line(img, int(bx) - 5, int(by), int(bx) + 4, int(by), pal::ink);
            if (frame == 1) {
                img.set(int(bx) - 6, int(by) + 5, pal::amber1);
                img.set(int(bx) + 6, int(by) + 5, pal::amber1);
                img.set(int(bx) - 6, int(by) - 5, pal::amber0);
                img.set(int(bx) + 6, int(by) - 5, pal::amber0);
            }
        }
    // Panel seams and warning stripes on the wing roots.
    for (int k = 0; k < 4; ++k) {
        line(img, 18 + k * 10, 44 + k * 3, 18 + k * 10, 54 + k * 3, pal::gun0);
        line(img, kHullW - 19 - k * 10, 44 + k * 3, kHullW - 19 - k * 10, 54 + k * 3, pal::gun0);
    }
    if (dead) scorch(img, 23, 30);
    return inked(img);
}

// A wing gun pod, for the left wing (the right one is its mirror): a heavy nacelle with a twin
// cannon under it. Frame 0 is firing (the muzzles hot), 1 idle, 2 the wreck.
Image gunship_wing(int frame) {
    Image img(44, 64);
    const bool dead = frame == 2;
    bevel_part(img, {{4, 14}, {22, 2}, {40, 10}, {42, 40}, {30, 56}, {10, 54}, {2, 36}}, dead ? kBurnt : kGun, 4);
    bevel_part(img, {{12, 8}, {26, 4}, {32, 20}, {28, 42}, {14, 44}, {10, 26}}, dead ? kBurnt : kCrim, 3);
    // The cannon, 6 px in from the pod's centre toward the hull.
    for (int bx : {26, 30}) {
        fill_rect(img, bx - 1, 40, bx + 1, 62, dead ? pal::smoke0 : pal::gun1);
        img.set(bx - 1, 41, dead ? pal::smoke0 : pal::gun3);
        fill_rect(img, bx - 1, 60, bx + 1, 63, pal::ink);
    }
    if (frame == 0) {
        glow(img, 28, 61, 5, pal::ora_glow, 0.9f);
        img.set(26, 62, pal::hot0), img.set(30, 62, pal::hot0);
    }
    if (dead) {
        scorch(img, 41, 10);
    } else {
        disc(img, 20, 24, 3, pal::amber0);
        img.set(19, 23, pal::amber1);
    }
    return inked(img);
}

// A drone: a small dart-winged pod, nose down. Docked on the left half (frame 0) its fins fold
// right, on the right half (frame 1) left; released (frame 2) its fins spread and its eye burns.
Image gunship_drone(int frame) {
    Image img(20, 20);
    const float c = 10;
    if (frame == 2)
        bevel_part(img, mirror_half({{1, 6}, {7, 4}, {9, 1}, {9, 17}, {4, 14}}, c), kCrim, 1.5f);
    else if (frame == 0)
        bevel_part(img, {{4, 4}, {10, 1}, {18, 8}, {16, 14}, {10, 18}, {5, 14}}, kCrim, 1.5f);
    else
        bevel_part(img, {{16, 4}, {10, 1}, {2, 8}, {4, 14}, {10, 18}, {15, 14}}, kCrim, 1.5f);
    disc_part(img, c, 10, 4.5f, kGun, 1.5f);
    disc(img, c, 11, 2, frame == 2 ? pal::amber1 : pal::amber0);
    if (frame == 2) img.set(9, 10, pal::hot1);
    return inked(img);
}

// --- the urchin ----------------------------------------------------------------------------------

constexpr int kArmW = 72;
// The arms' first phase: gunmetal a step darker than the other armour, so the spikes read as
// black iron against the fortress plating.
constexpr Ramp kIron = {pal::night, pal::gun0, pal::gun1, pal::gun2};

// The core: a dark armoured sphere with a ring of sockets the arms plug into, and a cold eye.
// Frame 1 is the second phase (crimson plating, the eye hot), frame 2 the burnt-out shell.
Image urchin_core(int frame) {
    Image img(44, 44);
    const float c = 22;
    const Ramp plate = frame == 2 ? kBurnt : frame == 1 ? kBlood : kGun;
    Image ball(44, 44);
    shade_ball(ball, c, c, 19, plate);
    stamp(img, ball, 0, 0);
    ring(img, c, c, 12, 13.2f, frame == 2 ? pal::smoke1 : pal::gun0);
    for (int k = 0; k < 8; ++k) {
        const float a = float(k) * 0.785398f;
        disc(img, c + std::cos(a) * 16, c + std::sin(a) * 16, 2, pal::ink);
    }
    disc(img, c, c, 7, pal::ink);
    if (frame == 2) {
        disc(img, c, c, 5, pal::smoke1);
        scorch(img, 5, 6);
    } else {
        Image eye(44, 44);
        shade_ball(eye, c, c, 5.5f, frame == 1 ? kSolarHot : Ramp{pal::vio_rim, pal::op(0x6A2FB0), pal::vio_core, pal::vio_glow});
        stamp(img, eye, 0, 0);
        img.set(int(c) - 2, int(c) - 2, pal::hot0);
    }
    return inked(img);
}

// An arm, pointing right (outward), its origin 20 px from the picture's left where it stands
// 24 out from the core, so its tip reaches 76 out and the whole urchin spans about 150: a long
// barbed spike on an armoured socket. `ramp` is dark gunmetal for the first phase, crimson for
// the second, burnt for the wreck.
Image urchin_spike(Ramp ramp, Ramp socket, bool dead) {
    Image img(kArmW, 24);
    bevel_part(img, {{1, 6}, {14, 3}, {20, 5}, {20, 19}, {14, 21}, {1, 18}}, socket, 2.5f);
    bevel_part(img, {{18, 7}, {44, 9}, {71, 12}, {44, 15}, {18, 17}}, ramp, 3);
    // Barbs along the spike, swept back.
    bevel_part(img, {{26, 9}, {36, 2}, {34, 10}}, ramp, 1);
    bevel_part(img, {{26, 15}, {36, 22}, {34, 14}}, ramp, 1);
    bevel_part(img, {{42, 10}, {50, 4}, {49, 11}}, ramp, 1);
    bevel_part(img, {{42, 14}, {50, 20}, {49, 13}}, ramp, 1);
    bevel_part(img, {{55, 11}, {60, 7}, {60, 11}}, ramp, 1);
    bevel_part(img, {{55, 13}, {60, 17}, {60, 13}}, ramp, 1);
    line(img, 20, 12, 64, 12, dead ? pal::smoke1 : pal::ink);
    if (dead) scorch(img, 13, 7);
    else img.set(8, 12, pal::amber1);
    return inked(img);
}

// A diagonal arm: a shorter, heavier fork with two curved prongs and a claw between them.
Image urchin_fork(Ramp ramp, Ramp socket, bool dead) {
    Image img(kArmW, 28);
    bevel_part(img, {{1, 7}, {14, 4}, {20, 6}, {20, 22}, {14, 24}, {1, 21}}, socket, 2.5f);
    bevel_part(img, {{18, 10}, {36, 10}, {36, 18}, {18, 18}}, ramp, 2);
    bevel_part(img, {{34, 8}, {46, 3}, {64, 1}, {48, 8}, {37, 13}}, ramp, 2);
    bevel_part(img, {{34, 20}, {46, 25}, {64, 27}, {48, 20}, {37, 15}}, ramp, 2);
    bevel_part(img, {{35, 12}, {56, 14}, {35, 16}}, ramp, 1);
    line(img, 20, 14, 50, 14, dead ? pal::smoke1 : pal::ink);
    if (dead) scorch(img, 17, 7);
    else img.set(8, 14, pal::amber1);
    return inked(img);
}

constexpr float kArmOrigin = 20;

}  // namespace

void add_final_boss_art(ArtSet& set) {
    set.sprites.push_back(
        make_sprite("spr_en", {en_core(0), en_core(1), en_core(2)}, CollisionShape::circle(0, 0, 22)));
    set.sprites.push_back(make_sprite("spr_en_sub", {en_piece(false), en_piece(true)}, CollisionShape::circle(0, 0, 12)));
    set.sprites.push_back(make_sprite("spr_en_track", {en_track(48, 12), en_track(90, 20)}, CollisionShape::none()));

    set.sprites.push_back(make_sprite("spr_raiden_boss", {gunship_hull(0), gunship_hull(1), gunship_hull(2)},
                                      CollisionShape::box(-66, -36, 66, 50), kHullCx, kHullCy));
    const Image wings[3] = {gunship_wing(0), gunship_wing(1), gunship_wing(2)};
    const CollisionShape pod = CollisionShape::box(-18, -26, 18, 26);
    set.sprites.push_back(make_sprite("spr_raiden_boss_l", {wings[0], wings[1], wings[2]}, pod));
    set.sprites.push_back(
        make_sprite("spr_raiden_boss_r", {flip_x(wings[0]), flip_x(wings[1]), flip_x(wings[2])}, pod));
    set.sprites.push_back(make_sprite("spr_raiden_boss_sub", {gunship_drone(0), gunship_drone(1), gunship_drone(2)},
                                      CollisionShape::circle(0, 0, 7)));

    set.sprites.push_back(make_sprite("spr_urchin00", {urchin_core(0), urchin_core(1), urchin_core(2)},
                                      CollisionShape::circle(0, 0, 18)));
    // Frames: 0 the second phase, 1 the first, 2 the wreck.
    set.sprites.push_back(make_sprite("spr_urchinA",
                                      {urchin_spike(kBlood, kCrim, false), urchin_spike(kIron, kGun, false),
                                       urchin_spike(kBurnt, kBurnt, true)},
                                      CollisionShape::rotbox(-16, -6, 48, 6), kArmOrigin, 12));
    set.sprites.push_back(make_sprite("spr_urchinB",
                                      {urchin_fork(kBlood, kCrim, false), urchin_fork(kIron, kGun, false),
                                       urchin_fork(kBurnt, kBurnt, true)},
                                      CollisionShape::rotbox(-16, -9, 40, 9), kArmOrigin, 14));
}

}  // namespace sw::art
