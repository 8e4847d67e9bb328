#include "game/hud/displays.hpp"
#include "game/kinds.hpp"

namespace sw::game {

void register_hud_kinds(KindRegistry& r) {
    r.add<score_tracker>("score", group_none, Survives::room_change);
    r.add<footer>("footer", group_none, Survives::room_change);
    r.add<time>("time", group_none, Survives::room_change);
}

}  // namespace sw::game
