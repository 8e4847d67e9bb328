// The renderer through SDL's software renderer: what lands on which pixel. Small hand-made
// pictures make every expectation checkable by eye; the real art set checks the atlas.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "art/art.hpp"
#include "platform/sdl/renderer.hpp"
#include "platform/sdl/screenshot.hpp"

namespace sw::sdl {
namespace {

constexpr uint32_t opaque = 0xFF000000;
constexpr Color navy = backdrop_clear;
constexpr Color red = 0xFF0000, green = 0x00FF00, blue = 0x0000FF, white = 0xFFFFFF;

SpriteArt solid(const std::string& name, int w, int h, Color c, float xo = 0, float yo = 0) {
    SpriteArt s;
    s.info.name = name;
    s.info.width = w;
    s.info.height = h;
    s.info.xorigin = xo;
    s.info.yorigin = yo;
    s.frames.emplace_back(w, h, opaque | c);
    return s;
}

// The test's pictures, by id in this order.
enum : int { spr_red4, spr_bar, spr_tile, spr_two, spr_white };
constexpr Color bar_colors[4] = {0x110000, 0x220000, 0x330000, 0x440000};

ArtSet test_art() {
    ArtSet art;
    art.sprites.push_back(solid("red4", 4, 4, red, 2, 2));  // 4x4, origin in its middle
    SpriteArt bar = solid("bar", 4, 1, 0);                  // four columns of known colours
    for (int x = 0; x < 4; ++x) bar.frames[0].set(x, 0, opaque | bar_colors[x]);
    art.sprites.push_back(bar);
    SpriteArt tile = solid("tile", 8, 8, green);  // green with a red top-left pixel
    tile.frames[0].set(0, 0, opaque | red);
    art.sprites.push_back(tile);
    SpriteArt two = solid("two", 2, 2, green);
    two.frames.emplace_back(2, 2, opaque | blue);
    two.info.frames = 2;
    art.sprites.push_back(two);
    art.sprites.push_back(solid("white", 4, 1, white));
    FontArt font;
    font.name = "font_test";
    font.line_height = 8;
    font.glyphs['A'].image = Image(3, 5, opaque | white);
    font.glyphs['A'].advance = 4;
    font.glyphs['.'].image = Image(1, 1, opaque | white);
    font.glyphs['.'].advance = 2;
    font.glyphs['.'].yoffset = 4;  // sits on the baseline
    font.glyphs[' '].advance = 4;
    art.fonts.push_back(font);
    // A ground of 3 x 2 cells of 8: A B clear over A A B; A green and B blue, both with a red
    // top-left pixel. The top row's A B is one run of the sheet's first two tiles.
    Image ground(24, 16, 0);
    for (int cell : {0, 1, 3, 4, 5}) {
        const int cx = cell % 3 * 8, cy = cell / 3 * 8;
        const bool b = cell == 1 || cell == 5;
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) ground.set(cx + x, cy + y, opaque | (b ? blue : green));
        ground.set(cx, cy, opaque | red);
    }
    art.tile_maps.push_back(make_tile_map("ground_test", ground, 8));
    return art;
}

Color rgb(const Image& img, int x, int y) { return img.at(x, y) & 0xFFFFFF; }

DrawCommand sprite(int id, float x, float y, bool screen = true) {
    DrawSprite s;
    s.sprite = id;
    s.x = x;
    s.y = y;
    return {s, screen};
}

class Render : public ::testing::Test {
protected:
    static void SetUpTestSuite() { out_ = new OffscreenRenderer(test_art()); }
    static void TearDownTestSuite() {
        delete out_;
        out_ = nullptr;
    }
    Image draw(const DrawList& list) { return draw(Scene{}, list); }
    Image draw(const Scene& scene, const DrawList& list) {
        EXPECT_TRUE(out_->ok()) << out_->error();
        Image img = out_->render(scene, list);
        EXPECT_EQ(img.width, 240);
        EXPECT_EQ(img.height, 400);
        return img;
    }
    // The columns of row y between x0 and x1 (exclusive) that are not the clear colour.
    static std::string ink(const Image& img, int y, int x0, int x1) {
        std::string s;
        for (int x = x0; x < x1; ++x) s += rgb(img, x, y) == navy ? '.' : '#';
        return s;
    }
    static inline OffscreenRenderer* out_ = nullptr;
};

TEST_F(Render, SpritesSitOnTheirOriginAndScaleMirrorAndStrip) {
    DrawList list{sprite(spr_red4, 10, 20)};
    DrawCommand big = sprite(spr_red4, 100, 200);
    std::get<DrawSprite>(big.what).xscale = 2;
    std::get<DrawSprite>(big.what).yscale = 3;
    list.push_back(big);
    DrawCommand mirrored = sprite(spr_bar, 60, 60);
    std::get<DrawSprite>(mirrored.what).xscale = -1;
    list.push_back(mirrored);
    DrawCommand strip = sprite(spr_bar, 30, 30);
    auto& st = std::get<DrawSprite>(strip.what);
    st.part_left = 1;
    st.part_w = 2;
    st.part_h = 1;
    list.push_back(strip);
    DrawCommand second_frame = sprite(spr_two, 150, 150);
    std::get<DrawSprite>(second_frame.what).frame = 3;  // frames wrap: 3 is frame 1
    list.push_back(second_frame);
    const Image img = draw(list);

    EXPECT_EQ(ink(img, 17, 6, 14), "........");
    EXPECT_EQ(ink(img, 18, 6, 14), "..####..");  // x 8..11: the origin (2, 2) sits on (10, 20)
    EXPECT_EQ(ink(img, 21, 6, 14), "..####..");
    EXPECT_EQ(ink(img, 22, 6, 14), "........");
    EXPECT_EQ(rgb(img, 10, 20), red);
    // 2 x 3 times: 8 wide from x 96, 12 high from y 194.
    EXPECT_EQ(ink(img, 194, 94, 106), "..########..");
    EXPECT_EQ(ink(img, 205, 94, 106), "..########..");
    EXPECT_EQ(ink(img, 193, 94, 106), "............");
    EXPECT_EQ(ink(img, 206, 94, 106), "............");
    // Mirrored about its origin: spans x 56..59, colours reversed.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(rgb(img, 56 + i, 60), bar_colors[3 - i]) << i;
    EXPECT_EQ(rgb(img, 60, 60), navy);
    // A strip of columns 1 and 2, its top-left corner at (30, 30).
    EXPECT_EQ(rgb(img, 29, 30), navy);
    EXPECT_EQ(rgb(img, 30, 30), bar_colors[1]);
    EXPECT_EQ(rgb(img, 31, 30), bar_colors[2]);
    EXPECT_EQ(rgb(img, 32, 30), navy);
    EXPECT_EQ(rgb(img, 150, 150), blue);
}

TEST_F(Render, RotationTurnsCounterClockwiseAboutTheOrigin) {
    struct Case {
        float rot;
        int x0, y0, x1, y1;  // the ink's bounding box (inclusive)
    };
    // A 4 x 1 bar with its origin at its top-left corner, drawn at (100, 100).
    const Case cases[] = {
        {0, 100, 100, 103, 100},
        {90, 100, 96, 100, 99},    // points up the screen
        {180, 96, 99, 99, 99},     // points left
        {270, 99, 100, 99, 103},   // points down
        {-90, 99, 100, 99, 103},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rot);
        DrawCommand cmd = sprite(spr_white, 100, 100);
        std::get<DrawSprite>(cmd.what).rot = c.rot;
        const Image img = draw({cmd});
        int x0 = 999, y0 = 999, x1 = -1, y1 = -1;
        for (int y = 80; y < 120; ++y)
            for (int x = 80; x < 120; ++x)
                if (rgb(img, x, y) != navy) {
                    x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
                }
        EXPECT_EQ(x0, c.x0);
        EXPECT_EQ(y0, c.y0);
        EXPECT_EQ(x1, c.x1);
        EXPECT_EQ(y1, c.y1);
    }
}

TEST_F(Render, ColourAlphaAndAdditiveBlends) {
    DrawList list;
    auto add = [&](float x, Color color, float alpha, bool additive) {
        DrawCommand c = sprite(spr_white, x, 10);
        auto& s = std::get<DrawSprite>(c.what);
        s.color = color;
        s.alpha = alpha;
        s.additive = additive;
        list.push_back(c);
    };
    add(0, 0x00FFFF, 1, false);   // tint multiplies: cyan
    add(10, 0x000000, 1, false);  // a black silhouette
    add(20, 0x808080, 1, false);
    add(30, red, 0.5f, false);    // half over navy
    add(40, red, 1, true);        // light added to navy
    add(50, red, 0, false);       // invisible
    const Image img = draw(list);
    EXPECT_EQ(rgb(img, 1, 10), 0x00FFFFu);
    EXPECT_EQ(rgb(img, 11, 10), 0x000000u);
    EXPECT_EQ(rgb(img, 21, 10), 0x808080u);
    const Color half = rgb(img, 31, 10);
    EXPECT_NEAR(int(half >> 16), (0xFF + 0x0B) / 2, 2);
    EXPECT_NEAR(int((half >> 8) & 0xFF), 0x10 / 2, 2);
    EXPECT_NEAR(int(half & 0xFF), 0x30 / 2, 2);
    EXPECT_EQ(rgb(img, 41, 10), 0xFF1030u);
    EXPECT_EQ(rgb(img, 51, 10), navy);
}

TEST_F(Render, TextAlignsEachLineAndBreaksAtHash) {
    auto text = [](float x, float y, const char* s, Align a, Color c = white) {
        DrawText t;
        t.font = 0;
        t.x = x;
        t.y = y;
        t.text = s;
        t.align = a;
        t.color = c;
        return DrawCommand{t, true};
    };
    const Image img = draw({
        text(10, 50, "AA", Align::left),
        text(120, 70, "AA", Align::center),
        text(200, 90, "AA", Align::right),
        text(120, 110, "A#AAA", Align::center),  // each line centred on its own width
        text(10, 140, "A.A", Align::left, 0xFFFF00),
    });
    EXPECT_EQ(ink(img, 50, 8, 20), "..###.###...");
    EXPECT_EQ(ink(img, 54, 8, 20), "..###.###...");
    EXPECT_EQ(ink(img, 55, 8, 20), "............");
    EXPECT_EQ(ink(img, 70, 112, 128), "....###.###.....");  // 8 wide: from 116
    EXPECT_EQ(ink(img, 90, 188, 204), "....###.###.....");  // ends at 199, right of it 200
    EXPECT_EQ(ink(img, 110, 112, 128), "......###.......");  // 4 wide: from 118
    EXPECT_EQ(ink(img, 117, 112, 128), "................");
    EXPECT_EQ(ink(img, 118, 112, 128), "..###.###.###...");  // next line 8 lower; 12 wide: from 114
    EXPECT_EQ(ink(img, 140, 8, 20), "..###...###.");  // '.' only on its bottom row, 2 wide
    EXPECT_EQ(ink(img, 144, 8, 20), "..###.#.###.");
    EXPECT_EQ(rgb(img, 10, 140), 0xFFFF00u);
}

TEST_F(Render, LayersTileWithoutSeamsAndFollowTheView) {
    Scene scene;
    scene.view_x = 0;
    scene.view_y = 7600;
    scene.layers[0] = {spr_tile, true, true, 3.4f, 7605.6f, 0, 0};  // offset 3, 6 after rounding
    const Image img = draw(scene, {});
    // The red corners of the 8x8 tiles fall every 8 pixels from (3, 6), in both directions, with
    // the layer wrapping in from the top and the left.
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 240; ++x) {
            const bool corner = (x - 3) % 8 == 0 && (y - 6) % 8 == 0 && x >= 3 && y >= 6;
            const bool wrapped_corner = ((x + 5) % 8 == 0) && ((y + 2) % 8 == 0);
            const Color want = corner || wrapped_corner ? red : green;
            if (rgb(img, x, y) != want) {
                ADD_FAILURE() << "pixel " << x << "," << y;
                return;
            }
        }

    // Untiled: once, at its room position; a hidden layer draws nothing.
    Scene once;
    once.view_y = 7600;
    once.layers[0] = {spr_tile, true, false, 20, 7620, 0, 0};
    once.layers[1] = {spr_red4, false, true, 0, 0, 0, 0};
    const Image img2 = draw(once, {});
    EXPECT_EQ(rgb(img2, 20, 20), red);
    EXPECT_EQ(rgb(img2, 27, 27), green);
    EXPECT_EQ(rgb(img2, 28, 28), navy);
    EXPECT_EQ(rgb(img2, 19, 20), navy);
    EXPECT_EQ(rgb(img2, 28, 20), navy);  // no copy beside it

    // The ground: shifted down by its offset, over the layers, wrapping with the view both ways;
    // its clear cell shows the layer below.
    Scene ground = once;
    ground.view_x = 1;
    ground.ground = {0, false, 3};
    const Image below = draw(ground, {});
    ground.ground.visible = true;
    const Image img3 = draw(ground, {});
    const Image map = test_art().tile_maps[0].picture();
    ASSERT_EQ(map.width, 24);
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 240; ++x) {
            // The view's (x, y) is the room's (x + 1, y + 7600), the map's row 0 at room y 3.
            const uint32_t m = map.at((x + 1) % 24, (y + 7600 - 3) % 16);
            const Color want = m >> 24 ? m & 0xFFFFFF : rgb(below, x, y);
            if (rgb(img3, x, y) != want) {
                ADD_FAILURE() << "pixel " << x << "," << y;
                return;
            }
        }
    EXPECT_EQ(rgb(img3, 7, 3), red);  // B's corner, at map (8, 0)
    EXPECT_EQ(rgb(img3, 8, 3), blue);
    EXPECT_EQ(rgb(img3, 19, 20), red) << "the layer's corner, in the clear cell";
    ground.ground.tile_map = -1;  // an area whose ground isn't drawn yet
    EXPECT_EQ(rgb(draw(ground, {}), 19, 20), red);
}

TEST_F(Render, RoomCommandsFollowTheViewScreenCommandsDoNot) {
    Scene scene;
    scene.view_x = 2;
    scene.view_y = 7600;
    DrawRect r;
    r.x1 = 10, r.y1 = 7610, r.x2 = 20, r.y2 = 7620;
    r.color = 0xFFFF00;
    DrawRect outline;
    outline.x1 = 100, outline.y1 = 100, outline.x2 = 110, outline.y2 = 105;
    outline.outline = true;
    const Image img = draw(scene, {sprite(spr_red4, 52, 7650, false), sprite(spr_two, 50, 80, true), {r, false},
                                   {outline, true}});
    EXPECT_EQ(rgb(img, 48, 48), red);  // room (52, 7650) minus the view (2, 7600), origin (2, 2)
    EXPECT_EQ(rgb(img, 47, 48), navy);
    EXPECT_EQ(rgb(img, 50, 80), green);
    EXPECT_EQ(rgb(img, 8, 10), 0xFFFF00u);  // the rectangle covers x1 up to, not including, x2
    EXPECT_EQ(rgb(img, 17, 19), 0xFFFF00u);
    EXPECT_EQ(rgb(img, 18, 19), navy);
    EXPECT_EQ(rgb(img, 7, 10), navy);
    EXPECT_EQ(ink(img, 100, 98, 112), "..##########..");
    EXPECT_EQ(ink(img, 102, 98, 112), "..#........#..");
}

TEST_F(Render, RingsAboveAndBelowTheEntities) {
    Scene scene;
    scene.view_y = 7600;
    scene.rings.push_back({60, 7660, white, 0, true});
    scene.rings.push_back({160, 7660, 0x00FFFF, 8, false});
    DrawCommand cover = sprite(spr_tile, 156, 56);  // hides the ring below it
    const Image img = draw(scene, {sprite(spr_tile, 56, 56), cover});
    // Age 0: a ring of radius 3 around (60, 60), drawn over the tile; its middle shows the tile.
    EXPECT_EQ(rgb(img, 60, 60), green);
    EXPECT_NE(rgb(img, 63, 60), green);
    EXPECT_EQ(rgb(img, 160, 60), green);
    EXPECT_EQ(rgb(img, 163, 60), green);
    // Outside the tile the older, bigger ring is seen, tinted cyan and faded.
    const Color edge = rgb(img, 160, 60 - 9);
    EXPECT_NE(edge, navy);
    EXPECT_LT(edge >> 16, 0x0Bu);  // cyan has no red: the navy below only darkens
    EXPECT_GT(edge & 0xFF, 0x30u);
}

TEST_F(Render, CaptureKeepsTheFinishedFrameForDrawCaptured) {
    Scene scene;
    scene.capture_requested = true;
    (void)out_->render(scene, DrawList{sprite(spr_red4, 10, 10)});
    EXPECT_FALSE(scene.capture_requested);
    EXPECT_TRUE(scene.has_capture);
    DrawCaptured cap;
    cap.x = 100;  // the whole frozen view, shifted
    const Image img = draw(scene, {sprite(spr_two, 8, 8), {cap, true}});
    EXPECT_EQ(rgb(img, 9, 9), green);     // the live sprite
    EXPECT_EQ(rgb(img, 10, 10), navy);
    EXPECT_EQ(rgb(img, 110, 10), red);    // the captured one, 100 to the right
    EXPECT_EQ(rgb(img, 120, 30), navy);   // the captured image's own backdrop
}

TEST(RealArt, EveryFrameAndGlyphComesBackFromTheAtlas) {
    const ArtSet art = art::build_art();
    const SpriteTable table(art);
    OffscreenRenderer out(art);
    ASSERT_TRUE(out.ok()) << out.error();
    const Image base = out.render(Scene{}, DrawList{});
    auto check = [&](const Image& src, int left, int top, const Image& got, const std::string& what) {
        for (int y = 0; y < src.height; ++y)
            for (int x = 0; x < src.width; ++x) {
                if (!got.inside(left + x, top + y)) continue;
                Image want(1, 1, base.at(left + x, top + y));
                want.blend(0, 0, src.at(x, y));
                const uint32_t a = want.at(0, 0), b = got.at(left + x, top + y);
                for (int sh : {0, 8, 16})
                    if (std::abs(int((a >> sh) & 0xFF) - int((b >> sh) & 0xFF)) > 2) {
                        ADD_FAILURE() << what << " pixel " << x << "," << y;
                        return false;
                    }
            }
        return true;
    };
    int checked = 0;
    for (const SpriteArt& s : art.sprites) {
        const int id = table.find(s.info.name);
        for (size_t f = 0; f < s.frames.size(); ++f) {
            DrawSprite d;
            d.sprite = id;
            d.frame = int(f);
            d.x = s.info.xorigin;  // top-left corner on the view's
            d.y = s.info.yorigin;
            const Image got = out.render(Scene{}, DrawList{{d, true}});
            if (!check(s.frames[f], 0, 0, got, s.info.name + " frame " + std::to_string(f))) return;
            ++checked;
        }
    }
    for (size_t fi = 0; fi < art.fonts.size(); ++fi)
        for (int c = 33; c < 127; ++c) {
            const Glyph& g = art.fonts[fi].glyphs[size_t(c)];
            if (g.image.width == 0 || c == '#') continue;  // '#' breaks the line
            DrawText t;
            t.font = int(fi);
            t.x = 20;
            t.y = 20;
            t.text = std::string(1, char(c));
            const Image got = out.render(Scene{}, DrawList{{t, true}});
            if (!check(g.image, 20 + g.xoffset, 20 + g.yoffset, got, art.fonts[fi].name + " '" + char(c) + "'")) return;
            ++checked;
        }
    EXPECT_GT(checked, 0);
}

// On screen the tiles of the ground and of the long skies are the pictures as they are painted:
// every map over its whole length, the view a few hundred pixels on at a time (rarely on a
// tile's edge), the ground as the ground layer and a sky as backdrop layer 2, against the
// painted picture drawn as one big sprite, the way whole pictures are drawn.
TEST(RealArt, EveryGroundTileMapDrawsItsPaintedPicture) {
    ArtSet art;
    art.tile_maps = art::build_art().tile_maps;
    ASSERT_EQ(art.tile_maps.size(), 13u) << "four grounds and nine skies";
    for (const TileMap& m : art.tile_maps) {
        SpriteArt s;
        s.info.name = m.name;
        s.frames.push_back(m.name.starts_with("sky_") ? art::paint_sky_map(m.name) : art::paint_ground_map(m.name));
        s.info.width = s.frames[0].width;
        s.info.height = s.frames[0].height;
        art.sprites.push_back(std::move(s));
    }
    OffscreenRenderer out(art);
    ASSERT_TRUE(out.ok()) << out.error();
    for (int i = 0; i < int(art.tile_maps.size()); ++i) {
        const bool sky = art.tile_maps[size_t(i)].name.starts_with("sky_");
        const int length = art.sprites[size_t(i)].info.height;
        ASSERT_EQ(length, art.tile_maps[size_t(i)].height()) << art.tile_maps[size_t(i)].name;
        // The view stays at the room's foot; the ground shifted down by `offset` shows map rows
        // length - 400 - offset to length - offset.
        std::vector<int> offsets;
        for (int o = 0; o < length - Scene::view_h; o += 397) offsets.push_back(o);
        offsets.push_back(length - Scene::view_h);
        for (const int offset : offsets) {
            Scene tiles;
            tiles.view_y = float(length - Scene::view_h);
            if (sky) tiles.layers[2] = {-1, true, true, 0, float(offset), 0, 0, i};
            else tiles.ground = {i, true, float(offset)};
            Scene painted;
            painted.view_y = tiles.view_y;
            DrawSprite whole;
            whole.sprite = i;
            whole.y = float(offset);
            const Image want = out.render(painted, {{whole, false}}), got = out.render(tiles, {});
            ASSERT_EQ(got.pixels.size(), want.pixels.size());
            const auto diff = std::mismatch(got.pixels.begin(), got.pixels.end(), want.pixels.begin());
            if (diff.first != got.pixels.end()) {
                const auto at = diff.first - got.pixels.begin();
                ADD_FAILURE() << art.tile_maps[size_t(i)].name << " shifted " << offset << ": pixel " << at % 240 << ","
                              << at / 240;
                break;
            }
        }
    }
}

// A sky made one fixed picture (an untiled layer, as `vtiledfalse` leaves it) is drawn once:
// hung with its foot 300 rows down the view, the rows under it are the view without it.
TEST(RealArt, AnUntiledSkyIsDrawnOnce) {
    const ArtSet art = art::build_art();
    const SpriteTable table(art);
    OffscreenRenderer out(art);
    ASSERT_TRUE(out.ok()) << out.error();
    const int sky = table.find_tile_map("sky_stage07");
    ASSERT_GE(sky, 0);
    Scene with, without;
    with.view_y = without.view_y = 7600;
    with.layers[2] = {-1, true, false, 0, 7600 + 300 - float(art.tile_maps[size_t(sky)].height()), 0, 0, sky};
    const Image a = out.render(with, {}), b = out.render(without, {});
    const auto foot = std::ptrdiff_t(300 * Scene::view_w);
    EXPECT_TRUE(std::equal(a.pixels.begin() + foot, a.pixels.end(), b.pixels.begin() + foot)) << "it repeats below its foot";
    EXPECT_FALSE(std::equal(a.pixels.begin(), a.pixels.begin() + foot, b.pixels.begin())) << "it is not drawn at all";
}

}  // namespace
}  // namespace sw::sdl
