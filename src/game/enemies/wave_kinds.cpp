#include "game/kinds.hpp"

namespace sw::game {

void register_wave_kinds(KindRegistry&) {}

}  // namespace sw::game
