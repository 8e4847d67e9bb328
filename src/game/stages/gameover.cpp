#include "game/stages/gameover.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "game/bosses/warning_and_wrappers.hpp"
#include "game/frame/companions.hpp"
#include "game/frame/controls.hpp"
#include "game/frame/depths.hpp"
#include "game/frame/game_state.hpp"
#include "game/frame/room_ids.hpp"
#include "game/frame/save_file.hpp"
#include "game/frame/sound_channels.hpp"
#include "game/hud/messages.hpp"
#include "game/hud/text.hpp"
#include "game/pause/pause.hpp"

namespace sw::game {

// --- The arcade top ten ----------------------------------------------------------------------

int rank_entered(std::array<double, 10> table, double score) {
    // The file reader already turns anything unreadable into 0; this keeps the sort below
    // well defined whatever it is handed.
    for (double& s : table)
        if (!std::isfinite(s)) s = 0;
    if (score == 0 || !std::isfinite(score)) return 0;
    const auto lowest = std::min_element(table.begin(), table.end());
    if (score < *lowest) return 0;  // below every rank: nothing enters
    // The ranks are best first unless the file was edited by hand; an edited table is put in
    // order first, so the score lands among its peers and only the lowest score drops out.
    std::stable_sort(table.begin(), table.end(), std::greater<>());
    for (size_t r = 0; r < table.size(); ++r)
        if (table[r] <= score) return int(r) + 1;
    return 0;
}

std::array<double, 10> arcade_table_with(std::array<double, 10> table, double score) {
    const int rank = rank_entered(table, score);
    for (double& s : table)
        if (!std::isfinite(s)) s = 0;
    if (rank == 0) return table;
    std::stable_sort(table.begin(), table.end(), std::greater<>());
    const size_t r = size_t(rank - 1);
    for (size_t below = table.size() - 1; below > r; --below) table[below] = table[below - 1];
    table[r] = score;
    return table;
}

void tell_table_entry(World& w, ScoreTable table) {
    // The rank as this copy of the game sees the table now: its own queued writes included.
    const double score = gs(w).score;
    const int rank = rank_entered(context(w).save->read_table(table), score);
    if (rank > 0) run_events(w).table_entered(table == ScoreTable::arcade ? "arcade" : "caravan", rank, score);
}

void wrhite_arcade_score(World& w) {
    tell_table_entry(w, ScoreTable::arcade);
    // Entered into the table as it is on disk when the write is made, which may hold the score
    // another copy of the game entered a moment ago.
    context(w).save->update_table(
        ScoreTable::arcade, [score = gs(w).score](const Ranks& ranks) { return arcade_table_with(ranks, score); });
}

// --- The game-over screen ----------------------------------------------------------------------

bool gameover::has_credits(const World& w) const {
    // A hand-edited continue_setting below 0 counts as no credits, not as a screen that never ends.
    return gs(w).continue_cnt > 0;
}

void gameover::on_create(World& w) {
    GameState& g = gs(w);
    step = 0;
    menu = has_credits(w) ? 1 : 2;
    submit = submit_step = 0;
    count = countdown_from;
    count_step = 0;
    depth = depth::message;

    w.remove_all<word_message>();
    w.remove_all<word2>();
    w.remove_all<view>();
    w.remove_all<warning>();
    stop_music(w);
    wrhite_arcade_score(w);
    g.cristal = 0;

    if (has_credits(w)) {
        const double top = w.view_top();
        btn& b1 = w.create<btn>(120, top + 172);
        b1.word = "CONTINUE";
        b1.enable();
        btn& b2 = w.create<btn>(120, top + 212);
        b2.word = "RETURN TITLE";
        b2.enable();
        ins1 = &b1;
        ins2 = &b2;
    }
    ins_c = &w.create<menu_controll>(0, 0);
    if (pause* p = w.first<pause>()) p->disable();  // no pause once the game is over
}

void gameover::go_to_title(World& w) {
    run_events(w).run_ended(gs(w).score);
    w.goto_room(room::title);
    left_ = true;
}

void gameover::on_step(World& w) {
    // The room changes at the end of the frame; the first way out taken is the one that counts.
    if (left_) return;
    GameState& g = gs(w);
    ++step;
    const int move = ins_c ? ins_c->move : menu_move::none;

    if (has_credits(w)) {
        btn* const buttons[2] = {ins1.get(), ins2.get()};
        for (int i = 0; i < 2; ++i)
            if (buttons[i] && buttons[i]->pressed) menu = i + 1;
        // 11 seconds in all: the clock shows 10 … 0, and leaves a second after 0.
        if (++count_step == fps) {
            count_step = 0;
            --count;
        }
        if (count < 0) {
            run_events(w).run_ended(g.score);  // the run ends with the score it had
            g.continue_cnt = g.continue_setting;
            g.score = 0;
            g.one_up = 1;
            go_to_title(w);
            return;
        }
        menu = step_highlight(menu, move, 2);
        for (int i = 0; i < 2; ++i)
            if (buttons[i]) buttons[i]->color = menu == i + 1 ? label_highlight : label_normal;
        for (int i = 0; i < 2; ++i)
            if (buttons[i] && buttons[i]->released) {
                submit = 1;
                menu = i + 1;
            }
    }
    if (move == menu_move::confirm) submit = 1;

    if (submit == 1) {
        ++submit_step;
        if (submit_step == 1) play_sound(w, "snd_submit", 10);
        if (submit_step == choice_frames) {
            submit_step = 0;
            if (menu == 1) {
                --g.continue_cnt;
                g.lives = g.lives_setting;
                g.score = 0;
                g.one_up = 1;
                w.restart_room();  // the area from its beginning: new controller, manager and ship
                left_ = true;
            } else {
                go_to_title(w);
            }
            return;
        }
    }

    if (!has_credits(w)) {
        if (step >= hold_from_seconds * fps && pointer_left_held(w.input)) {
            ++submit_step;
            if (submit_step == 1) play_sound(w, "snd_submit", 10);
            if (submit_step >= hold_frames) {
                go_to_title(w);
                return;
            }
        }
        if (step >= timeout_seconds * fps) go_to_title(w);
    }
}

void gameover::on_draw(const World& w, DrawList& out) const {
    const double top = w.view_top();
    const GameState& g = gs(w);
    if (has_credits(w)) {
        backing_panel(out, 6, top + 62, 234, top + 152);
        text(w, out, 120, top + 72, "DO YOU WANT TO CONTINUE?", colors::white, Align::center);
        text(w, out, 120, top + 104, "CREDITS:  " + std::to_string(g.continue_cnt), colors::white, Align::center);
        text(w, out, 120, top + 136, "TIME:" + std::to_string(count), colors::white, Align::center);
    } else {
        game_over_panel(out, top);
        text(w, out, 120, top + 200, "GAME OVER", colors::cyan, Align::center);
    }
}

void gameover::fields(FieldList& f) {
    f.add("menu", menu);
    f.add("submit", submit);
    f.add("submit_step", submit_step);
    f.add("count", count);
    f.add("count_step", count_step);
}

// --- The results table of the ending ---------------------------------------------------------

void arcade_score_rank::on_create(World& w) { load(w, ScoreTable::arcade); }

void arcade_score_rank::on_draw(const World& w, DrawList& out) const {
    results_title_panel(out, w.view_top());
    text(w, out, 120, w.view_top() + 48, "ARCADE MODE#RESULT", colors::cyan, Align::center);
    rank_table::on_draw(w, out);
}

}  // namespace sw::game
