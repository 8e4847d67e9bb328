// A bare play room for the enemy contract, the bullets and the sight: every real kind and
// collision rule, the real art's collision shapes (with plain stand-ins for pictures the art
// does not have yet), a recording audio device, a score tracker, and nothing else: no
// controller, no play manager, no waves.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "art/art.hpp"
#include "engine/world.hpp"
#include "game/enemies/enemy.hpp"
#include "game/frame/game_state.hpp"
#include "game/hud/displays.hpp"
#include "game/kinds.hpp"
#include "game/player/lockon.hpp"
#include "game/player/shots.hpp"
#include "support/test_audio.hpp"

namespace sw::game {

inline const SpriteTable& sandbox_sprites() {
    static const SpriteTable table = [] {
        SpriteTable t(art::build_art());
        auto fill = [&](const char* name, CollisionShape shape, int frames = 2) {
            if (t.find(name) >= 0) return;
            SpriteInfo info;
            info.name = name;
            info.width = info.height = 16;
            info.xorigin = info.yorigin = 8;
            info.frames = frames;
            info.shape = shape;
            t.add(info);
        };
        fill("spr_enemy", CollisionShape::box(-8, -8, 7, 7));
        for (const char* round : {"spr_bullet", "spr_bullet4", "spr_bullet_circle"})
            fill(round, CollisionShape::circle(0, 0, 3));
        for (const char* dart : {"spr_bullet2", "spr_bullet2_2", "spr_bullet5", "spr_bullet_m", "spr_bullet3"})
            fill(dart, CollisionShape::rotbox(-5, -2, 4, 1));
        for (const char* beam : {"spr_bullet_l", "spr_bullet_l2"}) fill(beam, CollisionShape::rotbox(-6, -24, 5, 23));
        for (const char* fx : {"spr_bom", "spr_bom_s", "spr_collision", "spr_ato", "spr_hahen", "spr_target"})
            fill(fx, CollisionShape::none(), 3);
        return t;
    }();
    return table;
}

struct EnemySandbox {
    test::RecordingAudio audio;
    World w{kinds(), {{"rm_sandbox", 0, 8000}}, sandbox_sprites(), audio, 1};
    displays::score* tracker = nullptr;

    EnemySandbox() {
        w.own_state(std::make_shared<GameContext>());
        register_collisions(w);
        w.start(0);
        tracker = &w.create<displays::score>(0, 0);
    }
    GameState& g() { return gs(w); }
    double top() const { return w.view_top(); }
    double bottom() const { return w.room_bottom(); }

    // One frame; presses and releases last that frame, holds stay.
    void frame() {
        w.step();
        w.input.new_frame();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    void hold(int key) { InputState::press(w.input.keys[size_t(key)]); }
    void let_go(int key) { InputState::release(w.input.keys[size_t(key)]); }

    template <class T>
    T& make(double x, double y) {
        return w.create<T>(x, y);
    }
    // A plain member of the enemy group sized like most kinds: 5 hit points per lock.
    enemy& target_with_locks(double x, double y, int locks) {
        enemy& e = w.create<enemy>(x, y);
        e.locks = e.lock = locks;
        e.hp = e.hps = 5.0 * locks;
        return e;
    }
    int count(const char* kind) const { return w.count(Selector{w.kinds().find(kind), group_none}); }
    int combo() const { return tracker->combo_cnt; }
};

// A homing laser reaching `t` this frame, the first of its volley.
inline void laser_arrives(EnemySandbox& s, enemy& t) {
    hlaser& l = s.make<hlaser>(t.x, t.y);
    l.ins_id = &t;
    l.lock_cnt = 1;
    l.status = hlaser::arrival;
}

// Shots one a frame, each on `e` as its frame starts, until `e` is out of hit points (its death
// follows in its next step) or already gone: how many it took, or -1 when `limit` were not
// enough.
inline int shots_to_bring_down(EnemySandbox& s, enemy& e, int limit = 400) {
    const Ref<> alive(&e);
    for (int n = 1; n <= limit; ++n) {
        s.make<shot>(e.x, e.y);
        s.frame();
        if (!alive || e.hp <= 0 || e.damage == damage_state::wreck) return n;
    }
    return -1;
}

}  // namespace sw::game
