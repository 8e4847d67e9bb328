// An area with the real play manager but no waves, and helpers to drive its ship frame by frame.
#pragma once
#include <gtest/gtest.h>

#include "game/player/ship.hpp"
#include "game/stages/stage_controllers.hpp"
#include "support/game_fixture.hpp"

namespace sw::game {

struct ShipFixture : test::GameFixture {
    // Area 1 with its controller taken away, so no wave ever reaches the ship.
    void enter_quiet_area() {
        enter("rm_stage01");
        w.remove_all<stage01>();
    }
    void press(int key) { InputState::press(w.input.keys[size_t(key)]); }
    void release(int key) { InputState::release(w.input.keys[size_t(key)]); }
    // Pointer device 0 at a view position.
    void pointer_at(double vx, double vy) {
        w.input.pointer[0].x = float(vx);
        w.input.pointer[0].y = float(vy);
    }
    void pointer_down() { InputState::press(w.input.pointer[0].left); }
    void pointer_up() { InputState::release(w.input.pointer[0].left); }

    player* ship() { return w.first<player>(); }
    // Steps until the ship is in play and can be hit; nullptr if it never gets there.
    player* ship_in_play() {
        enter_quiet_area();
        for (int i = 0; i < 400; ++i) {
            if (player* p = ship(); p && p->status == player::in_play && p->damage == damage_state::active) return p;
            frame();
        }
        return nullptr;
    }
};

}  // namespace sw::game
