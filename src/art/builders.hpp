// The art generator's families, each adding its sprites (or fonts) to the set.
#pragma once
#include "engine/assets.hpp"

namespace sw::art {

void add_player_art(ArtSet& set);    // ship, companions, shots, sight, laser
void add_effect_art(ArtSet& set);    // explosions, sparks, puffs, debris, spawn marker
void add_effect_light_art(ArtSet& set);  // the big burst, a blast's light, the heat of debris
void add_bullet_art(ArtSet& set);    // the ten enemy bullets
void add_enemy_art(ArtSet& set);     // flying and special enemy kinds
void add_item_art(ArtSet& set);      // carriers, blocks, laser item, crystal
void add_ground_art(ArtSet& set);    // emplacements, turret tanks, hatch tanks, ground wreck
// The ground under the areas that scroll one, a map at a time, in the order they are kept.
constexpr const char* ground_map_names[] = {"ground_stage02", "ground_stage04", "ground_stage05",
                                            "ground_stage_bonus"};
void add_ground_map(ArtSet& set, const char* name);
void add_space_art(ArtSet& set);     // the deep-space picture and the two star fields
// The skies behind the areas, a sky at a time (its tile map and its strip for the area-select
// buttons), in the order they are kept.
constexpr const char* sky_map_names[] = {"sky_stage01", "sky_stage02", "sky_stage03",
                                         "sky_stage04", "sky_stage05", "sky_stage06",
                                         "sky_stage07", "sky_stage_bonus", "sky_calavan"};
void add_sky(ArtSet& set, const char* name);
void add_backdrop_pieces(ArtSet& set);  // the falling pieces and the moon
void add_ui_art(ArtSet& set);        // HUD bars, gauge pip, buttons, gate, pause button, logo
void add_core_art(ArtSet& set);    // the core bosses
void add_midboss_art(ArtSet& set);  // mid-bosses and the big ship
void add_surface_boss_art(ArtSet& set);  // the moon installation and the battleship pair
void add_final_boss_art(ArtSet& set);  // the ring boss, the winged gunship and the urchin
void add_fonts(ArtSet& set);

// A sprite already in the set, by name; nullptr when absent.
const SpriteArt* find_sprite(const ArtSet& set, const char* name);

}  // namespace sw::art
