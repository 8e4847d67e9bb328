// common_routine, declared on the ground floor (frame/wiring.hpp): it knows the ship, so it is
// wired here at the top.
#include "engine/world.hpp"
#include "game/frame/controls.hpp"
#include "game/frame/room_ids.hpp"
#include "game/frame/wiring.hpp"
#include "game/frontend/options.hpp"
#include "game/player/ship.hpp"

namespace sw::game {

void common_routine(World& w) {
    const InputState& in = w.input;
    // Backspace takes back a character of a name being typed.
    if (return_pressed(in) && !options_typing(w)) {
        if (player* p = w.first<player>()) w.remove(*p);
        w.remove_everything();
        w.goto_room(room::title);
        return;
    }
    const PointerState& p0 = in.pointer[0];
    if (p0.left.pressed || p0.right.pressed)
        w.scene.rings.push_back({w.scene.view_x + p0.x, w.scene.view_y + p0.y, colors::white, 0, true});
    const PointerState& p1 = in.pointer[1];
    if (p0.left.held && p1.left.pressed)
        w.scene.rings.push_back({w.scene.view_x + p1.x, w.scene.view_y + p1.y, colors::white, 0, true});
}

}  // namespace sw::game
