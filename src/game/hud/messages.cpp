#include "game/hud/messages.hpp"

namespace sw::game {

void stageword(World&) {}
void word6(World&, const std::string&, double) {}
void item_msg(World&, double, double, const std::string&, Color) {}
void word_good(World&, const std::string&, double) {}
void word_bonus(World&, const std::string&, double) {}

}  // namespace sw::game
