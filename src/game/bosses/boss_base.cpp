/*
 * Holds what bosses share: frame counting, sizing by difficulty, spiral and blink helpers, and two
 * routes to defeat. plain_boss tests its hit points at the end of the frame and runs its own
 * sequence, while boss_defeat chains defeat_effects, the order to the enemy group and defeat_clear
 * before it awards the score. Both routes score from hps, because hp is already 0 by then.
 */
#include "game/bosses/boss_base.hpp"

#include <algorithm>

#include "game/bosses/boss_helpers.hpp"

#include "game/enemies/bullets.hpp"
#include "game/enemies/effects.hpp"
#include "game/frame/companions.hpp"
#include "game/frame/depths.hpp"
#include "game/frame/game_state.hpp"
#include "game/frame/sound_channels.hpp"
#include "game/hud/health_bars.hpp"
#include "game/hud/items.hpp"
#include "game/hud/messages.hpp"
#include "game/hud/scoring.hpp"
#include "game/player/lockon.hpp"

namespace sw::game {

// --- boss ----------------------------------------------------------------------------------------

void boss::on_create(World& w) {
    enemy::on_create(w);
    depth = depth::boss;
}

void boss::on_begin_step(World& w) {
    enemy::on_begin_step(w);
    ++step;
}

void plain_boss::on_end_step(World& w) {
    if ((damage == damage_state::active || damage == damage_state::armoured) && hp <= 0) {
        hp = 0;
        // Restarting at 0 lets the wreck test below run the defeat in this same frame, where
        // ++step gives 1. Afterwards on_begin_step and this method each add one, so the next test
        // sees 3 and the defeat does not repeat.
        step = 0;
        damage = damage_state::wreck;
        status = defeated_phase;
        path_end();
    }
    if (damage == damage_state::wreck && ++step == 1) {
        defeat_effects(w, *this, 0);
        status = defeated_phase;
        each_enemy(w, [](enemy& e) { e.hp = 0; });
        w.remove_all<hp2>();
        w.remove_all(Selector::of_group(group_bullet));
        w.remove_all<bullet_m>();
        word_good(w, "EXCELLENT!", 1);
        score(w, *this, hps);
    }
    if (y > w.room_bottom() + 128) w.remove(*this);
}

void boss::fields(FieldList& f) {
    enemy::fields(f);
    f.add("step_move", step_move);
    f.add("spd", spd);
    f.add("nextflg", nextflg);
    f.add("dir1", dir1);
    f.add("dir2", dir2);
}

void boss::size_boss(const std::array<int, 3>& locks_by_mode, const std::array<double, 3>& spd_by_mode,
                            int mode) {
    // A mode outside 1 to 3 takes the nearest difficulty: 0 reads as EASY, 5 as HARD. With 8
    // locks, hp and hps both become 40.
    const size_t m = size_t(std::clamp(mode, 1, 3) - 1);
    locks = lock = locks_by_mode[m];
    spd = spd_by_mode[m];
    hps = hp = 5.0 * locks;
}

void boss::turn_spiral(bool reversed) {
    const double turn = reversed ? -30 : 30;
    dir1 += turn;
    dir2 += turn;
}

void boss::idle_blink(int& counter) {
    if (++counter < 30) return;
    counter = 0;
    subImage = subImage == 0 ? 1 : 0;
}

// --- boss music and the defeat -------------------------------------------------------------------

void boss_sound(World& w) {
    const GameState& g = gs(w);
    if (g.calavan == 0 && g.lives > 0) play_music(w, "snd_music_boss", true);
}

void defeat_effects(World& w, Entity& self, int defeated_frame) {
    w.create<shake>(self.x, self.y);
    w.create<bomMgr02>(self.x, self.y).ins_id = &self;
    w.remove_all<lock_marker>();
    self.subImage = defeated_frame;
    self.color = colors::dark_grey;
    w.create<coin_random>(self.x, self.y);
}

void defeat_clear(World& w) {
    w.remove_all<hp2>();
    w.remove_all(Selector::of_group(group_bullet));
    w.remove_all<bullet_m>();
    w.remove_all<lock_marker>();
    w.remove_all<hlaser>();
}

void boss_defeat(World& w, boss& self, int defeated_frame, int defeated_phase) {
    self.hp = 0;
    self.path_end();
    defeat_effects(w, self, defeated_frame);
    // A boss that belongs to the enemy group receives this order too, so its own status is set
    // further down; set earlier, a defeated_phase other than 9 would be lost.
    each_enemy(w, [](enemy& e) { e.order_down(); });
    defeat_clear(w);
    word_good(w, "EXCELLENT!", 1);
    score(w, self, self.hps);
    self.damage = damage_state::wreck;
    self.status = defeated_phase;
    self.step_move = 0;
}

void boss_part_death(World& w, boss& part) {
    part_falls(w, part, {Fall::shake, Fall::long_chain_riding, Fall::debris_riding, Fall::score, Fall::great});
    part.color = colors::dark_grey;
    part.step_move = 0;
    part.status = boss::defeated_phase;
}

}  // namespace sw::game
