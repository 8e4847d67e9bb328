// Writing the art out as PNG files, for looking at it.
#include <algorithm>

#include "art/art.hpp"
#include "art/paint.hpp"
#include "art/palette.hpp"

namespace sw::art {

namespace {

// Lays the frames out left to right, frame f starting at f * width. The strip is sized from
// `info.frames` but filled from `frames`, so the two counts must agree. The clamps to 1 keep a
// sprite with no frames from asking for an empty picture.
Image sprite_strip(const SpriteArt& s) {
    Image strip(std::max(1, s.info.width * s.info.frames), std::max(1, s.info.height));
    for (int f = 0; f < int(s.frames.size()); ++f) strip.draw(s.frames[size_t(f)], f * s.info.width, 0);
    return strip;
}

// The result points into `art.fonts`, so it holds only while that vector lives unchanged; null
// means no font has the name.
const FontArt* find_font(const ArtSet& art, const char* name) {
    for (const FontArt& f : art.fonts)
        if (f.name == name) return &f;
    return nullptr;
}

// Draws text with one of our fonts, tinted, onto a picture (the sheets' labels).
void draw_text(Image& img, const FontArt& font, int x, int y, const std::string& text, Argb color) {
    int pen = x;
    for (char ch : text) {
        // Plain char may be signed, so the cast keeps bytes above 127 from becoming negative
        // indices; those are then skipped without moving the pen.
        const auto u = static_cast<unsigned char>(ch);
        if (u >= 128) continue;
        const Glyph& g = font.glyphs[u];
        for (int j = 0; j < g.image.height; ++j)
            for (int i = 0; i < g.image.width; ++i) {
                const int a = alpha(g.image.at(i, j));
                // Only the glyph's alpha is used, as coverage; its own colour gives way to
                // `color`.
                if (a) img.blend(pen + g.xoffset + i, y + g.yoffset + j, with_alpha(color, a));
            }
        pen += g.advance;
    }
}

Image font_sheet(const FontArt& font) {
    // Cells fit the widest glyph, by advance or by offset plus picture, whichever reaches further.
    int cw = 1, ch = std::max(1, font.line_height);
    for (const Glyph& g : font.glyphs) cw = std::max(cw, std::max(g.advance, g.xoffset + g.image.width));
    const int cols = 16, rows = 6, pad = 2;
    Image sheet(cols * (cw + pad) + pad, rows * (ch + pad) + pad, pal::op(0x202030));
    // Codes 32 to 127 fill the 16 x 6 grid exactly: 'A' is 65, so i = 33 puts it in column 1, row
    // 2.
    for (int c = 32; c < 128; ++c) {
        const int i = c - 32, gx = pad + (i % cols) * (cw + pad), gy = pad + (i / cols) * (ch + pad);
        blend_rect(sheet, gx, gy, gx + cw, gy + ch, with_alpha(pal::steel0, 120));
        const Glyph& g = font.glyphs[size_t(c)];
        sheet.draw(g.image, gx + g.xoffset, gy + g.yoffset);
    }
    return sheet;
}

// Every sprite and font at 2x, packed in rows, each labelled with its name.
Image contact_sheet(const ArtSet& art) {
    const FontArt* label = find_font(art, "font_small");
    const int max_w = 2000, gap = 10, label_h = label ? label->line_height + 2 : 0;
    struct Placed {
        Image img;
        std::string name;
        int x, y;
    };
    // Placing comes before drawing because the sheet's size is known only once everything has a
    // position.
    std::vector<Placed> placed;
    int x = gap, y = gap, row_h = 0, width = 0;
    auto place = [&](Image img, std::string name) {
        // The `x > gap` test lets a picture wider than `max_w` stay at the start of a row instead
        // of leaving an empty row above it.
        if (x + img.width > max_w && x > gap) {
            x = gap;
            y += row_h + label_h + gap;
            row_h = 0;
        }
        // Sizes are read before `img` is moved from.
        const int w = img.width, h = img.height;
        placed.push_back({std::move(img), std::move(name), x, y});
        // Allows 5 px per letter for the label: a 32 px picture with a nine-letter name takes 45,
        // plus the gap.
        x += std::max(w, int(placed.back().name.size()) * 5) + gap;
        width = std::max(width, x);
        row_h = std::max(row_h, h);
    };
    for (const SpriteArt& s : art.sprites) place(scale_nearest(sprite_strip(s), 2), s.info.name);
    for (const TileMap& m : art.tile_maps) place(scale_nearest(m.picture(), 2), m.name);
    for (const FontArt& f : art.fonts) place(scale_nearest(font_sheet(f), 2), f.name);
    // The last row never wrapped, so its height is added here.
    const int height = y + row_h + label_h + gap;
    Image sheet(std::max(width, 1), height, pal::op(0x1A1A24));
    for (const Placed& p : placed) {
        // A faint frame shows each sprite's bounds.
        blend_rect(sheet, p.x, p.y, p.x + p.img.width, p.y + p.img.height, with_alpha(pal::steel0, 70));
        sheet.draw(p.img, p.x, p.y);
        if (label) draw_text(sheet, *label, p.x, p.y + p.img.height + 2, p.name, pal::steel3);
    }
    return sheet;
}

}  // namespace

// Stops at the first failed write, leaving earlier files in place; `error` may be null. All kinds
// share one directory, so names must differ between them.
bool export_art(const ArtSet& art, const std::string& dir, std::string* error) {
    auto fail = [&](const std::string& path) {
        if (error) *error = "cannot write " + path;
        return false;
    };
    for (const SpriteArt& s : art.sprites) {
        const std::string path = dir + "/" + s.info.name + ".png";
        if (!write_png(path, sprite_strip(s))) return fail(path);
    }
    for (const TileMap& m : art.tile_maps) {
        const std::string path = dir + "/" + m.name + ".png";
        if (!write_png(path, m.picture())) return fail(path);
    }
    for (const FontArt& f : art.fonts) {
        const std::string path = dir + "/" + f.name + ".png";
        if (!write_png(path, font_sheet(f))) return fail(path);
    }
    const std::string path = dir + "/contact_sheet.png";
    if (!write_png(path, contact_sheet(art))) return fail(path);
    return true;
}

}  // namespace sw::art
