/*
 * Slides two gate halves together and apart again. The halves only carry a picture and a depth;
 * gateMgr creates them, sets their speeds and steps through its states, and open() merely changes
 * the state for the next step to act on.
 */
#include "game/frontend/gate.hpp"

#include "game/frame/depths.hpp"

namespace sw::game {

void gate01::on_create(World& w) {
    spname = w.sprite("spr_gate_l");
    depth = depth::gate;
}

void gate02::on_create(World& w) {
    spname = w.sprite("spr_gate_r");
    depth = depth::gate;
}

void gateMgr::on_create(World& w) {
    ins_l = &w.create<gate01>(-120, w.view_top());
    ins_r = &w.create<gate02>(120, w.view_top());
    status = created;
    step = 0;
}

void gateMgr::on_step(World& w) {
    ++step;
    gate01* l = ins_l.get();
    gate02* r = ins_r.get();
    if (!l || !r) {
        // A half removed from outside leaves nothing to move.
        w.remove(*this);
        return;
    }
    if (status == created) {
        l->set_hspeed(speed);
        r->set_hspeed(-speed);
        status = closing;
    }
    // Testing the left half is enough: the two start at -120 and 120 and move at equal, opposite
    // speeds, meeting at 0.
    if (status == closing && l->x >= 0) {
        l->set_hspeed(0);
        r->set_hspeed(0);
        status = closed;
    }
    // State 2: closed until somebody opens it.
    if (status == opening) {
        // Also reverses a gate still closing.
        l->set_hspeed(-speed);
        r->set_hspeed(speed);
        if (r->x >= 120) {
            l->set_hspeed(0);
            r->set_hspeed(0);
            status = finished;
        }
    }
    if (status == finished) w.remove(*this);
}

// Also covers a manager removed from outside, so no half is left behind on screen.
void gateMgr::on_destroy(World& w) {
    if (gate01* l = ins_l.get()) w.remove(*l);
    if (gate02* r = ins_r.get()) w.remove(*r);
}

}  // namespace sw::game
