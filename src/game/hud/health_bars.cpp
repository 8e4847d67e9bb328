/*
 * Copies an enemy's hit points, damage state and position into a bar on each step, so that drawing
 * works from the bar's own fields and does not touch the enemy. The two drawn forms share that
 * sampling and the fill share, and differ in place, size and when they show.
 */
#include "game/hud/health_bars.hpp"

#include <algorithm>

#include "game/enemies/enemy.hpp"
#include "game/frame/depths.hpp"
#include "game/hud/scoring.hpp"
#include "game/hud/text.hpp"

namespace sw::game {

namespace {

// The bars lie over every play entity and the sight, under the closed gate.
constexpr int bar_depth = depth::gate + 5;

}  // namespace

void health_bar::on_create(World&) { depth = bar_depth; }

void health_bar::on_step(World& w) {
    ++step;
    const enemy* shown = ins_id.get();
    if (!shown) {
        w.remove(*this);
        return;
    }
    hp = shown->hp;
    damage = shown->damage;
    x = shown->x;
    y = shown->y;
    // Taken after hp is copied above, so the enemy needs its full hit points by the bar's first
    // step.
    if (step == 1) hps = hp;
    if (hp <= 0) w.remove(*this);
}

// With hps 200 and hp 50 this gives 0.25: 12 of the small bar's 48 pixels, or 48 of the boss bar's
// 192.
double health_bar::fill() const { return hps > 0 ? std::clamp(hp / hps, 0.0, 1.0) : 0.0; }

void health_bar::fields(FieldList& f) {
    f.add("hp", hp);
    f.add("hps", hps);
    f.add("damage", damage);
}

void hp1::on_draw(const World&, DrawList& out) const {
    if (step < 2 || !(damage == damage_state::active || damage == damage_state::armoured || damage == damage_state::wreck)) return;
    const float left = float(x - 24), top = float(y);
    out.push_back({DrawRect{left, top, left + float(48 * fill()), top + 5, colors::cyan, 1, false}, false});
    out.push_back({DrawRect{left, top, left + 48, top + 5, colors::white, 1, true}, false});
}

void hp2::on_draw(const World& w, DrawList& out) const {
    if (step < 2) return;
    const float top = float(w.view_top() + 60);
    out.push_back({DrawRect{24, top, float(24 + 192 * fill()), top + 10, colors::cyan, 1, false}, false});
    out.push_back({DrawRect{24, top, 216, top + 10, colors::white, 1, true}, false});
    text(w, out, 216, w.view_top() + 40, format(hp, 5), colors::cyan, Align::right);
}

}  // namespace sw::game
