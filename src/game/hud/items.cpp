/*
 * Runs the pickups, the carriers that bring them and the ground blocks that hold them. A manager
 * scrolls to its line, marks the spot and releases a carrier; a destroyed carrier or a broken
 * block then creates an item or a crystal burst where it stands. Items and crystals move by launch
 * speed and gravity until a near ship draws them in or they leave the room. Variants change only
 * the picture and what is dropped, through virtual methods or a kind name.
 */
#include "game/hud/items.hpp"

#include "game/enemies/effects.hpp"
#include "game/frame/companions.hpp"
#include "game/frame/depths.hpp"
#include "game/frame/game_state.hpp"
#include "game/frame/names.hpp"
#include "game/hud/scoring.hpp"
#include "game/hud/text.hpp"
#include "game/player/lockon.hpp"
#include "game/player/ship.hpp"

namespace sw::game {

namespace {

// Pictures with two frames blink between them every 15 frames.
constexpr int blink_frames = 15;

// Both values belong to the caller and are changed in place. An image other than 0 also turns to
// 0, so this suits only pictures showing frame 0 or 1.
void blink(int& counter, double& image) {
    if (++counter >= blink_frames) {
        image = image == 0 ? 1 : 0;
        counter = 0;
    }
}

// Mirrors the heading about the vertical at the side bounds (315 becomes 225 and back).
void bounce_at_sides(Entity& e, double left, double right) {
    if (e.x >= right || e.x <= left) e.set_direction(540 - e.direction());
}

// Heads for the ship at `speed` when one is within `reach` pixels.
void pull_to_ship(World& w, Entity& e, double reach, double speed) {
    // The heading is set anew on each step within reach, so the pull follows a moving ship.
    const player* ship = w.first<player>();
    if (ship && distance_between(e.x, e.y, ship->x, ship->y) <= reach)
        e.motion_set(heading_between(e.x, e.y, ship->x, ship->y), speed);
}

bool below_room(const World& w, const Entity& e) { return e.y > w.room_bottom() + 10; }

}  // namespace

// --- item ---------------------------------------------------------------------------------------

void item::on_create(World& w) {
    status = popped_out;
    step = step_image = 0;
    subImage = 0;
    color = colors::white;
    depth = depth::item;
    spname = w.sprite(sprite_name());
    make_shadow(w, *this, spname);
}

void item::on_begin_step(World& w) { spname = w.sprite(sprite_name()); }

void item::on_step(World& w) {
    color = colors::white;
    if (status == popped_out) {
        ++step;
        // Pops up at 1.5 and from the fifth frame slows under gravity: it turns about 60
        // pixels higher, 80 frames later, and sinks back down the screen.
        if (step == 1) motion_set(w.rng.range_int(80, 100), 1.5);
        // For a straight launch, 1.5 / 0.02 is 75 frames of slowing; with the first few at full
        // speed that makes the 80.
        if (step == 5) gravity = 0.02;
    }
    blink(step_image, subImage);
    pull_to_ship(w, *this, 24, 20);
    bounce_at_sides(*this, 24, World::field_width - 24);
    if (below_room(w, *this)) w.remove(*this);
}

void item::on_draw(const World& w, DrawList& out) const {
    draw_self(w, out);
    if (src.empty()) return;
    // The black copy goes first, one pixel right and down, so the cyan label lies over it as over
    // a shadow.
    text3(w, out, x + 1, y + 11, src, colors::black, Align::center);
    text3(w, out, x, y + 10, src, colors::cyan, Align::center);
}

void item::on_destroy(World& w) {
    // The Ref may already be empty by the time the item goes, hence the check.
    if (Entity* s = ins_s.get()) w.remove(*s);
}

void item::fields(FieldList& f) {
    f.add("step_image", step_image);
    f.add("src", src);
}

// --- coin ---------------------------------------------------------------------------------------

void coin::on_create(World& w) {
    step = step_image = 0;
    subImage = 0;
    color = colors::white;
    depth = depth::item;
    spname = w.sprite("spr_coin");
    motion_set(w.rng.range_int(80, 100), 2);
}

void coin::on_step(World& w) {
    ++step;
    // At 0.1 a frame the launch speed of 2 is spent in about 20 frames, so a crystal turns roughly
    // 25 frames in, much sooner than an item.
    if (step == 5) gravity = 0.1;
    pull_to_ship(w, *this, 96, 5);
    blink(step_image, subImage);
    if (step >= 5 * fps || below_room(w, *this)) w.remove(*this);
}

void coin::fields(FieldList& f) { f.add("step_image", step_image); }

// --- coin_random --------------------------------------------------------------------------------

void coin_random::on_create(World&) { step = step_coin = 0; }

void coin_random::on_step(World& w) {
    ++step;
    // The first crystal comes on step 2 and the last on step 38; step 40 then ends the burst.
    if (step % 2 == 0 && step <= 38) {
        const int dx = w.rng.range_int(-48, 48);
        const int dy = w.rng.range_int(-8, 8);
        w.create<coin>(x + dx, y + dy);
        ++step_coin;
    }
    if (step >= 40) w.remove(*this);
}

void coin_random::fields(FieldList& f) { f.add("step_coin", step_coin); }

// --- item_carrer --------------------------------------------------------------------------------

void item_carrer::on_create(World& w) {
    // The base runs first so that the values below stand over whatever it sets.
    enemy::on_create(w);
    damage = damage_state::inactive;
    status = scrolling_in;
    size_by_locks(4, 5, 6, gs(w).mode);
    spd = 1;
    step = step_move = 0;
    dir1 = 270;
    spname = w.sprite(sprite_name());
    color = colors::white;
    rot = 0;
    subImage = 0;
    make_shadow(w, *this, spname);
}

void item_carrer::on_step(World& w) {
    if (status == scrolling_in) {
        // Set again on each step, so the carrier keeps pace when the scroll speed changes on its
        // way in.
        set_vspeed(gs(w).scroll_speed);
        if (y >= w.view_top()) {
            // Slants away from the centre line first.
            motion_set(x < 120 ? 225 : 315, spd);
            // Half a leg already flown: the first turn comes after 60 frames, then every 120.
            step_move = 60;
            damage = damage_state::active;
            status = flying;
        }
    }
    if (status >= flying) {
        if (++step_move == 120) {
            // 225 becomes 315 and 315 becomes 225, so the carrier keeps heading down. A heading of
            // exactly 270, or one pointing upward, is left alone.
            const double d = direction();
            if (d > 180 && d < 270)
                set_direction(d + 90);
            else if (d > 270 && d < 360)
                set_direction(d - 90);
            step_move = 0;
        }
    }
    blink(step, subImage);
    bounce_at_sides(*this, 0, World::field_width);

    // The effects, drop, combo and score all come before the removal, while the carrier's position
    // is still at hand. score gets hps because hp has just been set to 0. The return keeps the
    // bounds check below from removing the carrier a second time.
    if (out_of_hp()) {
        hp = 0;
        damage = damage_state::wreck;
        status = destroyed;
        color = colors::black;
        w.create<shake>(x, y);
        bom& b = w.create<bom>(x, y);
        b.ins_id = this;
        drop(w);
        add_combo(w);
        score(w, *this, hps);
        w.remove(*this);
        return;
    }
    // Checked only once flying, and with no limit at the top, because the carrier begins above the
    // view.
    if (status >= flying && (y >= w.room_bottom() + 36 || x >= World::field_width + 36 || x <= -36)) w.remove(*this);
}

void item_carrer::drop(World& w) { w.create<item_l>(x, y).status = item::popped_out; }

void item_carrer_c::drop(World& w) { w.create<coin_random>(x, y); }

void item_carrer::fields(FieldList& f) {
    enemy::fields(f);
    f.add("spd", spd);
    f.add("step_move", step_move);
    f.add("dir1", dir1);
}

// --- item_carrer_Mgr ----------------------------------------------------------------------------

void item_carrer_Mgr::on_create(World& w) {
    status = scrolling;
    step = step_move = 0;
    x1 = 120;
    y1 = w.view_top() - 64;  // the carrier starts just above the view
    obj = "item_carrer";
    visible = false;
}

void item_carrer_c_Mgr::on_create(World& w) {
    item_carrer_Mgr::on_create(w);
    // Must follow the base call, which sets obj to the plain carrier.
    obj = "item_carrer_c";
}

void item_carrer_Mgr::on_step(World& w) {
    if (status == scrolling) {
        // y1 was fixed at creation, 64 pixels above the view top of that moment. Once y reaches
        // it, step_move counts the frames on the line: the marker is made on the first only, and
        // the release comes on the 30th.
        if (y < y1) {
            set_vspeed(gs(w).scroll_speed);
        } else {
            if (++step_move == 1) {
                target(w, x1, y1, 1);  // kept inside the view: shown at view top + 52
                set_vspeed(0);
            }
            if (step_move >= 30) status = release;
        }
    }
    // These are separate tests, not an else chain: the step that reaches 30 also creates the
    // carrier and makes the first waiting check. If no carrier could be created, insi is empty and
    // the manager ends in that same step.
    if (status == release) {
        insi = create_by_name(w, obj, x1, y1);
        status = waiting;
    }
    if (status == waiting) {
        // A carrier that lingers on screen does not hold the queue up for more than 5 seconds.
        if (!insi || ++step >= 5 * fps) {
            w.remove(*this);
            return;
        }
    }
    if (y >= w.room_bottom() + 400) w.remove(*this);
}

void item_carrer_Mgr::fields(FieldList& f) {
    f.add("step_move", step_move);
    f.add("x1", x1);
    f.add("y1", y1);
    f.add("obj", obj);
}

// --- itemblock ----------------------------------------------------------------------------------

void itemblock::on_create(World& w) {
    enemy::on_create(w);
    damage = damage_state::armoured;
    size_by_locks(3, 4, 5, gs(w).mode);
    ins = drop_kind();
    spname = w.sprite(sprite_name());
    subImage = 0;
    step_image = 0;
    depth = depth::ground_unit;
    set_vspeed(gs(w).scroll_speed);
    make_shadow<shadow2>(w, *this, spname);
}

void itemblock::on_begin_step(World& w) {
    enemy::on_begin_step(w);
    // Renewed from the variant on each frame, so a value put into ins from outside does not last.
    ins = drop_kind();
}

void itemblock::on_step(World& w) {
    set_vspeed(gs(w).scroll_speed);
    // Setting damage to wreck below makes this run once, although hp stays at or below 0 while the
    // shell scrolls on.
    if (damage == damage_state::armoured && hp <= 0) {
        w.create<shake>(x, y);
        bomMgr& chain = w.create<bomMgr>(x, y);
        chain.ins_id = this;
        subImage = 2;
        damage = damage_state::wreck;
        // A null result means no drop. A crystal burst gets the status as well, but its own step
        // does not read it.
        if (Entity* d = create_by_name(w, ins, x, y)) d->status = item::popped_out;  // `ins` names an item kind
        add_combo(w);
    }
    // A wreck must skip this: blink would turn the open shell's frame 2 back to 0 within 15
    // frames.
    if (damage != damage_state::wreck) blink(step_image, subImage);
    if (below_room(w, *this)) w.remove(*this);
}

void itemblock::on_draw(const World&, DrawList& out) const {
    draw_picture(out, spname, int(subImage), x, y, colors::white, rot, alpha);
}

void itemblock::fields(FieldList& f) {
    enemy::fields(f);
    f.add("ins", ins);
    f.add("step_image", step_image);
}

}  // namespace sw::game
