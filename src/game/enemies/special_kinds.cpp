#include "game/kinds.hpp"

namespace sw::game {

void register_special_kinds(KindRegistry&) {}

}  // namespace sw::game
