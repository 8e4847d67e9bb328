/*
 * Builds a polyline in the constructor and then finds points on it by distance. A smooth path is
 * first cut into short straight pieces, so at needs only linear interpolation whatever the shape.
 * pts_ and cum_ run in parallel, and the binary search in at relies on cum_ never falling.
 */
#include "engine/path.hpp"

#include <algorithm>
#include <cmath>

namespace sw {

namespace {

// A smooth path passes through its first and last points and bends through the others:
// quadratic curves between the midpoints of the control polygon.
std::vector<PathPoint> smoothed(const std::vector<PathPoint>& p, bool closed) {
    if (p.size() < 3) return p;
    constexpr int pieces = 8;
    std::vector<PathPoint> out;
    auto mid = [](const PathPoint& a, const PathPoint& b) {
        return PathPoint{(a.x + b.x) / 2, (a.y + b.y) / 2, (a.speed + b.speed) / 2};
    };
    auto curve = [&](const PathPoint& a, const PathPoint& c, const PathPoint& b) {
        // The end point is left out because the next curve starts on it; the last point of all is
        // added after the loops below.
        for (int i = 0; i < pieces; ++i) {
            const double t = double(i) / pieces, u = 1 - t;
            out.push_back({u * u * a.x + 2 * u * t * c.x + t * t * b.x, u * u * a.y + 2 * u * t * c.y + t * t * b.y,
                           u * u * a.speed + 2 * u * t * c.speed + t * t * b.speed});
        }
    };
    const size_t n = p.size();
    if (!closed) {
        out.push_back(p[0]);
        PathPoint from = p[0];
        for (size_t i = 1; i + 1 < n; ++i) {
            // Four points A B C D give two curves: from A around B to the middle of B and C, then
            // from there around C to D.
            const PathPoint to = (i + 2 == n) ? p[n - 1] : mid(p[i], p[i + 1]);
            curve(from, p[i], to);
            from = to;
        }
        out.push_back(p[n - 1]);
    } else {
        for (size_t i = 0; i < n; ++i) curve(mid(p[(i + n - 1) % n], p[i]), p[i], mid(p[i], p[(i + 1) % n]));
        out.push_back(out.front());
    }
    return out;
}

}  // namespace

Path::Path(std::string name, std::vector<PathPoint> points, bool smooth, bool closed) : name_(std::move(name)) {
    if (closed && !smooth && !points.empty()) points.push_back(points.front());
    pts_ = smooth ? smoothed(points, closed) : std::move(points);
    cum_.assign(pts_.size(), 0);
    for (size_t i = 1; i < pts_.size(); ++i)
        cum_[i] = cum_[i - 1] + std::hypot(pts_[i].x - pts_[i - 1].x, pts_[i].y - pts_[i - 1].y);
    length_ = cum_.empty() ? 0 : cum_.back();
}

PathPoint Path::at(double position) const {
    if (pts_.empty()) return {};
    if (pts_.size() == 1 || length_ <= 0) return pts_.front();
    const double d = std::clamp(position, 0.0, 1.0) * length_;
    // Finds the first point beyond d. With cum_ at 0, 10, 30 and d = 15 that is point 2, so t is
    // (15 - 10) / 20 = 0.25. At the full length nothing lies beyond, and the min picks the last
    // point.
    const auto it = std::upper_bound(cum_.begin(), cum_.end(), d);
    const size_t i = std::min(size_t(it - cum_.begin()), pts_.size() - 1);
    const size_t a = i == 0 ? 0 : i - 1;
    const double seg = cum_[i] - cum_[a];
    const double t = seg > 0 ? (d - cum_[a]) / seg : 0;
    const PathPoint& p = pts_[a];
    const PathPoint& q = pts_[i];
    return {p.x + (q.x - p.x) * t, p.y + (q.y - p.y) * t, p.speed + (q.speed - p.speed) * t};
}

}  // namespace sw
