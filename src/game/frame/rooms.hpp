// The rooms in their fixed order, and how each one sets up the backdrop as it is entered.
#pragma once
#include <vector>

#include "engine/kinds.hpp"

namespace sw {
class World;
}

namespace sw::game::room {

// Indices into the room table, in the game's order.
enum : int {
    boost = 0,
    title,
    mode,
    select,
    stage01,
    stage02,
    stage03,
    stage04,
    stage05,
    stage06,
    stage07,
    ending,
    stage_bonus,
    calavan,
    calavan_result,
    count
};

// The play rooms (areas, bonus area, caravan) are 8000 pixels high, view top 7600. The other
// screens are as high, so the ship parked below the boot's view enters the title's from below.
constexpr int height = 8000;

std::vector<RoomInfo> table();
// Backdrop layers and ground of a room, as it is entered.
void setup(World& w, int room);

inline bool is_area(int r) { return (r >= stage01 && r <= stage07) || r == stage_bonus; }
inline bool is_play(int r) { return is_area(r) || r == calavan; }

}  // namespace sw::game::room
