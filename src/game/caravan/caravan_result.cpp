/*
 * Enters the finished run's score into the caravan table, then shows a summary, the table and a
 * way back to the title. The insertion comes first, in on_create, so the table loaded three
 * seconds later already holds this run. calavan_result moves through its phases by `status`, and
 * GameState supplies the scores it draws.
 */
#include "game/caravan/caravan.hpp"

#include "game/frame/backdrop.hpp"
#include "game/frame/companions.hpp"
#include "game/frame/controls.hpp"
#include "game/frame/depths.hpp"
#include "game/frame/game_state.hpp"
#include "game/frame/room_ids.hpp"
#include "game/frame/save_file.hpp"
#include "game/frame/sound_channels.hpp"
#include "game/hud/displays.hpp"
#include "game/hud/text.hpp"
#include "game/player/ship.hpp"
#include "game/stages/gameover.hpp"

namespace sw::game {

namespace {

// Where the high-score line stands: 140 below the top of a room one view high.
constexpr double hi_score_line_y = 140;

}  // namespace

// --- The caravan top ten ------------------------------------------------------------------------

std::array<double, 10> calavan_table_with(const std::array<double, 10>& table, double score) {
    return arcade_table_with(table, score);  // both tables follow the one rule
}

void wrhite_calavan_score(World& w) {
    tell_table_entry(w, ScoreTable::calavan);
    // The callback carries its own copy of the score and returns new ranks built from the ones
    // update_table hands it.
    context(w).save->update_table(
        ScoreTable::calavan, [score = gs(w).score](const Ranks& ranks) { return calavan_table_with(ranks, score); });
}

// --- Results controller -------------------------------------------------------------------------

void calavan_result::on_create(World& w) {
    step = 0;
    status = summary;
    submit_step = 0;
    depth = depth::message;
    wrhite_calavan_score(w);
    run_events(w).run_ended(gs(w).score);
    w.remove_all<player>();
    w.remove_all<footer_calavan>();
    w.remove_all<displays::time>();
    w.create<bgstar>(0, 0);
}

void calavan_result::on_step(World& w) {
    ++step;
    if (status == summary) {
        if (step == 1) title1 = "CALAVAN MODE#RESULT";
        if (step == summary_seconds * fps) status = show_table;
    }
    // Lasts a single step, so the table and the button are made once; the choice is already tested
    // in that same step.
    if (status == show_table) {
        w.create<calavan_score_rank>(0, 0);
        btn& b = w.create<btn>(120, w.room_bottom() - 100);
        b.word = "RETURN TITLE";
        b.color = colors::cyan;
        b.enable();
        ins_b = &b;
        status = choosing;
    }
    if (status == choosing) {
        const btn* b = ins_b.get();
        // The button is held by a Ref and may be gone, while the confirm input works without it.
        if ((b && b->released) || confirm_pressed(w.input)) status = leaving;
    }
    if (status == leaving) {
        // Counts from the choice: sound and music are handled on the first step only, and the room
        // change is asked for once, on step 30.
        ++submit_step;
        if (submit_step == 1) {
            play_sound(w, "snd_submit", 10);
            stop_music(w);
        }
        if (submit_step == leave_frames) w.goto_room(room::title);
    }
    // Runs last because its return branch removes every entity, this controller included.
    common_routine(w);
}

void calavan_result::on_draw(const World& w, DrawList& out) const {
    const GameState& g = gs(w);
    const double top = w.view_top();
    if (status == summary) backing_panel(out, 12, top + 38, 228, top + 152);  // the title and the summary
    else results_title_panel(out, top);
    text(w, out, 120, top + 48, title1, colors::cyan, Align::center);
    if (status != summary) return;
    text(w, out, 120, top + hi_score_line_y, "HIGH SCORE " + format(g.hi_score_calavan, 8), colors::white,
         Align::center);
    text(w, out, 120, top + 72, "YOUR SCORE " + format(g.score, 8), colors::cyan, Align::center);
    // Equality is the test, so hi_score_calavan must already have been raised to a new record when
    // this draws. Matching an old record counts as well: 50000 against 50000 shows the line, 49900
    // does not.
    if (g.hi_score_calavan == g.score)
        text(w, out, 120, top + 108, "YOU GOT A HIGH SCORE!!", colors::magenta, Align::center);
}

void calavan_result::fields(FieldList& f) {
    f.add("submit_step", submit_step);
    f.add("title1", title1);
}

// --- Results table ------------------------------------------------------------------------------

void calavan_score_rank::on_create(World& w) {
    depth = depth::message;
    load(w, ScoreTable::calavan);
}

}  // namespace sw::game
