// The rooms by their index in the game's fixed order, and what kind of room each is. The room
// table itself, which names each room's controller, is wired at the top of the game (rooms.hpp).
#pragma once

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

inline bool is_area(int r) { return (r >= stage01 && r <= stage07) || r == stage_bonus; }
inline bool is_play(int r) { return is_area(r) || r == calavan; }

}  // namespace sw::game::room
