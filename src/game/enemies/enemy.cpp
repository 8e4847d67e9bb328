/*
 * Gives members of the enemy group their starting fields, their answers to shots and the rear
 * guard, and the standard death. A hit only lowers hp and tints the member; death waits for the
 * step event, which tests out_of_hp() and calls standard_death(). That sets damage to wreck, so
 * the test fails afterwards and a lingering wreck scores once.
 */
#include "game/enemies/enemy.hpp"

#include "game/enemies/effects.hpp"
#include "game/frame/depths.hpp"
#include "game/frame/sound_channels.hpp"
#include "game/hud/scoring.hpp"

namespace sw::game {

void enemy::on_create(World& w) {
    damage = damage_state::active;
    step = status = start_phase;
    hp = hps = 4;
    subImage = 0;
    spname = w.sprite("spr_enemy");
    rot = 0;
    color = colors::white;
    lock = locks = 1;
    lockflg = 0;
    depth = depth::enemy;
}

void enemy::on_begin_step(World&) {
    // The blue flash lasts exactly the frame of the hit; a wreck keeps its dark colour.
    if (damage != damage_state::wreck) color = colors::white;
}

void enemy::on_destroy(World& w) {
    if (Entity* s = ins_s.get()) w.remove(*s);
}

void enemy::on_step(World& w) {
    if (out_of_hp()) {
        standard_death(w);
        w.remove(*this);
    }
}

void enemy::fields(FieldList& f) {
    f.add("damage", damage);
    f.add("hp", hp);
    f.add("hps", hps);
    f.add("locks", locks);
    f.add("lock", lock);
    f.add("lockflg", lockflg);
}

void enemy::on_shot(World& w, Entity& s) {
    if (damage != damage_state::inactive && damage != damage_state::active) return;
    hit_spark(w, s.x, s.y);
    w.remove(s);
    if (damage == damage_state::active) {
        color = colors::blue;
        hp -= 1;
    }
}

void enemy::on_backshot(World& w, Entity& guard) {
    if (damage != damage_state::inactive && damage != damage_state::active) return;
    hit_spark(w, guard.x, guard.y);
    if (damage == damage_state::active) {
        play_hit(w, "snd_collision", 500, guard.x);
        color = colors::blue;
        hp -= 1;
    }
}

void enemy::standard_death(World& w, Color wreck_color) {
    hp = 0;
    damage = damage_state::wreck;
    status = wreck_phase;
    step = 0;
    color = wreck_color;
    bom& b = w.create<bom>(x, y);
    b.ins_id = this;
    add_combo(w);
    // Scores by hps, since hp is already zeroed; a kind wanting another value sets hps before the
    // call, as enemy07 does with 100.
    score(w, *this, hps);
}

// Call it after enemy::on_create, which would reset these fields. Locks of 1, 2, 3 in mode 2 give
// 2 locks and 10 hit points; modes above 2 take the hard count.
void enemy::size_by_locks(int locks_easy, int locks_normal, int locks_hard, int mode) {
    locks = mode <= 1 ? locks_easy : mode == 2 ? locks_normal : locks_hard;
    hps = hp = 5.0 * locks;
    lock = locks;
    lockflg = 0;
}

void hit_spark(World& w, double x, double y) { w.create<collision>(x, y); }

}  // namespace sw::game
