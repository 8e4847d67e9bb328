// The screens' furniture: HUD bars and the gauge pip, buttons and area pictures, the gate, the
// pause button, the bonus panel and the title logo.
#include <algorithm>
#include <cmath>
#include <string>

#include "art/builders.hpp"
#include "art/paint.hpp"
#include "art/palette.hpp"

namespace sw::art {

namespace {

inline float dist2d(float x, float y) { return std::sqrt(x * x + y * y); }

constexpr int W = 240;

// A translucent dark bar with a lit edge: the header behind the two HUD lines (y + 5, y + 17).
Image header_image() {
    Image img(W, 30);
    for (int y = 0; y < 30; ++y) {
        const int a = 200 - y * 2;
        for (int x = 0; x < W; ++x) img.set(x, y, with_alpha(pal::night, a));
    }
    for (int x = 0; x < W; ++x) {
        img.set(x, 28, with_alpha(pal::steel1, 220));
        img.set(x, 29, with_alpha(pal::ink, 160));
    }
    // Bevelled end caps of the lit edge.
    for (int x : {0, 1, 238, 239}) img.set(x, 28, with_alpha(pal::steel2, 230));
    return img;
}

// The footer along the view's bottom (origin bottom-left): ships, crystals and the gauge tray.
Image footer_image() {
    Image img(W, 26);
    for (int y = 0; y < 26; ++y)
        for (int x = 0; x < W; ++x) img.set(x, y, with_alpha(pal::night, 150 + y * 2));
    for (int x = 0; x < W; ++x) {
        img.set(x, 0, with_alpha(pal::ink, 160));
        img.set(x, 1, with_alpha(pal::steel1, 220));
    }
    // The gauge tray behind the twelve pips (x 131..212, 20..11 px above the bottom).
    const int x0 = 128, x1 = 216, y0 = 4, y1 = 17;
    fill_rect(img, x0, y0, x1, y1, with_alpha(pal::ink, 200));
    for (int x = x0; x < x1; ++x) img.set(x, y0, with_alpha(pal::steel0, 230)), img.set(x, y1, with_alpha(pal::steel2, 200));
    for (int y = y0; y < y1; ++y) img.set(x0, y, with_alpha(pal::steel0, 230)), img.set(x1, y, with_alpha(pal::steel2, 200));
    // Small separators between the ships and crystals readouts.
    for (int y = 6; y < 20; ++y) img.set(68, y, with_alpha(pal::steel0, 200)), img.set(121, y, with_alpha(pal::steel0, 200));
    return img;
}

// The gauge pip: white so the game's tint shows through, with a bevelled lower-right edge.
Image counter_image() {
    Image img(5, 9, pal::white);
    for (int y = 0; y < 9; ++y) img.set(4, y, pal::op(0xA8A8A8));
    for (int x = 0; x < 5; ++x) img.set(x, 8, pal::op(0x8C8C8C));
    img.set(0, 0, with_alpha(pal::white, 0)), img.set(4, 0, with_alpha(pal::white, 0));
    img.set(0, 8, with_alpha(pal::white, 0)), img.set(4, 8, with_alpha(pal::white, 0));
    return img;
}

// A bevelled plate with rounded corners. `pressed` sinks it: the bevel turns over.
void plate(Image& img, int x0, int y0, int x1, int y1, Argb fill, bool pressed) {
    const Argb lit = pressed ? pal::steel0 : pal::steel2, shade = pressed ? pal::steel2 : pal::steel0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const bool corner = (x == x0 || x == x1 - 1) && (y == y0 || y == y1 - 1);
            if (corner) continue;
            Argb c = fill;
            if (x == x0 || y == y0) c = pal::ink;
            else if (x == x1 - 1 || y == y1 - 1) c = pal::ink;
            else if (x == x0 + 1 || y == y0 + 1) c = lit;
            else if (x == x1 - 2 || y == y1 - 2) c = shade;
            img.set(x, y, c);
        }
}

// The menu button (origin top-centre; its label sits centred at y + 8).
std::vector<Image> btn_frames() {
    std::vector<Image> frames;
    for (int f = 0; f < 2; ++f) {
        Image img(136, 26);
        // Near opaque: the gate's emblem sits right behind the middle button of the difficulty
        // menu and must not show through its label.
        plate(img, 0, 0, 136, 26, with_alpha(f ? pal::steel0 : pal::night, 250), f == 1);
        // A lit strip along the top of the face, and end studs.
        for (int x = 4; x < 132; ++x) img.set(x, f ? 21 : 3, with_alpha(pal::steel1, 160));
        for (int s : {5, 130}) fill_rect(img, s, 11, s + 2, 15, f ? pal::steel1 : pal::steel2);
        frames.push_back(img);
    }
    return frames;
}

// The area button: a frame whose window shows the area picture (`spr_btn_st`) beneath or above.
std::vector<Image> btn2_frames() {
    std::vector<Image> frames;
    for (int f = 0; f < 2; ++f) {
        Image img(176, 26);
        plate(img, 0, 0, 176, 26, 0, f == 1);
        fill_rect(img, 2, 2, 174, 24, 0);
        // The window's own inner rim.
        for (int x = 2; x < 174; ++x) img.set(x, 2, with_alpha(pal::ink, 200)), img.set(x, 23, with_alpha(pal::steel1, 200));
        for (int y = 2; y < 24; ++y) img.set(2, y, with_alpha(pal::ink, 200)), img.set(173, y, with_alpha(pal::steel1, 200));
        if (f == 1) fill_rect(img, 3, 3, 173, 23, with_alpha(pal::steel3, 50));
        frames.push_back(img);
    }
    return frames;
}

// The area pictures shown in the area buttons' windows: each area's backdrop over space and
// stars, squeezed into the window and darkened in the middle where the label sits.
std::vector<Image> btn_st_frames(const ArtSet& set) {
    const char* areas[8] = {nullptr, "bg_area1", "bg_area2", "bg_area3", "bg_area4", "bg_area5", "bg_area6", "bg_area7"};
    const SpriteArt* space = find_sprite(set, "bg_space");
    const SpriteArt* stars = find_sprite(set, "bg_star1");
    std::vector<Image> frames;
    for (int i = 0; i < 8; ++i) {
        Image scene(W, 60, pal::space1);
        if (space) scene.draw(crop(space->frames[0], 0, 200, W, 60), 0, 0);
        if (stars) scene.draw(crop(stars->frames[0], 0, 40, W, 60), 0, 0);
        if (areas[i])
            if (const SpriteArt* a = find_sprite(set, areas[i])) scene.draw(a->frames[0], 0, 0);
        Image small = downscale(scene, 170, 20);
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 170; ++x) {
                const float d = std::abs(float(x) - 85.0f) / 85.0f;
                small.set(x, y, scaled(small.at(x, y), 0.55f + 0.45f * d));
            }
        Image img(176, 26);
        stamp(img, small, 3, 3);
        frames.push_back(img);
    }
    return frames;
}

// One half of the gate: a steel blast door; the halves meet in the middle of the view, where a
// hazard-striped edge and half of the warden's emblem sit.
Image gate_half(bool right) {
    Image img(120, 400);
    const Argb c0 = pal::op(0x10131E), c1 = pal::op(0x181D2C), c2 = pal::op(0x22293C), c3 = pal::op(0x303A52),
               c4 = pal::op(0x4A5878);
    fill_rect(img, 0, 0, 120, 400, c1);
    // Panels: a column of plates with bevels lit from the upper left.
    const int rows[7] = {0, 48, 136, 168, 232, 264, 400};
    for (int r = 0; r < 6; ++r) {
        const int y0 = rows[r] + 2, y1 = rows[r + 1] - 2;
        const int x0 = right ? 14 : 4, x1 = right ? 116 : 106;
        fill_rect(img, x0, y0, x1, y1, r % 2 ? c1 : c2);
        fill_rect(img, x0, y0, x1, y0 + 1, c3), fill_rect(img, x0, y0, x0 + 1, y1, c3);
        fill_rect(img, x0, y1 - 1, x1, y1, c0), fill_rect(img, x1 - 1, y0, x1, y1, c0);
        for (int bx : {x0 + 4, x1 - 5})
            for (int by : {y0 + 4, y1 - 5}) img.set(bx, by, c4), img.set(bx + 1, by + 1, c0);
        if (r % 2 == 1)
            for (int y = y0 + 6; y < y1 - 6; y += 4) fill_rect(img, x0 + 10, y, x1 - 10, y + 1, c0);
    }
    // Hazard stripes down the meeting edge, dim so the menus drawn over the gate stay readable.
    const int e0 = right ? 0 : 114, e1 = right ? 6 : 120;
    for (int y = 0; y < 400; ++y)
        for (int x = e0; x < e1; ++x) {
            const int k = ((right ? x : 120 - x) + y) / 5;
            img.set(x, y, k % 2 ? pal::gold0 : pal::ink);
        }
    for (int y = 0; y < 400; ++y) img.set(right ? 6 : 113, y, c3), img.set(right ? 7 : 112, y, c0);
    // Half of the emblem: a ring with a wing, centred on the seam at mid height.
    const float cx = right ? 0.0f : 120.0f, cy = 200.0f;
    for (int y = 150; y < 250; ++y)
        for (int x = 0; x < 120; ++x) {
            const float d = dist2d(float(x) + 0.5f - cx, float(y) + 0.5f - cy);
            if (d < 30.0f) img.set(x, y, d < 26.0f ? c2 : c4);
            if (d >= 30.0f && d < 32.0f) img.set(x, y, c0);
            if (d < 24.0f && d >= 22.0f) img.set(x, y, c3);
        }
    // The wing: three swept feathers reaching out from the ring.
    for (int k = 0; k < 3; ++k) {
        const float y0 = 186.0f + float(k) * 9.0f, len = 34.0f - float(k) * 8.0f;
        std::vector<Pt> feather = {{cx, y0}, {cx, y0 + 6}, {cx + (right ? 1 : -1) * (22 + len), y0 + 2},
                                   {cx + (right ? 1 : -1) * (18 + len), y0 - 3}};
        polygon(img, feather, k == 0 ? c4 : c3);
    }
    return img;
}

// The pause button (origin top-left): a translucent rounded square with two bars.
Image pause_btn_image() {
    Image img(24, 24);
    plate(img, 0, 0, 24, 24, with_alpha(pal::night, 170), false);
    fill_rect(img, 8, 7, 11, 17, pal::steel3);
    fill_rect(img, 13, 7, 16, 17, pal::steel3);
    fill_rect(img, 10, 8, 11, 17, pal::steel1);
    fill_rect(img, 15, 8, 16, 17, pal::steel1);
    return img;
}

// The title's options button (origin top-left): the pause button's plate with a gear of eight
// teeth on it.
Image gear_image() {
    Image img(22, 22);
    plate(img, 0, 0, 22, 22, with_alpha(pal::night, 170), false);
    constexpr float pi = 3.14159265f;
    for (int y = 2; y < 20; ++y)
        for (int x = 2; x < 20; ++x) {
            const float dx = float(x) - 10.5f, dy = float(y) - 10.5f, r = dist2d(dx, dy);
            // A tooth wherever the angle lies in the first half of one of eight sectors.
            const float a = std::atan2(dy, dx) + pi + pi / 16;
            const bool tooth = std::fmod(a * 8 / (2 * pi), 1.f) < 0.5f;
            if (r < 2.2f) continue;  // the axle's hole
            if (r < 5.5f || (tooth && r < 7.5f)) img.set(x, y, r < 4.f ? pal::steel1 : pal::steel3);
        }
    return img;
}

// The bonus panel (origin top-centre; rows of text from y + 10 to y + 125).
Image waku_image() {
    Image img(208, 140);
    plate(img, 0, 0, 208, 140, with_alpha(pal::night, 215), false);
    for (int x = 6; x < 202; ++x) img.set(x, 4, with_alpha(pal::steel1, 170)), img.set(x, 135, with_alpha(pal::steel0, 200));
    for (int c = 0; c < 4; ++c) {
        const int x = c % 2 ? 200 : 4, y = c / 2 ? 132 : 4;
        fill_rect(img, x, y, x + 4, y + 4, pal::gold2);
        img.set(x + 3, y + 3, pal::gold0);
    }
    return img;
}

// ---- the title logo ------------------------------------------------------------------------

// Letters of the menu font grown 3 x into a mask.
Image lettering(const FontArt& font, const std::string& text, int scale, int spacing) {
    int w = 0, h = 0;
    for (char ch : text) {
        const Glyph& g = font.glyphs[static_cast<unsigned char>(ch)];
        w += (std::max(7, g.xoffset + g.image.width) + spacing) * scale;
        h = std::max(h, (g.yoffset + g.image.height) * scale);
    }
    w -= spacing * scale;
    Image img(std::max(1, w), std::max(1, h));
    int pen = 0;
    for (char ch : text) {
        const Glyph& g = font.glyphs[static_cast<unsigned char>(ch)];
        const Image big = scale_nearest(g.image, scale);
        stamp(img, big, pen + g.xoffset * scale, g.yoffset * scale);
        pen += (std::max(7, g.xoffset + g.image.width) + spacing) * scale;
    }
    return img;
}

// Colours the letters with a ramp from top to bottom, lights their upper-left edges and shades
// their lower-right ones.
void metal_letters(Image& img, std::initializer_list<Argb> ramp, Argb edge_lit, Argb edge_dark) {
    const Image mask = img;
    auto solid = [&](int x, int y) { return mask.inside(x, y) && alpha(mask.at(x, y)); };
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            if (!solid(x, y)) continue;
            const float t = 1.0f - float(y) / float(std::max(1, img.height - 1));
            Argb c = ramp_pick(ramp, t * 0.999f);
            if (!solid(x - 1, y) || !solid(x, y - 1)) c = edge_lit;
            else if (!solid(x + 1, y) || !solid(x, y + 1)) c = edge_dark;
            img.set(x, y, c);
        }
}

std::vector<Image> title_frames(const ArtSet& set) {
    const FontArt* font = nullptr;
    for (const FontArt& f : set.fonts)
        if (f.name == "font_menu") font = &f;
    const int w = 224, h = 72;
    Image base(w, h);
    if (font) {
        Image sky = lettering(*font, "SKY", 3, 2);
        metal_letters(sky, {pal::gold1, pal::gold2, pal::gold2, pal::gold3}, pal::op(0xFFF4D0), pal::gold0);
        Image warden = lettering(*font, "WARDEN", 3, 2);
        metal_letters(warden, {pal::steel1, pal::steel2, pal::steel3, pal::white}, pal::white, pal::steel0);
        // A horizon line through WARDEN, cut in the glass colour.
        for (int x = 0; x < warden.width; ++x)
            for (int y : {13, 14})
                if (alpha(warden.at(x, y))) warden.set(x, y, pal::glass1);
        Image letters(w, h);
        const int sx = (w - sky.width) / 2, wx = (w - warden.width) / 2;
        stamp(letters, sky, sx, 3);
        stamp(letters, warden, wx, 38);
        // Gold wings spreading from SKY.
        for (int side = 0; side < 2; ++side) {
            const float dir = side == 0 ? -1.0f : 1.0f;
            const float root = side == 0 ? float(sx) - 4.0f : float(sx + sky.width) + 4.0f;
            for (int k = 0; k < 4; ++k) {
                const float y0 = 8.0f + float(k) * 6.0f, len = 44.0f - float(k) * 9.0f;
                polygon(letters, {{root, y0}, {root, y0 + 4}, {root + dir * len, y0 + 1.5f}, {root + dir * (len - 6), y0 - 1.5f}},
                        k == 0 ? pal::gold3 : k == 1 ? pal::gold2 : pal::gold1);
            }
        }
        // A thick ink outline and a drop shadow lift the letters off any backdrop.
        Image shadow = letters;
        recolor(shadow, pal::op(0x06060E));
        outline(letters, pal::ink, true);
        outline(shadow, pal::op(0x06060E), true);
        outline(shadow, pal::op(0x06060E), true);
        stamp(base, shadow, 2, 2);
        stamp(base, letters, 0, 0);
    }
    std::vector<Image> frames = {base};
    // After a press: a flash, then a shine sweeping left to right.
    for (int f = 1; f <= 5; ++f) {
        Image img = base;
        const float band = -30.0f + float(f - 1) * 68.0f;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const Argb p = img.at(x, y);
                if (!alpha(p) || p == pal::ink || p == pal::op(0x06060E)) continue;
                const float d = std::abs(float(x) + float(y) * 0.6f - band);
                if (f == 1) img.set(x, y, mix(p, pal::white, 0.55f));
                else if (d < 6.0f) img.set(x, y, pal::white);
                else if (d < 12.0f) img.set(x, y, mix(p, pal::white, 0.5f));
            }
        frames.push_back(img);
    }
    return frames;
}

}  // namespace

void add_ui_art(ArtSet& set) {
    auto none = CollisionShape::none();
    set.sprites.push_back(make_sprite("spr_header", {header_image()}, none, 0, 0));
    set.sprites.push_back(make_sprite("spr_footer", {footer_image()}, none, 0, 26));
    set.sprites.push_back(make_sprite("spr_counter", {counter_image()}, none, 0, 0));
    set.sprites.push_back(make_sprite("spr_btn", btn_frames(), none, 68, 0));
    set.sprites.push_back(make_sprite("spr_btn2", btn2_frames(), none, 88, 0));
    set.sprites.push_back(make_sprite("spr_btn_st", btn_st_frames(set), none, 88, 0));
    // Both halves are drawn from x 0 when closed: the right half's picture starts 120 px right of
    // its position (origin x -120), so at rest at x 120 it is just off the view.
    const Image left = gate_half(false), right = gate_half(true);
    set.sprites.push_back(make_sprite("spr_gate01", {left}, none, 0, 0));
    set.sprites.push_back(make_sprite("spr_gate02", {right}, none, -120, 0));
    set.sprites.push_back(make_sprite("spr_gate_l", {left}, none, 0, 0));
    set.sprites.push_back(make_sprite("spr_gate_r", {right}, none, -120, 0));
    set.sprites.push_back(make_sprite("spr_pause_btn", {pause_btn_image()}, none, 0, 0));
    set.sprites.push_back(make_sprite("spr_waku", {waku_image()}, none, 104, 0));
    set.sprites.push_back(make_sprite("spr_title_word", title_frames(set), none));
    // Pictures added later come last: a picture's number is part of the state every replay
    // hashes (an entity's spname), so the ones before it keep theirs.
    set.sprites.push_back(make_sprite("spr_gear", {gear_image()}, none, 0, 0));
}

}  // namespace sw::art
