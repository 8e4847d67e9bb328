// What a frame looks like, as data: the renderer state that outlives a frame (view, backdrop
// layers, ground layer, ring effects, the captured image) and the list of draw commands the
// entities produce each frame. The SDL renderer and the screenshot path both consume these; the
// sim reads the texts from the list.
#pragma once
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace sw {

// 0xRRGGBB
using Color = uint32_t;
namespace colors {
constexpr Color white = 0xFFFFFF, black = 0x000000, cyan = 0x00FFFF, red = 0xFF0000, blue = 0x0000FF;
constexpr Color yellow = 0xFFFF00, magenta = 0xFF00FF, silver = 0xC0C0C0, grey = 0x808080;
constexpr Color orange = 0xFFA040, dark_grey = 0x404040;
}  // namespace colors

enum class Align : uint8_t { left = 0, center = 1, right = 2 };

struct DrawSprite {
    int sprite = -1;
    int frame = 0;
    float x = 0, y = 0;
    float xscale = 1, yscale = 1;
    float rot = 0;  // degrees counter-clockwise
    Color color = colors::white;
    float alpha = 1;
    // Partial strip: only the source rectangle (left, top, w, h) of the frame, drawn with its
    // top-left corner at (x, y), unrotated. w < 0 means the whole frame.
    int part_left = 0, part_top = 0, part_w = -1, part_h = -1;
    bool additive = false;  // light-adding blend, for glows
};

struct DrawText {
    int font = 0;
    float x = 0, y = 0;
    std::string text;  // "#" breaks lines
    Color color = colors::white;
    Align align = Align::left;
    float alpha = 1;
};

struct DrawRect {
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    Color color = colors::white;
    float alpha = 1;
    bool outline = false;
};

// The image captured by Scene::capture, drawn with its top-left corner at (x, y).
struct DrawCaptured {
    float x = 0, y = 0;
    float alpha = 1;
    Color color = colors::white;
};

// In room coordinates unless `screen` is set (then relative to the view's top-left).
struct DrawCommand {
    std::variant<DrawSprite, DrawText, DrawRect, DrawCaptured> what;
    bool screen = false;
};

using DrawList = std::vector<DrawCommand>;

// A picture at a room position, untinted unless asked; nothing for a missing sprite (-1).
inline void draw_picture(DrawList& out, int sprite, int frame, double x, double y, Color color = colors::white,
                         double rot = 0, double alpha = 1) {
    if (sprite < 0) return;
    DrawSprite s;
    s.sprite = sprite;
    s.frame = frame;
    s.x = float(x);
    s.y = float(y);
    s.rot = float(rot);
    s.color = color;
    s.alpha = float(alpha);
    out.push_back({s, false});
}

// A picture layer behind everything.
struct BackgroundLayer {
    int sprite = -1;
    bool visible = false;
    bool tiled = true;       // repeats in both directions; untiled: drawn once at (x, y)
    float x = 0, y = 0;      // offset of the picture (room coordinates when untiled)
    float hspeed = 0, vspeed = 0;  // added to the offset every frame
    // A picture too long to keep whole is kept as a tile map (by its number in the art set);
    // when set it is drawn instead of `sprite`, tiled or once as `tiled` says. -1: none.
    int tile_map = -1;
};

// The tile layer of the ground, at the greatest depth; `offset_y` is how far it has been
// shifted down.
struct GroundLayer {
    int tile_map = -1;  // the area's ground tile map (by its number in the art set); -1: none
    bool visible = false;
    float offset_y = 0;
};

// A small expanding ring shown where the pointer touched.
struct RingEffect {
    float x = 0, y = 0;  // room coordinates
    Color color = colors::white;
    int age = 0;         // frames since it appeared
    bool above = true;   // above every entity, or behind them
    static constexpr int lifetime = 16;
};

struct Scene {
    // The view's top-left corner in room coordinates; the screen shake moves it.
    float view_x = 0, view_y = 0;
    static constexpr int view_w = 240, view_h = 400;
    BackgroundLayer layers[3];
    GroundLayer ground;
    std::vector<RingEffect> rings;
    bool capture_requested = false;  // the renderer copies the next finished frame
    bool has_capture = false;

    // Moves the layers and ages the rings; called once per frame by the world.
    void advance() {
        for (BackgroundLayer& l : layers) {
            l.x += l.hspeed;
            l.y += l.vspeed;
        }
        for (RingEffect& r : rings) ++r.age;
        std::erase_if(rings, [](const RingEffect& r) { return r.age >= RingEffect::lifetime; });
    }
};

}  // namespace sw
