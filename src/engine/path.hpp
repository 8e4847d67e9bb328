// Predefined motion paths: a list of points an entity follows at a speed.
#pragma once
#include <string>
#include <vector>

namespace sw {

struct PathPoint {
    double x = 0, y = 0;
    double speed = 100;  // percent of the path speed near this point
};

class Path {
public:
    Path() = default;
    Path(std::string name, std::vector<PathPoint> points, bool smooth = false, bool closed = false);

    const std::string& name() const { return name_; }
    double length() const { return length_; }
    bool empty() const { return pts_.empty(); }
    // Position and speed factor at a fraction 0..1 of the length.
    PathPoint at(double position) const;
    const PathPoint& first() const { return pts_.front(); }

private:
    std::string name_;
    std::vector<PathPoint> pts_;  // polyline after smoothing
    std::vector<double> cum_;     // length up to each point
    double length_ = 0;
};

}  // namespace sw
