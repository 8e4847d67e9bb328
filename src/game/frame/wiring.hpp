// Where the top of the game and the floors below it meet. The top of src/game (the kind
// registry, the room table, the play manager, the boot, common_routine) includes the
// subsystems; a subsystem never includes the top. What the two sides need of each other is
// declared here, on the ground floor, and the link joins them.
#pragma once

namespace sw {
class KindRegistry;
class World;
}  // namespace sw

namespace sw::game {

// --- Given by the top ----------------------------------------------------------------------------

// The play manager of an arcade area (play_manager.hpp). An area's controller creates it by
// its kind: w.create(kind_of<gameMgr>(), 0, 0).
class gameMgr;

// Once per frame on every interactive screen: the return keys lead to the title with every
// entity removed; the pointer's touches show rings.
void common_routine(World& w);

// --- Given by one subsystem to another ----------------------------------------------------------

// Where a subsystem needs one thing of another that itself builds on the first (a boss starts
// the area clear of stages/, whose game over sweeps the boss warning away), the one thing is
// declared here instead of the other's header being included.

// Starts the area clear where a fallen boss lies (stages' `next`, stages/area_clear.hpp).
void start_area_clear(World& w, double x, double y);
// Takes the pause away (pause/pause.hpp's `pause`): the title ends whatever run led back to it.
void remove_pause(World& w);

// --- Given by each subsystem, called by the kind registry in this order --------------------------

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
void register_options_kinds(KindRegistry& r);

// The collision rules of the subsystems that own them, run in this order each frame.
void register_player_collisions(World& w);
void register_enemy_collisions(World& w);
void register_item_collisions(World& w);

}  // namespace sw::game
