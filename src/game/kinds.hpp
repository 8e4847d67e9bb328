// Every kind of the game, registered once in a fixed order, and every collision rule.
#pragma once
#include "engine/kinds.hpp"
#include "engine/world.hpp"

namespace sw::game {

const KindRegistry& kinds();
// The collision rules between kinds and groups, in the order they run each frame.
void register_collisions(World& w);

// Each subsystem registers its own kinds and collisions.
void register_frame_kinds(KindRegistry& r);
void register_player_kinds(KindRegistry& r);
void register_lockon_kinds(KindRegistry& r);
void register_enemy_kinds(KindRegistry& r);
void register_flying_kinds(KindRegistry& r);
void register_special_kinds(KindRegistry& r);
void register_wave_kinds(KindRegistry& r);
void register_item_kinds(KindRegistry& r);
void register_ground_kinds(KindRegistry& r);
void register_boss_kinds(KindRegistry& r);
void register_stage_kinds(KindRegistry& r);
void register_hud_kinds(KindRegistry& r);
void register_frontend_kinds(KindRegistry& r);
void register_caravan_kinds(KindRegistry& r);
void register_pause_kinds(KindRegistry& r);

void register_player_collisions(World& w);
void register_enemy_collisions(World& w);
void register_item_collisions(World& w);

}  // namespace sw::game
