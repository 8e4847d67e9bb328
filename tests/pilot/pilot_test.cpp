// The autopilot in the real game: it keeps the ship clear of a bullet aimed at it, sweeps the
// sight along a row of enemies in one pass, reads the screen and not the HUD, and plays the
// same run twice for one seed.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "app/runs.hpp"
#include "engine/audio.hpp"
#include "engine/storage.hpp"
#include "game/enemies/bullets.hpp"
#include "game/frame/game_state.hpp"
#include "game/game.hpp"
#include "game/player/ship.hpp"
#include "support/game_fixture.hpp"

namespace sw {
namespace {

// Area 1 with the ship in play and hittable, and nothing on the field but what a test puts
// there: everything else of the enemy group is cleared after every step.
struct PilotField {
    MemoryStorage storage;
    SilentAudio audio;
    std::unique_ptr<World> world = game::make_world(test::game_sprites(), audio, storage, 1);
    World& w = *world;
    app::PilotDriver driver{test::game_sprites(), 7};
    std::vector<Ref<Entity>> ours;
    bool flown = true;  // false: the controls are left alone

    PilotField() {
        std::string error;
        if (!game::start_in_room(w, "rm_stage01", &error)) throw std::runtime_error(error);
        for (int i = 0; i < 400 && !(ship() && ship()->damage == 1); ++i) frame();
    }
    game::player* ship() const { return w.first<game::player>(); }
    game::GameState& g() { return game::gs(w); }
    double top() const { return w.view_top(); }
    template <class T>
    T& put(double x, double y) {
        T& e = w.create<T>(x, y);
        ours.push_back(Ref<Entity>(&e));
        return e;
    }
    void frame() {
        w.input.new_frame();
        if (flown) driver.before_step(w);
        w.step();
        w.each(Selector::of_group(group_enemy), [&](Entity& e) {
            for (const Ref<Entity>& r : ours)
                if (r.get() == &e) return;
            w.remove(e);
        });
    }
};

struct Incoming {
    const char* what;
    double dx, dy;  // where the bullet starts, from the ship
    double speed;
};

const Incoming incoming[] = {
    {"straight down from above", 0, -160, 4},
    {"fast from above", 0, -120, 7},
    {"from the upper left", -110, -120, 4},
    {"from the left, flat", -120, -40, 4},
    {"from the upper right", 50, -130, 5},
    {"from close above", 6, -70, 3},
};

// A bullet aimed where the ship is: the ship left alone is hit, the pilot's ship is not.
TEST(PilotDodge, ABulletAimedAtTheShipIsAvoided) {
    for (const Incoming& c : incoming) {
        SCOPED_TRACE(c.what);
        for (bool flown : {false, true}) {
            PilotField f;
            ASSERT_NE(f.ship(), nullptr);
            f.flown = flown;
            if (!flown) f.w.input = InputState{};  // hands off: no key held, no shot fired
            const double sx = f.ship()->x, sy = f.ship()->y;
            auto& b = f.put<game::bullet>(sx + c.dx, sy + c.dy);
            b.motion_set(std::atan2(c.dy, -c.dx) * 180 / 3.14159265358979, c.speed);
            b.hp = 1000;  // shots would break it: only flying clear counts here
            const int lives = f.g().lives;
            for (int i = 0; i < 120; ++i) {
                f.frame();
                if (getenv("DBG") && i % 5 == 0 && f.ship()) printf("%d ship %.0f,%.0f hp %.0f dmg %d bullet %s %.0f,%.0f\n", i, f.ship()->x, f.ship()->y - f.top(), f.ship()->hp, f.ship()->damage, f.ours[0].get() ? "yes" : "no", b.x, b.y - f.top());
            }
            if (flown) EXPECT_EQ(f.g().lives, lives) << "the pilot flew into the bullet";
            else EXPECT_EQ(f.g().lives, lives - 1) << "the case aims past a ship that stays put";
        }
    }
}

struct Row {
    int count;
    double spacing;
    int laser_level;
};

// Enemies in a row that shots cannot finish: one pass of the sight locks every one of them.
TEST(PilotLockSweep, ARowOfEnemiesIsLockedInOnePass) {
    for (const Row& c : {Row{5, 40, 5}, Row{7, 30, 7}, Row{4, 60, 12}}) {
        SCOPED_TRACE(std::to_string(c.count) + " enemies " + std::to_string(int(c.spacing)) + " apart");
        PilotField f;
        ASSERT_NE(f.ship(), nullptr);
        f.g().laser_level = c.laser_level;
        const double left = 120 - c.spacing * (c.count - 1) / 2;
        for (int i = 0; i < c.count; ++i) {
            auto& e = f.put<game::enemy>(left + c.spacing * i, f.top() + 140);
            e.hp = e.hps = 10000;
        }
        int most = 0, frames = 0;
        for (; frames < 240 && most < c.count; ++frames) {
            f.frame();
            most = std::max(most, f.g().lock_cnt);
        }
        EXPECT_EQ(most, c.count) << "locks placed in one cycle";
        EXPECT_LT(frames, 200);
    }
}

// The footer's ship icon and the ship's shadow are drawn with the ship's picture too.
TEST(PilotLook, TheShipIsTheOneInTheField) {
    const SpriteTable& sprites = test::game_sprites();
    pilot::Pilot p(sprites, 1);
    const int ship = sprites.find("spr_player");
    DrawList list;
    draw_picture(list, ship, 0, 15, 7600 + 389);                         // the footer's icon
    draw_picture(list, ship, 0, 136, 7600 + 316, colors::black);          // the shadow
    draw_picture(list, ship, 0, 120, 7600 + 300);                         // the ship
    draw_picture(list, sprites.find("spr_bullet"), 0, 60, 7600 + 100);
    p.look(list, 0, 7600);
    ASSERT_TRUE(p.sight().ship);
    EXPECT_EQ(p.sight().ship_body.x, 120);
    EXPECT_EQ(p.sight().ship_body.y, 300);
    ASSERT_EQ(p.sight().things.size(), 1u);
    EXPECT_EQ(p.sight().things[0].look, pilot::Look::bullet);
}

TEST(PilotRuns, OneSeedPlaysTheSameRunTwice) {
    app::RunSetup s;
    s.room = "rm_stage02";
    s.mode = 2;
    s.seed = 3;
    s.frames = 3000;
    const app::RunReport a = app::play_run(s, test::game_sprites());
    const app::RunReport b = app::play_run(s, test::game_sprites());
    EXPECT_EQ(a.hash, b.hash);
    EXPECT_EQ(a.kills_laser + a.kills_shot, b.kills_laser + b.kills_shot);
    EXPECT_GT(a.kills_laser + a.kills_shot, 0) << "the pilot shot nothing: it did not play";
    s.seed = 4;
    EXPECT_NE(app::play_run(s, test::game_sprites()).hash, a.hash) << "another seed, another run";
}

}  // namespace
}  // namespace sw
