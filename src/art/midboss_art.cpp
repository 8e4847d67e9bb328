// The mid-bosses and the big ship, seen from above, nose down the screen, lit from the upper
// left: the gunship mid01, the fighter mid02 with its entry afterburner, and the big ship's
// hull, launch hatch and gun turrets. The hull is a large picture and is built from shapes.
#include <vector>

#include "art/builders.hpp"
#include "art/paint.hpp"
#include "art/palette.hpp"

namespace sw::art {

namespace {

constexpr std::initializer_list<Argb> kGun = {pal::gun0, pal::gun1, pal::gun2, pal::gun3};
constexpr std::initializer_list<Argb> kCrim = {pal::crim0, pal::crim1, pal::crim2, pal::crim3};
constexpr std::initializer_list<Argb> kBurnt = {pal::smoke1, pal::smoke0, pal::gun0, pal::gun1};



// mid01: a broad gunship with two wing guns (the bullets leave 16 px out and 16 px down).
// Frame 1 has its gun lamps lit.
Image gunship(bool lit) {
    Image img(48, 44);
    const float c = 24;
    bevel_part(img, mirror_half({{2, 12}, {14, 6}, {19, 1}, {19, 30}, {12, 30}, {2, 20}}, c), kGun, 2.5f);
    bevel_part(img, mirror_half({{16, 4}, {20, 2}, {20, 36}, {17, 30}}, c), kCrim, 2.0f);
    for (float gx : {8.0f, 40.0f}) {
        fill_rect(img, int(gx) - 2, 26, int(gx) + 2, 40, pal::gun1);
        fill_rect(img, int(gx) - 2, 26, int(gx) - 1, 40, pal::gun3);
        fill_rect(img, int(gx) - 1, 38, int(gx) + 1, 41, pal::ink);
    }
    bevel_part(img, mirror_half({{19, 34}, {21, 30}, {21, 42}}, c), kCrim, 1.0f);
    ellipse(img, c, 16, 3.5f, 6.0f, pal::glass0);
    ellipse(img, c - 1, 14, 1.5f, 2.5f, pal::amber1);
    const Argb lamp = lit ? pal::amber1 : pal::amber0;
    img.set(8, 22, lamp), img.set(40, 22, lamp);
    return inked(img);
}

// mid02: a swept fighter with twin engines at its tail (top); frames 0 and 1 flicker the jets.
Image fighter(int frame) {
    Image img(44, 40);
    const float c = 22;
    bevel_part(img, mirror_half({{1, 20}, {12, 12}, {19, 6}, {19, 28}, {10, 26}, {1, 24}}, c), kCrim, 2.0f);
    bevel_part(img, mirror_half({{17, 2}, {21, 1}, {21, 38}, {18, 30}}, c), kGun, 2.0f);
    for (float ex : {15.0f, 29.0f}) {
        disc(img, ex, 5, 2.5f, frame == 0 ? pal::flame1 : pal::flame2);
        img.set(int(ex), 3, frame == 0 ? pal::flame0 : pal::flame1);
    }
    fill_rect(img, 5, 22, 7, 30, pal::gun2), fill_rect(img, 37, 22, 39, 30, pal::gun1);
    ellipse(img, c, 24, 2.5f, 5.0f, pal::glass0);
    img.set(21, 22, pal::amber1);
    return inked(img);
}

// mid_long: the afterburner plumes above the fighter's engines while it flies in; frame 1 is
// the plume dying down.
Image plume(bool dying) {
    Image img(44, 40);
    const float len = dying ? 7.0f : 14.0f;
    for (float ex : {15.0f, 29.0f}) {
        glow(img, ex, 2 - len / 3, len / 1.5f, pal::flame2, dying ? 0.5f : 0.9f);
        ellipse(img, ex, 2 - len / 4, 1.5f, len / 3, pal::flame1);
        img.set(int(ex), 1, pal::flame0);
    }
    return img;
}

// The hull: a long spine from 480 above the manager's point down to the bow, and a broad
// wing deck across it where the hatch and four of the turrets sit. 224 wide, the manager's
// point at (112, 488).
constexpr int hull_w = 224, hull_h = 504;
constexpr float hull_ox = 112, hull_oy = 488;

Image hull() {
    Image img(hull_w, hull_h);
    const float c = hull_ox;
    auto y = [](float dy) { return hull_oy + dy; };  // offsets from the manager's point
    // The spine with a pointed bow at the bottom and a blunt stern at the top.
    bevel_part(img, mirror_half({{c - 34, y(-486)}, {c - 34, y(-20)}, {c - 8, y(12)}}, c), kGun, 4.0f);
    // The wing deck.
    bevel_part(img, mirror_half({{2, y(-250)}, {c - 34, y(-276)}, {c - 34, y(-60)}, {14, y(-72)}, {2, y(-110)}}, c),
               kGun, 5.0f);
    // Crimson armour bands and deck plating lines.
    for (float dy : {-430.0f, -330.0f, -150.0f}) {
        bevel_part(img, mirror_half({{c - 30, y(dy)}, {c, y(dy - 6)}, {c, y(dy + 10)}, {c - 30, y(dy + 16)}}, c), kCrim,
                   2.0f);
    }
    for (float dy = -470; dy < -30; dy += 20) line(img, int(c - 26), int(y(dy)), int(c + 26), int(y(dy)), pal::gun1);
    line(img, int(c), int(y(-480)), int(c), int(y(0)), pal::gun0);
    for (float dy = -240; dy < -80; dy += 16) {
        line(img, 8, int(y(dy)), int(c - 36), int(y(dy)), pal::gun1);
        line(img, int(c + 36), int(y(dy)), hull_w - 8, int(y(dy)), pal::gun0);
    }
    // Stern engines.
    for (float ex : {c - 20, c, c + 20}) {
        fill_rect(img, int(ex) - 6, int(y(-486)), int(ex) + 6, int(y(-478)), pal::gun0);
        glow(img, ex, y(-484), 5, pal::flame2, 0.8f);
        disc(img, ex, y(-484), 2, pal::flame1);
    }
    // Bridge near the bow and running lights on the deck edges.
    ellipse(img, c, y(-40), 8, 12, pal::glass0);
    ellipse(img, c - 2, y(-44), 3, 4, pal::amber1);
    for (float lx : {6.0f, float(hull_w) - 7}) img.set(int(lx), int(y(-200)), pal::amber1);
    return inked(img);
}

// bigship_h1: an armoured launch hatch; frame 0 closed, frame 1 open on a glowing bay.
Image hatch(bool open) {
    Image img(32, 32);
    bevel_part(img, {{6, 2}, {26, 2}, {30, 6}, {30, 26}, {26, 30}, {6, 30}, {2, 26}, {2, 6}}, kGun, 2.5f);
    if (open) {
        fill_rect(img, 8, 8, 24, 24, pal::ink);
        glow(img, 16, 16, 9, pal::fire3, 0.8f);
        fill_rect(img, 5, 8, 8, 24, pal::crim1), fill_rect(img, 24, 8, 27, 24, pal::crim1);
    } else {
        bevel_part(img, {{8, 8}, {15, 8}, {15, 24}, {8, 24}}, kCrim, 1.5f);
        bevel_part(img, {{17, 8}, {24, 8}, {24, 24}, {17, 24}}, kCrim, 1.5f);
    }
    img.set(5, 5, pal::amber1), img.set(26, 26, pal::amber0);
    return inked(img);
}

// bigship_h2: a gun turret pointing right (it turns to aim); frame 1 is its burnt socket.
Image turret(bool destroyed) {
    Image img(32, 32);
    if (destroyed) {
        bevel_part(img, {{9, 6}, {22, 5}, {27, 14}, {23, 26}, {10, 27}, {5, 17}}, kBurnt, 2.0f);
        disc(img, 16, 16, 4, pal::ink);
        img.set(15, 15, pal::fire3), img.set(18, 17, pal::fire4);
        return inked(img);
    }
    fill_rect(img, 16, 14, 31, 18, pal::gun1);
    fill_rect(img, 16, 14, 31, 15, pal::gun3);
    fill_rect(img, 28, 13, 31, 19, pal::gun2);
    shade_ball(img, 16, 16, 8, kCrim);
    disc(img, 14, 14, 1.5f, pal::amber1);
    return inked(img);
}

}  // namespace

void add_midboss_art(ArtSet& set) {
    auto add = [&](const char* name, std::vector<Image> frames, CollisionShape shape) {
        set.sprites.push_back(make_sprite(name, std::move(frames), shape));
    };
    add("spr_mid01", {gunship(false), gunship(true)}, CollisionShape::box(-20, -16, 20, 16));
    add("spr_mid02", {fighter(0), fighter(1)}, CollisionShape::box(-18, -14, 18, 14));
    add("spr_mid_long", {plume(false), plume(true)}, CollisionShape::none());
    // Only the spine is solid: shots over the wing deck fly on to the hatch and the turrets.
    set.sprites.push_back(make_sprite("spr_bigship", {hull()}, CollisionShape::box(-34, -486, 34, 8), hull_ox,
                                      hull_oy));
    add("spr_bigship_h1", {hatch(false), hatch(true)}, CollisionShape::box(-13, -13, 13, 13));
    add("spr_bigship_h2", {turret(false), turret(true)}, CollisionShape::circle(0, 0, 8));
}

}  // namespace sw::art
