// The art set: every sprite the game names is there with its frames, its pictures are
// consistent with its metadata, it is drawn the same on every build, and the fonts cover the
// game's texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "art/art.hpp"
#include "engine/assets.hpp"
#include "support/temp_folder.hpp"

namespace {

// gtest makes a fresh Art object for each test, so the painted set hangs on a static pointer and
// is built once for the whole suite. The tests read it and must leave it unchanged, since the next
// test sees the same set.
class Art : public ::testing::Test {
protected:
    // Called without an argument, build_art uses its default way of painting; BuildIsDeterministic
    // compares this set with one built by one_after_another.
    static void SetUpTestSuite() { art_ = new sw::ArtSet(sw::art::build_art()); }
    static void TearDownTestSuite() {
        delete art_;
        art_ = nullptr;
    }
    // Returns the first sprite with this name, or null when there is none. The pointer aims into
    // art_, so it holds until TearDownTestSuite.
    static const sw::SpriteArt* sprite(const std::string& name) {
        for (const sw::SpriteArt& s : art_->sprites)
            if (s.info.name == name) return &s;
        return nullptr;
    }
    static const sw::FontArt* font(const std::string& name) {
        for (const sw::FontArt& f : art_->fonts)
            if (f.name == name) return &f;
        return nullptr;
    }
    static sw::ArtSet* art_;
};
sw::ArtSet* Art::art_ = nullptr;

struct Expected {
    const char* name;
    // The exact number of frames, not a minimum: an extra frame fails as well as a missing one.
    int frames;
};

// Every sprite the game draws by name, with the frames its kinds show.
const Expected kExpected[] = {
    {"spr_player", 5}, {"spr_circle", 1}, {"spr_long", 3}, {"spr_powerup", 5}, {"spr_dead", 3},
    {"spr_shot", 1}, {"spr_shot_ato", 2}, {"spr_backshot", 2}, {"spr_lockon", 2}, {"spr_lock", 3},
    {"spr_hlaser", 1}, {"spr_hlaser_mid", 2}, {"spr_hlaser_old", 2},
    {"spr_bullet", 2}, {"spr_bullet4", 2}, {"spr_bullet2", 1}, {"spr_bullet2_2", 1}, {"spr_bullet5", 1},
    {"spr_bullet_circle", 2}, {"spr_bullet_l", 1}, {"spr_bullet_l2", 1}, {"spr_bullet_m", 2}, {"spr_bullet3", 1},
    {"spr_bom", 2}, {"spr_bom_s", 2}, {"spr_collision", 2}, {"spr_ato", 3}, {"spr_hahen", 2}, {"spr_target", 1},
    {"spr_header", 1}, {"spr_footer", 1}, {"spr_counter", 1}, {"spr_coin", 2}, {"spr_btn", 2}, {"spr_btn2", 2},
    {"spr_btn_st", 8}, {"spr_gate01", 1}, {"spr_gate02", 1}, {"spr_gate_l", 1}, {"spr_gate_r", 1},
    {"spr_pause_btn", 1}, {"spr_title_word", 6}, {"spr_waku", 1}, {"spr_item_msg", 1},
    {"spr_enemy", 1}, {"spr_enemy01", 2}, {"spr_enemy02", 2}, {"spr_enemy03", 2}, {"spr_enemy04", 2},
    {"spr_enemy05", 2}, {"spr_enemy06", 2}, {"spr_enemy07", 7}, {"spr_enemy08", 6}, {"spr_enemy09l", 1},
    {"spr_enemy09r", 1}, {"spr_enemy10", 2}, {"spr_enemy11", 2}, {"spr_enemyblock", 3}, {"spr_eye", 1},
    {"spr_hebi", 1}, {"spr_iwa", 2}, {"spr_razaro1", 1}, {"spr_razaro2", 1}, {"spr_razaro3", 1},
    {"spr_razaro4", 1}, {"spr_ushi", 2},
    {"spr_item_carrer", 2}, {"spr_item_carrer_c", 2}, {"spr_itemblock", 3}, {"spr_itemblock_l", 3},
    {"spr_itemblock_c", 3}, {"spr_item_l", 2},
    {"spr_lad2red", 1}, {"spr_lad2white", 1}, {"spr_moon", 1},
    {"bg_space", 1}, {"bg_star0", 1}, {"bg_star1", 1}, {"bg_area1", 1}, {"bg_area2", 1}, {"bg_area3", 1},
    {"bg_area4", 1}, {"bg_area5", 1}, {"bg_area6", 1}, {"bg_area7", 1}, {"bg_bonus", 1}, {"bg_calavan", 1},
    {"spr_zanac_boss", 2}, {"spr_zanac_boss_sub", 4}, {"spr_daisen1", 3}, {"spr_daisen1_h", 2}, {"spr_daisen2", 4},
};

// The table is checked against the art and not the other way round, so a sprite the table does not
// list passes here.
TEST_F(Art, EveryNamedSpriteHasItsFrames) {
    for (const Expected& e : kExpected) {
        const sw::SpriteArt* s = sprite(e.name);
        // A missing sprite ends the test at this point, before the next line reads through the
        // null pointer.
        ASSERT_NE(s, nullptr) << e.name;
        EXPECT_EQ(s->info.frames, e.frames) << e.name;
    }
    std::set<std::string> names;
    // insert gives false in second when the name is already in the set. Names must be unique
    // because sprite() stops at the first match and would hide a later sprite of the same name.
    for (const sw::SpriteArt& s : art_->sprites) EXPECT_TRUE(names.insert(s.info.name).second) << s.info.name;
}

TEST_F(Art, FramesMatchTheirSpriteAndShapesStayInside) {
    for (const sw::SpriteArt& s : art_->sprites) {
        const sw::SpriteInfo& i = s.info;
        // The frame count in the metadata must equal the number of pictures held, so a frame index
        // below info.frames has a picture behind it.
        ASSERT_EQ(int(s.frames.size()), i.frames) << i.name;
        ASSERT_GT(i.width, 0) << i.name;
        for (const sw::Image& f : s.frames) {
            EXPECT_EQ(f.width, i.width) << i.name;
            EXPECT_EQ(f.height, i.height) << i.name;
            // Pixels are stored as one run of width times height, with no padding at the row ends.
            EXPECT_EQ(f.pixels.size(), size_t(f.width) * size_t(f.height)) << i.name;
        }
        // In origin-relative pixels the picture spans [-xorigin, width - xorigin).
        const float l = -i.xorigin, t = -i.yorigin, r = float(i.width) - i.xorigin, b = float(i.height) - i.yorigin;
        // The shape is measured from the origin, as the picture span above is. A sprite 16 wide
        // with its origin at 8 spans -8 to 8, and its shape must stay between those.
        const sw::CollisionShape& c = i.shape;
        // Both box kinds use left, top, right and bottom, and a circle uses cx, cy and radius. A
        // shape of kind None matches neither branch and has nothing to check.
        if (c.kind == sw::ShapeKind::Box || c.kind == sw::ShapeKind::RotBox) {
            EXPECT_LT(c.left, c.right) << i.name;
            EXPECT_LT(c.top, c.bottom) << i.name;
            // A box may touch the picture's edge but not pass it. RotBox is checked unturned.
            EXPECT_TRUE(c.left >= l && c.right <= r && c.top >= t && c.bottom <= b) << i.name;
        } else if (c.kind == sw::ShapeKind::Circle) {
            EXPECT_GT(c.radius, 0) << i.name;
            EXPECT_TRUE(c.cx - c.radius >= l && c.cx + c.radius <= r && c.cy - c.radius >= t && c.cy + c.radius <= b)
                << i.name;
        }
    }
}

TEST_F(Art, ShapesSuitPlay) {
    // The ship dies only by its cockpit; the pickup area reaches 20 px; shots turn with their
    // direction; HUD and backdrops never collide.
    const sw::CollisionShape& ship = sprite("spr_player")->info.shape;
    EXPECT_EQ(ship.kind, sw::ShapeKind::Box);
    EXPECT_LE(ship.right - ship.left, 5.0f);
    EXPECT_LE(ship.bottom - ship.top, 5.0f);
    const sw::CollisionShape& circle = sprite("spr_circle")->info.shape;
    EXPECT_EQ(circle.kind, sw::ShapeKind::Circle);
    // Any radius from 18 to 22 passes.
    EXPECT_NEAR(circle.radius, 20.0f, 2.0f);
    EXPECT_EQ(sprite("spr_shot")->info.shape.kind, sw::ShapeKind::RotBox);
    const sw::CollisionShape& sight = sprite("spr_lockon")->info.shape;
    // The sight's box may measure 22 to 26 pixels each way.
    EXPECT_NEAR(sight.right - sight.left, 24.0f, 2.0f);
    EXPECT_NEAR(sight.bottom - sight.top, 24.0f, 2.0f);
    const sw::CollisionShape& rear = sprite("spr_backshot")->info.shape;
    EXPECT_GT(rear.bottom, 8.0f);  // it covers the ship's tail, below its centre
    for (const char* n : {"spr_header", "spr_footer", "spr_counter", "bg_space", "bg_star0", "bg_area3", "spr_gate01",
                          "spr_btn", "spr_title_word", "spr_lad2red", "spr_target"})
        EXPECT_EQ(sprite(n)->info.shape.kind, sw::ShapeKind::None) << n;
    // These must collide, but which kind of shape they use is left open.
    for (const char* n : {"spr_enemy01", "spr_eye", "spr_bullet4", "spr_bullet_m", "spr_item_carrer", "spr_itemblock_l",
                          "spr_razaro3"})
        EXPECT_NE(sprite(n)->info.shape.kind, sw::ShapeKind::None) << n;
}

TEST_F(Art, PiecesFitTheScreenLayout) {
    // Backdrops and full-width strips span the field; the HUD bars sit on the view's edges.
    for (const char* n : {"bg_space", "bg_star0", "bg_star1", "bg_area1", "bg_area7", "bg_bonus", "bg_calavan",
                          "spr_header", "spr_footer", "spr_lad2red", "spr_lad2white"})
        EXPECT_EQ(sprite(n)->info.width, 240) << n;
    EXPECT_EQ(sprite("bg_space")->info.height, 400);
    // An origin as far down as the picture is high puts the footer's bottom edge on the y it is
    // drawn at.
    EXPECT_EQ(sprite("spr_footer")->info.yorigin, float(sprite("spr_footer")->info.height));
    EXPECT_GE(sprite("spr_header")->info.height, 28);  // behind HUD lines at +5 and +17
    // Closed, both gate halves stand at x 0 and together cover the 240 x 400 view.
    const sw::SpriteInfo& l = sprite("spr_gate01")->info;
    const sw::SpriteInfo& r = sprite("spr_gate02")->info;
    // Drawn at x 0, a picture's left edge falls at -xorigin. The left half covers 0 to 120; the
    // right half has an origin of -120, which moves it to 120 to 240 though it is drawn at the
    // same x.
    EXPECT_EQ(-l.xorigin, 0.0f);
    EXPECT_EQ(-l.xorigin + float(l.width), 120.0f);
    EXPECT_EQ(-r.xorigin, 120.0f);
    EXPECT_EQ(-r.xorigin + float(r.width), 240.0f);
    EXPECT_EQ(l.height, 400);
    EXPECT_EQ(r.height, 400);
    // The space backdrop is opaque, the star layers mostly clear.
    for (uint32_t p : sprite("bg_space")->frames[0].pixels) ASSERT_EQ(p >> 24, 0xFFu);
    size_t clear = 0;
    const sw::Image& stars = sprite("bg_star0")->frames[0];
    for (uint32_t p : stars.pixels) clear += (p >> 24) == 0;
    // More than nine tenths must be fully clear: of 96000 pixels in a 240 x 400 picture, over
    // 86400. The multiplication comes first so that integer division loses less than one pixel.
    EXPECT_GT(clear, stars.pixels.size() * 9 / 10);
}

TEST_F(Art, EnemyBulletsNeverUseThePlayersCyan) {
    for (const char* n : {"spr_bullet", "spr_bullet4", "spr_bullet2", "spr_bullet2_2", "spr_bullet5", "spr_bullet_circle",
                          "spr_bullet_l", "spr_bullet_l2", "spr_bullet_m", "spr_bullet3"}) {
        const sw::SpriteArt* s = sprite(n);
        int bright = 0;
        for (const sw::Image& f : s->frames)
            for (uint32_t p : f.pixels) {
                // A pixel is packed with alpha in the top byte, then red, green and blue.
                const int a = int(p >> 24), r = int((p >> 16) & 0xFF), g = int((p >> 8) & 0xFF), b = int(p & 0xFF);
                // Pixels less than about a quarter opaque are too faint to judge, so they count
                // neither as cyan nor as bright.
                if (a < 64) continue;
                // Low red is what sets cyan apart from white: 0xFF00FFFF fails here, while
                // 0xFFFFFFFF passes because its red is 255.
                EXPECT_FALSE(g > 160 && b > 160 && r < 120) << n << " has a cyan pixel";
                // The three channels add up to 765 at most, so over 600 is near white; pure yellow
                // gives 510 and does not count. The sum runs over all frames, so one bright pixel
                // in one frame is enough.
                bright += r + g + b > 600;
            }
        EXPECT_GT(bright, 0) << n << " has no white-hot centre";
    }
}

// Painted part by part on workers, the art is what one thread painting every part in turn
// makes: the same sprites, maps and fonts in the same order, pixel for pixel.
TEST_F(Art, BuildIsDeterministic) {
    const sw::ArtSet again = sw::art::build_art(sw::art::Painting::one_after_another);
    // The counts must agree before the loop uses one index for both sets.
    ASSERT_EQ(again.sprites.size(), art_->sprites.size());
    for (size_t i = 0; i < again.sprites.size(); ++i) {
        const sw::SpriteArt& a = art_->sprites[i];
        const sw::SpriteArt& b = again.sprites[i];
        // Compared by position, not looked up by name, so a changed order of sprites fails too.
        ASSERT_EQ(a.info.name, b.info.name);
        EXPECT_EQ(a.info.xorigin, b.info.xorigin) << a.info.name;
        EXPECT_EQ(a.info.yorigin, b.info.yorigin) << a.info.name;
        for (size_t f = 0; f < a.frames.size(); ++f) EXPECT_EQ(a.frames[f].pixels, b.frames[f].pixels) << a.info.name;
    }
    ASSERT_EQ(again.tile_maps.size(), art_->tile_maps.size());
    for (size_t i = 0; i < again.tile_maps.size(); ++i) {
        // Cells and sheet are both compared, because different tile numberings could still put
        // together the same picture.
        EXPECT_EQ(again.tile_maps[i].cells, art_->tile_maps[i].cells) << art_->tile_maps[i].name;
        EXPECT_EQ(again.tile_maps[i].sheet.pixels, art_->tile_maps[i].sheet.pixels) << art_->tile_maps[i].name;
    }
    // All 128 glyph slots are compared, including those without a picture, which are equal when
    // both are empty.
    ASSERT_EQ(again.fonts.size(), art_->fonts.size());
    for (size_t i = 0; i < again.fonts.size(); ++i)
        for (size_t c = 0; c < 128; ++c)
            EXPECT_EQ(again.fonts[i].glyphs[c].image.pixels, art_->fonts[i].glyphs[c].image.pixels);
}

// The ground of every area that scrolls one is kept as tiles that put the painted picture
// together again, pixel for pixel, in less than half of its memory.
TEST_F(Art, EveryGroundTileMapRebuildsItsPaintedPicture) {
    for (const char* name : {"ground_stage02", "ground_stage04", "ground_stage05", "ground_stage_bonus"}) {
        SCOPED_TRACE(name);
        const sw::TileMap* map = nullptr;
        for (const sw::TileMap& m : art_->tile_maps)
            if (m.name == name) map = &m;
        ASSERT_NE(map, nullptr);
        // Painted afresh to serve as the reference; the map in the set holds only the tiles and
        // their layout.
        const sw::Image painted = sw::art::paint_ground_map(name);
        ASSERT_EQ(painted.width, 240);
        ASSERT_EQ(painted.height, 8000) << "the whole room";
        const sw::Image rebuilt = map->picture();
        // The sizes are checked first because equal pixel runs alone would not prove that the rows
        // have the same length.
        ASSERT_EQ(rebuilt.width, painted.width);
        ASSERT_EQ(rebuilt.height, painted.height);
        EXPECT_TRUE(rebuilt.pixels == painted.pixels);
        // The whole picture has 240 x 8000 = 1920000 pixels, so the tile sheet must stay below
        // 960000. The cells are not counted.
        EXPECT_LT(map->sheet.pixels.size() * 2, painted.pixels.size()) << map->tiles << " tiles";
    }
}

struct SkyCase {
    const char* name;
    // Zero asks for nothing, since any count of clear pixels reaches it.
    float clear_at_least;  // share of fully clear pixels: where the star layers show
};

// The picture behind each area is eight screens long and never shows the same screen twice
// within its length (no view-high window at one tile row matches the one at another), is kept
// as tiles that rebuild it pixel for pixel in a small part of its memory, lets the stars through
// where the area is open space, and area 7's fortress is bronze, not the gate's blue steel.
TEST_F(Art, EverySkyIsLongNeverRepeatsInSightAndIsKeptInFewTiles) {
    const SkyCase cases[] = {{"sky_stage01", 0.5f}, {"sky_stage02", 0},   {"sky_stage03", 0.5f},
                             {"sky_stage04", 0},    {"sky_stage05", 0},   {"sky_stage06", 0.5f},
                             {"sky_stage07", 0.4f}, {"sky_stage_bonus", 0.5f}, {"sky_calavan", 0.3f}};
    size_t kept = 0;
    for (const SkyCase& c : cases) {
        SCOPED_TRACE(c.name);
        const sw::TileMap* map = nullptr;
        for (const sw::TileMap& m : art_->tile_maps)
            if (m.name == c.name) map = &m;
        ASSERT_NE(map, nullptr);
        const sw::Image painted = sw::art::paint_sky_map(c.name);
        ASSERT_EQ(painted.width, 240);
        ASSERT_GE(painted.height, 8 * 400);
        EXPECT_TRUE(map->picture().pixels == painted.pixels);
        // The sheet must be under a fifth of the picture: for 240 x 3200 = 768000 pixels, fewer
        // than 153600.
        EXPECT_LT(map->sheet.pixels.size() * 5, painted.pixels.size()) << map->tiles << " tiles";
        // Each pixel takes four bytes, so kept adds up bytes over the nine skies while the check
        // above counts pixels.
        kept += map->sheet.pixels.size() * 4;
        // Both are counted in pixels: one row is 240 and one screen is 96000.
        const size_t row = 240, view = 400 * row;
        // The top screen is compared with the one starting at each further step of 16 rows. The
        // bound keeps the second range inside the picture: at 3200 rows the last shift is 2800.
        for (int shift = 16; shift + 400 <= painted.height; shift += 16)
            ASSERT_FALSE(std::equal(painted.pixels.begin(), painted.pixels.begin() + view,
                                    painted.pixels.begin() + std::ptrdiff_t(shift * row)))
                << "the first screen comes again " << shift << " rows down";
        size_t clear = 0, blue = 0, solid = 0;
        for (uint32_t p : painted.pixels) {
            clear += (p >> 24) == 0;
            // Only fully opaque pixels are judged by colour, and the comma puts both counts under
            // the if. Blue must exceed red by more than 8, so greys do not count: 0xFF405060 has
            // red 64 and blue 96 and is counted.
            if ((p >> 24) == 0xFF) ++solid, blue += int(p & 0xFF) > int((p >> 16) & 0xFF) + 8;
        }
        EXPECT_GE(float(clear), c.clear_at_least * float(painted.pixels.size()));
        // The name is wrapped in a string so that the text is compared, not the pointers.
        if (std::string(c.name) == "sky_stage07") {
            // Less than a tenth of the opaque pixels may be bluish. The strict comparison also
            // fails a picture with no opaque pixel at all.
            EXPECT_LT(blue * 10, solid) << "steel blue like the gate";
        }
    }
    // The limit is 4 MiB for all the sheets together.
    EXPECT_LT(kept, size_t(4) << 20) << "the nine skies' tiles";
}

struct FontCase {
    const char* name;
    int advance, line_height, min_h, max_h;
};

TEST_F(Art, FontsCoverAsciiInWhite) {
    // Each font is fixed in width, so one advance serves for the space and all printable
    // characters.
    const FontCase cases[] = {{"font_menu", 9, 12, 10, 10}, {"font_small", 5, 8, 5, 5}, {"font_warning", 16, 20, 16, 16}};
    for (const FontCase& fc : cases) {
        const sw::FontArt* f = font(fc.name);
        ASSERT_NE(f, nullptr) << fc.name;
        EXPECT_EQ(f->line_height, fc.line_height) << fc.name;
        EXPECT_EQ(f->glyphs[' '].advance, fc.advance) << fc.name;
        // 33 to 126 are the printable ASCII characters after the space, which needs an advance but
        // no picture.
        for (int c = 33; c <= 126; ++c) {
            const sw::Glyph& g = f->glyphs[size_t(c)];
            EXPECT_EQ(g.advance, fc.advance) << fc.name << " '" << char(c) << "'";
            ASSERT_GT(g.image.width, 0) << fc.name << " '" << char(c) << "'";
            EXPECT_LE(g.yoffset + g.image.height, fc.line_height) << fc.name << " '" << char(c) << "'";
            // In whole pixels this means at most the advance: a glyph may fill its cell but not
            // reach into the next one.
            EXPECT_LT(g.xoffset + g.image.width, fc.advance + 1) << fc.name << " '" << char(c) << "'";
            // Fully clear pixels may hold any colour; those that show at all must be pure white,
            // with only alpha shaping the edges.
            for (uint32_t p : g.image.pixels)
                if (p >> 24) {
                    ASSERT_EQ(p & 0xFFFFFFu, 0xFFFFFFu) << fc.name;
                }
        }
        // Capitals and digits are full height; lower case shares the capitals' shapes.
        for (char c : std::string("AMWZ0")) EXPECT_EQ(f->glyphs[size_t(c)].image.height, fc.max_h) << fc.name << c;
        EXPECT_GE(f->glyphs['E'].image.height, fc.min_h);
        EXPECT_EQ(f->glyphs['q'].image.pixels, f->glyphs['Q'].image.pixels) << fc.name;
    }
}

TEST_F(Art, MenuTextsFitTheField) {
    const sw::SpriteTable table(*art_);
    const int menu = table.find_font("font_menu");
    // A negative index means the font was not found, and the widths below would mean nothing.
    ASSERT_GE(menu, 0);
    struct Line {
        const char* text;
        int x;  // left edge; -1 centred
    };
    // A text with # fits only if it is measured as separate lines: the 40 characters of the 3
    // minutes text would take 360 pixels at 9 each, while its longer part has 20 characters and
    // ends at 32 + 180 = 212.
    const Line lines[] = {{"THE GRAVITY OF BLUE SIDE", 8}, {"THE ANCIENT PLANET", 32}, {"THE PHANTASM OF YELLOW", 16},
                          {"THE SURFACE OF THE MOON", 12}, {"THE 3RD SPACE COLONY", 32}, {"THE SOLAR WIND", 55},
                          {"THE STRONGHOLD", 50},          {"ARCADE  HISCORE 00000000", -1},
                          {"CALAVAN HISCORE 00000000", -1}, {"3 MINUTES GAME START#DESTROY THE ENEMY!!", 32},
                          {"PROGRAM BY OSPREL#MUSIC BY DUSKFIDDLE", -1}};
    for (const Line& l : lines) {
        const int w = table.text_width(menu, l.text);
        // The right edge must stay within the 240 wide field. The arcade hiscore line has 24
        // characters, so it is 216 wide, starts at 12 when centred and ends at 228.
        EXPECT_LE((l.x < 0 ? (240 - w) / 2 : l.x) + w, 240) << l.text;
    }
    // Four characters at an advance of 5 make exactly 20.
    EXPECT_EQ(table.text_width(table.find_font("font_small"), "LOCK"), 20);
    EXPECT_LE(table.text_width(table.find_font("font_warning"), "WARNING"), 240);
}

// Uses a tiny hand-made set, so the export is tested without the fixture's painted art.
TEST(ArtExport, WritesSpritesFontsAndSheet) {
    sw::ArtSet tiny;
    sw::SpriteArt s;
    // The size of 3 x 2 and the count of two frames must agree with the pictures given on the next
    // line.
    s.info = {"spr_test", 3, 2, 2, 1.5f, 1, sw::CollisionShape::none()};
    s.frames = {sw::Image(3, 2, 0xFFFF0000u), sw::Image(3, 2, 0xFF00FF00u)};
    tiny.sprites.push_back(s);
    sw::FontArt f;
    f.name = "font_test";
    f.line_height = 4;
    // Only A gets a picture; the other glyphs stay at their defaults, so the export also has to
    // cope with a font that is mostly empty.
    f.glyphs['A'] = {sw::Image(2, 3, 0xFFFFFFFFu), 3, 0, 0};
    tiny.fonts.push_back(f);
    const sw::test::TempFolder folder("art-export");
    const std::filesystem::path dir = folder.path;
    std::string error;
    ASSERT_TRUE(sw::art::export_art(tiny, dir.string(), &error)) << error;
    for (const char* file : {"spr_test.png", "font_test.png", "contact_sheet.png"}) {
        // Binary mode keeps the bytes as written; text mode could change the line ends that are
        // part of a PNG signature.
        std::ifstream in(dir / file, std::ios::binary);
        // Zeroed, so a file that is missing or too short cannot match the signature by chance.
        char sig[8] = {};
        in.read(sig, 8);
        // A PNG file starts with one non-text byte followed by the letters PNG, hence the offset
        // of 1.
        EXPECT_EQ(std::string(sig + 1, 3), "PNG") << file;
    }
    // The strip holds both frames side by side: 6 x 2 pixels.
    std::ifstream png(dir / "spr_test.png", std::ios::binary);
    // The first 24 bytes reach to the end of the height: 8 of signature, 8 of chunk length and
    // type, then width and height in four bytes each, highest byte first. For sizes this small the
    // values sit in the last bytes, 19 and 23.
    unsigned char head[24] = {};
    png.read(reinterpret_cast<char*>(head), 24);
    EXPECT_EQ(head[19], 6);
    EXPECT_EQ(head[23], 2);

    // The parent folder does not exist either, so the export must return false and give the reason
    // in error.
    EXPECT_FALSE(sw::art::export_art(tiny, (dir / "missing" / "deeper").string(), &error));
    EXPECT_NE(error.find("cannot write"), std::string::npos);
}

}  // namespace
