// Pickups and what carries them: the laser item, the crystal, the item carriers and blocks.
// Laser things show the player's cyan; crystals are emerald; carriers wear gold.
#include <algorithm>
#include <cmath>

#include "art/builders.hpp"
#include "art/paint.hpp"
#include "art/palette.hpp"

namespace sw::art {

namespace {

constexpr std::initializer_list<Argb> kGun = {pal::gun0, pal::gun1, pal::gun2, pal::gun3};
constexpr std::initializer_list<Argb> kGold = {pal::gold0, pal::gold1, pal::gold2, pal::gold3};

void lit(Image& img, const Image& mask, std::initializer_list<Argb> ramp, float bevel, float bias = 0) {
    Image layer(img.width, img.height);
    shade_bevel(layer, mask, ramp, bevel, bias);
    stamp(img, layer, 0, 0);
}

// A small emerald: a faceted diamond, lit from the upper left.
void gem(Image& img, int x, int y, int w, int h) {
    const float cx = float(x) + float(w) * 0.5f, cy = float(y) + float(h) * 0.5f;
    const float hw = float(w) * 0.5f, hh = float(h) * 0.5f;
    polygon(img, {{cx, cy - hh}, {cx + hw, cy - hh * 0.3f}, {cx, cy + hh}, {cx - hw, cy - hh * 0.3f}}, pal::gem1);
    polygon(img, {{cx, cy - hh}, {cx, cy + hh}, {cx - hw, cy - hh * 0.3f}}, pal::gem2);
    polygon(img, {{cx - hw, cy - hh * 0.3f}, {cx + hw, cy - hh * 0.3f}, {cx, cy - hh}}, pal::gem3);
    polygon(img, {{cx, cy + hh}, {cx + hw, cy - hh * 0.3f}, {cx + hw * 0.3f, cy}}, pal::gem0);
}

// The crystal: frame 0 is also the HUD icon; frame 1 glints. Outside its ink outline a faint
// pale rim parts it from green ground (area 5's fields are close to its own hue).
std::vector<Image> coin_frames() {
    std::vector<Image> frames;
    for (int f = 0; f < 2; ++f) {
        Image img(13, 15);
        gem(img, 2, 2, 9, 11);
        outline(img, pal::ink);
        outline(img, with_alpha(pal::gem3, 120));
        if (f == 1) {
            img.set(4, 4, pal::white), img.set(5, 4, pal::white), img.set(4, 5, pal::white);
            img.set(3, 2, with_alpha(pal::white, 200));
        } else {
            img.set(5, 4, pal::white);
        }
        frames.push_back(img);
    }
    return frames;
}

// A bold "L" in the given colour with its top-left at (x, y), 4 x 6.
void letter_l(Image& img, int x, int y, Argb c) {
    fill_rect(img, x, y, x + 2, y + 6, c);
    fill_rect(img, x, y + 4, x + 4, y + 6, c);
}

// The laser item: a glowing cyan capsule marked L; frame 1 brighter.
std::vector<Image> item_l_frames() {
    std::vector<Image> frames;
    for (int f = 0; f < 2; ++f) {
        Image img(16, 16);
        glow(img, 8, 8, 8.0f, pal::laser1, f == 0 ? 0.35f : 0.55f, 1.5f);
        Image m(16, 16);
        disc(m, 8, 8, 5.5f, pal::white);
        lit(img, m, {pal::glass0, pal::glass1, pal::laser1, pal::glass2}, 2.5f, f == 0 ? 0.0f : 0.1f);
        letter_l(img, 6, 5, pal::ink);
        img.set(5, 4, pal::white);
        outline(img, pal::ink, false, 200);
        frames.push_back(img);
    }
    return frames;
}

// The cargo on show in a carrier's window.
enum class Cargo { Laser, Crystal, None };

// The item carrier: a gold cargo ship with a window on its cargo; nav lamps blink.
std::vector<Image> carrier_frames(Cargo cargo) {
    std::vector<Image> frames;
    for (int f = 0; f < 2; ++f) {
        Image img(32, 28);
        // Side thrusters.
        for (int side = 0; side < 2; ++side) {
            Image t(32, 28);
            const float x = side == 0 ? 2.0f : 24.5f;
            polygon(t, {{x, 6}, {x + 5.5f, 5}, {x + 5.5f, 22}, {x, 21}}, pal::white);
            lit(img, t, kGun, 1.5f);
        }
        Image hull(32, 28);
        polygon(hull, {{9, 2}, {23, 2}, {27, 8}, {27, 20}, {22, 25.5f}, {10, 25.5f}, {5, 20}, {5, 8}}, pal::white);
        lit(img, hull, kGold, 3.0f);
        // The window and its cargo.
        fill_rect(img, 10, 8, 22, 19, pal::ink);
        fill_rect(img, 11, 9, 21, 18, pal::op(0x10283A));
        if (cargo == Cargo::Laser) {
            glow(img, 16, 13.5f, 6.0f, pal::laser1, 0.55f, 1.2f);
            letter_l(img, 14, 11, pal::glass2);
            img.set(14, 11, pal::white);
        } else if (cargo == Cargo::Crystal) {
            gem(img, 11, 10, 6, 7);
            gem(img, 16, 11, 5, 6);
            gem(img, 14, 13, 5, 5);
        }
        img.set(11, 9, with_alpha(pal::white, 180)), img.set(12, 9, with_alpha(pal::white, 120));
        // Nav lamps on the thrusters.
        const Argb on = pal::amber1, off = pal::amber0;
        img.set(4, 8, f == 0 ? on : off), img.set(27, 8, f == 0 ? off : on);
        img.set(4, 19, f == 0 ? off : on), img.set(27, 19, f == 0 ? on : off);
        outline(img, pal::ink);
        frames.push_back(img);
    }
    return frames;
}

// The item block: an armoured crate on the ground. 0 and 1 its emblem blinking, 2 broken open.
std::vector<Image> item_block_frames(Cargo cargo) {
    std::vector<Image> frames;
    for (int f = 0; f < 3; ++f) {
        Image img(28, 28);
        Image m(28, 28);
        polygon(m, {{5, 2}, {23, 2}, {26, 5}, {26, 23}, {23, 26}, {5, 26}, {2, 23}, {2, 5}}, pal::white);
        if (f == 2) polygon(m, {{9, 1}, {19, 1}, {16, 6}, {12, 6}}, 0);
        lit(img, m, f == 2 ? std::initializer_list<Argb>{pal::smoke1, pal::gun0, pal::gun1, pal::gun2} : kGun, 3.0f);
        // Gold corner straps.
        for (int k = 0; k < 4; ++k) {
            img.set(k + 4, 4, pal::gold2), img.set(4, k + 4, pal::gold2);
            img.set(23 - k, 23, pal::gold0), img.set(23, 23 - k, pal::gold0);
        }
        fill_rect(img, 8, 8, 20, 20, pal::ink);
        if (f < 2) {
            fill_rect(img, 9, 9, 19, 19, f == 0 ? pal::op(0x10283A) : pal::op(0x18384E));
            if (cargo == Cargo::Laser) {
                if (f == 1) glow(img, 14, 14, 5.0f, pal::laser1, 0.6f, 1.2f);
                letter_l(img, 12, 11, f == 0 ? pal::glass1 : pal::glass2);
            } else if (cargo == Cargo::Crystal) {
                gem(img, 10, 10, 8, 8);
                if (f == 1) img.set(12, 12, pal::white);
            } else {
                fill_rect(img, 12, 12, 16, 16, f == 0 ? pal::gun1 : pal::gun2);
            }
        } else {
            line(img, 3, 14, 9, 10, pal::ink), line(img, 19, 20, 25, 16, pal::ink);
            img.set(13, 15, pal::fire3), img.set(15, 12, pal::fire4);
        }
        outline(img, pal::ink);
        frames.push_back(img);
    }
    return frames;
}

// The backing plate of a pickup message ("1UP", "LASER L7"): a dark translucent pill.
Image item_msg_plate() {
    Image img(72, 14);
    for (int y = 0; y < 14; ++y)
        for (int x = 0; x < 72; ++x) {
            const float dx = std::max(0.0f, std::abs(float(x) + 0.5f - 36.0f) - 29.0f), dy = std::abs(float(y) + 0.5f - 7.0f);
            if (dx * dx + dy * dy > 49.0f) continue;
            img.set(x, y, with_alpha(pal::night, 170));
        }
    for (int x = 8; x < 64; ++x) img.set(x, 0, with_alpha(pal::steel2, 150)), img.set(x, 13, with_alpha(pal::steel0, 170));
    return img;
}

}  // namespace

void add_item_art(ArtSet& set) {
    set.sprites.push_back(make_sprite("spr_coin", coin_frames(), CollisionShape::circle(0, 0, 5)));
    set.sprites.push_back(make_sprite("spr_item_l", item_l_frames(), CollisionShape::circle(0, 0, 6)));
    set.sprites.push_back(make_sprite("spr_item_carrer", carrier_frames(Cargo::Laser), CollisionShape::box(-13, -11, 13, 11)));
    set.sprites.push_back(make_sprite("spr_item_carrer_c", carrier_frames(Cargo::Crystal), CollisionShape::box(-13, -11, 13, 11)));
    set.sprites.push_back(make_sprite("spr_itemblock", item_block_frames(Cargo::None), CollisionShape::box(-12, -12, 12, 12)));
    set.sprites.push_back(make_sprite("spr_itemblock_l", item_block_frames(Cargo::Laser), CollisionShape::box(-12, -12, 12, 12)));
    set.sprites.push_back(make_sprite("spr_itemblock_c", item_block_frames(Cargo::Crystal), CollisionShape::box(-12, -12, 12, 12)));
    // Text is drawn centred at (x, y - 1); the plate reaches 3 px above that.
    set.sprites.push_back(make_sprite("spr_item_msg", {item_msg_plate()}, CollisionShape::none(), 36, 4));
}

}  // namespace sw::art
