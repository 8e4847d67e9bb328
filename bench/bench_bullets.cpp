// One frame of play with a screen full of enemy bullets: World::step with every real kind and
// collision rule, 200 enemies, the ship firing with its rear guard and lock-on sight, and N
// enemy bullets (each with its shadow). The population stays the same from frame to frame:
// bullets and enemies stand still outside the ship's line of fire, and the ship cannot be hit.
#include <benchmark/benchmark.h>

#include <climits>
#include <memory>

#include "art/art.hpp"
#include "engine/audio.hpp"
#include "engine/world.hpp"
#include "game/enemies/bullets.hpp"
#include "game/enemies/enemy.hpp"
#include "game/frame/game_state.hpp"
#include "game/hud/displays.hpp"
#include "game/kinds.hpp"
#include "game/player/lockon.hpp"
#include "game/player/ship.hpp"
#include "game/player/shots.hpp"

namespace {

using namespace sw;
using namespace sw::game;

const SpriteTable& sprites() {
    static const SpriteTable table(art::build_art());
    return table;
}

struct Field {
    SilentAudio audio;
    World w{kinds(), {{"rm_bench", 0, 8000}}, sprites(), audio, 7};

    Field(int bullets, int enemies) {
        w.own_state(std::make_shared<GameContext>());
        register_collisions(w);
        w.start(0);
        w.create<displays::score>(0, 0);
        player& ship = w.create<player>(120, 7900);
        ship.status = 3;
        ship.step_move = INT_MIN / 2;  // never armed: the frame is measured, not the game over
        backshot& guard = w.create<backshot>(120, 7900);
        guard.ins_id = &ship;
        lockon& sight = w.create<lockon>(120, 7820);
        sight.radian = 270 * std::numbers::pi / 180;
        InputState::press(w.input.keys[vk::space]);

        // Everything stands left or right of the ship's column, where neither shots nor the
        // sight reach, so nothing dies and the counts hold.
        auto spot = [&](double& x, double& y) {
            x = w.rng.range_real(4, 92);
            if (w.rng.range_int(0, 1)) x += 144;
            y = w.rng.range_real(w.view_top() + 30, w.room_bottom() - 10);
        };
        double x, y;
        for (int i = 0; i < enemies; ++i) {
            spot(x, y);
            w.create<enemy>(x, y).damage = 1;
        }
        for (int i = 0; i < bullets; ++i) {
            spot(x, y);
            w.create<bullet4>(x, y).set_speed(0);
        }
        // Into the steady state: shots in the air, the rear guard flickering.
        for (int i = 0; i < 60; ++i) step();
    }
    void step() {
        w.step();
        w.input.new_frame();
    }
};

void BM_FrameWithBullets(benchmark::State& state) {
    const int bullets = int(state.range(0));
    Field f(bullets, 200);
    for (auto _ : state) {
        f.step();
        benchmark::ClobberMemory();
    }
    state.counters["bullets"] = double(f.w.count<bullet4>());
    state.counters["shots"] = double(f.w.count<shot>());
    state.SetComplexityN(bullets);
}
BENCHMARK(BM_FrameWithBullets)->Arg(500)->Arg(1000)->Arg(2000)->Arg(4000)->Unit(benchmark::kMicrosecond)->Complexity();

}  // namespace

BENCHMARK_MAIN();
