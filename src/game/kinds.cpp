#include "game/kinds.hpp"

#include "game/boot.hpp"
#include "game/play_manager.hpp"

namespace sw::game {

const KindRegistry& kinds() {
    static const KindRegistry registry = [] {
        KindRegistry r;
        // The top's own kinds come first: the boot, then the play manager.
        r.add<boost>("boost");
        r.add<gameMgr>("gameMgr");
        register_frame_kinds(r);
        register_player_kinds(r);
        register_lockon_kinds(r);
        register_enemy_kinds(r);
        register_flying_kinds(r);
        register_special_kinds(r);
        register_wave_kinds(r);
        register_item_kinds(r);
        register_ground_kinds(r);
        register_boss_kinds(r);
        register_stage_kinds(r);
        register_hud_kinds(r);
        register_frontend_kinds(r);
        register_caravan_kinds(r);
        register_pause_kinds(r);
        // Kinds added later come last: a kind's number is part of the state every replay
        // hashes, so the ones before it keep theirs.
        register_options_kinds(r);
        return r;
    }();
    return registry;
}

void register_collisions(World& w) {
    register_player_collisions(w);
    register_enemy_collisions(w);
    register_item_collisions(w);
}

}  // namespace sw::game
