#include "game/kinds.hpp"
#include "game/pause/pause.hpp"

namespace sw::game {

void register_pause_kinds(KindRegistry& r) { r.add<pause>("pause", group_none, Survives::room_change); }

}  // namespace sw::game
