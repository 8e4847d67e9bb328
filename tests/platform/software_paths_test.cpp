// The software renderer's own backdrop and present against SDL's own drawing of the same frame:
// the two must agree to the bit, or the window and the screenshots would drift apart.
#include <SDL.h>
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "art/art.hpp"
#include "platform/sdl/backdrop.hpp"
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

// SDL's software renderer blending one picture over another, for the blend's own check.
TEST(SoftwarePaths, TheBlendIsSdlsOwnToTheBit) {
    constexpr int w = 256, h = 64;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(surface, nullptr) << SDL_GetError();
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(surface);
    ASSERT_NE(r, nullptr) << SDL_GetError();
    SDL_Texture* below = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    SDL_Texture* above = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
    ASSERT_TRUE(below && above) << SDL_GetError();
    SDL_SetTextureBlendMode(above, SDL_BLENDMODE_BLEND);
    std::mt19937 rng(7);
    Image src(w, h), dst(w, h), got(w, h);
    for (int round = 0; round < 4; ++round) {
        for (int i = 0; i < w * h; ++i) {
            // Every alpha, clear and opaque among them, over both opaque and see-through pixels.
            src.pixels[size_t(i)] = (rng() & 0xFFFFFFu) | uint32_t(i % 256) << 24;
            dst.pixels[size_t(i)] = rng() | (round % 2 ? 0xFF000000u : 0u);
        }
        SDL_UpdateTexture(below, nullptr, dst.pixels.data(), w * 4);
        SDL_UpdateTexture(above, nullptr, src.pixels.data(), w * 4);
        SDL_SetRenderTarget(r, below);
        SDL_RenderCopy(r, above, nullptr, nullptr);
        ASSERT_EQ(SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_ARGB8888, got.pixels.data(), w * 4), 0);
        Image mine = dst;
        for (size_t i = 0; i < mine.pixels.size(); ++i) mine.pixels[i] = blend_over(src.pixels[i], dst.pixels[i]);
        ASSERT_EQ(first_difference(mine, got), "") << "round " << round;
        // The same through a backdrop picture's runs, placed off the corner so that runs are cut.
        Image drawn = dst;
        BackdropPicture(src).draw(drawn.pixels.data(), w, h, 0, 0);
        ASSERT_EQ(first_difference(drawn, got), "") << "round " << round;
    }
    SDL_DestroyTexture(above);
    SDL_DestroyTexture(below);
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(surface);
}

// Every area's backdrop at scroll positions on and between whole pixels, above and below the
// picture's repeat, and an untiled layer hanging off each edge in turn.
TEST(SoftwarePaths, TheBackdropPutTogetherInOwnCodeIsSdlsDrawing) {
    const ArtSet art = art::build_art();
    const SpriteTable table(art);
    OffscreenRenderer own(art), sdl(art);
    ASSERT_TRUE(own.ok() && sdl.ok()) << own.error() << sdl.error();
    sdl.renderer().set_own_paths(false);
    struct Place {
        float x, y;
        bool tiled;
    };
    const Place places[] = {{0, 0, true},     {0, 13.5f, true},  {-7, 481, true},   {3.49f, -250.5f, true},
                            {0, -30, false},  {-100, 50, false}, {120, 300, false}, {0, 399, false}};
    int compared = 0;
    for (const char* area : {"bg_area1", "bg_area2", "bg_area3", "bg_area4", "bg_area5", "bg_area6", "bg_area7",
                             "bg_bonus", "bg_calavan"}) {
        for (const Place& p : places) {
            Scene scene;
            scene.view_y = 7600;
            scene.layers[0] = {table.find("bg_star0"), true, true, 0, p.y * 0.25f, 0, 0};
            scene.layers[1] = {table.find("bg_star1"), true, true, p.x, p.y * 0.5f, 0, 0};
            scene.layers[2] = {table.find(area), true, p.tiled, p.x, (p.tiled ? 0 : scene.view_y) + p.y, 0, 0};
            ASSERT_GE(scene.layers[2].sprite, 0) << area;
            const Image a = own.render(scene, DrawList{}), b = sdl.render(scene, DrawList{});
            ASSERT_EQ(first_difference(a, b), "") << area << " at " << p.x << ", " << p.y;
            ++compared;
        }
    }
    // The star field alone, and a layer switched off.
    Scene stars;
    stars.layers[0] = {table.find("bg_star0"), true, true, 0, 5, 0, 0};
    stars.layers[1] = {table.find("bg_star1"), false, true, 0, 0, 0, 0};
    EXPECT_EQ(first_difference(own.render(stars, DrawList{}), sdl.render(stars, DrawList{})), "");
    EXPECT_EQ(compared, 72);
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
                Renderer r(sdl, ArtSet{}, surface);
                r.set_own_paths(own == 1);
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

}  // namespace
}  // namespace sw::sdl
