// The flying and special enemy kinds. Bodies are shapes lit from the upper left with 3-4 steps
// of their ramp, outlined in INK; kinds that face their heading are drawn pointing right.
#include <algorithm>
#include <cmath>

#include "art/builders.hpp"
#include "art/paint.hpp"
#include "art/palette.hpp"

namespace sw::art {

namespace {

constexpr std::initializer_list<Argb> kGun = {pal::gun0, pal::gun1, pal::gun2, pal::gun3};
constexpr std::initializer_list<Argb> kCrim = {pal::crim0, pal::crim1, pal::crim2, pal::crim3};
constexpr std::initializer_list<Argb> kJade = {pal::jade0, pal::jade1, pal::jade2, pal::jade3};
constexpr std::initializer_list<Argb> kGold = {pal::gold0, pal::gold1, pal::gold2, pal::gold3};

// The left half of an outline, listed from the top of the centre line round the left side to
// its bottom; the right half is its mirror about x = cx.
std::vector<Pt> mirrored(const std::vector<Pt>& left, float cx) {
    std::vector<Pt> all = left;
    for (auto it = left.rbegin(); it != left.rend(); ++it)
        if (std::abs(it->x - cx) > 0.01f) all.push_back({2 * cx - it->x, it->y});
    return all;
}

void part_mask(Image& img, const Image& mask, std::initializer_list<Argb> ramp, float bevel, float bias = 0) {
    Image layer(img.width, img.height);
    shade_bevel(layer, mask, ramp, bevel, bias);
    stamp(img, layer, 0, 0);
}

// A small glowing light: a bright pixel pair with a darker base.
void lamp(Image& img, int x, int y, Argb hot, Argb base, int size = 2) {
    fill_rect(img, x, y, x + size, y + size, base);
    img.set(x, y, hot);
    if (size > 2) fill_rect(img, x, y, x + size - 1, y + size - 1, hot);
}

// ---- flying kinds ----------------------------------------------------------------------------

// The base enemy: a small drone ball with a crimson band and an amber eye.
Image base_enemy() {
    Image img(16, 16);
    shade_ball(img, 8, 8, 6.5f, kGun);
    fill_rect(img, 2, 8, 14, 10, pal::crim1);
    fill_rect(img, 2, 8, 8, 9, pal::crim2);
    lamp(img, 7, 9, pal::amber1, pal::amber0, 2);
    return inked(img);
}

// enemy01, the diver: a crimson arrowhead nosing down, wingtip lamps blinking.
std::vector<Image> enemy01_frames() {
    std::vector<Image> frames;
    for (int f = 0; f < 2; ++f) {
        Image img(20, 20);
        bevel_part(img, mirrored({{10, 7}, {6, 3}, {1.5f, 2}, {2.5f, 7}, {8, 18.5f}, {10, 18.5f}}, 10), kCrim, 2.5f);
        bevel_part(img, mirrored({{10, 4}, {8.5f, 6}, {8.5f, 13}, {10, 16}}, 10), kGun, 1.5f, 0.1f);
        lamp(img, 9, 12, pal::amber1, pal::amber0, 2);
        const Argb tip = f == 0 ? pal::amber1 : pal::crim0;
        img.set(3, 4, tip), img.set(16, 4, tip);
        frames.push_back(inked(img));
    }
    return frames;
}

// enemy02, the U-turner: a spinning crimson ring broken by three notches round a gunmetal hub
// and an amber core; the notches make the spin visible.
std::vector<Image> spinner_frames() {
    std::vector<Image> frames;
    for (int f = 0; f < 2; ++f) {
        Image img(20, 20);
        Image rim(20, 20);
        ring(rim, 10, 10, 5.5f, 9.0f, pal::white);
        for (int k = 0; k < 3; ++k) {
            const float a = float(k) * 2.0944f - 1.5708f;
            const float c = std::cos(a), sn = std::sin(a), c2 = std::cos(a + 0.45f), s2 = std::sin(a + 0.45f);
            polygon(rim, {{10 + c * 4, 10 + sn * 4}, {10 + c * 10.5f, 10 + sn * 10.5f}, {10 + c2 * 10.5f, 10 + s2 * 10.5f},
                          {10 + c2 * 4, 10 + s2 * 4}},
                    0);
        }
        part_mask(img, rim, kCrim, 2.0f);
        Image hub(20, 20);
        shade_ball(hub, 10, 10, 4.6f, kGun);
        stamp(img, hub, 0, 0);
        disc(img, 10, 10, 2.2f, f == 0 ? pal::amber0 : pal::amber1);
        img.set(9, 9, f == 0 ? pal::amber1 : pal::white);
        frames.push_back(inked(img));
    }
    return frames;
}

// enemy03, the zigzagger: a jade pod between two gunmetal side pods.
std::vector<Image> enemy03_frames() {
    std::vector<Image> frames;
    for (int f = 0; f < 2; ++f) {
        Image img(22, 18);
        bevel_part(img, {{1.5f, 3}, {5.5f, 1.5f}, {6.5f, 14}, {4, 16.5f}, {1.5f, 14}}, kGun, 1.5f);
        bevel_part(img, {{20.5f, 3}, {16.5f, 1.5f}, {15.5f, 14}, {18, 16.5f}, {20.5f, 14}}, kGun, 1.5f);
        fill_rect(img, 5, 7, 17, 10, pal::gun1);
        fill_rect(img, 5, 7, 17, 8, pal::gun2);
        bevel_part(img, mirrored({{11, 2}, {8, 3.5f}, {7.5f, 12}, {9.5f, 16}, {11, 16}}, 11), kJade, 2.0f);
        lamp(img, 10, 10, pal::amber1, pal::amber0, 2);
        const Argb jet = f == 0 ? pal::flame1 : pal::flame2;
        img.set(3, 0, jet), img.set(18, 0, jet);
        frames.push_back(inked(img));
    }
    return frames;
}

// enemy04, the spinning descender: a four-bladed star.
std::vector<Image> star_frames() {
    std::vector<Image> frames;
    for (int f = 0; f < 2; ++f) {
        Image img(18, 18);
        Image m(18, 18);
        for (int k = 0; k < 4; ++k) {
            const float a = float(k) * 1.5708f, ca = std::cos(a), sa = std::sin(a);
            const float cb = std::cos(a + 0.6f), sb = std::sin(a + 0.6f);
            polygon(m, {{9 + ca * 8.5f, 9 + sa * 8.5f}, {9 + cb * 3.5f, 9 + sb * 3.5f}, {9 - sa * 2.5f + ca * 1, 9 + ca * 2.5f + sa * 1},
                        {9 - ca * 1.0f, 9 - sa * 1.0f}, {9 + sa * 2.5f, 9 - ca * 2.5f}},
                    pal::white);
        }
        disc(m, 9, 9, 4.0f, pal::white);
        part_mask(img, m, kGun, 2.0f);
        disc(img, 9, 9, 2.5f, pal::crim1);
        disc(img, 8.6f, 8.6f, 1.4f, f == 0 ? pal::crim3 : pal::amber1);
        frames.push_back(inked(img));
    }
    return frames;
}

// enemy05, the homing drone, pointing right: crimson warhead, gunmetal body, tail fins.
std::vector<Image> enemy05_frames() {
    std::vector<Image> frames;
    for (int f = 0; f < 2; ++f) {
        Image img(18, 12);
        bevel_part(img, {{3, 1.5f}, {6, 4}, {6, 8}, {3, 10.5f}, {1.5f, 10.5f}, {2.5f, 6}, {1.5f, 1.5f}}, kGun, 1.5f);
        bevel_part(img, {{4, 4}, {12, 3.5f}, {12, 8.5f}, {4, 8}}, kGun, 1.5f, 0.1f);
        bevel_part(img, {{11.5f, 3.5f}, {15, 4.5f}, {16.5f, 6}, {15, 7.5f}, {11.5f, 8.5f}}, kCrim, 1.5f);
        img.set(14, 5, pal::crim3);
        const Argb jet = f == 0 ? pal::flame1 : pal::flame2;
        img.set(1, 5, jet), img.set(1, 6, f == 0 ? pal::flame0 : pal::flame1), img.set(0, 6, jet);
        frames.push_back(inked(img));
    }
    return frames;
}

// enemy06, the lunger, pointing right: a shark-nosed arrow with a glaring amber eye.
std::vector<Image> enemy06_frames() {
    std::vector<Image> frames;
    for (int f = 0; f < 2; ++f) {
        Image img(22, 16);
        bevel_part(img, {{2, 1.5f}, {9, 5}, {9, 11}, {2, 14.5f}, {5, 8}}, kGun, 1.5f);
        bevel_part(img, {{4, 6}, {13, 4}, {20.5f, 8}, {13, 12}, {4, 10}}, kCrim, 2.0f);
        fill_rect(img, 12, 7, 15, 8, pal::ink);
        lamp(img, 13, 6, f == 0 ? pal::amber1 : pal::white, pal::amber0, 2);
        img.set(3, 8, f == 0 ? pal::flame1 : pal::flame0);
        frames.push_back(inked(img));
    }
    return frames;
}

// enemy07, the armoured interceptor: a shell that opens into wings as it breaks away.
// Frames 0 and 1 the closed shell (lamps blinking), 2 a crack of light, 3-6 opening.
std::vector<Image> enemy07_frames() {
    std::vector<Image> frames;
    const float spread[7] = {0, 0, 0.5f, 1.5f, 3, 4.5f, 5.5f};
    for (int f = 0; f < 7; ++f) {
        Image img(26, 24);
        const float s = spread[f];
        // Wings unfold from under the shell.
        if (f >= 3) {
            const float reach = 2.0f + s * 1.6f;
            bevel_part(img, {{13, 8}, {13 - 4 - reach, 12}, {13 - 3 - reach, 16}, {13, 14}}, kCrim, 1.5f);
            bevel_part(img, {{13, 8}, {13 + 4 + reach, 12}, {13 + 3 + reach, 16}, {13, 14}}, kCrim, 1.5f);
        }
        bevel_part(img, {{12 - s, 2}, {5 - s, 5}, {3.5f - s, 12}, {6 - s, 19}, {12 - s, 21.5f}}, kGun, 2.0f);
        bevel_part(img, {{14 + s, 2}, {21 + s, 5}, {22.5f + s, 12}, {20 + s, 19}, {14 + s, 21.5f}}, kGun, 2.0f, -0.05f);
        if (f >= 2) {
            // The core shows between the plates.
            fill_rect(img, 12 - int(s), 4, 14 + int(s), 20, pal::crim1);
            fill_rect(img, 12, 9, 14, 15, f >= 4 ? pal::amber1 : pal::amber0);
        } else {
            fill_rect(img, 12, 3, 14, 21, pal::gun0);
        }
        const Argb l = f == 1 ? pal::amber1 : pal::crim2;
        img.set(int(6 - s), 12, l), img.set(int(19 + s), 12, l);
        frames.push_back(inked(img));
    }
    return frames;
}

// enemy08, the bonus carrier: a golden saucer whose ring of lamps runs round in six steps,
// with a green crystal dome hinting at the treasure inside.
std::vector<Image> enemy08_frames() {
    std::vector<Image> frames;
    for (int f = 0; f < 6; ++f) {
        Image img(38, 38);
        Image hull(38, 38);
        disc(hull, 19, 19, 17.0f, pal::white);
        part_mask(img, hull, kGold, 4.0f);
        ring(img, 19, 19, 11.0f, 12.2f, pal::gold0);
        for (int k = 0; k < 6; ++k) {
            const float a = float(k) * 1.0472f + float(f) * 0.1745f;
            const int x = int(std::lround(19 + std::cos(a) * 14.2f - 1)), y = int(std::lround(19 + std::sin(a) * 14.2f - 1));
            const bool lit = k == f;
            lamp(img, x, y, lit ? pal::white : pal::amber1, lit ? pal::amber1 : pal::amber0, 2);
        }
        Image dome(38, 38);
        shade_ball(dome, 19, 19, 8.5f, {pal::gem0, pal::gem1, pal::gem2, pal::gem3});
        stamp(img, dome, 0, 0);
        polygon(img, {{19, 12}, {23, 19}, {19, 26}, {15, 19}}, pal::gem2);
        polygon(img, {{19, 12}, {19, 26}, {15, 19}}, pal::gem3);
        img.set(16, 16, pal::white);
        frames.push_back(inked(img));
    }
    return frames;
}

// enemy09l, the left pincer: a jade claw "(" opening toward its partner; enemy09r mirrors it.
Image pincer_mask() {
    Image m(20, 20);
    disc(m, 12, 10, 9.0f, pal::white);
    Image cut(20, 20);
    disc(cut, 15, 10, 6.5f, pal::white);
    for (size_t i = 0; i < m.pixels.size(); ++i)
        if (alpha(cut.pixels[i])) m.pixels[i] = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 17; x < 20; ++x) m.set(x, y, 0);
    return m;
}

Image pincer(bool right) {
    Image m = pincer_mask();
    if (right) m = flip_x(m);
    Image img(20, 20);
    part_mask(img, m, kJade, 2.5f);
    const int x = right ? 16 : 3;
    lamp(img, x, 9, pal::amber1, pal::amber0, 2);
    // Teeth along the claw's tips.
    const int tx = right ? 4 : 14;
    img.set(tx, 3, pal::jade3), img.set(tx, 16, pal::jade1);
    return inked(img);
}

// enemy10, the fan shooter: a wide gun platform; frame 1 shows its four muzzles glowing hot
// just before and after each volley.
std::vector<Image> enemy10_frames() {
    std::vector<Image> frames;
    for (int f = 0; f < 2; ++f) {
        Image img(30, 24);
        bevel_part(img, mirrored({{15, 2}, {9, 3}, {2, 8}, {1.5f, 14}, {5, 19}, {11, 21.5f}, {15, 21.5f}}, 15), kGun,
                   3.0f);
        bevel_part(img, mirrored({{15, 5}, {11, 6.5f}, {10.5f, 14}, {13, 17}, {15, 17}}, 15), kCrim, 2.0f);
        lamp(img, 14, 10, pal::amber1, pal::amber0, 2);
        const int mx[4] = {3, 8, 20, 25}, my[4] = {15, 19, 19, 15};
        for (int k = 0; k < 4; ++k) {
            fill_rect(img, mx[k], my[k], mx[k] + 2, my[k] + 2, pal::ink);
            if (f == 1) {
                img.set(mx[k], my[k], pal::white);
                img.set(mx[k] + 1, my[k], pal::mag_glow);
                img.set(mx[k], my[k] + 1, pal::mag_core);
                img.set(mx[k] + 1, my[k] + 1, pal::mag_core);
            }
        }
        frames.push_back(inked(img));
    }
    return frames;
}

// enemy11, the converger: a wasp craft with gold-striped wings that beat between two frames.
std::vector<Image> enemy11_frames() {
    std::vector<Image> frames;
    for (int f = 0; f < 2; ++f) {
        Image img(22, 22);
        const float w = f == 0 ? 0.0f : 1.5f;
        bevel_part(img, {{10, 5}, {1.5f + w, 3}, {2.5f + w, 10}, {10, 12}}, kGold, 1.5f);
        bevel_part(img, {{12, 5}, {20.5f - w, 3}, {19.5f - w, 10}, {12, 12}}, kGold, 1.5f);
        bevel_part(img, mirrored({{11, 1.5f}, {8.5f, 4}, {8, 13}, {10, 20.5f}, {11, 20.5f}}, 11), kCrim, 2.0f);
        for (int y : {9, 13, 16}) fill_rect(img, 9, y, 13, y + 1, pal::crim0);
        lamp(img, 10, 4, pal::amber1, pal::amber0, 2);
        frames.push_back(inked(img));
    }
    return frames;
}

// ---- special kinds ---------------------------------------------------------------------------

// enemyblock: an armoured block; 0 hatch closed, 1 open with the gun glowing, 2 broken.
std::vector<Image> block_frames() {
    std::vector<Image> frames;
    for (int f = 0; f < 3; ++f) {
        Image img(28, 28);
        Image m(28, 28);
        fill_rect(m, 2, 2, 26, 26, pal::white);
        if (f == 2) {
            polygon(m, {{18, 1}, {27, 1}, {27, 11}, {22, 7}}, 0);
            polygon(m, {{1, 20}, {6, 27}, {1, 27}}, 0);
        }
        part_mask(img, m, f == 2 ? std::initializer_list<Argb>{pal::smoke1, pal::gun0, pal::gun1, pal::gun2} : kGun, 3.0f);
        for (int x : {5, 22}) img.set(x, 5, pal::gun3), img.set(x, 22, pal::gun0);
        if (f == 0) {
            fill_rect(img, 9, 9, 19, 19, pal::gun1);
            fill_rect(img, 9, 9, 19, 10, pal::gun3);
            fill_rect(img, 9, 9, 10, 19, pal::gun2);
            fill_rect(img, 13, 9, 15, 19, pal::gun0);
            fill_rect(img, 9, 13, 19, 15, pal::gun0);
        } else if (f == 1) {
            fill_rect(img, 9, 9, 19, 19, pal::ink);
            disc(img, 14, 14, 3.5f, pal::crim1);
            disc(img, 14, 14, 2.2f, pal::amber1);
            img.set(13, 13, pal::white);
        } else {
            fill_rect(img, 9, 9, 19, 19, pal::ink);
            line(img, 4, 12, 10, 15, pal::ink), line(img, 17, 18, 23, 24, pal::ink), line(img, 14, 4, 12, 9, pal::ink);
            img.set(12, 13, pal::fire3), img.set(15, 16, pal::fire4);
        }
        frames.push_back(inked(img));
    }
    return frames;
}

// eye: a great mechanical eye in a bolted ring; it spins, so it is drawn round.
Image eye_image() {
    Image img(34, 34);
    Image housing(34, 34);
    disc(housing, 17, 17, 15.5f, pal::white);
    part_mask(img, housing, kGun, 3.5f);
    for (int k = 0; k < 8; ++k) {
        const float a = float(k) * 0.7854f + 0.39f;
        const int x = int(std::lround(17 + std::cos(a) * 13.2f)), y = int(std::lround(17 + std::sin(a) * 13.2f));
        img.set(x, y, pal::gun3), img.set(x, y + 1, pal::gun0);
    }
    Image ball(34, 34);
    shade_ball(ball, 17, 17, 10.5f, {pal::op(0x6A6478), pal::op(0xA9A1B8), pal::op(0xDAD4E4), pal::op(0xF4F0FA)});
    stamp(img, ball, 0, 0);
    ring(img, 17, 17, 10.5f, 11.5f, pal::ink);
    disc(img, 17.5f, 17.5f, 6.5f, pal::crim1);
    disc(img, 17, 17, 5.2f, pal::crim2);
    ring(img, 17.5f, 17.5f, 5.0f, 6.5f, pal::amber0);
    disc(img, 17.5f, 17.5f, 3.0f, pal::ink);
    fill_rect(img, 14, 13, 16, 15, pal::white);
    return inked(img);
}

// hebi: one segment of the snake, facing right: a jade plate with spines above and below.
Image hebi_image() {
    // Spines behind, swept back against the direction of travel; the outlined body over them.
    Image img(18, 20);
    bevel_part(img, {{2.5f, 1.2f}, {11, 5}, {9, 8}, {5, 7}}, kJade, 1.2f, 0.1f);
    bevel_part(img, {{2.5f, 18.8f}, {11, 15}, {9, 12}, {5, 13}}, kJade, 1.2f, -0.1f);
    outline(img, pal::ink);
    Image body(18, 20), m(18, 20);
    ellipse(m, 9.5f, 10, 7.0f, 5.6f, pal::white);
    part_mask(body, m, kJade, 3.0f);
    fill_rect(body, 5, 6, 6, 14, pal::jade0);
    fill_rect(body, 11, 7, 13, 13, pal::jade1);
    fill_rect(body, 13, 8, 15, 12, pal::amber0);
    body.set(13, 8, pal::amber1), body.set(14, 9, pal::amber1);
    outline(body, pal::ink);
    stamp(img, body, 0, 0);
    return inked(img);
}

// iwa: a tumbling rock; frame 1 is the rock turned a quarter, lit again from the upper left.
std::vector<Image> rock_frames() {
    Image m(24, 24);
    polygon(m, {{5, 3}, {13, 1.5f}, {20, 4}, {22.5f, 12}, {19, 20}, {11, 22.5f}, {3, 18}, {1.5f, 10}}, pal::white);
    const std::initializer_list<Argb> ramp = {pal::op(0x2E2420), pal::op(0x54443A), pal::op(0x7E6A58), pal::op(0xA89078)};
    std::vector<Image> frames;
    for (int f = 0; f < 2; ++f) {
        Image mm = f == 0 ? m : rotate90(m);
        Image img(24, 24);
        part_mask(img, mm, ramp, 4.0f);
        // Pits, lit on their far side.
        const float pits[3][3] = {{9, 9, 2.2f}, {15, 14, 2.8f}, {8, 16, 1.6f}};
        for (const auto& p : pits) {
            const float px = f == 0 ? p[0] : 23 - p[1], py = f == 0 ? p[1] : p[0];
            disc(img, px, py, p[2], pal::op(0x2E2420));
            disc(img, px + 0.7f, py + 0.7f, p[2] - 0.9f, pal::op(0x54443A));
        }
        frames.push_back(inked(img));
    }
    return frames;
}

// razaro1-4: the four-piece enemy. The whole body is a round crimson crab 60 x 60 with claws on
// its diagonals and an amber core, lit as one; each piece is one quarter of it, with its origin
// at the body's centre, so the four meet exactly when they stand on the same point.
Image razaro_body() {
    Image img(60, 60);
    Image m(60, 60);
    disc(m, 30, 30, 23.5f, pal::white);
    for (int k = 0; k < 4; ++k) {
        const float a = float(k) * 1.5708f + 0.7854f;
        const float c = std::cos(a), sn = std::sin(a), px = -sn, py = c;
        polygon(m, {{30 + c * 18 + px * 6, 30 + sn * 18 + py * 6}, {30 + c * 28.5f + px * 3.5f, 30 + sn * 28.5f + py * 3.5f},
                    {30 + c * 30 - px * 0.5f, 30 + sn * 30 - py * 0.5f}, {30 + c * 25 - px * 3.0f, 30 + sn * 25 - py * 3.0f}, {30 + c * 18 - px * 6, 30 + sn * 18 - py * 6}},
                pal::white);
    }
    part_mask(img, m, kCrim, 4.0f);
    ring(img, 30, 30, 15.0f, 16.0f, pal::crim0);
    ring(img, 30, 30, 16.0f, 17.0f, pal::crim2);
    Image socket(60, 60);
    shade_ball(socket, 30, 30, 10.0f, kGun, -0.1f);
    stamp(img, socket, 0, 0);
    Image core(60, 60);
    shade_ball(core, 30, 30, 6.5f, {pal::amber0, pal::amber1, pal::fire1, pal::white});
    stamp(img, core, 0, 0);
    for (int k = 0; k < 8; ++k) {
        const float a = float(k) * 0.7854f;
        img.set(int(30 + std::cos(a) * 20.5f), int(30 + std::sin(a) * 20.5f), pal::crim0);
    }
    return img;
}

Image razaro_piece(int quarter) {
    const Image body = razaro_body();
    const int x0 = (quarter == 1 || quarter == 3) ? 30 : 0, y0 = (quarter == 2 || quarter == 3) ? 30 : 0;
    Image img = crop(body, x0, y0, 30, 30);
    // The seams keep a pixel free for the pieces' own outlines.
    for (int k = 0; k < 30; ++k) {
        img.set(x0 == 0 ? 29 : 0, k, 0);
        img.set(k, y0 == 0 ? 29 : 0, 0);
    }
    return inked(img);
}

// ushi: a cow grazing in the colony's fields, seen from above; frame 1 has its head down.
std::vector<Image> ushi_frames() {
    std::vector<Image> frames;
    const Argb hide = pal::op(0xE8E2D8), shade = pal::op(0xB4AC9E), patch = pal::op(0x2A2226);
    for (int f = 0; f < 2; ++f) {
        Image img(24, 14);
        ellipse(img, 11, 7, 7.5f, 4.8f, shade);
        ellipse(img, 10.5f, 6.3f, 6.8f, 4.0f, hide);
        ellipse(img, 8, 5, 2.2f, 1.6f, patch);
        ellipse(img, 13, 8.5f, 2.4f, 1.4f, patch);
        const float hx = f == 0 ? 19.5f : 20.5f;
        ellipse(img, hx, 7, 2.6f, 2.2f, hide);
        fill_rect(img, int(hx) + 1, 6, int(hx) + 3, 8, pal::op(0xE8A0A0));
        img.set(int(hx) - 1, 4, shade), img.set(int(hx) - 1, 9, shade);  // ears
        line(img, 3, 7, 1, 9, patch);                                    // tail
        frames.push_back(inked(img));
    }
    return frames;
}

}  // namespace

void add_enemy_art(ArtSet& set) {
    auto add = [&](const char* name, std::vector<Image> frames, CollisionShape shape) {
        set.sprites.push_back(make_sprite(name, std::move(frames), shape));
    };
    add("spr_enemy", {base_enemy()}, CollisionShape::circle(0, 0, 6));
    add("spr_enemy01", enemy01_frames(), CollisionShape::box(-7, -7, 7, 7));
    add("spr_enemy02", spinner_frames(), CollisionShape::circle(0, 0, 8));
    add("spr_enemy03", enemy03_frames(), CollisionShape::box(-9, -7, 9, 7));
    add("spr_enemy04", star_frames(), CollisionShape::circle(0, 0, 7));
    add("spr_enemy05", enemy05_frames(), CollisionShape::rotbox(-7, -3.5f, 7, 3.5f));
    add("spr_enemy06", enemy06_frames(), CollisionShape::rotbox(-8, -5, 9, 5));
    add("spr_enemy07", enemy07_frames(), CollisionShape::box(-9, -9, 9, 9));
    add("spr_enemy08", enemy08_frames(), CollisionShape::circle(0, 0, 16));
    add("spr_enemy09l", {pincer(false)}, CollisionShape::box(-7, -8, 6, 8));
    add("spr_enemy09r", {pincer(true)}, CollisionShape::box(-6, -8, 7, 8));
    add("spr_enemy10", enemy10_frames(), CollisionShape::box(-13, -9, 13, 9));
    add("spr_enemy11", enemy11_frames(), CollisionShape::box(-8, -8, 8, 8));
    add("spr_enemyblock", block_frames(), CollisionShape::box(-12, -12, 12, 12));
    add("spr_eye", {eye_image()}, CollisionShape::circle(0, 0, 15));
    add("spr_hebi", {hebi_image()}, CollisionShape::circle(0, 0, 6.5f));
    add("spr_iwa", rock_frames(), CollisionShape::circle(0, 0, 9.5f));
    // The four pieces share the body's centre as origin.
    const float ox[4] = {30, 0, 30, 0}, oy[4] = {30, 30, 0, 0};
    const CollisionShape shapes[4] = {CollisionShape::box(-28, -28, -2, -2), CollisionShape::box(2, -28, 28, -2),
                                      CollisionShape::box(-28, 2, -2, 28), CollisionShape::box(2, 2, 28, 28)};
    for (int q = 0; q < 4; ++q)
        set.sprites.push_back(make_sprite("spr_razaro" + std::to_string(q + 1), {razaro_piece(q)}, shapes[q], ox[q], oy[q]));
    add("spr_ushi", ushi_frames(), CollisionShape::none());
}

}  // namespace sw::art
