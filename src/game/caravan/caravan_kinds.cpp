#include "game/kinds.hpp"

namespace sw::game {

void register_caravan_kinds(KindRegistry&) {}

}  // namespace sw::game
