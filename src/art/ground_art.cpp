// The ground units, seen from above and lit from the upper left: the emplacement's bunker and
// gun head, the turret tank's hull and turret, the shared ground wreck and the hatch tank. Hulls
// and guns that turn are drawn pointing right.
#include <cmath>

#include "art/builders.hpp"
#include "art/paint.hpp"
#include "art/palette.hpp"

namespace sw::art {

namespace {

constexpr std::initializer_list<Argb> kGun = {pal::gun0, pal::gun1, pal::gun2, pal::gun3};
constexpr std::initializer_list<Argb> kJade = {pal::jade0, pal::jade1, pal::jade2, pal::jade3};
constexpr std::initializer_list<Argb> kBurnt = {pal::smoke1, pal::smoke0, pal::gun0, pal::gun1};


// houdai: an octagonal concrete bunker with a dark gun pit in the middle.
Image bunker() {
    Image img(28, 28);
    bevel_part(img, {{8, 1}, {20, 1}, {27, 8}, {27, 20}, {20, 27}, {8, 27}, {1, 20}, {1, 8}}, kGun, 3.0f);
    disc(img, 14, 14, 7.5f, pal::gun0);
    ring(img, 14, 14, 7.5f, 8.5f, pal::ink);
    for (int k : {5, 22}) img.set(k, 5, pal::gun3), img.set(k, 22, pal::gun0);
    return inked(img);
}

// A gun head: a round turret with a barrel of `barrel` pixels to the right of its centre.
Image gun_head(int size, float r, int barrel, std::initializer_list<Argb> ramp, Argb lamp) {
    Image img(size, size);
    const int c = size / 2;
    fill_rect(img, c, c - 1, c + barrel, c + 2, pal::gun1);
    fill_rect(img, c, c - 1, c + barrel, c, pal::gun3);
    fill_rect(img, c + barrel - 2, c - 2, c + barrel, c + 3, pal::gun2);
    shade_ball(img, float(c), float(c), r, ramp);
    img.set(c - 1, c - 1, lamp);
    return inked(img);
}

// A tank hull pointing right: two tracks with treads and the body between them.
Image hull(int w, int h, std::initializer_list<Argb> ramp, bool burnt) {
    Image img(w, h);
    const int track = h / 4;
    for (int y0 : {1, h - 1 - track}) {
        fill_rect(img, 1, y0, w - 1, y0 + track, burnt ? pal::smoke1 : pal::gun0);
        for (int x = 2; x < w - 1; x += 3) fill_rect(img, x, y0, x + 1, y0 + track, burnt ? pal::ink : pal::gun1);
    }
    const float t = float(track);
    bevel_part(img, {{3, t}, {float(w) - 2, t + 1}, {float(w) - 2, float(h) - t - 1}, {3, float(h) - t}}, ramp, 2.0f);
    return img;
}

// sensha: the turret tank's hull; the turret is drawn separately and turns on its own.
Image sensha_hull() {
    Image img = hull(28, 22, kJade, false);
    disc(img, 14, 11, 5.5f, pal::jade0);
    return inked(img);
}

// The ground wreck, shared by emplacements and turret tanks: a burnt, torn heap with embers.
Image ground_wreck() {
    Image img(28, 28);
    bevel_part(img, {{5, 4}, {14, 2}, {23, 5}, {26, 14}, {22, 24}, {12, 26}, {3, 21}, {2, 11}}, kBurnt, 2.5f);
    line(img, 6, 9, 13, 14, pal::ink), line(img, 16, 6, 13, 14, pal::ink), line(img, 13, 14, 21, 21, pal::ink);
    disc(img, 13, 14, 3.0f, pal::ink);
    img.set(12, 13, pal::fire3), img.set(14, 15, pal::fire4), img.set(19, 19, pal::fire3), img.set(8, 10, pal::fire4);
    return inked(img);
}

// The hatch tank, pointing right: 0 hatch shut, 1 opening, 2 open with the gun glowing, 3 the
// wreck.
std::vector<Image> hatch_tank_frames() {
    std::vector<Image> frames;
    for (int f = 0; f < 4; ++f) {
        const bool wreck = f == 3;
        Image img = hull(24, 22, wreck ? kBurnt : kJade, wreck);
        const int cx = 12, cy = 11;
        if (f == 0) {
            fill_rect(img, cx - 4, cy - 4, cx + 4, cy + 4, pal::jade1);
            fill_rect(img, cx - 4, cy - 4, cx + 4, cy - 3, pal::jade3);
            fill_rect(img, cx - 4, cy - 4, cx - 3, cy + 4, pal::jade2);
            fill_rect(img, cx - 1, cy - 4, cx + 1, cy + 4, pal::jade0);
        } else if (f == 1) {
            fill_rect(img, cx - 4, cy - 4, cx + 4, cy + 4, pal::ink);
            fill_rect(img, cx - 4, cy - 4, cx - 1, cy + 4, pal::jade2);
            fill_rect(img, cx + 2, cy - 4, cx + 4, cy + 4, pal::jade1);
        } else if (f == 2) {
            fill_rect(img, cx - 4, cy - 4, cx + 4, cy + 4, pal::ink);
            disc(img, float(cx), float(cy), 2.8f, pal::crim1);
            disc(img, float(cx), float(cy), 1.6f, pal::amber1);
        } else {
            fill_rect(img, cx - 4, cy - 4, cx + 4, cy + 4, pal::ink);
            line(img, 3, 4, cx, cy, pal::ink), line(img, cx, cy, 21, 18, pal::ink);
            img.set(cx, cy, pal::fire3), img.set(cx + 2, cy - 1, pal::fire4), img.set(7, 15, pal::fire3);
        }
        frames.push_back(inked(img));
    }
    return frames;
}

}  // namespace

void add_ground_art(ArtSet& set) {
    auto add = [&](const char* name, std::vector<Image> frames, CollisionShape shape) {
        set.sprites.push_back(make_sprite(name, std::move(frames), shape));
    };
    add("spr_houdai", {bunker()}, CollisionShape::box(-11, -11, 11, 11));
    add("spr_houdai_h", {gun_head(36, 6.0f, 16, {pal::gun0, pal::gun1, pal::gun2, pal::gun3}, pal::crim2)},
        CollisionShape::circle(0, 0, 6));
    add("spr_sensha", {sensha_hull()}, CollisionShape::rotbox(-12, -9, 12, 9));
    add("spr_sensha_h", {gun_head(40, 5.0f, 18, kJade, pal::amber1)}, CollisionShape::circle(0, 0, 5));
    add("spr_ground_wreck", {ground_wreck()}, CollisionShape::none());
    add("spr_tank", hatch_tank_frames(), CollisionShape::box(-10, -9, 10, 9));
}

}  // namespace sw::art
