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
template <size_t i>
void sky(ArtSet& set) {
    add_sky(set, sky_map_names[i]);
}

// The art in parts, in the order it is kept, each part's builders in order. No part reads what
// another paints, so the parts can be painted side by side. The ground maps are the largest
// parts after the skies (about 30 and 35 of the 80 ms on one core): each is a part of its own.
const std::vector<std::vector<Builder>>& parts() {
    static const std::vector<std::vector<Builder>> table = {
        {add_player_art, add_effect_art, add_bullet_art, add_enemy_art, add_item_art, add_ground_art},
        {ground_map<0>},
        {ground_map<1>},
        {ground_map<2>},
        {ground_map<3>},
        {add_core_art, add_midboss_art, add_surface_boss_art, add_final_boss_art},
        {add_space_art},
        // The skies on one worker: each paints a 3 MB picture before it is cut into tiles, and
        // a worker's heap keeps what it freed (the window measured 70 MB with them on one, 77
        // on two, 84 on three, against 67 without them).
        {sky<0>, sky<1>, sky<2>, sky<3>, sky<4>, sky<5>, sky<6>, sky<7>, sky<8>},
        {add_backdrop_pieces, add_fonts},
    };
    static_assert(std::size(ground_map_names) == 4, "a part for each ground map");
    static_assert(std::size(sky_map_names) == 9, "a builder for each sky");
    return table;
}

// What reads the parts, once they are all in the set, in order: the UI (the area-select
// buttons show the skies' strips over space and stars, the title logo is lettered in the menu
// font), then the pictures the effects draw for their looks only, last of all, so every sprite
// before them keeps its number, and with it every recorded run.
constexpr Builder finishing[] = {add_ui_art, add_effect_light_art};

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
    } else {
        std::vector<std::future<ArtSet>> painted;
        for (const auto& part : parts()) painted.push_back(in_background([&part] { return paint(part); }));
        for (auto& p : painted) append(set, p.get());
    }
    for (Builder b : finishing) b(set);
    return set;
}

}  // namespace sw::art
