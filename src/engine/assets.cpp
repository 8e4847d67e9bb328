/*
 * Turns a picture into a grid of tile numbers plus a sheet of distinct tiles and back again, and
 * gives sprites, fonts and tile maps integer ids that can be looked up by name. Cutting and
 * rebuilding agree through the sheet's layout: tile_x and tile_y read the sheet's width, so the
 * sheet has to exist before a tile is placed or fetched. The lookup table is filled from an art
 * set in list order, and text is measured from the font metrics stored there.
 */
#include "engine/assets.hpp"

#include <algorithm>
#include <cstring>
#include <unordered_map>

namespace sw {

namespace {

// The pixel at (x, y) and the rest of its row.
uint32_t* pixel(Image& img, int x, int y) { return &img.pixels[size_t(y) * size_t(img.width) + size_t(x)]; }
const uint32_t* pixel(const Image& img, int x, int y) { return &img.pixels[size_t(y) * size_t(img.width) + size_t(x)]; }

}  // namespace

Image TileMap::picture() const {
    Image img(width(), height(), 0);
    const size_t row_bytes = size_t(tile) * sizeof(uint32_t);
    for (int row = 0; row < rows; ++row)
        for (int col = 0; col < columns; ++col) {
            const uint16_t t = cells[size_t(row) * size_t(columns) + size_t(col)];
            // The image starts as all zeros, so a skipped cell stays transparent. The clear marker
            // is no tile number and must not reach tile_x or tile_y.
            if (t == clear) continue;
            for (int y = 0; y < tile; ++y)
                std::memcpy(pixel(img, col * tile, row * tile + y), pixel(sheet, tile_x(t), tile_y(t) + y), row_bytes);
        }
    return img;
}

TileMap make_tile_map(std::string name, const Image& picture, int tile) {
    TileMap map;
    map.name = std::move(name);
    map.tile = tile;
    // tile must be above zero, as it divides here. A 240 pixel wide picture with 16 pixel tiles
    // gives 15 columns.
    map.columns = picture.width / tile;
    map.rows = picture.height / tile;
    map.cells.assign(size_t(map.columns) * size_t(map.rows), TileMap::clear);
    // Each different tile once, keyed by its pixels, numbered as it first comes.
    const size_t row_bytes = size_t(tile) * sizeof(uint32_t);
    std::unordered_map<std::string, uint16_t> seen;
    std::vector<std::string> tiles;
    std::string key(row_bytes * size_t(tile), '\0');
    for (int row = 0; row < map.rows; ++row)
        for (int col = 0; col < map.columns; ++col) {
            bool any = false;
            for (int y = 0; y < tile; ++y) {
                const uint32_t* from = pixel(picture, col * tile, row * tile + y);
                // Only alpha decides whether a tile is clear. Colour left under zero alpha is
                // dropped when the whole tile is transparent, but counts as a difference in tiles
                // that are kept.
                for (int x = 0; x < tile; ++x) any |= (from[x] >> 24) != 0;
                std::memcpy(&key[size_t(y) * row_bytes], from, row_bytes);
            }
            if (!any) continue;
            // The size is read before the push below, so a new tile's number is its index in
            // tiles. For a known key emplace changes nothing and returns the earlier number.
            const auto [it, added] = seen.emplace(key, uint16_t(tiles.size()));
            if (added) tiles.push_back(key);
            map.cells[size_t(row) * size_t(map.columns) + size_t(col)] = it->second;
        }
    map.tiles = int(tiles.size());
    const int per_row = std::max(1, map.columns);
    // Rounds the row count up: 31 tiles at 15 to a row give (31 + 14) / 15 = 3 rows. With no tiles
    // the height is 0.
    map.sheet = Image(per_row * tile, (map.tiles + per_row - 1) / per_row * tile, 0);
    for (int t = 0; t < map.tiles; ++t)
        for (int y = 0; y < tile; ++y)
            std::memcpy(pixel(map.sheet, map.tile_x(t), map.tile_y(t) + y), &tiles[size_t(t)][size_t(y) * row_bytes],
                        row_bytes);
    return map;
}

SpriteTable::SpriteTable(const ArtSet& art) {
    for (const SpriteArt& s : art.sprites) add(s.info);
    for (const TileMap& m : art.tile_maps) add_tile_map(m.name);
    for (const FontArt& f : art.fonts) {
        FontMetrics m;
        m.name = f.name;
        m.line_height = f.line_height;
        for (size_t i = 0; i < f.glyphs.size(); ++i) m.advance[i] = f.glyphs[i].advance;
        add_font(std::move(m));
    }
}

int SpriteTable::add(SpriteInfo info) {
    const auto it = by_name_.find(info.name);
    if (it != by_name_.end()) {
        // A repeated name replaces the data but keeps its id, so ids already handed out stay
        // valid.
        sprites_[size_t(it->second)] = std::move(info);
        return it->second;
    }
    const int id = int(sprites_.size());
    by_name_.emplace(info.name, id);
    sprites_.push_back(std::move(info));
    return id;
}

int SpriteTable::add_font(FontMetrics metrics) {
    const int id = int(fonts_.size());
    // A repeated font name still gets a new id, but emplace keeps the first entry, so find_font
    // returns the earliest. The name must be copied before metrics is moved from.
    fonts_by_name_.emplace(metrics.name, id);
    fonts_.push_back(std::move(metrics));
    return id;
}

int SpriteTable::add_tile_map(std::string name) {
    // Numbered in the order they come, like the art set's own list, even if a name repeats.
    const int id = tile_maps_++;
    tile_maps_by_name_.emplace(std::move(name), id);
    return id;
}

int SpriteTable::find_tile_map(std::string_view name) const {
    const auto it = tile_maps_by_name_.find(name);
    return it == tile_maps_by_name_.end() ? -1 : it->second;
}

int SpriteTable::find(std::string_view name) const {
    const auto it = by_name_.find(name);
    return it == by_name_.end() ? -1 : it->second;
}

int SpriteTable::find_font(std::string_view name) const {
    const auto it = fonts_by_name_.find(name);
    return it == fonts_by_name_.end() ? -1 : it->second;
}

int SpriteTable::text_width(int font, std::string_view text) const {
    if (font < 0 || font >= font_count()) return 0;
    const FontMetrics& m = fonts_[size_t(font)];
    int widest = 0, line = 0;
    for (char c : text) {
        if (c == '#') {
            widest = std::max(widest, line);
            line = 0;
            continue;
        }
        // A plain char may be signed, so the cast keeps bytes above 127 from becoming negative
        // indexes; they add no width.
        const auto u = static_cast<unsigned char>(c);
        line += u < 128 ? m.advance[u] : 0;
    }
    // The last line has no break after it, so it is compared here.
    return std::max(widest, line);
}

int SpriteTable::text_height(int font, std::string_view text) const {
    if (font < 0 || font >= font_count()) return 0;
    // Empty text counts as one line, and a trailing "#" adds another.
    const int lines = 1 + int(std::count(text.begin(), text.end(), '#'));
    return lines * fonts_[size_t(font)].line_height;
}

}  // namespace sw
