#include "game/hud/messages.hpp"

namespace sw::game {

void stageword(World&) {}
void word6(World&, const std::string&, double) {}

}  // namespace sw::game
