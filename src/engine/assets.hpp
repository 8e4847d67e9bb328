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

// A ground tile map: a picture kept as square tiles, each different, and the tile of every cell
// of its grid. The ground of an area repeats little but its clear stretches, and most of it is
// clear: a few hundred kilobytes of tiles instead of megabytes of picture.
struct TileMap {
    static constexpr uint16_t clear = 0xFFFF;  // a cell with nothing on it
    std::string name;
    int tile = 16;               // side of a tile in pixels
    int columns = 0, rows = 0;   // the grid, in cells
    int tiles = 0;               // how many tiles the sheet holds
    Image sheet;                 // the tiles row by row, `per_row()` to a row
    std::vector<uint16_t> cells;  // columns x rows tile numbers, row by row, or `clear`

    int width() const { return columns * tile; }
    int height() const { return rows * tile; }
    int per_row() const { return tile > 0 ? sheet.width / tile : 0; }
    // Where tile t lies in the sheet.
    int tile_x(int t) const { return t % per_row() * tile; }
    int tile_y(int t) const { return t / per_row() * tile; }
    // The picture the map stands for, put together again cell by cell.
    Image picture() const;
};

// Cuts a picture into tiles of `tile` pixels (its sides must be whole multiples), keeps each
// different tile once, in the order the rows first show them, and leaves fully clear tiles out.
TileMap make_tile_map(std::string name, const Image& picture, int tile);

struct ArtSet {
    std::vector<SpriteArt> sprites;
    std::vector<FontArt> fonts;
    std::vector<TileMap> tile_maps;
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
    int add_tile_map(std::string name);
    // -1 when there is no sprite (font, tile map) of that name.
    int find(std::string_view name) const;
    int find_font(std::string_view name) const;
    int find_tile_map(std::string_view name) const;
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
    std::map<std::string, int, std::less<>> tile_maps_by_name_;
    int tile_maps_ = 0;
};

}  // namespace sw
