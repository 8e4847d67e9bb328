/*
 * Registers the area controllers, the game-over screen, the arcade ranking and the other stage
 * entities in a KindRegistry, each class under a text name.
 */
#include "game/frame/wiring.hpp"
#include "game/stages/area_clear.hpp"
#include "game/stages/ending.hpp"
#include "game/stages/gameover.hpp"
#include "game/stages/stage_controllers.hpp"

namespace sw::game {

void register_stage_kinds(KindRegistry& r) {
    r.add<stage01>("stage01");
    r.add<stage02>("stage02");
    r.add<stage03>("stage03");
    r.add<stage04>("stage04");
    r.add<stage05>("stage05");
    r.add<stage06>("stage06");
    r.add<stage07>("stage07");
    r.add<stage_bonus>("stage_bonus");
    r.add<gameover>("gameover");
    r.add<arcade_score_rank>("arcade_score_rank");
    // The only name here that differs from its class: next_clear is registered as "next".
    r.add<next_clear>("next");
    r.add<next_bonus>("next_bonus");
    r.add<waku>("waku");
    r.add<ending>("ending");
}

}  // namespace sw::game
