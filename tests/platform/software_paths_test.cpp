// The software renderer's own backdrop and present against SDL's own drawing of the same frame:
// the two must agree to the bit, or the window and the screenshots would drift apart.
#include <SDL.h>
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "art/art.hpp"
#include "platform/sdl/backdrop.hpp"
#include "platform/sdl/blit.hpp"
#include "platform/sdl/renderer.hpp"
#include "platform/sdl/screenshot.hpp"

namespace sw::sdl {
namespace {

// Where two pictures first differ, for the failure message.
std::string first_difference(const Image& a, const Image& b) {
    if (a.width != b.width || a.height != b.height) return "sizes differ";
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            if (a.at(x, y) != b.at(x, y)) {
                char buf[96];
                std::snprintf(buf, sizeof buf, "(%d, %d): %08X against %08X", x, y, unsigned(a.at(x, y)),
                              unsigned(b.at(x, y)));
                return buf;
            }
    return "";
}

// SDL's software renderer drawing one picture over another with a tint, a fade and a blend
// mode: what our own copies must match.
class SdlDraws {
public:
    SdlDraws(int w, int h) : w_(w), h_(h) {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        r_ = surface_ ? SDL_CreateSoftwareRenderer(surface_) : nullptr;
        below_ = r_ ? SDL_CreateTexture(r_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h) : nullptr;
        above_ = r_ ? SDL_CreateTexture(r_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h) : nullptr;
    }
    ~SdlDraws() {
        if (above_) SDL_DestroyTexture(above_);
        if (below_) SDL_DestroyTexture(below_);
        if (r_) SDL_DestroyRenderer(r_);
        if (surface_) SDL_FreeSurface(surface_);
    }
    bool ok() const { return above_ && below_; }
    Image over(const Image& src, const Image& dst, uint32_t color, uint8_t alpha, BlitMode mode) {
        Image got(w_, h_);
        SDL_UpdateTexture(below_, nullptr, dst.pixels.data(), w_ * 4);
        SDL_UpdateTexture(above_, nullptr, src.pixels.data(), w_ * 4);
        SDL_SetTextureBlendMode(above_, mode == BlitMode::add    ? SDL_BLENDMODE_ADD
                                        : mode == BlitMode::copy ? SDL_BLENDMODE_NONE
                                                                 : SDL_BLENDMODE_BLEND);
        SDL_SetTextureColorMod(above_, Uint8(color >> 16), Uint8(color >> 8), Uint8(color));
        SDL_SetTextureAlphaMod(above_, alpha);
        SDL_SetRenderTarget(r_, below_);
        SDL_RenderCopy(r_, above_, nullptr, nullptr);
        if (SDL_RenderReadPixels(r_, nullptr, SDL_PIXELFORMAT_ARGB8888, got.pixels.data(), w_ * 4) != 0) return {};
        return got;
    }

private:
    int w_, h_;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* r_ = nullptr;
    SDL_Texture* below_ = nullptr;
    SDL_Texture* above_ = nullptr;
};

// Random pictures: every alpha, clear and opaque among them, over opaque and see-through pixels.
void noise(Image& src, Image& dst, std::mt19937& rng, bool opaque_below) {
    for (size_t i = 0; i < src.pixels.size(); ++i) {
        src.pixels[i] = (rng() & 0xFFFFFFu) | uint32_t(i % 256) << 24;
        dst.pixels[i] = rng() | (opaque_below || i % 2 ? 0xFF000000u : 0u);
    }
}

TEST(SoftwarePaths, TheBlendIsSdlsOwnToTheBit) {
    constexpr int w = 256, h = 64;
    SdlDraws sdl(w, h);
    ASSERT_TRUE(sdl.ok()) << SDL_GetError();
    std::mt19937 rng(7);
    Image src(w, h), dst(w, h);
    for (int round = 0; round < 4; ++round) {
        noise(src, dst, rng, round % 2 == 1);
        const Image got = sdl.over(src, dst, 0xFFFFFF, 255, BlitMode::blend);
        Image mine = dst;
        for (size_t i = 0; i < mine.pixels.size(); ++i) mine.pixels[i] = blend_over(src.pixels[i], dst.pixels[i]);
        ASSERT_EQ(first_difference(mine, got), "") << "round " << round;
        // The same through a backdrop picture's runs.
        Image drawn = dst;
        BackdropPicture(src).draw(drawn.pixels.data(), w, h, 0, 0);
        ASSERT_EQ(first_difference(drawn, got), "") << "round " << round;
    }
}

// Our copy of a picture with a tint, a fade, added light or none of them.
TEST(SoftwarePaths, TheBlitIsSdlsOwnForEveryTintFadeAndMode) {
    constexpr int w = 256, h = 32;
    SdlDraws sdl(w, h);
    ASSERT_TRUE(sdl.ok()) << SDL_GetError();
    struct Case {
        uint32_t color;
        uint8_t alpha;
        BlitMode mode;
    };
    const Case cases[] = {{0xFFFFFF, 255, BlitMode::blend}, {0x00FFFF, 255, BlitMode::blend},
                          {0xFFFFFF, 128, BlitMode::blend}, {0x6432C8, 77, BlitMode::blend},
                          {0x000000, 255, BlitMode::blend}, {0xFFFFFF, 255, BlitMode::add},
                          {0xFF0000, 255, BlitMode::add},   {0xFFFFFF, 100, BlitMode::add},
                          {0x80C040, 200, BlitMode::add},   {0xFFFFFF, 255, BlitMode::copy}};
    std::mt19937 rng(11);
    Image src(w, h), dst(w, h);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.color) + " alpha " + std::to_string(c.alpha) + " mode " +
                     std::to_string(int(c.mode)));
        noise(src, dst, rng, false);
        const Image got = sdl.over(src, dst, c.color, c.alpha, c.mode);
        // Drawn in two halves with the whole row's pitch, as pieces of a page are.
        Image mine = dst;
        blit(src.pixels.data(), w, mine.pixels.data(), w, w / 2, h, c.color, c.alpha, c.mode);
        blit(src.pixels.data() + w / 2, w, mine.pixels.data() + w / 2, w, w / 2, h, c.color, c.alpha, c.mode);
        EXPECT_EQ(first_difference(mine, got), "");
    }
}

// Every area's backdrop (its long sky, kept as a tile map) at scroll positions on and between
// whole pixels, above and below the picture's repeat and off each edge in turn.
TEST(SoftwarePaths, TheBackdropPutTogetherInOwnCodeIsSdlsDrawing) {
    const ArtSet art = art::build_art();
    const SpriteTable table(art);
    OffscreenRenderer own(art), sdl(art, false);
    ASSERT_TRUE(own.ok() && sdl.ok()) << own.error() << sdl.error();
    struct Place {
        float x, y;
        bool tiled;
    };
    const Place places[] = {{0, 0, true},     {0, 13.5f, true},  {-7, 481, true},   {3.49f, -250.5f, true},
                            {0, -30, false},  {-100, 50, false}, {120, 300, false}, {0, 399, false}};
    int compared = 0;
    for (const char* area : {"sky_stage01", "sky_stage02", "sky_stage03", "sky_stage04", "sky_stage05", "sky_stage06",
                             "sky_stage07", "sky_stage_bonus", "sky_calavan"}) {
        for (const Place& p : places) {
            Scene scene;
            scene.view_y = 7600;
            scene.layers[0] = {table.find("bg_star0"), true, true, 0, p.y * 0.25f, 0, 0};
            scene.layers[1] = {table.find("bg_star1"), true, true, p.x, p.y * 0.5f, 0, 0};
            scene.layers[2] = {-1, true, p.tiled, p.x, (p.tiled ? 0 : scene.view_y) + p.y, 0, 0, table.find_tile_map(area)};
            ASSERT_GE(scene.layers[2].tile_map, 0) << area;
            const Image a = own.render(scene, DrawList{}), b = sdl.render(scene, DrawList{});
            ASSERT_EQ(first_difference(a, b), "") << area << " at " << p.x << ", " << p.y;
            ++compared;
        }
    }
    // Every ground over the backdrop, a few places along its length and across its repeat.
    for (size_t m = 0; m < art.tile_maps.size(); ++m)
        for (const float y : {0.0f, 4321.5f, 7990.0f, -17.0f}) {
            Scene scene;
            scene.view_y = 7600;
            scene.layers[2] = {-1, true, true, 0, 0, 0, 0, table.find_tile_map("sky_stage02")};
            scene.ground = {int(m), true, y};
            const Image a = own.render(scene, DrawList{}), b = sdl.render(scene, DrawList{});
            ASSERT_EQ(first_difference(a, b), "") << art.tile_maps[m].name << " at " << y;
        }
    // The star field alone, and a layer switched off.
    Scene stars;
    stars.layers[0] = {table.find("bg_star0"), true, true, 0, 5, 0, 0};
    stars.layers[1] = {table.find("bg_star1"), false, true, 0, 0, 0, 0};
    EXPECT_EQ(first_difference(own.render(stars, DrawList{}), sdl.render(stars, DrawList{})), "");
    EXPECT_EQ(compared, 72);
}

// A busy frame of the real art, our own copies and SDL's turned and scaled pictures taking turns
// in the order drawn: sprites plain, tinted, faded, glowing, turned, enlarged and mirrored,
// overlapping each other, text, a box and rings, over area 1's backdrop.
TEST(SoftwarePaths, ABusyFrameDrawnInTurnsIsSdlsDrawing) {
    const ArtSet art = art::build_art();
    const SpriteTable table(art);
    OffscreenRenderer own(art), sdl(art, false);
    ASSERT_TRUE(own.ok() && sdl.ok()) << own.error() << sdl.error();
    Scene scene;
    scene.view_y = 7600;
    scene.layers[0] = {table.find("bg_star0"), true, true, 0, 13, 0, 0};
    scene.layers[1] = {table.find("bg_star1"), true, true, 0, 27, 0, 0};
    scene.layers[2] = {-1, true, true, 0, 101, 0, 0, table.find_tile_map("sky_stage01")};
    for (int i = 0; i < 6; ++i) scene.rings.push_back({40.0f * float(i), 7700, 0x80FFFF, i * 2, i % 2 == 0});
    std::vector<int> ids;
    for (const char* n : {"spr_bullet", "spr_shot", "spr_enemy", "spr_hahen", "spr_bom_s", "spr_player", "spr_coin"})
        if (const int id = table.find(n); id >= 0) ids.push_back(id);
    ASSERT_FALSE(ids.empty());
    DrawList list;
    std::mt19937 rng(5);
    for (int i = 0; i < 400; ++i) {
        DrawSprite d;
        d.sprite = ids[size_t(i) % ids.size()];
        d.frame = int(rng() % 4);
        d.x = float(rng() % 260) - 10;
        d.y = 7600 + float(rng() % 420) - 10;
        if (i % 5 == 0) d.rot = float(rng() % 360);
        if (i % 11 == 0) d.xscale = d.yscale = 2;
        if (i % 13 == 0) d.xscale = -1;
        if (i % 3 == 0) d.color = 0xFF8040;
        if (i % 4 == 0) d.alpha = 0.25f + float(rng() % 3) * 0.25f;
        d.additive = i % 7 == 0;
        list.push_back({d, false});
    }
    DrawText t;
    t.font = std::max(0, table.find_font("font_menu"));
    t.x = 235;
    t.y = 5;
    t.text = "SC 00123456#HI 99999999";
    t.align = Align::right;
    t.color = 0x00FFFF;
    list.push_back({t, true});
    DrawRect box;
    box.x1 = 20, box.y1 = 300, box.x2 = 200, box.y2 = 340;
    box.color = 0x000000;
    box.alpha = 0.5f;
    list.push_back({box, true});
    const Image a = own.render(scene, list), b = sdl.render(scene, list);
    EXPECT_EQ(first_difference(a, b), "");
}

// A view of noise through every whole-number window the direct present serves, upright and
// turned both ways, against SDL's scaling and turning of the same view.
TEST(SoftwarePaths, TheDirectPresentIsSdlsScaleAndTurn) {
    std::mt19937 rng(3);
    Image view(Scene::view_w, Scene::view_h);
    for (uint32_t& p : view.pixels) p = rng() | 0xFF000000u;
    struct Case {
        int w, h;
        ScaleMode mode;
        int rotation;
    };
    const Case cases[] = {{240, 400, ScaleMode::integer, 0},  {480, 800, ScaleMode::integer, 0},
                          {480, 800, ScaleMode::fit, 0},      {730, 1213, ScaleMode::integer, 0},
                          {1920, 1080, ScaleMode::integer, 0}, {800, 480, ScaleMode::integer, 90},
                          {800, 480, ScaleMode::integer, 270}, {1920, 1080, ScaleMode::integer, 90},
                          {1200, 720, ScaleMode::fit, 270},    {401, 243, ScaleMode::integer, 90}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " turned " + std::to_string(c.rotation));
        Image shown[2];
        for (int own = 0; own < 2; ++own) {
            SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, c.w, c.h, 32, SDL_PIXELFORMAT_ARGB8888);
            ASSERT_NE(surface, nullptr);
            SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
            ASSERT_NE(sdl, nullptr);
            {
                Renderer r(sdl, ArtSet{}, surface, own == 1);
                ASSERT_TRUE(r.load_view(view));
                r.present_view(c.mode, c.rotation);
                shown[own] = r.read_output();
            }
            SDL_DestroyRenderer(sdl);
            SDL_FreeSurface(surface);
        }
        ASSERT_FALSE(shown[0].pixels.empty());
        EXPECT_EQ(first_difference(shown[1], shown[0]), "");
    }
}

// The bars are kept from one present to the next: whenever the picture moves (a turn, another
// scale mode), what is shown is still exactly a fresh present's.
TEST(SoftwarePaths, BarsKeptBetweenPresentsFollowThePicture) {
    std::mt19937 rng(9);
    Image view(Scene::view_w, Scene::view_h);
    for (uint32_t& p : view.pixels) p = rng() | 0xFF000000u;
    struct Step {
        ScaleMode mode;
        int rotation;
    };
    const Step steps[] = {{ScaleMode::integer, 0}, {ScaleMode::integer, 90}, {ScaleMode::integer, 90},
                          {ScaleMode::integer, 0}, {ScaleMode::integer, 270}, {ScaleMode::integer, 0}};
    auto present = [&](Renderer& r, const Step& s) {
        EXPECT_TRUE(r.load_view(view));
        r.present_view(s.mode, s.rotation);
        return r.read_output();
    };
    constexpr int w = 900, h = 900;
    SDL_Surface* kept = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* kept_sdl = kept ? SDL_CreateSoftwareRenderer(kept) : nullptr;
    ASSERT_NE(kept_sdl, nullptr) << SDL_GetError();
    {
        Renderer r(kept_sdl, ArtSet{}, kept);
        for (const Step& s : steps) {
            SCOPED_TRACE(s.rotation);
            const Image shown = present(r, s);
            SDL_Surface* fresh = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
            SDL_Renderer* fresh_sdl = SDL_CreateSoftwareRenderer(fresh);
            {
                Renderer once(fresh_sdl, ArtSet{}, fresh);
                EXPECT_EQ(first_difference(shown, present(once, s)), "");
            }
            SDL_DestroyRenderer(fresh_sdl);
            SDL_FreeSurface(fresh);
        }
    }
    SDL_DestroyRenderer(kept_sdl);
    SDL_FreeSurface(kept);
}

}  // namespace
}  // namespace sw::sdl
