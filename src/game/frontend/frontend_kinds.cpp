#include "game/frontend/gate.hpp"
#include "game/frontend/title.hpp"
#include "game/kinds.hpp"

namespace sw::game {

void register_frontend_kinds(KindRegistry& r) {
    r.add<title>("title");
    r.add<gateMgr>("gateMgr", group_none, Survives::room_change);
}

}  // namespace sw::game
