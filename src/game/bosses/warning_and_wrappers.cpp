/*
 * Shows a flashing warning text, brings in bosses through small wrapper entities, and halts the
 * scroll at a set line. These entities ride at the scroll speed and act when y reaches their line.
 * A wrapper then calls bring(), keeps a reference to what was made and removes itself once that
 * reference is empty, so it lasts as long as the boss or warning it brought.
 */
#include "game/bosses/warning_and_wrappers.hpp"

#include <algorithm>

#include "game/bosses/battleship.hpp"
#include "game/bosses/core_bosses.hpp"
#include "game/bosses/ground_boss.hpp"
#include "game/bosses/gunship.hpp"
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

}  // namespace

// --- warning -------------------------------------------------------------------------------------

void warning::on_create(World& w) {
    depth = depth::message;
    color = 0;
    sound_flg = gs(w).calavan == 1 ? 0 : 1;
    // The shot sound comes back for a while, to carry the fight.
    if (player* p = w.first<player>()) p->step = 0;
}

void warning::on_step(World& w) {
    if (status == riding) {
        set_vspeed(gs(w).scroll_speed);
        if (y >= w.view_top()) {
            w.remove_all<word_message>();
            w.remove_all<view>();
            if (sound_flg == 1) {
                play_alert(w, "snd_warning", 1000);
                fade_music(w, 3000);
            }
            status = showing;
        }
    }
    if (status == showing) {
        ++step;
        word = "WARNING";
        // Ordered again on every frame shown, so an iwaMgr that turns up later is stopped too.
        if (iwaMgr* rocks = w.first<iwaMgr>()) rocks->order_stop();
        ++change_step;
        // Cyan holds for counts 1 to 29 and white for 30 to 60; the reset at 60 makes the next
        // count 1 again.
        if (change_step == 1) color = colors::cyan;
        if (change_step == 30) color = colors::white;
        if (change_step == 60) change_step = 0;
        if (step >= show_frames) {
            status = shown;
            w.remove(*this);
        }
    }
}

void warning::on_draw(const World& w, DrawList& out) const {
    if (word.empty()) return;
    const int font = w.font("font_warning");
    // Measured from the view and not from y, so the entity's own movement does not shift the word.
    const float top = float(w.view_top() + 192);
    out.push_back({DrawText{font, float(field_centre + 1), top + 1, word, colors::black, Align::center, 1}, false});
    out.push_back({DrawText{font, float(field_centre), top, word, color, Align::center, 1}, false});
}

void warning::fields(FieldList& f) {
    f.add("word", word);
    f.add("change_step", change_step);
    f.add("sound_flg", sound_flg);
}

// --- wrappers and stageend -----------------------------------------------------------------------

void boss_wrapper::on_step(World& w) {
    if (created == 0) {
        set_vspeed(gs(w).scroll_speed);
        if (y >= w.room_bottom() - trigger_height()) {
            // bring() makes its entity at the wrapper's position. The reference is first tested on
            // the next step, because this branch returns.
            ins_id = &bring(w);
            created = 1;
            set_vspeed(0);
        }
        return;
    }
    if (!ins_id) w.remove(*this);
}

void boss_wrapper::fields(FieldList& f) { f.add("created", created); }

namespace {

template <class Boss>
Entity& silenced(World& w, double x, double y) {
    Boss& b = w.create<Boss>(x, y);
    // Has to follow create(), since an on_create may set nextflg to 1, as enMgr's does.
    b.nextflg = 0;
    return b;
}

}  // namespace

Entity& core01Mgr_n::bring(World& w) { return silenced<core01Mgr>(w, x, y); }
Entity& core02_n::bring(World& w) { return silenced<core02>(w, x, y); }
Entity& daisenMgr_n::bring(World& w) { return silenced<daisenMgr>(w, x, y); }
Entity& zanac_boss_n::bring(World& w) { return silenced<zanac_boss>(w, x, y); }
Entity& raiden_boss_n::bring(World& w) { return silenced<raiden_boss>(w, x, y); }

Entity& warning_n::bring(World& w) {
    warning& warn = w.create<warning>(x, y);
    // Replaces the value on_create took from calavan, before the first step can play the alert or
    // fade the music.
    warn.sound_flg = 0;
    return warn;
}

void stageend::on_step(World& w) {
    set_vspeed(gs(w).scroll_speed);
    // stopped limits this to one write, so a scroll speed set later is left alone.
    if (stopped == 0 && y >= w.room_bottom() - 800) {
        gs(w).scroll_speed = 0;
        stopped = 1;
    }
}

void stageend::fields(FieldList& f) { f.add("stopped", stopped); }

}  // namespace sw::game
