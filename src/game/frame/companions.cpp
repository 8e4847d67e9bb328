/*
 * Small helper entities around play: a black silhouette following its owner, a jittering view, a
 * rising message and rings at a pressed pointer. The silhouette copies its owner's state on each
 * step and goes when the reference no longer resolves. The shake and the message end by
 * themselves, on an alarm and on time or height.
 */
#include "game/frame/companions.hpp"

#include <algorithm>

#include "game/frame/depths.hpp"
#include "game/frame/game_state.hpp"
#include "game/frame/room_ids.hpp"

namespace sw::game {

void shadow::on_create(World&) { depth = depth::shadow; }

void shadow2::on_create(World&) { depth = depth::ground_shadow; }

void shadow::on_step(World& w) {
    Entity* owner = ins_id.get();
    if (!owner) {
        w.remove(*this);
        return;
    }
    x = owner->x + owner_offset();
    y = owner->y + owner_offset();
    subImage = owner->subImage;
    rot = owner_rotation(*owner);
}

void shadow::on_draw(const World& w, DrawList& out) const {
    // The owner may go after this shadow's last step; nothing is drawn then, and the next step
    // removes the shadow.
    if (!ins_id) return;
    DrawSprite s;
    s.sprite = spname;
    s.frame = int(subImage);
    s.x = float(x);
    s.y = float(y);
    s.rot = float(rot);
    s.color = colors::black;
    s.alpha = 1;
    (void)w;
    out.push_back({s, false});
}

// ---------------------------------------------------------------------------------------------

void shake::on_create(World& w) {
    // The resting position. Jitter is taken around it, not around the current offset, so the view
    // cannot drift, and the alarm restores it exactly.
    xv = 0;
    yv = w.view_top();
    alarm[0] = 30;  // the view shakes for 30 frames
}

void shake::on_alarm(World& w, int) {
    w.scene.view_x = float(xv);
    w.scene.view_y = float(yv);
    w.remove(*this);
}

void shake::on_step(World& w) {
    w.scene.view_x = float(w.rng.range_real(xv - 2, xv + 2));
    w.scene.view_y = float(w.rng.range_real(yv - 2, yv + 2));
}

void shake::fields(FieldList& f) {
    f.add("xv", xv);
    f.add("yv", yv);
}

// ---------------------------------------------------------------------------------------------

void view::on_create(World&) {
    set_vspeed(-1);
    depth = depth::message;
}

void view::on_step(World& w) {
    ++step;
    if (step >= 2 * fps || y <= w.view_top() + 40) w.remove(*this);
}

void view::on_draw(const World& w, DrawList& out) const {
    double dx = x, dy = y;
    Align align = Align(fa);
    // Only the drawn position is limited; the entity itself keeps rising. At either side the
    // alignment becomes left, so with x at -5 the text starts at 0.
    if (dx > World::field_width - 56) {
        dx = World::field_width - 56;
        align = Align::left;
    }
    if (dx <= 0) {
        dx = 0;
        align = Align::left;
    }
    dy = std::clamp(dy, w.view_top() + 32, w.room_bottom() - 32);
    const int font = w.font("font_menu");
    // The black copy goes in first, one pixel right and down, as a drop shadow for the cyan text.
    out.push_back({DrawText{font, float(dx + 1), float(dy + 1), src, colors::black, align, 1}, false});
    out.push_back({DrawText{font, float(dx), float(dy), src, colors::cyan, align, 1}, false});
}

void view::fields(FieldList& f) {
    f.add("src", src);
    f.add("fa", fa);
}

// ---------------------------------------------------------------------------------------------

void common::on_step(World& w) {
    const PointerState& p = w.input.pointer[0];
    if (!p.left.pressed) return;
    // Pointer coordinates are relative to the view, so its offset is added, including any shake in
    // progress.
    const float px = w.scene.view_x + p.x, py = w.scene.view_y + p.y;
    // There is no second view in play: its cyan ring falls on the same point.
    w.scene.rings.push_back({px, py, colors::white, 0, false});
    w.scene.rings.push_back({px, py, colors::cyan, 0, false});
}

}  // namespace sw::game
