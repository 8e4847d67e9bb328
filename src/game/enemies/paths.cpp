#include "game/enemies/paths.hpp"

#include <string>
#include <vector>

namespace sw::game {

namespace {

std::vector<PathPoint> mirrored(std::vector<PathPoint> pts) {
    for (PathPoint& p : pts) p.x = 240 - p.x;
    return pts;
}

// Path 1: from the left edge at mid-height (enemyMgr08 spawns at x -32, view top + 200) the
// fighter crosses the field level, above where the ship usually flies, climbs the right-hand
// side, swings back over the top quarter and leaves by the left edge it came from (culled at
// x -36): a U-turn the player can follow, crossing the whole width twice.
std::vector<PathPoint> swing_from_left() {
    return {{-32, 200}, {60, 212}, {150, 204}, {204, 160}, {200, 104}, {146, 76}, {60, 78}, {0, 100}, {-80, 130}};
}

// Path 5: the snake enters from the left a quarter of the way down (hebiMgr01 spawns at
// x -48, view top + 96) and sweeps the field three times, each sweep 100 pixels lower, turning
// round at the sides, then runs out past the right edge (culled at x 290). At speed 3 it takes
// about five seconds, so the whole ten-segment body is on screen together for a while.
std::vector<PathPoint> snake_from_left() {
    return {{-48, 96}, {170, 96}, {215, 150}, {170, 200}, {70, 200},
            {25, 250}, {70, 300}, {200, 300}, {300, 300}};
}

struct Paths {
    Path p0 = relative_path("0", mirrored(swing_from_left()));
    Path p1 = relative_path("1", swing_from_left());
    Path p5 = relative_path("5", snake_from_left());
    Path p6 = relative_path("6", mirrored(snake_from_left()));
};

const Paths& paths() {
    static const Paths all;
    return all;
}

}  // namespace

Path relative_path(std::string name, std::vector<PathPoint> view_points) {
    const double x0 = view_points.front().x, y0 = view_points.front().y;
    for (PathPoint& p : view_points) {
        p.x -= x0;
        p.y -= y0;
    }
    return Path(std::move(name), std::move(view_points), true);
}

const Path* wave_path(std::string_view index) {
    if (index == "0") return &paths().p0;
    if (index == "1") return &paths().p1;
    if (index == "5") return &paths().p5;
    if (index == "6") return &paths().p6;
    return nullptr;
}

const Path* wave_path(int index) { return wave_path(std::to_string(index)); }

}  // namespace sw::game
