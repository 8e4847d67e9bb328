// The motion paths that wave managers hand to their members, named by the index the wave
// tables give them: "0" and "1" for the rising fighters that swing in from the sides
// (enemyMgr09, enemyMgr08), "5" and "6" for the snakes (hebiMgr01, hebiMgr02).
//
// Every path is meant to be started relative to the member's position (its first point is
// (0, 0)) and carries the whole motion while it runs: a member following one should not add
// its own heading and speed on top. Each runs out past a culling bound of the kind that flies
// it, so a member leaves the field while still on its path.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/path.hpp"

namespace sw::game {

// The path of that index, or nullptr for the empty string (no path) or an unknown index.
// The paths live for the whole program, so an entity may keep following one across frames.
const Path* wave_path(std::string_view index);
const Path* wave_path(int index);

// A path written in view coordinates (x 0..240, y 0..400 from the view top) from the point
// where the entity that flies it starts, shifted so that it starts at (0, 0).
Path relative_path(std::string name, std::vector<PathPoint> view_points);

}  // namespace sw::game
