#include "game/enemies/paths.hpp"

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace sw::game {

namespace {

// Points are written in view coordinates (x 0..240, y 0..400 from the view top) from the
// spawn point the managers use, then shifted so the path starts at (0, 0).
Path relative(std::string name, std::vector<PathPoint> view_points) {
    const double x0 = view_points.front().x, y0 = view_points.front().y;
    for (PathPoint& p : view_points) {
        p.x -= x0;
        p.y -= y0;
    }
    return Path(std::move(name), std::move(view_points), true);
}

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

// A closed loop sampled from a curve through one turn of t, written in view coordinates: its
// last point is its first, so a restarted lap joins on without a jump.
template <class F>
Path loop(std::string name, F&& curve) {
    constexpr int samples = 48;
    std::vector<PathPoint> pts;
    for (int i = 0; i <= samples; ++i) pts.push_back(curve(2 * std::numbers::pi * i / samples));
    return relative(std::move(name), std::move(pts));
}

// The ring boss halts at (120, 100) in the view. Its oval spans x 70..170, so the outer ring
// (90 out, pieces 18 across) sweeps to both edges without leaving its culling bounds, and y
// 100..188, so at the lowest point of a lap the outer ring comes within about 40 pixels of a
// ship flying low, and at the highest it leaves the lower half wide open.
PathPoint ring_lap(double t) {
    return {120 - 50 * std::sin(t), 144 - 44 * std::cos(t) + 10 * std::sin(2 * t)};
}

// The gunship halts at (120, 100); with its wings it spans 220 of the 240 pixels, so it only
// sways 10 to each side, and bobs down 60 and back, a slow lap of about five seconds at half
// a pixel per frame.
PathPoint gunship_lap(double t) { return {120 + 10 * std::sin(t), 100 + 30 * (1 - std::cos(t))}; }

// The urchin halts at (120, 100) and wanders a lopsided figure of eight over x 62..178 and y
// 100..220, so its spikes (about 56 out) reach both edges in turn and its ring bullets come
// from ever new places.
PathPoint urchin_lap(double t) {
    return {120 - 58 * std::sin(t), 160 - 60 * std::cos(t) + 20 * std::sin(2 * t) * std::cos(t)};
}

struct Paths {
    Path p0 = relative("0", mirrored(swing_from_left()));
    Path p1 = relative("1", swing_from_left());
    Path p5 = relative("5", snake_from_left());
    Path p6 = relative("6", mirrored(snake_from_left()));
    Path en = loop("path_en", ring_lap);
    Path raiden_boss = loop("path_raiden_boss", gunship_lap);
    Path urchin = loop("path_urchin", urchin_lap);
};

const Paths& paths() {
    static const Paths all;
    return all;
}

}  // namespace

const Path* wave_path(std::string_view index) {
    if (index == "0") return &paths().p0;
    if (index == "1") return &paths().p1;
    if (index == "5") return &paths().p5;
    if (index == "6") return &paths().p6;
    return nullptr;
}

const Path* wave_path(int index) { return wave_path(std::to_string(index)); }

const Path& path_en() { return paths().en; }
const Path& path_raiden_boss() { return paths().raiden_boss; }
const Path& path_urchin() { return paths().urchin; }

}  // namespace sw::game
