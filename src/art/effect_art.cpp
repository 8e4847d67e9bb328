// Short-lived effects: explosions, hit sparks, exhaust puffs, debris and the spawn marker.
#include <algorithm>
#include <cmath>

#include "art/builders.hpp"
#include "art/paint.hpp"
#include "art/palette.hpp"

namespace sw::art {

namespace {

std::vector<Image> bom_frames() { return {blast(32, 21, 0), blast(32, 22, 1)}; }

std::vector<Image> bom_s_frames() { return {blast(16, 31, 0), blast(16, 32, 1)}; }

// The hit spark: an eight-ray star, then a scatter of four specks.
std::vector<Image> collision_frames() {
    // The canvas is 13 wide so that pixel 6 is an exact middle, and the centre of that pixel is
    // 6.5, which is why the glows use 6.5 while the set calls use 6.
    Image a(13, 13), b(13, 13);
    glow(a, 6.5f, 6.5f, 5.0f, pal::fire1, 0.6f, 1.5f);
    for (int k = 1; k <= 5; ++k) {
        // Opacity falls by 35 a step, from 220 at k = 1 to 80 at k = 5; the first two steps are
        // white and the rest fire1.
        const int v = 255 - k * 35;
        const Argb c = with_alpha(k < 3 ? pal::white : pal::fire1, v);
        a.set(6 + k, 6, c), a.set(6 - k, 6, c), a.set(6, 6 + k, c), a.set(6, 6 - k, c);
        // The diagonal rays stop at 3 steps, the straight ones run to 5. The longest reach pixels
        // 1 and 11, leaving a one-pixel margin.
        if (k <= 3) a.set(6 + k, 6 + k, c), a.set(6 - k, 6 - k, c), a.set(6 + k, 6 - k, c), a.set(6 - k, 6 + k, c);
    }
    // Drawn after the rays so that the solid centre covers their translucent first step.
    fill_rect(a, 5, 5, 8, 8, pal::white);
    // With k / 2 as the short offset, the specks land at (2, 4), (8, 2), (10, 8) and (4, 10), each
    // a quarter turn from the next about pixel 6.
    for (int k : {-4, 4}) {
        b.set(6 + k, 6 + k / 2, pal::fire1);
        b.set(6 - k / 2, 6 + k, pal::fire1);
    }
    b.set(6, 6, with_alpha(pal::white, 200));
    glow(b, 6.5f, 6.5f, 3.0f, pal::fire2, 0.5f, 1.5f);
    return {a, b};
}

// An exhaust puff growing and thinning out.
std::vector<Image> ato_frames() {
    std::vector<Image> frames;
    const float radii[3] = {2.6f, 3.6f, 4.6f};
    const int alphas[3] = {210, 140, 70};
    // Radius and alpha are paired by frame, so a larger puff is also fainter. The widest disc
    // spans 0.9 to 10.1 and still fits the 11-pixel canvas; enlarge both together.
    for (int f = 0; f < 3; ++f) {
        Image img(11, 11);
        disc(img, 5.5f, 5.5f, radii[f], with_alpha(pal::op(0x8A8296), alphas[f]));
        disc(img, 5.0f, 5.0f, radii[f] - 1.2f, with_alpha(pal::op(0xCFC8D8), alphas[f]));
        if (f == 0) img.set(4, 4, with_alpha(pal::white, 220));
        frames.push_back(img);
    }
    return frames;
}

// The two shapes of a torn hull plate, as masks on a 12-pixel canvas.
std::vector<Image> hahen_masks() {
    constexpr float k = 12.0f / 9.0f;  // drawn on a 9-pixel grid, kept a little larger
    const std::vector<std::vector<Pt>> shapes = {{{1, 2}, {6, 0.5f}, {8, 4}, {5, 8}, {2, 6}},
                                                 {{0.5f, 4}, {4, 1}, {8.5f, 2.5f}, {6, 5}, {7, 8.5f}, {2, 7}}};
    std::vector<Image> masks;
    for (const auto& shape : shapes) {
        std::vector<Pt> pts;
        for (const Pt& p : shape) pts.push_back({p.x * k, p.y * k});
        Image m(12, 12);
        polygon(m, pts, pal::white);
        masks.push_back(m);
    }
    return masks;
}

// A torn hull plate (the game draws it black).
std::vector<Image> hahen_frames() {
    std::vector<Image> frames;
    for (const Image& m : hahen_masks()) {
        Image img(m.width, m.height);
        shade_bevel(img, m, {pal::gun0, pal::gun1, pal::gun2, pal::gun3}, 2.0f);
        frames.push_back(img);
    }
    return frames;
}

// The heat of a fresh plate, laid over the black piece in light-adding blend: its torn edge
// glows orange and its face a dull red, so the debris reads as hot metal while it cools.
std::vector<Image> hahen_heat_frames() {
    std::vector<Image> frames;
    for (const Image& m : hahen_masks()) {
        Image img = m;
        recolor(img, pal::fire4);
        Image rim(m.width, m.height);
        for (int y = 0; y < m.height; ++y)
            for (int x = 0; x < m.width; ++x) {
                if (!alpha(m.at(x, y))) continue;
                const bool edge = !m.inside(x - 1, y) || !alpha(m.at(x - 1, y)) || !m.inside(x + 1, y) ||
                                  !alpha(m.at(x + 1, y)) || !m.inside(x, y - 1) || !alpha(m.at(x, y - 1)) ||
                                  !m.inside(x, y + 1) || !alpha(m.at(x, y + 1));
                if (edge) img.set(x, y, (x + y) % 3 ? pal::fire2 : pal::fire1);
            }
        frames.push_back(img);
    }
    return frames;
}

// The light of a fresh blast, laid on in light-adding blend: a warm white heart falling off
// softly to nothing, so a burst lights what is round it without a hard edge.
Image blast_light(int size) {
    Image img(size, size);
    const float c = float(size) * 0.5f;
    glow(img, c, c, c, pal::fire3, 0.5f, 1.4f);
    glow(img, c, c, c * 0.6f, pal::fire2, 0.6f, 1.6f);
    glow(img, c, c, c * 0.25f, pal::fire1, 0.7f, 1.5f);
    return img;
}

// The spawn marker: corner brackets around a diamond and a downward chevron, white for tinting.
Image target_image() {
    Image img(32, 32);
    const Argb w = pal::white, soft = with_alpha(pal::white, 150);
    for (int i = 0; i < 8; ++i)
        for (int t = 0; t < 2; ++t) {
            // Each corner mirrors the first through 31 - x or 31 - y. Starting at pixel 1 leaves a
            // free border for the outline.
            img.set(1 + i, 1 + t, w), img.set(1 + t, 1 + i, w);
            img.set(30 - i, 1 + t, w), img.set(30 - t, 1 + i, w);
            img.set(1 + i, 30 - t, w), img.set(1 + t, 30 - i, w);
            img.set(30 - i, 30 - t, w), img.set(30 - t, 30 - i, w);
        }
    // An even canvas has no middle pixel, so the halves start from columns 16 and 15 and cross
    // over, giving a two-pixel tip and a width of 7 to 24 at d = 9.
    for (int d = 0; d <= 9; ++d) {
        img.set(16 - d, 6 + d, soft), img.set(15 + d, 6 + d, soft);
        img.set(16 - d, 25 - d, soft), img.set(15 + d, 25 - d, soft);
    }
    // A chevron pointing down: "something arrives here".
    for (int d = 0; d <= 4; ++d)
        for (int t = 0; t < 2; ++t) img.set(11 + d, 12 + d + t, w), img.set(20 - d, 12 + d + t, w);
    fill_rect(img, 15, 19, 17, 21, w);
    outline(img, with_alpha(pal::ink, 180));
    return img;
}

}  // namespace

// Frame order in each vector is the sprite's frame order. None of these sprites gets a collision
// shape.
void add_effect_art(ArtSet& set) {
    set.sprites.push_back(make_sprite("spr_bom", bom_frames(), CollisionShape::none()));
    set.sprites.push_back(make_sprite("spr_bom_s", bom_s_frames(), CollisionShape::none()));
    set.sprites.push_back(make_sprite("spr_collision", collision_frames(), CollisionShape::none()));
    set.sprites.push_back(make_sprite("spr_ato", ato_frames(), CollisionShape::none()));
    set.sprites.push_back(make_sprite("spr_hahen", hahen_frames(), CollisionShape::none()));
    set.sprites.push_back(make_sprite("spr_target", {target_image()}, CollisionShape::none()));
}

void add_effect_light_art(ArtSet& set) {
    // The burst a chain throws out: twice the size of a kill's, for the weight of a big fall.
    set.sprites.push_back(make_sprite("spr_bom_l", {blast(64, 23, 0), blast(64, 24, 1)}, CollisionShape::none()));
    set.sprites.push_back(make_sprite("spr_bom_light", {blast_light(96)}, CollisionShape::none()));
    set.sprites.push_back(make_sprite("spr_hahen_heat", hahen_heat_frames(), CollisionShape::none()));
}

}  // namespace sw::art
