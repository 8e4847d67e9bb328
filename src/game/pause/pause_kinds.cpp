#include "game/frame/wiring.hpp"
#include "game/pause/pause.hpp"

namespace sw::game {

// The pause and its button stay with the ship across areas; the play managers replace them.
// The backdrop lives only while the menu is open.
void register_pause_kinds(KindRegistry& r) {
    r.add<pause>("pause", group_none, Survives::room_change);
    r.add<pause2>("pause2", group_none, Survives::room_change);
    r.add<pause_btn>("pause_btn", group_none, Survives::room_change);
    r.add<pause_bg>("pause_bg");
}

}  // namespace sw::game
