// How the 240 x 400 view sits in a window of any size: kept in aspect, centred, with bars on
// the sides or above and below; scaled by a whole number (integer) or to fill the window's
// height or width exactly (fit); upright, or turned a quarter turn for a screen stood on its
// side (TATE).
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string_view>

namespace sw {

enum class ScaleMode : uint8_t { integer, fit };

// The turns a picture can be shown at, in degrees clockwise: 90 puts the game's top at the
// window's right edge, 270 at its left.
constexpr int rotations[] = {0, 90, 270};

// Save.ini and the command line keep these as numbers and words; anything else is the default.
inline ScaleMode scale_mode_of(double v) { return v == 1 ? ScaleMode::fit : ScaleMode::integer; }
inline int rotation_of(double v) { return v == 90 ? 90 : v == 270 ? 270 : 0; }
inline const char* scale_mode_name(ScaleMode m) { return m == ScaleMode::fit ? "fit" : "integer"; }
inline bool parse_scale_mode(std::string_view s, ScaleMode& out) {
    if (s == "integer") out = ScaleMode::integer;
    else if (s == "fit") out = ScaleMode::fit;
    else return false;
    return true;
}
inline bool parse_rotation(std::string_view s, int& out) {
    if (s == "0") out = 0;
    else if (s == "90") out = 90;
    else if (s == "270") out = 270;
    else return false;
    return true;
}
inline ScaleMode next_scale_mode(ScaleMode m) { return m == ScaleMode::integer ? ScaleMode::fit : ScaleMode::integer; }
inline int next_rotation(int r) { return r == 0 ? 90 : r == 90 ? 270 : 0; }

struct Letterbox {
    // Where the picture lands in the window, as it is seen: for a turned view w and h are the
    // turned picture's (400 x 240 at 1x).
    int x = 0, y = 0;
    int w = 240, h = 400;
    double scale = 1;
    int rotation = 0;
    // Fit mode: the whole multiple the view is first enlarged to with sharp pixels before the
    // smooth step down to `scale`; 0 when the view goes straight to `scale`.
    int sharp = 0;
    int view_w = 240, view_h = 400;

    // Today's whole-number letterbox, upright.
    static Letterbox fit(int window_w, int window_h, int view_w = 240, int view_h = 400) {
        return place(window_w, window_h, ScaleMode::integer, 0, view_w, view_h);
    }

    static Letterbox place(int window_w, int window_h, ScaleMode mode, int rotation, int view_w = 240,
                           int view_h = 400) {
        Letterbox b;
        b.rotation = rotation_of(rotation);
        b.view_w = view_w;
        b.view_h = view_h;
        const bool turned = b.rotation != 0;
        const int seen_w = turned ? view_h : view_w, seen_h = turned ? view_w : view_h;
        b.w = seen_w;
        b.h = seen_h;
        if (window_w <= 0 || window_h <= 0) return b;
        const double exact = std::min(double(window_w) / seen_w, double(window_h) / seen_h);
        // Below 1x every mode shrinks smoothly; a whole scale that fits exactly is the same in
        // both modes.
        if (exact < 1) {
            b.scale = exact;
        } else if (mode == ScaleMode::integer || exact == std::floor(exact)) {
            b.scale = std::floor(exact);
        } else {
            b.scale = exact;
            b.sharp = int(std::ceil(exact));
        }
        b.w = std::clamp(int(std::lround(seen_w * b.scale)), 1, window_w);
        b.h = std::clamp(int(std::lround(seen_h * b.scale)), 1, window_h);
        b.x = (window_w - b.w) / 2;
        b.y = (window_h - b.h) / 2;
        return b;
    }

    // A window pixel to view pixels, back through the turn (may fall outside the view, on a
    // bar).
    void to_view(double wx, double wy, double& vx, double& vy) const {
        const double u = (wx - x) / scale, v = (wy - y) / scale;
        switch (rotation) {
            case 90:  // the view's top runs down the window's right edge
                vx = v;
                vy = view_h - u;
                break;
            case 270:  // and here down its left edge, the view's left along the bottom
                vx = view_w - v;
                vy = u;
                break;
            default:
                vx = u;
                vy = v;
                break;
        }
    }
};

}  // namespace sw
