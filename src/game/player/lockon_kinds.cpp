#include "game/frame/wiring.hpp"
#include "game/player/lockon.hpp"

namespace sw::game {

void register_lockon_kinds(KindRegistry& r) {
    // The sight rides with the ship into the next room; markers and lasers belong to the room's
    // enemies and go with them.
    r.add<lockon>("lockon", group_none, Survives::room_change);
    r.add<class lock>("lock");
    r.add<hlaser>("hlaser");
    r.add<target_marker>("target");
}

}  // namespace sw::game
