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
    text(w, out, x, y, std::string(s) + "_", c, a);
}

void text3(const World& w, DrawList& out, double x, double y, std::string_view s, Color c, Align a) {
    draw(w, out, x, y, s, c, a);
}

}  // namespace sw::game
