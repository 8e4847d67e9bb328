#include "game/hud/displays.hpp"

#include <algorithm>
#include <limits>

#include "game/frame/depths.hpp"
#include "game/frame/game_state.hpp"
#include "game/frame/room_ids.hpp"
#include "game/hud/text.hpp"

namespace sw::game {

namespace {

void sprite(DrawList& out, int id, int frame, double x, double y, Color c = colors::white) {
    if (id < 0) return;  // a picture not drawn yet shows nothing
    DrawSprite s;
    s.sprite = id;
    s.frame = frame;
    s.x = float(x);
    s.y = float(y);
    s.color = c;
    out.push_back({s, false});
}

// The high score on show in this kind of run.
double& shown_hi_score(GameState& g) { return g.calavan == 0 ? g.hi_score : g.hi_score_calavan; }
double shown_hi_score(const GameState& g) { return g.calavan == 0 ? g.hi_score : g.hi_score_calavan; }

}  // namespace

// --- Score tracker ------------------------------------------------------------------------------

void displays::score::on_create(World&) { depth = depth::hud; }

void displays::score::on_step(World&) {
    // Past the lapse the count no longer matters; holding it keeps a long idle run from wrapping.
    if (combo_step < std::numeric_limits<int>::max()) ++combo_step;
    if (combo_cnt_pre < combo_cnt) {
        combo_cnt_pre = combo_cnt;
        combo_step = 0;
    }
    if (combo_step == combo_lapse) {
        combo_cnt = 0;
        combo_cnt_pre = 0;
    }
}

void displays::score::on_end_step(World& w) {
    // Raised after the frame's kills and collisions, so the high score on show keeps up.
    GameState& g = gs(w);
    double& hi = shown_hi_score(g);
    if (g.score > hi) hi = g.score;
}

void displays::score::on_draw(const World& w, DrawList& out) const {
    const GameState& g = gs(w);
    const double top = w.view_top();
    const double right = World::field_width - 5;
    text3(w, out, right, top + 17, "SC " + format(g.score, 8), colors::cyan, Align::right);
    // An award made after this tracker's end step is already on show as the high score; the
    // record itself catches up next frame.
    const double hi = std::max(shown_hi_score(g), g.score);
    text3(w, out, right, top + 5, "HI " + format(hi, 8), colors::silver, Align::right);
    // Appended: g++ 12 warns falsely (-Wrestrict) on a literal + a temporary string in Release.
    if (combo_cnt > 1)
        text(w, out, 120, top + 140, "COMBO " + format2(std::string("X").append(std::to_string(combo_cnt)), 4), colors::yellow,
             Align::center);
}

void displays::score::fields(FieldList& f) {
    f.add("combo_cnt", combo_cnt);
    f.add("combo_cnt_pre", combo_cnt_pre);
    f.add("combo_step", combo_step);
}

// --- Footer -------------------------------------------------------------------------------------

void footer::on_create(World&) { depth = depth::hud; }

void footer::on_step(World&) { ++step; }

void footer::on_draw(const World& w, DrawList& out) const { draw_footer(w, out); }

// Scales the ship to 22 by 22 pixels whatever its picture size. A sprite is placed by its origin,
// so the scaled origin is added to make left and top the corner of the icon: a picture 44 wide
// with its origin at 22 gets scale 0.5 and is placed at left + 11. A width or height of 0 falls
// back to scale 1 instead of dividing by it.
void draw_ship_icon(const World& w, DrawList& out, float left, double top) {
    if (const int ship = w.sprite("spr_player"); ship >= 0) {
        const SpriteInfo& info = w.sprites().info(ship);
        DrawSprite s;
        s.sprite = ship;
        s.frame = 1;
        s.xscale = info.width > 0 ? 22.f / float(info.width) : 1.f;
        s.yscale = info.height > 0 ? 22.f / float(info.height) : 1.f;
        s.x = float(left + info.xorigin * s.xscale);
        s.y = float(top + info.yorigin * s.yscale);
        out.push_back({s, false});
    }
}

void draw_footer(const World& w, DrawList& out) {
    const GameState& g = gs(w);
    const double bottom = w.room_bottom();
    sprite(out, w.sprite("spr_footer"), 0, 0, bottom);

    draw_ship_icon(w, out, 4, bottom - 22);
    // Appended: g++ 12 warns falsely (-Wrestrict) on a literal + a temporary string in Release.
    text3(w, out, 25, bottom - 20, std::string("X").append(format(g.lives, 2)), colors::white, Align::left);

    sprite(out, w.sprite("spr_coin"), 0, 73, bottom - 11);
    text3(w, out, 75, bottom - 20, " X" + format(g.cristal, 3), colors::white, Align::left);

    // The laser gauge: a pip per lock the sight may hold; black ones are held by current locks.
    const int pip = w.sprite("spr_counter");
    for (int i = 12; i >= 1; --i) {
        Color c = colors::cyan;
        if (i > g.laser_level)
            c = colors::grey;
        else if (i > g.laser_level - g.lock_cnt)
            c = colors::black;
        sprite(out, pip, 0, 124 + 7 * i, bottom - 20, c);
    }
}

// --- Area clock ---------------------------------------------------------------------------------

void displays::time::on_create(World& w) {
    depth = depth::hud_bar;
    set_caption(w);
}

void displays::time::set_caption(const World& w) {
    const GameState& g = gs(w);
    src = w.room() == room::stage_bonus ? "SECRET" : "AREA " + std::to_string(g.stage_cnt);
    if (g.mode <= 1) {
        mode = " EASY";
        color = colors::orange;
    } else if (g.mode == 2) {
        mode = " NORMAL";
        color = colors::magenta;
    } else {
        mode = " HARD";
        color = colors::red;
    }
}

void displays::time::on_step(World& w) {
    if (status == at_zero) {
        step = step_sec = step_min = 0;
    } else if (status == running) {
        if (++step >= fps) {
            ++step_sec;
            step = 0;
        }
        if (step_sec >= 60) {
            ++step_min;
            step_sec = 0;
        }
    }
    set_caption(w);
}

void displays::time::on_draw(const World& w, DrawList& out) const {
    const double top = w.view_top();
    sprite(out, w.sprite("spr_header"), 0, 0, top);
    text3(w, out, 5, top + 5, src + mode, color, Align::left);
    text3(w, out, 5, top + 17, "TIME:" + format(step_min, 2) + ":" + format(step_sec, 2), colors::yellow,
          Align::left);
}

void displays::time::fields(FieldList& f) {
    f.add("step_sec", step_sec);
    f.add("step_min", step_min);
    f.add("src", src);
    f.add("mode", mode);
}

}  // namespace sw::game
