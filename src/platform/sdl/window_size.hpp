// Window sizes: the one save.ini asks for, kept sane, and the whole-number scale steps of the
// 240 x 400 view that the title's left and right walk through.
#pragma once
#include <algorithm>

namespace sw::sdl {

struct Size {
    int w = 0, h = 0;
    friend bool operator==(Size, Size) = default;
};

// A portrait size as a screen turned a quarter turn shows it (landscape), and back.
inline Size turned(Size s, int rotation) { return rotation == 90 || rotation == 270 ? Size{s.h, s.w} : s; }

// The largest whole-number scale of the view that fits the desktop (at least 1).
inline int max_window_scale(Size desktop) {
    if (desktop.w <= 0 || desktop.h <= 0) return 1;
    return std::max(1, std::min(desktop.w / 240, desktop.h / 400));
}

// The view at 1x is the smallest window worth playing in, and no screen is 8192 pixels across:
// a hand-edited save.ini asking for less or more gets the nearest size within those.
inline Size sane_window_size(Size asked) { return {std::clamp(asked.w, 240, 8192), std::clamp(asked.h, 400, 8192)}; }

// A window too big for the desktop (`desktop` is {0, 0} when unknown) becomes the largest
// whole-number scale of the view that fits, so the view still fills it with sharp pixels.
inline Size fit_desktop(Size size, Size desktop) {
    if (desktop.w <= 0 || desktop.h <= 0 || (size.w <= desktop.w && size.h <= desktop.h)) return size;
    const int k = max_window_scale(desktop);
    return {240 * k, 400 * k};
}

// The window one scale step smaller (step -1) or larger (+1) than `current`: a window between
// two scales steps to the nearer whole one in that direction first.
inline Size step_window_scale(Size current, int step, Size desktop) {
    const int top = max_window_scale(desktop);
    const int fit = std::max(1, std::min(current.w / 240, current.h / 400));
    const bool exact = current.w == fit * 240 && current.h == fit * 400;
    int k = fit;
    if (step < 0) k = exact ? fit - 1 : fit;
    if (step > 0) k = fit + 1;
    k = std::clamp(k, 1, top);
    return {240 * k, 400 * k};
}

}  // namespace sw::sdl
