#include "art/art.hpp"

#include <cstring>

#include "art/builders.hpp"

namespace sw::art {

const SpriteArt* find_sprite(const ArtSet& set, const char* name) {
    for (const SpriteArt& s : set.sprites)
        if (s.info.name == name) return &s;
    return nullptr;
}

ArtSet build_art() {
    ArtSet set;
    set.sprites.reserve(160);
    add_player_art(set);
    add_effect_art(set);
    add_bullet_art(set);
    add_enemy_art(set);
    add_item_art(set);
    add_ground_art(set);
    add_ground_maps(set);
    add_core_art(set);
    add_midboss_art(set);
    add_surface_boss_art(set);
    add_final_boss_art(set);
    // Area pictures first: the area-select thumbnails are made from them.
    add_backdrop_art(set);
    // Fonts before the UI: the title logo is lettered with the menu font.
    add_fonts(set);
    add_ui_art(set);
    // Pictures the effects draw for their looks only, last: every sprite before them keeps its
    // number, and with it every recorded run.
    add_effect_light_art(set);
    return set;
}

}  // namespace sw::art
