#include "art/art.hpp"

#include <cstring>
#include <future>
#include <iterator>
#include <vector>

#include "art/builders.hpp"
#include "engine/background.hpp"

namespace sw::art {

const SpriteArt* find_sprite(const ArtSet& set, const char* name) {
    for (const SpriteArt& s : set.sprites)
        if (s.info.name == name) return &s;
    return nullptr;
}

namespace {

using Builder = void (*)(ArtSet&);
template <size_t i>
void ground_map(ArtSet& set) {
    add_ground_map(set, ground_map_names[i]);
}

// The art in parts, in the order it is kept, each part's builders in order. No part reads what
// another paints, so the parts can be painted side by side. The ground maps are the largest
// part (about 30 of the 65 ms on one core): each area's map is a part of its own.
const std::vector<std::vector<Builder>>& parts() {
    static const std::vector<std::vector<Builder>> table = {
        {add_player_art, add_effect_art, add_bullet_art, add_enemy_art, add_item_art, add_ground_art},
        {ground_map<0>},
        {ground_map<1>},
        {ground_map<2>},
        {ground_map<3>},
        {add_core_art, add_midboss_art, add_surface_boss_art, add_final_boss_art},
        // Area pictures first: the area-select thumbnails are made from them. Fonts before the
        // UI: the title logo is lettered with the menu font.
        {add_backdrop_art, add_fonts, add_ui_art},
        // Pictures the effects draw for their looks only, last: every sprite before them keeps
        // its number, and with it every recorded run.
        {add_effect_light_art},
    };
    static_assert(std::size(ground_map_names) == 4, "a part for each ground map");
    return table;
}

ArtSet paint(const std::vector<Builder>& part) {
    ArtSet set;
    for (Builder b : part) b(set);
    return set;
}

void append(ArtSet& to, ArtSet&& part) {
    for (SpriteArt& s : part.sprites) to.sprites.push_back(std::move(s));
    for (FontArt& f : part.fonts) to.fonts.push_back(std::move(f));
    for (TileMap& t : part.tile_maps) to.tile_maps.push_back(std::move(t));
}

}  // namespace

ArtSet build_art(Painting how) {
    ArtSet set;
    set.sprites.reserve(160);
    if (how == Painting::one_after_another) {
        for (const auto& part : parts()) append(set, paint(part));
        return set;
    }
    std::vector<std::future<ArtSet>> painted;
    for (const auto& part : parts()) painted.push_back(in_background([&part] { return paint(part); }));
    for (auto& p : painted) append(set, p.get());
    return set;
}

}  // namespace sw::art
