#include "game/kinds.hpp"

namespace sw::game {

void register_flying_kinds(KindRegistry&) {}

}  // namespace sw::game
