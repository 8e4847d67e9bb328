// What the art generator hands to the engine and the renderers: sprites with their frames and
// collision shapes, and bitmap fonts. The engine keeps only the metadata (SpriteTable); the
// renderers upload the pixels.
#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/image.hpp"

namespace sw {

// Collision areas are given in sprite pixels relative to the sprite's origin, before scaling.
// Box: an axis-aligned box that ignores the entity's image angle.
// RotBox: the same box, turned with the entity's image angle.
// Circle: centre and radius.
enum class ShapeKind : uint8_t { None, Box, RotBox, Circle };

struct CollisionShape {
    ShapeKind kind = ShapeKind::Box;
    float left = 0, top = 0, right = 0, bottom = 0;  // Box / RotBox
    float cx = 0, cy = 0, radius = 0;                // Circle

    static CollisionShape box(float l, float t, float r, float b) { return {ShapeKind::Box, l, t, r, b, 0, 0, 0}; }
    static CollisionShape rotbox(float l, float t, float r, float b) {
        return {ShapeKind::RotBox, l, t, r, b, 0, 0, 0};
    }
    static CollisionShape circle(float cx, float cy, float r) {
        return {ShapeKind::Circle, 0, 0, 0, 0, cx, cy, r};
    }
    static CollisionShape none() { return {ShapeKind::None, 0, 0, 0, 0, 0, 0, 0}; }
};

struct SpriteInfo {
    std::string name;
    int width = 0;
    int height = 0;
    int frames = 1;
    float xorigin = 0;  // the point drawn at the entity's (x, y)
    float yorigin = 0;
    CollisionShape shape;
};

struct SpriteArt {
    SpriteInfo info;
    std::vector<Image> frames;  // each width x height
};

struct Glyph {
    Image image;      // may be empty (space)
    int advance = 0;  // pen advance in pixels
    int xoffset = 0;  // drawn at pen x + xoffset
    int yoffset = 0;  // drawn at line top + yoffset
};

struct FontArt {
    std::string name;
    int line_height = 0;  // distance between lines broken by "#"
    std::array<Glyph, 128> glyphs;
};

struct ArtSet {
    std::vector<SpriteArt> sprites;
    std::vector<FontArt> fonts;
};

struct FontMetrics {
    std::string name;
    int line_height = 0;
    std::array<int, 128> advance{};
};

// Names to ids for sprites and fonts, with what play needs to know about them.
class SpriteTable {
public:
    SpriteTable() = default;
    explicit SpriteTable(const ArtSet& art);

    int add(SpriteInfo info);
    int add_font(FontMetrics metrics);
    // -1 when there is no sprite of that name.
    int find(std::string_view name) const;
    int find_font(std::string_view name) const;
    const SpriteInfo& info(int id) const { return sprites_[size_t(id)]; }
    const FontMetrics& font(int id) const { return fonts_[size_t(id)]; }
    int size() const { return int(sprites_.size()); }
    int font_count() const { return int(fonts_.size()); }
    // Width in pixels of the widest line of text ("#" breaks lines).
    int text_width(int font, std::string_view text) const;
    int text_height(int font, std::string_view text) const;

private:
    std::vector<SpriteInfo> sprites_;
    std::vector<FontMetrics> fonts_;
    std::map<std::string, int, std::less<>> by_name_;
    std::map<std::string, int, std::less<>> fonts_by_name_;
};

}  // namespace sw
