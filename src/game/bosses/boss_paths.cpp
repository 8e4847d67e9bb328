#include "game/bosses/boss_paths.hpp"

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "game/enemies/paths.hpp"

namespace sw::game {

namespace {

// A closed loop sampled from a curve through one turn of t, written in view coordinates: its
// last point is its first, so a restarted lap joins on without a jump.
template <class F>
Path loop(std::string name, F&& curve) {
    constexpr int samples = 48;
    std::vector<PathPoint> pts;
    for (int i = 0; i <= samples; ++i) pts.push_back(curve(2 * std::numbers::pi * i / samples));
    return relative_path(std::move(name), std::move(pts));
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

}  // namespace

const Path& path_en() {
    static const Path p = loop("path_en", ring_lap);
    return p;
}
const Path& path_raiden_boss() {
    static const Path p = loop("path_raiden_boss", gunship_lap);
    return p;
}
const Path& path_urchin() {
    static const Path p = loop("path_urchin", urchin_lap);
    return p;
}

}  // namespace sw::game
