#include "game/caravan/caravan.hpp"
#include "game/frame/wiring.hpp"

namespace sw::game {

void register_caravan_kinds(KindRegistry& r) {
    r.add<calavan>("calavan");
    r.add<gameMgr_calavan>("gameMgr_calavan");
    r.add<time_calavan>("time_calavan");
    // The footer goes on to the results room after a game over; the results remove it.
    r.add<footer_calavan>("footer_calavan", group_none, Survives::room_change);
    r.add<next_calavan>("next_calavan");
    r.add<gameover_calavan>("gameover_calavan");
    r.add<waku_calavan>("waku_calavan");
    r.add<calavan_result>("calavan_result");
    r.add<calavan_score_rank>("calavan_score_rank");
}

}  // namespace sw::game
