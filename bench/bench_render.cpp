// A busy frame through the renderer: the three backdrop layers and 1,000 sprites of the real
// art (turned, tinted, some glowing), plus the HUD texts. Software renderer always; the
// hardware renderer too when a video driver gives one.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <memory>

#include "art/art.hpp"
#include "platform/sdl/renderer.hpp"
#include "platform/sdl/screenshot.hpp"

namespace {

// Built on the first call and then shared, so the benchmarks draw the same art and later calls
// cost nothing. The reference holds until the program ends.
const sw::ArtSet& art() {
    static const sw::ArtSet a = sw::art::build_art();
    return a;
}

// The ids come from the table passed in, which the callers build from the same art() as their
// renderer. The third layer has no sprite (-1) and takes its tiles from a tile map instead. The
// six rings stand 40 apart, at x 0 to 200, 100 below the top of the view.
sw::Scene busy_scene(const sw::SpriteTable& t) {
    sw::Scene s;
    s.view_y = 7600;
    s.layers[0] = {t.find("bg_star0"), true, true, 0, 13, 0, 2};
    s.layers[1] = {t.find("bg_star1"), true, true, 0, 27, 0, 2};
    s.layers[2] = {-1, true, true, 0, 101, 0, 1, t.find_tile_map("sky_stage01")};
    for (int i = 0; i < 6; ++i) s.rings.push_back({40.0f * float(i), 7700, sw::colors::white, i * 2, true});
    return s;
}

// The numbers come from a fixed seed, so the software and hardware benchmarks draw the same list
// on each run.
sw::DrawList busy_list(const sw::SpriteTable& t) {
    std::vector<int> ids;
    for (const char* n : {"spr_bullet", "spr_bullet2", "spr_shot", "spr_enemy", "spr_hahen", "spr_bom_s",
                          "spr_bullet_circle", "spr_player", "spr_coin", "spr_bullet_l"})
        if (const int id = t.find(n); id >= 0) ids.push_back(id);
    // If none of the names is in the table, sprites up to 64 wide stand in for them, so the frame
    // still has something to draw.
    if (ids.empty())
        for (int i = 0; i < t.size(); ++i)
            if (t.info(i).width <= 64) ids.push_back(i);
    sw::DrawList list;
    uint32_t r = 12345;
    // A linear congruential generator that relies on unsigned wrap-around. Its lowest bits repeat
    // after few steps, so the low 8 are dropped and the next 16 used.
    auto next = [&] { return r = r * 1103515245u + 12345u, (r >> 8) & 0xFFFF; };
    for (int i = 0; i < 1000 && !ids.empty(); ++i) {
        sw::DrawSprite d;
        d.sprite = ids[size_t(i) % ids.size()];
        d.frame = int(next() % 4);
        // x runs from -10 to 249 and y from 7590 to 8009, around a view of 240x400 at 7600, so
        // some sprites lie across or beyond its edges.
        d.x = float(next() % 260) - 10;
        d.y = 7600 + float(next() % 420) - 10;
        // The steps 3, 5 and 7 share no factor, so the effects also meet in every combination:
        // sprite 15 is turned and tinted, sprite 105 turned, tinted and additive.
        d.rot = (i % 3 == 0) ? float(next() % 360) : 0;
        d.color = (i % 5 == 0) ? 0xFF8080 : sw::colors::white;
        d.additive = i % 7 == 0;
        list.push_back({d, false});
    }
    const int font = t.find_font("font_menu");
    for (int i = 0; i < 6; ++i) {
        sw::DrawText txt;
        // A font that is not found gives a negative id, which becomes font 0.
        txt.font = std::max(0, font);
        txt.x = 235;
        txt.y = float(5 + 12 * i);
        txt.text = "SC 00123456";
        txt.align = sw::Align::right;
        list.push_back({txt, true});
    }
    return list;
}

void BM_SoftwareFrame(benchmark::State& state) {
    const sw::SpriteTable table(art());
    sw::sdl::OffscreenRenderer out(art());
    if (!out.ok()) {
        state.SkipWithError(out.error().c_str());
        return;
    }
    // Scene and list are made before the loop, so only drawing and finishing the view are timed.
    const sw::Scene scene = busy_scene(table);
    const sw::DrawList list = busy_list(table);
    for (auto _ : state) {
        out.renderer().draw_view(scene, list);
        out.renderer().finish_view();
    }
    state.counters["sprites"] = double(list.size());
    state.SetLabel("240x400, SDL software renderer");
}
BENCHMARK(BM_SoftwareFrame)->Unit(benchmark::kMillisecond);

void BM_HardwareFrame(benchmark::State& state) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        state.SkipWithError("no video driver");
        return;
    }
    // Twice the 240x400 view in each direction, and hidden, since the frames are only timed.
    SDL_Window* win = SDL_CreateWindow("bench", 0, 0, 480, 800, SDL_WINDOW_HIDDEN);
    SDL_Renderer* r = win ? SDL_CreateRenderer(win, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE) : nullptr;
    if (!r) {
        state.SkipWithError("no hardware renderer");
        if (win) SDL_DestroyWindow(win);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return;
    }
    {
        // This inner block ends the life of the sw::sdl::Renderer before SDL_DestroyRenderer takes
        // away the SDL renderer it draws with.
        SDL_RendererInfo info{};
        SDL_GetRendererInfo(r, &info);
        const sw::SpriteTable table(art());
        sw::sdl::Renderer out(r, art());
        const sw::Scene scene = busy_scene(table);
        const sw::DrawList list = busy_list(table);
        uint32_t pixel = 0;
        for (auto _ : state) {
            out.draw_view(scene, list);
            out.present_view();
            // Reading one pixel back waits for the GPU to finish the frame.
            const SDL_Rect one{0, 0, 1, 1};
            // The pitch of 4 bytes is one ARGB8888 pixel, just what the variable holds.
            SDL_RenderReadPixels(r, &one, SDL_PIXELFORMAT_ARGB8888, &pixel, 4);
        }
        state.SetLabel(std::string(info.name) + ", view + 2x present");
    }
    SDL_DestroyRenderer(r);
    SDL_DestroyWindow(win);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
BENCHMARK(BM_HardwareFrame)->Unit(benchmark::kMillisecond);

// The backdrop alone (clear colour, star field, area 1's three layers) on the software renderer,
// put together in its own code and, for comparison, by SDL's blitters.
void BM_SoftwareBackdrop(benchmark::State& state) {
    const sw::SpriteTable table(art());
    // The second argument picks the path: true for argument 1, the renderer's own compositing,
    // false for 0, SDL's blitters.
    sw::sdl::OffscreenRenderer out(art(), state.range(0) != 0);
    if (!out.ok()) {
        state.SkipWithError(out.error().c_str());
        return;
    }
    sw::Scene scene = busy_scene(table);
    const sw::DrawList none;
    for (auto _ : state) {
        // A new scroll position every frame, as in play.
        scene.view_y += 1;
        out.renderer().draw_view(scene, none);
        out.renderer().finish_view();
    }
    state.SetLabel(state.range(0) ? "own compositing" : "SDL's blitters");
}
BENCHMARK(BM_SoftwareBackdrop)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

// Start-up: packing and uploading the whole art set.
void BM_UploadArt(benchmark::State& state) {
    for (auto _ : state) {
        // The renderer is made and destroyed within each pass, so its teardown is timed along with
        // the upload.
        sw::sdl::OffscreenRenderer out(art());
        benchmark::DoNotOptimize(out.ok());
    }
}
BENCHMARK(BM_UploadArt)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
