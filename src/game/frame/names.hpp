// Kinds known only by their name: the pieces one part of the game asks of another (an item
// block's contents, the kind a wrapper brings), and the one list of names the game asks for
// that are not built yet.
#pragma once
#include <array>
#include <string_view>

#include "engine/world.hpp"

namespace sw::game {

// Creates an entity of a kind known only by name, if the game has that kind. Null when there
// is none (reported once, as every unknown name is).
Entity* create_by_name(World& w, std::string_view kind, double x, double y);

// The kinds and pictures the game names (area tables, wrappers, rooms) that are not built yet.
// They are reported like any unknown name when asked for. The name test accepts exactly these,
// and fails on one that has since been built: take a name off as its kind or picture lands.
// Every name the game asks for is built now, so the list is empty; a table row written before
// its kind goes here (and the array's size with it) until the kind lands.
inline constexpr std::array<std::string_view, 0> not_built_yet{};

}  // namespace sw::game
