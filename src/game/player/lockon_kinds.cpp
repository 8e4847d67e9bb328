#include "game/kinds.hpp"
#include "game/player/lockon.hpp"

namespace sw::game {

void register_lockon_kinds(KindRegistry& r) { r.add<lockon>("lockon", group_none, Survives::room_change); }

}  // namespace sw::game
