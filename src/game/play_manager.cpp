#include "game/play_manager.hpp"

#include "game/frame/backdrop.hpp"
#include "game/frame/companions.hpp"
#include "game/frame/game_state.hpp"
#include "game/frame/sound_channels.hpp"
#include "game/frontend/gate.hpp"
#include "game/hud/displays.hpp"
#include "game/hud/messages.hpp"
#include "game/pause/pause.hpp"
#include "game/player/ship.hpp"
#include "game/stages/gameover.hpp"

namespace sw::game {

void gameMgr::on_create(World& w) {
    step = 0;
    status = running;
    step_restart = 0;
    // The area's start would empty a texture cache; the renderer keeps every picture in its atlas
    // for the whole run, so there is none to empty.
    stop_music(w);
    w.remove_all<footer>();
    w.create<footer>(0, 0);
    w.remove_all<displays::time>();
    w.create<displays::time>(0, 0).start();
    gs(w).cristal = 0;
    w.remove_all<pause>();
    w.create<bgstar>(0, 0);
    if (gateMgr* gate = w.first<gateMgr>()) gate->open();  // the gate opens
}

void gameMgr::on_step(World& w) {
    GameState& g = gs(w);
    ++step;
    if (step == 1) {
        if (g.calavan == 0) stageword(w);
        if (player* ship = w.first<player>()) {
            ship->step = 0;  // carried over from the last area
        } else {
            w.create<player>(120, w.room_bottom() + 32).fly_in();
        }
    }
    // A loss is noticed only after the first second.
    if (step > fps && !w.exists<player>()) {
        // 0 or less: whatever count a run was started with, it ends here.
        if (g.lives <= 0) {
            w.create<gameover>(0, 0);
            w.remove(*this);
        } else {
            ++step_restart;
            if (step_restart == fps) {
                w.create<player>(g.player_x, w.room_bottom() + 32).fly_in();
                step_restart = 0;
                g.cristal = 0;
            }
        }
    }
    if (step == 60) w.create<pause>(0, 0).arm();
    common_routine(w);
}

}  // namespace sw::game
