/*
 * Gives bosses their common behaviour, from sizing to defeat, along with the entities that
 * surround a fight. size_boss fills hp and the full value hps; a health bar samples hp from the
 * entity in its ins_id, and the defeat pays hps as score before leaving the boss in a wreck state.
 * Warning, wrapper and scroll stopper all take their speed from the shared scroll_speed until they
 * reach their own line. A wrapper creates its entity first and silences it afterwards, then waits
 * for it to disappear.
 */
#include "game/bosses/framework.hpp"

#include <algorithm>

#include "game/enemies/boss_base.hpp"
#include "game/enemies/bullets.hpp"
#include "game/enemies/effects.hpp"
#include "game/enemies/waves.hpp"
#include "game/frame/companions.hpp"
#include "game/frame/depths.hpp"
#include "game/frame/game_state.hpp"
#include "game/frame/sound_channels.hpp"
#include "game/hud/items.hpp"
#include "game/hud/messages.hpp"
#include "game/hud/scoring.hpp"
#include "game/hud/text.hpp"
#include "game/player/lockon.hpp"
#include "game/player/ship.hpp"

namespace sw::game {

namespace {

constexpr double field_centre = 120;
// The bars lie over every play entity and the sight, under the closed gate.
constexpr int bar_depth = depth::gate + 5;

}  // namespace

// --- boss_entity -----------------------------------------------------------------------------------

void boss_entity::on_begin_step(World& w) {
    enemy::on_begin_step(w);
    ++step;
}

void boss_entity::fields(FieldList& f) {
    enemy::fields(f);
    f.add("step_move", step_move);
    f.add("spd", spd);
    f.add("nextflg", nextflg);
    f.add("dir1", dir1);
    f.add("dir2", dir2);
}

// A mode outside 1..3 is clamped, so 0 is sized like 1 and 5 like 3. With locks {10, 15, 20}, mode
// 2 picks index 1: 15 locks and 75 hit points. hps keeps that full value for the score while hp
// falls.
void boss_entity::size_boss(const std::array<int, 3>& locks_by_mode, const std::array<double, 3>& spd_by_mode,
                            int mode) {
    const size_t m = size_t(std::clamp(mode, 1, 3) - 1);
    locks = lock = locks_by_mode[m];
    spd = spd_by_mode[m];
    hps = hp = 5.0 * locks;
}

// Both directions turn by the same amount, so they stay 180 degrees apart: from 10 and 190, the
// first call gives 40 and 220. The angles are not wrapped at 360.
void boss_entity::turn_spiral(bool reversed) {
    const double turn = reversed ? -30 : 30;
    dir1 += turn;
    dir2 += turn;
}

// Any frame other than 0 is turned back to 0 when the count is due, so call this only while the
// boss shows its idle frames.
void boss_entity::idle_blink(int& counter) {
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

// bullet_m is also swept by type, so its removal does not depend on its group. Small hp1 bars are
// not swept; they go when their own entity runs out of hit points.
void defeat_clear(World& w) {
    w.remove_all<hp2>();
    w.remove_all(Selector::of_group(group_bullet));
    w.remove_all<bullet_m>();
    w.remove_all<lock_marker>();
    w.remove_all<hlaser>();
}

void boss_defeat(World& w, boss_entity& self, int defeated_frame, int defeated_phase) {
    self.hp = 0;
    self.path_end();
    defeat_effects(w, self, defeated_frame);
    // This must come before the boss's own status is set below: a boss in the enemy group gets 9
    // here too, which would overwrite a defeated_phase other than 9.
    w.each(Selector::of_group(group_enemy), [](Entity& e) { e.status = 9; });
    defeat_clear(w);
    word_good(w, "EXCELLENT!", 1);
    // The score is taken from hps, since hp is already 0 by now.
    score(w, self, self.hps);
    self.damage = 9;
    self.status = defeated_phase;
    self.step_move = 0;
}

// Unlike boss_defeat, this leaves bullets, other enemies and the boss bar alone, so the fight goes
// on around the wreck.
void boss_part_death(World& w, boss_entity& part) {
    part.hp = 0;
    w.create<shake>(part.x, part.y);
    w.create<bomMgr02>(part.x, part.y).ins_id = &part;
    part.color = colors::dark_grey;
    w.create<hahen_random>(part.x, part.y).ins_id = &part;
    score(w, part, part.hps);
    word_good(w, "GREAT!", 1);
    part.step_move = 0;
    part.damage = 9;
    part.status = 9;
}

// --- warning -------------------------------------------------------------------------------------

void warning::on_create(World& w) {
    depth = depth::message;
    color = 0;
    sound_flg = gs(w).calavan == 1 ? 0 : 1;
    // The shot sound comes back for a while, to carry the fight.
    if (player* p = w.first<player>()) p->step = 0;
}

// The two status checks are not exclusive: the frame that reaches the view top also counts as the
// first of the 300.
void warning::on_step(World& w) {
    if (status == 0) {
        set_vspeed(gs(w).scroll_speed);
        if (y >= w.view_top()) {
            w.remove_all<word_message>();
            w.remove_all<view>();
            if (sound_flg == 1) {
                play_alert(w, "snd_warning", 1000);
                fade_music(w, 3000);
            }
            status = 1;
        }
    }
    if (status == 1) {
        ++step;
        word = "WARNING";
        // Repeated on each frame of the count, so a rock stream that starts during the warning is
        // stopped as well.
        if (iwaMgr* rocks = w.first<iwaMgr>()) rocks->status = 9;
        ++change_step;
        // The colour runs in a cycle of 60 frames: cyan for counts 1 to 29, white from 30 to 60,
        // then cyan again. The 300 frames hold five cycles.
        if (change_step == 1) color = colors::cyan;
        if (change_step == 30) color = colors::white;
        if (change_step == 60) change_step = 0;
        if (step >= show_frames) {
            status = 2;
            w.remove(*this);
        }
    }
}

void warning::on_draw(const World& w, DrawList& out) const {
    if (word.empty()) return;
    const int font = w.font("font_warning");
    const float top = float(w.view_top() + 192);
    // The black copy, one pixel right and down, goes in first so that the coloured word covers it
    // and leaves a shadow.
    out.push_back({DrawText{font, float(field_centre + 1), top + 1, word, colors::black, Align::center, 1}, false});
    out.push_back({DrawText{font, float(field_centre), top, word, color, Align::center, 1}, false});
}

void warning::fields(FieldList& f) {
    f.add("word", word);
    f.add("change_step", change_step);
    f.add("sound_flg", sound_flg);
}

// --- health bars ---------------------------------------------------------------------------------

void health_bar::on_create(World&) { depth = bar_depth; }

void health_bar::on_step(World& w) {
    ++step;
    // The cast gives null both when the entity is gone and when it is not an enemy; the bar
    // removes itself either way. Its creator must therefore set ins_id before the bar's first
    // step.
    const auto* shown = dynamic_cast<const enemy*>(ins_id.get());
    if (!shown) {
        w.remove(*this);
        return;
    }
    hp = shown->hp;
    damage = shown->damage;
    x = shown->x;
    y = shown->y;
    // Full means the hit points at this first sample, so the creator must give the entity its hit
    // points beforehand.
    if (step == 1) hps = hp;
    if (hp <= 0) w.remove(*this);
}

// The check on hps avoids a division by zero, and the clamp keeps the bar inside its frame. With
// 50 of 200 left the share is 0.25: 12 pixels of hp1 or 48 of hp2.
double health_bar::fill() const { return hps > 0 ? std::clamp(hp / hps, 0.0, 1.0) : 0.0; }

void health_bar::fields(FieldList& f) {
    f.add("hp", hp);
    f.add("hps", hps);
    f.add("damage", damage);
}

void hp1::on_draw(const World&, DrawList& out) const {
    if (step < 2 || !(damage == 1 || damage == 2 || damage == 9)) return;
    const float left = float(x - 24), top = float(y);
    out.push_back({DrawRect{left, top, left + float(48 * fill()), top + 5, colors::cyan, 1, false}, false});
    out.push_back({DrawRect{left, top, left + 48, top + 5, colors::white, 1, true}, false});
}

// The bar ignores its own x and y, staying fixed to the view from 24 to 216, which is centred on
// the field.
void hp2::on_draw(const World& w, DrawList& out) const {
    if (step < 2) return;
    const float top = float(w.view_top() + 60);
    out.push_back({DrawRect{24, top, float(24 + 192 * fill()), top + 10, colors::cyan, 1, false}, false});
    out.push_back({DrawRect{24, top, 216, top + 10, colors::white, 1, true}, false});
    text(w, out, 216, w.view_top() + 40, format(hp, 5), colors::cyan, Align::right);
}

// --- wrappers and stageend -----------------------------------------------------------------------

void boss_wrapper::on_step(World& w) {
    if (created == 0) {
        set_vspeed(gs(w).scroll_speed);
        if (y >= w.room_bottom() - trigger_height()) {
            Entity* made = create_by_name(w, wrapped(), x, y);
            // The flags are cleared after creation because on_create may write them itself, as the
            // warning's does with sound_flg. If nothing was made, both casts give null and the
            // wrapper removes itself on its next step.
            if (auto* b = dynamic_cast<boss_entity*>(made)) b->nextflg = 0;
            if (auto* warn = dynamic_cast<warning*>(made)) warn->sound_flg = 0;
            ins_id = made;
            created = 1;
            set_vspeed(0);
        }
        return;
    }
    if (!ins_id) w.remove(*this);
}

void boss_wrapper::fields(FieldList& f) { f.add("created", created); }

void stageend::on_step(World& w) {
    set_vspeed(gs(w).scroll_speed);
    // The stopped flag makes this happen once, so a boss that starts the scroll again later is not
    // halted by the same stopper.
    if (stopped == 0 && y >= w.room_bottom() - 800) {
        gs(w).scroll_speed = 0;
        stopped = 1;
    }
}

void stageend::fields(FieldList& f) { f.add("stopped", stopped); }

}  // namespace sw::game
