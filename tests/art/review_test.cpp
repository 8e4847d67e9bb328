// Writes the whole art set out for looking at it, when SW_ART_REVIEW names a directory: the
// export, zoomed sheets of each family, and mock play scenes over every area backdrop.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "art/art.hpp"
#include "art/paint.hpp"

namespace {

using sw::Image;

// Paints pictures of the finished art for a person to look at and writes them as PNG files. The
// test at the end builds the set once, exports it, and hands the same set to the scene, menu and
// zoom painters. Those find sprites by exact name through a linear search that returns null when
// nothing matches. The scenes paint back to front through put on a 240 by 400 canvas, then double
// it, so the order of their calls decides what covers what. The returned pointers lead into the
// set, which has to outlive them.
const sw::SpriteArt* find(const sw::ArtSet& art, const std::string& name) {
    for (const sw::SpriteArt& s : art.sprites)
        if (s.info.name == name) return &s;
    return nullptr;
}

// The named sprites' frames, scaled, one sprite per row, on a dark backdrop.
Image zoom_sheet(const sw::ArtSet& art, const std::vector<std::string>& names, int k, uint32_t bg) {
    // "name" shows every frame, "name#3" only frame 3.
    struct Row {
        // Points into the art set rather than owning a sprite, so the rows are good only while
        // that set lives.
        const sw::SpriteArt* s;
        int first, count;
    };
    std::vector<Row> rows;
    for (const std::string& n : names) {
        // Without a '#' this is npos, and substr(0, npos) then yields the whole name.
        // "spr_player#3" splits into "spr_player" and frame 3.
        const size_t hash = n.find('#');
        const sw::SpriteArt* s = find(art, n.substr(0, hash));
        // An unknown name simply gets no row, so a misspelt one shows up as a shorter sheet and
        // not as an error.
        if (!s) continue;
        if (hash == std::string::npos) rows.push_back({s, 0, s->info.frames});
        else rows.push_back({s, std::stoi(n.substr(hash + 1)), 1});
    }
    // Starts with the 8-pixel margin at the left and top; each cell then brings its own gap of 8
    // to the right and below. Three 16 by 16 frames at k = 6 need 8 + 3 * (96 + 8) = 320 across
    // and 8 + 96 + 8 = 112 down.
    int w = 8, h = 8;
    for (const Row& r : rows) {
        w = std::max(w, 8 + r.count * (r.s->info.width * k + 8));
        h += r.s->info.height * k + 8;
    }
    Image sheet(w, h, 0xFF101018u);
    int y = 8;
    for (const Row& r : rows) {
        for (int f = 0; f < r.count; ++f) {
            // Repeats the arithmetic that sized the sheet above; change both together or cells
            // will run off the edge.
            const int x = 8 + f * (r.s->info.width * k + 8);
            // Only the cell takes bg, so the sprite's full bounds stand out against the darker
            // gaps, even where its pixels are transparent.
            sw::art::fill_rect(sheet, x, y, x + r.s->info.width * k, y + r.s->info.height * k, bg);
            sheet.draw(sw::art::scale_nearest(r.s->frames[size_t(r.first + f)], k), x, y);
        }
        y += r.s->info.height * k + 8;
    }
    return sheet;
}

// Draws a sprite frame at (x, y) by its origin, tinted (multiplied) and optionally added.
void put(Image& dst, const sw::SpriteArt& s, int frame, float x, float y, uint32_t tint = 0xFFFFFF,
         bool additive = false) {
    // The frame number wraps, so frame 2 of a two-frame sprite shows frame 0. The sprite needs at
    // least one frame, as the count is the divisor.
    const Image& img = s.frames[size_t(frame) % s.frames.size()];
    const int x0 = int(std::lround(x - s.info.xorigin)), y0 = int(std::lround(y - s.info.yorigin));
    for (int j = 0; j < img.height; ++j)
        for (int i = 0; i < img.width; ++i) {
            uint32_t p = img.at(i, j);
            const uint32_t a = p >> 24;
            // Lets sprites hang over the canvas edges. The additive path below indexes dst.pixels
            // directly and relies on this bounds check.
            if (!a || !dst.inside(x0 + i, y0 + j)) continue;
            // Scales one channel by the matching tint channel. Tint 0x00FFFF removes red and keeps
            // green and blue; tint 0 leaves a black shape with its alpha untouched, which is how
            // the shadows are made.
            auto ch = [&](uint32_t v, int sh) { return ((v >> sh) & 0xFF) * ((tint >> sh) & 0xFF) / 255; };
            p = (a << 24) | (ch(p, 16) << 16) | (ch(p, 8) << 8) | ch(p, 0);
            if (!additive) {
                dst.blend(x0 + i, y0 + j, p);
                continue;
            }
            // A reference, so the assignment below writes straight into the canvas.
            uint32_t& d = dst.pixels[size_t(y0 + j) * size_t(dst.width) + size_t(x0 + i)];
            // Weights the source by its alpha and caps the sum. With 200 on the canvas and 100 at
            // alpha 128, 100 * 128 / 255 = 50 gives 250; at alpha 255 the sum of 300 stops at 255.
            auto add = [&](int sh) { return std::min<uint32_t>(255, ((d >> sh) & 0xFF) + ((p >> sh) & 0xFF) * a / 255); };
            d = 0xFF000000u | (add(16) << 16) | (add(8) << 8) | add(0);
        }
}

// A still of play over one area backdrop: ship, shots, sight, a laser, enemies, every bullet.
Image mock_scene(const sw::ArtSet& art, const std::string& backdrop) {
    Image v(240, 400, 0xFF000000u);
    // Each name used here has to exist in the set, because the result of find is dereferenced at
    // once.
    auto S = [&](const char* n) -> const sw::SpriteArt& { return *find(art, n); };
    put(v, S("bg_space"), 0, 0, 0);
    put(v, S("bg_star0"), 0, 0, 0);
    put(v, S("bg_star1"), 0, 0, 0);
    if (backdrop.starts_with("sky_")) {  // a long sky: a screen of it, a screen down
        const Image sky = sw::art::paint_sky_map(backdrop);
        Image screen(240, 400);
        // Skips 400 rows of 240 pixels and copies the next 400, which takes a map 240 wide and at
        // least 800 high. A shorter sky leaves the screen as it was constructed.
        if (sky.height >= 800) std::copy_n(sky.pixels.begin() + 400 * 240, screen.pixels.size(), screen.pixels.begin());
        v.draw(screen, 0, 0);
    } else {
        // Any other backdrop is itself a sprite name, drawn 40 pixels higher than the canvas top.
        put(v, S(backdrop.c_str()), 0, 0, -40);
    }
    // Shadows first, then bodies.
    put(v, S("spr_player"), 0, 120 + 16, 330 + 16, 0);
    put(v, S("spr_enemy08"), 2, 60 + 16, 110 + 16, 0);
    put(v, S("spr_enemy08"), 2, 60, 110);
    put(v, S("spr_enemy01"), 0, 150, 90);
    put(v, S("spr_enemy02"), 0, 190, 140);
    put(v, S("spr_enemy03"), 0, 110, 150);
    put(v, S("spr_enemy04"), 0, 40, 190);
    put(v, S("spr_enemy05"), 0, 200, 220);
    put(v, S("spr_enemy06"), 0, 160, 190);
    put(v, S("spr_enemy10"), 1, 100, 60);
    put(v, S("spr_enemy11"), 0, 210, 60, 0x000000);
    put(v, S("spr_eye"), 0, 190, 290);
    put(v, S("spr_enemyblock"), 1, 40, 280);
    put(v, S("spr_item_carrer"), 0, 120, 230);
    for (int q = 1; q <= 4; ++q) put(v, S(("spr_razaro" + std::to_string(q)).c_str()), 0, 60, 360 - 20);
    put(v, S("spr_bom"), 0, 150, 250);
    put(v, S("spr_coin"), 0, 90, 300);
    put(v, S("spr_item_l"), 0, 30, 330);
    const char* bullets[] = {"spr_bullet", "spr_bullet4", "spr_bullet2", "spr_bullet2_2", "spr_bullet5",
                             "spr_bullet_circle", "spr_bullet_m", "spr_bullet3"};
    // Shows frames 0 and 1 of each bullet in two staggered rows. Both rows end at x = 216: 20 + 7
    // * 28 and 34 + 7 * 26.
    for (int i = 0; i < 8; ++i) {
        put(v, S(bullets[i]), 0, 20 + i * 28, 250 + (i % 2) * 14);
        put(v, S(bullets[i]), 1, 34 + i * 26, 200 + (i % 3) * 10);
    }
    put(v, S("spr_bullet_l"), 0, 226, 300);
    put(v, S("spr_bullet_l2"), 0, 226, 350);
    // Goes down before the ship at the same point, so the ship stays on top of it.
    put(v, S("spr_circle"), 0, 120, 330, 0x00FFFF);
    put(v, S("spr_player"), 0, 120, 330);
    put(v, S("spr_backshot"), 0, 120, 330);
    for (int k = 0; k < 4; ++k) put(v, S("spr_shot"), 0, 115 + (k % 2) * 10, 300 - k * 20);
    put(v, S("spr_lockon"), 0, 120, 250, 0x00FFFF);
    put(v, S("spr_lock"), 2, 110, 150, 0xFF0000);
    // Steps the beam up and to the right from (134, 318) to (174, 198). Pieces 1 to 5 use the mid
    // sprite and 6 to 11 the old one, which changes to frame 1 from piece 9. Adding makes overlaps
    // brighter instead of hiding what lies beneath.
    for (int k = 1; k < 12; ++k) put(v, S(k < 6 ? "spr_hlaser_mid" : "spr_hlaser_old"), k > 8 ? 1 : 0, 130 + k * 4, 330 - k * 12, 0x00FFFF, true);
    put(v, S("spr_hlaser"), 0, 130, 330, 0x00FFFF, true);
    // The header and footer come last so that they cover any play under them. The footer is placed
    // by its origin on the bottom edge, y = 400.
    put(v, S("spr_header"), 0, 0, 0);
    put(v, S("spr_footer"), 0, 0, 400);
    return sw::art::scale_nearest(v, 2);
}

// The closed gate with the area-select screen on it, as the player sees it.
Image mock_menu(const sw::ArtSet& art) {
    Image v(240, 400, 0xFF000000u);
    auto S = [&](const char* n) -> const sw::SpriteArt& { return *find(art, n); };
    put(v, S("bg_space"), 0, 0, 0);
    put(v, S("spr_gate01"), 0, 0, 0);
    put(v, S("spr_gate02"), 0, 0, 0);
    put(v, S("spr_header"), 0, 0, 0);
    // Seven rows from y = 116 to 332. Rows 5 to 7 are tinted black, and row 2 alone gets the other
    // frame of spr_btn2.
    for (int i = 1; i <= 7; ++i) {
        put(v, S("spr_btn_st"), i, 120, 80 + 36 * i, i <= 4 ? 0xFFFFFF : 0x000000);
        put(v, S("spr_btn2"), i == 2 ? 1 : 0, 120, 80 + 36 * i);
    }
    put(v, S("spr_btn"), 0, 120, 20);
    put(v, S("spr_pause_btn"), 0, 0, 40);
    put(v, S("spr_moon"), 0, 200, 60);
    put(v, S("spr_lad2white"), 0, 0, 370);
    put(v, S("spr_lad2red"), 0, 0, 385);
    put(v, S("spr_item_msg"), 0, 60, 60);
    put(v, S("spr_waku"), 0, 120, 250);
    put(v, S("spr_title_word"), 0, 120, 300);
    return sw::art::scale_nearest(v, 2);
}

// Skips itself unless the directory is named, so an ordinary test run writes nothing. The export
// and the menu are then written each time, the scene and the zoom sheet only when their own
// variables are set.
TEST(ArtReview, ExportsForReviewWhenAsked) {
    const char* env = std::getenv("SW_ART_REVIEW");
    if (!env) GTEST_SKIP() << "set SW_ART_REVIEW=<dir> to write the art out";
    const std::string dir = env;
    std::filesystem::create_directories(dir);
    const auto t0 = std::chrono::steady_clock::now();
    const sw::ArtSet art = sw::art::build_art();
    const auto t1 = std::chrono::steady_clock::now();
    std::printf("build_art: %.1f ms, %zu sprites, %zu fonts\n",
                std::chrono::duration<double, std::milli>(t1 - t0).count(), art.sprites.size(), art.fonts.size());
    std::string error;
    EXPECT_TRUE(sw::art::export_art(art, dir, &error)) << error;

    // The value is passed on as the backdrop, so it must be a sky name starting with "sky_" or the
    // name of a sprite in the set.
    if (const char* scene = std::getenv("SW_ART_SCENE"))
        sw::write_png(dir + "/scene.png", mock_scene(art, scene));
    sw::write_png(dir + "/menu.png", mock_menu(art));
    const char* zoom = std::getenv("SW_ART_ZOOM");  // "k:bg:name,name,..." e.g. "6:24243a:spr_player"
    if (zoom) {
        std::string spec = zoom;
        // Each step reads up to the next colon and cuts that part off. "6:24243a:spr_player" gives
        // k = 6, then the background 0xFF24243A, and leaves "spr_player". A part that is not a
        // number makes stoi or stoul throw, which fails the test.
        const int k = std::stoi(spec.substr(0, spec.find(':')));
        spec = spec.substr(spec.find(':') + 1);
        const uint32_t bg = 0xFF000000u | uint32_t(std::stoul(spec.substr(0, spec.find(':')), nullptr, 16));
        spec = spec.substr(spec.find(':') + 1);
        std::vector<std::string> names;
        size_t p = 0;
        while (p <= spec.size()) {
            // The last name has no comma after it, so npos is brought down to the length. For
            // "a,b" the names end at 1 and 3, and p = 4 then ends the loop.
            const size_t q = std::min(spec.find(',', p), spec.size());
            names.push_back(spec.substr(p, q - p));
            p = q + 1;
        }
        sw::write_png(dir + "/zoom.png", zoom_sheet(art, names, k, bg));
    }
}

}  // namespace
