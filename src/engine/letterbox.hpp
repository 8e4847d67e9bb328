// How the 240 x 400 view sits in a window of any size: kept in aspect, centred, with bars on
// the sides or above and below, scaled by a whole number whenever one fits.
#pragma once
#include <algorithm>
#include <cmath>

namespace sw {

struct Letterbox {
    int x = 0, y = 0;  // top-left of the view in the window
    int w = 240, h = 400;
    double scale = 1;

    static Letterbox fit(int window_w, int window_h, int view_w = 240, int view_h = 400) {
        Letterbox b;
        if (window_w <= 0 || window_h <= 0) return b;
        const double exact = std::min(double(window_w) / view_w, double(window_h) / view_h);
        b.scale = exact >= 1 ? std::floor(exact) : exact;
        b.w = std::max(1, int(std::lround(view_w * b.scale)));
        b.h = std::max(1, int(std::lround(view_h * b.scale)));
        b.x = (window_w - b.w) / 2;
        b.y = (window_h - b.h) / 2;
        return b;
    }
    // A window pixel to view pixels (may fall outside the view, on a bar).
    void to_view(double wx, double wy, double& vx, double& vy) const {
        vx = (wx - x) / scale;
        vy = (wy - y) / scale;
    }
};

}  // namespace sw
