#include "game/kinds.hpp"

namespace sw::game {

void register_boss_kinds(KindRegistry&) {}

}  // namespace sw::game
