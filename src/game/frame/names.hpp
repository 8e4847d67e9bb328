// Kinds known only by their name: the pieces one part of the game asks of another (an item
// block's contents, the kind a wrapper brings).
#pragma once
#include <string_view>

#include "engine/world.hpp"

namespace sw::game {

// Creates an entity of a kind known only by name, if the game has that kind. Null when there
// is none.
Entity* create_by_name(World& w, std::string_view kind, double x, double y);

}  // namespace sw::game
