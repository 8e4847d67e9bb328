#include "engine/assets.hpp"

#include <algorithm>

namespace sw {

SpriteTable::SpriteTable(const ArtSet& art) {
    for (const SpriteArt& s : art.sprites) add(s.info);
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
    fonts_by_name_.emplace(metrics.name, id);
    fonts_.push_back(std::move(metrics));
    return id;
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
        const auto u = static_cast<unsigned char>(c);
        line += u < 128 ? m.advance[u] : 0;
    }
    return std::max(widest, line);
}

int SpriteTable::text_height(int font, std::string_view text) const {
    if (font < 0 || font >= font_count()) return 0;
    const int lines = 1 + int(std::count(text.begin(), text.end(), '#'));
    return lines * fonts_[size_t(font)].line_height;
}

}  // namespace sw
