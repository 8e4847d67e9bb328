/*
 * Turns numbers into fixed-width text and pushes texts and panels onto the draw list. Numbers go
 * through number_text() and then pad(), and all three text functions end in draw(). Whatever
 * should lie underneath is pushed first: the shadow before its text, the fill before its trim.
 */
#include "game/hud/text.hpp"

#include <cmath>
#include <cstdio>

namespace sw::game {

std::string number_text(double value) {
    // Adding 0.0 turns a negative zero into zero, so -0.5 rounded down reads "-1" and 0.3 reads "0".
    const double whole = std::floor(value) + 0.0;
    char buf[400];  // enough for the whole part of any finite double
    std::snprintf(buf, sizeof buf, "%.0f", whole);
    return buf;
}

namespace {

std::string pad(std::string_view s, int digits, char fill) {
    if (digits <= 0) return {};
    // An overlong text is replaced, not cut: "123456789" in 8 digits gives "00000000". This test
    // also keeps the subtraction below from wrapping, since size_t has no negative values; an
    // exact fit adds no fill.
    if (s.empty() || int(s.size()) > digits) return std::string(size_t(digits), fill);
    return std::string(size_t(digits) - s.size(), fill) + std::string(s);
}

void draw(const World& w, DrawList& out, double x, double y, std::string_view s, Color c, Align a) {
    out.push_back({DrawText{w.font("font_menu"), float(x), float(y), std::string(s), c, a, 1}, false});
}

}  // namespace

std::string format(double value, int digits) { return pad(number_text(value), digits, '0'); }
std::string format(std::string_view text, int digits) { return pad(text, digits, '0'); }
std::string format2(double value, int digits) { return pad(number_text(value), digits, ' '); }
std::string format2(std::string_view text, int digits) { return pad(text, digits, ' '); }

void text(const World& w, DrawList& out, double x, double y, std::string_view s, Color c, Align a) {
    draw(w, out, x + 1, y + 1, s, colors::black, a);
    draw(w, out, x, y, s, c, a);
}

void text2(const World& w, DrawList& out, double x, double y, std::string_view s, Color c, Align a) {
    // The cursor is part of the string, so it gets the shadow too and counts in the width that is
    // aligned.
    text(w, out, x, y, std::string(s) + "_", c, a);
}

void text3(const World& w, DrawList& out, double x, double y, std::string_view s, Color c, Align a) {
    draw(w, out, x, y, s, c, a);
}

void backing_panel(DrawList& out, double x1, double y1, double x2, double y2) {
    constexpr Color night = 0x161629, steel = 0x3F5C99, gold = 0xE8A93A;
    auto rect = [&](double a1, double b1, double a2, double b2, Color c, float alpha, bool outline) {
        DrawRect r;
        r.x1 = float(a1), r.y1 = float(b1), r.x2 = float(a2), r.y2 = float(b2);
        r.color = c;
        r.alpha = alpha;
        r.outline = outline;
        out.push_back({r, false});
    };
    rect(x1, y1, x2, y2, night, 0.84f, false);
    rect(x1 + 3, y1 + 3, x2 - 3, y2 - 3, steel, 0.6f, true);
    // The studs are 4 pixels square and come last, covering the corners of the rule, which runs 3
    // pixels in. Subtracting 4 keeps them inside the far edges, so x1, y1 must be the top left
    // corner.
    for (const double cx : {x1, x2 - 4})
        for (const double cy : {y1, y2 - 4}) rect(cx, cy, cx + 4, cy + 4, gold, 1.f, false);
}

void game_over_panel(DrawList& out, double view_top) { backing_panel(out, 62, view_top + 190, 178, view_top + 220); }
void results_title_panel(DrawList& out, double view_top) { backing_panel(out, 28, view_top + 38, 212, view_top + 76); }
// The ten rows start at room bottom - 284 and step by 16, so the last is at - 140, inside the
// lower edge at - 118.
void results_table_panel(DrawList& out, double room_bottom) {
    backing_panel(out, 40, room_bottom - 310, 200, room_bottom - 118);
}

}  // namespace sw::game
