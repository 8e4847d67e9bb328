/*
 * Steps a ground block, paired eyes, snake segments, rocks, a four-piece body and a scenery cow
 * through their lives. Creation sets up the sprite, shadow and starting state; on_step is then
 * mostly a chain of separate tests on `status`, so a phase set by one test is often acted on by a
 * later one in the same frame, and the order of the tests matters. The two managers hold their
 * members through Refs that can turn empty and read back the members' `status`, `damage` or `hp`.
 * eyeMgr answers with orders, razaroMgr by summing hit points and removing the pieces. The
 * members' own steps end with a culling test against the field's bounds.
 */
#include "game/enemies/special.hpp"

#include "game/enemies/bullets.hpp"
#include "game/enemies/effects.hpp"
#include "game/enemies/paths.hpp"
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

namespace {

constexpr double W = World::field_width;

// The flat bonus of the pair and of the four-piece enemy: the jingle, the text, 1000 points
// with no combo factor.
void pay_bonus(World& w) {
    play_alert(w, "snd_1up", 500);
    word_bonus(w, "BONUS +1000", 1);
    gs(w).score += 1000;
}

// The caller names the concrete piece; it comes back as the base class, so the four different
// types fit the manager's Refs of one type.
template <class Piece>
razaro_piece& make_piece(World& w, double x, double y) {
    target(w, x, y, 1);
    return w.create<Piece>(x, y);
}

// Rides the ground: its downward speed is the scroll's, renewed every frame.
void ride_scroll(World& w, Entity& e) { e.motion_set(270, gs(w).scroll_speed); }

}  // namespace

// --- enemyblock ---------------------------------------------------------------------------------

void enemyblock::on_create(World& w) {
    enemy::on_create(w);
    spname = w.sprite("spr_enemyblock");
    const int mode = gs(w).mode;
    size_by_locks(2, 3, 3, mode);
    spd = mode <= 1 ? 2.5 : mode == 2 ? 3 : 3.5;
    // Stays inactive until on_step sees it reach the view top and makes it armoured.
    damage = damage_state::inactive;
    make_shadow<shadow2>(w, *this, spname);
}

void enemyblock::on_step(World& w) {
    const GameState& g = gs(w);
    const double bottom = w.room_bottom();
    if (status == waiting) {
        ride_scroll(w, *this);
        if (y >= w.view_top()) {
            damage = damage_state::armoured;
            status = pick_delay;
            motion_set(270, 0.5);
        }
    }
    // Armoured: it can only be brought down in state 2, by the lasers.
    if (damage == damage_state::armoured && hp <= 0) {
        standard_death(w, colors::white);
        subImage = 2;
    }
    // Each cycle draws a new delay. The next test runs in the same frame, so the drawing frame
    // already counts: with a delay of 10 the hatch phase starts nine frames later, and its own
    // count starts in that same frame. Its 50 frames then make the whole cycle 59 frames long.
    if (status == pick_delay) {
        delay = 10 * w.rng.range_int(1, 4);
        step_move = 0;
        status = delaying;
    }
    if (status == delaying && ++step_move >= delay) {
        step_move = 0;
        status = hatch;
    }
    // One count times the whole hatch phase: open at 30, shoot at 40, close at 50. When a
    // condition for the shot fails, the hatch still opens and closes, so the rhythm is unchanged.
    if (status == hatch) {
        ++step_move;
        if (step_move == 30) subImage = 1;  // the hatch opens
        // Not from the bottom strip of the view, not point-blank, and never on EASY.
        if (step_move == 40 && y < bottom - 100 && distance_between(x, y, g.player_x, g.player_y) > 120 &&
            g.mode >= 2) {
            // Aimed once, at where the ship is in this frame; the heading is not corrected here
            // afterwards.
            bullet4& b = w.create<bullet4>(x, y);
            b.motion_set(heading_between(x, y, g.player_x, g.player_y), spd);
        }
        if (step_move == 50) {
            subImage = 0;
            status = pick_delay;
        }
    }
    if (status == wreck) ride_scroll(w, *this);
    // A waiting block is exempt, so one placed far above the view is not culled before the scroll
    // brings it down.
    if (status > waiting && (y <= bottom - 500 || y >= bottom + 36 || x >= W + 36 || x <= -36)) w.remove(*this);
}

void enemyblock::fields(FieldList& f) {
    enemy::fields(f);
    f.add("spd", spd);
    f.add("delay", delay);
    f.add("step_move", step_move);
}

// --- eye ----------------------------------------------------------------------------------------

void eye::on_create(World& w) {
    enemy::on_create(w);
    spname = w.sprite("spr_eye");
    size_by_locks(2, 3, 3, gs(w).mode);
    // Two spare locks: the first volley may take more than the eye's share.
    lock = locks + 2;
    // Stays inactive on the way in; order_arm makes it active once it has reached its mark.
    damage = damage_state::inactive;
    make_shadow(w, *this, spname);
    w.create<hp1>(x, y).ins_id = this;
}

void eye::on_step(World& w) {
    rot += 1;
    if (rot >= 360) rot = 0;
    image_angle = rot;  // the outline spins with the picture
    // `damage` becomes wreck here and stays so while the eye falls; eyeMgr looks for that value on
    // both eyes when it decides on the bonus.
    if (out_of_hp()) {
        hp = 0;
        damage = damage_state::wreck;
        status = just_killed;
        step = 0;
        color = colors::black;
        w.create<bomMgr>(x, y).ins_id = this;
        add_combo(w);
        score(w, *this, hps);
    }
    if (status == sent_away) motion_set(270, 3);
    if (status == just_killed) {
        motion_set(270, 3);
        // The death frame is the first; after ten the pair bonus can no longer be paid.
        if (++step >= 10) status = long_dead;
    }
    if (status == long_dead) motion_set(270, 3);
    const double bottom = w.room_bottom();
    // An arriving eye must be exempt: the left one is made at x -48, already past the -36 bound,
    // and would be removed in its first step.
    if (status > arriving && (y <= bottom - 436 || y >= bottom + 36 || x >= W + 36 || x <= -36)) w.remove(*this);
}

// --- eyeMgr -------------------------------------------------------------------------------------

void eyeMgr::on_create(World& w) {
    // The eyes' height is fixed from the room here, not from the manager's own position, whose y
    // serves only as the trigger while it rides down.
    y1 = y2 = w.room_bottom() - 280;
    x1 = -48;
    x2 = W + 48;
}

void eyeMgr::on_step(World& w) {
    if (status == waiting) {
        ride_scroll(w, *this);
        // `step_move` is also the flag for activation: 0 means the view has not been reached.
        // Activation sets it to 1 and shows the markers, so the eyes appear 29 frames later, at
        // 30.
        if (step_move > 0) {
            ++step_move;
        } else if (y >= w.view_top()) {
            step_move = 1;
            target(w, x1, y1, 1);
            target(w, x2, y2, 1);
        }
        if (step_move == 30) {
            eye& l = w.create<eye>(x1, y1);
            l.motion_set(0, 2);
            eye& r = w.create<eye>(x2, y2);
            r.motion_set(180, 2);
            ins1 = &l;
            ins2 = &r;
            set_speed(0);
            status = eyes_arriving;
        }
    }
    if (status == eyes_arriving) {
        // Both start 120 pixels short of their marks and move alike, so they stop together.
        bool arrived = false;
        // The left eye goes from -48 to 72 and the right one from 288 to 168. At speed 2 the 120
        // pixels take 60 frames. One arrival is enough to go on, so a missing eye does not hold up
        // the other.
        if (eye* l = ins1.get(); l && l->x >= 72) {
            l->order_arm();
            arrived = true;
        }
        if (eye* r = ins2.get(); r && r->x <= W - 72) {
            r->order_arm();
            arrived = true;
        }
        if (arrived) {
            step_move = 0;
            status = eyes_armed;
        } else if (!ins1 && !ins2) {
            // Both cleared away before they arrived: nothing left to wait for.
            w.remove(*this);
            return;
        }
    }
    if (status == eyes_armed) {
        eye* l = ins1.get();
        eye* r = ins2.get();
        // The bonus is tested before the endings below, so it is still paid if the second eye is
        // seen wrecked in the same frame as the first turns long_dead. Both eyes must still exist:
        // a wreck that has left the field no longer counts.
        if (l && r && l->damage == damage_state::wreck && r->damage == damage_state::wreck) {
            pay_bonus(w);
            w.remove(*this);
            return;
        }
        // One eye gone, or one long dead, rules the bonus out. The `ending` test at the bottom
        // then acts on it in this same frame.
        if (!l || !r) status = ending;
        if ((l && l->status == eye::long_dead) || (r && r->status == eye::long_dead)) status = ending;
        if (!l && !r) {
            w.remove(*this);
            return;
        }
        if (++step_move >= 3 * fps) {
            send_eyes_away();
            w.remove(*this);
            return;
        }
    }
    if (status == ending) {
        send_eyes_away();
        w.remove(*this);
    }
}

// A wrecked eye may get the order too. Its status changes to sent_away, but that phase falls at
// the same heading and speed, so its motion does not change.
void eyeMgr::send_eyes_away() {
    if (eye* l = ins1.get()) l->order_away();
    if (eye* r = ins2.get()) r->order_away();
}

void eyeMgr::fields(FieldList& f) {
    f.add("step_move", step_move);
    f.add("x1", x1);
    f.add("y1", y1);
    f.add("x2", x2);
    f.add("y2", y2);
}

// --- hebi ---------------------------------------------------------------------------------------

const Path* snake_path(int index) {
    // The snake paths are kept with the other wave paths.
    return (index == 5 || index == 6) ? wave_path(index) : nullptr;
}

void hebi::on_create(World& w) {
    enemy::on_create(w);
    spname = w.sprite("spr_hebi");
    size_by_locks(1, 2, 2, gs(w).mode);
    damage = damage_state::inactive;
    set_speed(0);
    // Sets the index back to 5, so set_path has a lasting effect only when it is called after
    // creation.
    path = 5;
    make_shadow(w, *this, spname);
}

void hebi::on_step(World& w) {
    if (status == waiting && y >= w.view_top()) {
        damage = damage_state::active;
        status = start_path;
    }
    if (status == start_path) {
        // With an index other than 5 or 6 there is no path to start: the segment still passes to
        // on_path but stands still. The path is looked up only here, so changing `path` later does
        // not move the segment onto another one.
        if (const Path* p = snake_path(path)) path_start(*p, 3, PathEnd::stop);
        status = on_path;
    }
    // Death leaves the path running: only status, colour and damage change, so the grey segment
    // keeps its place in the snake.
    if (out_of_hp()) {
        hp = 0;
        damage = damage_state::wreck;
        status = killed;
        color = colors::grey;
        w.create<bom>(x, y).ins_id = this;
        add_combo(w);
        score(w, *this, hps);
    }
    if (status == killed) lock = 0;  // a dead segment rides on with the snake, unlockable
    // Nothing in this step sets `stopped` or `burst`; they are orders written into `status` from
    // outside. Stopping ends the path as well as the speed, since the path carries the motion.
    if (status == stopped) {
        path_end();
        set_speed(0);
    }
    if (status == burst) {
        color = colors::black;
        w.create<bom>(x, y).ins_id = this;
        w.create<shake>(x, y);
        w.create<coin>(x, y);
        w.remove(*this);
        return;
    }
    const double bottom = w.room_bottom();
    // The side bounds are 50, not 36, because path 5 begins at x -48: with the narrower bound the
    // segment would be removed as soon as it started.
    if (status > start_path && (y <= w.view_top() || y >= bottom + 36 || x >= W + 50 || x <= -50)) w.remove(*this);
}

// This must run after the frame's move, when the previous and present positions differ. A segment
// that has not moved keeps its last heading, as two equal points give none.
void hebi::on_end_step(World&) {
    // Faces along its path: the heading of the move it has just made.
    if (x != xprevious || y != yprevious) rot = heading_between(xprevious, yprevious, x, y);
    image_angle = rot;
}

void hebi::fields(FieldList& f) {
    enemy::fields(f);
    f.add("path", path);
}

// --- iwa ----------------------------------------------------------------------------------------

void iwa::on_create(World& w) {
    enemy::on_create(w);
    spname = w.sprite("spr_iwa");
    size_by_locks(1, 2, 2, gs(w).mode);
    damage = damage_state::inactive;
    motion_set(270, 3);
    make_shadow(w, *this, spname);
}

void iwa::on_step(World& w) {
    // A rock outside the side edges stays in `above`, still falling straight down, and is neither
    // hittable nor culled until it is inside them.
    if (status == above && y >= w.view_top() && x > 0 && x < W) {
        // A little toward the centre line.
        const int dir = x < W / 2 ? w.rng.range_int(270, 280) : w.rng.range_int(260, 270);
        // 270 is straight down and larger angles lean right. At 280 and speed 2.5 the rock drifts
        // about 0.43 pixels sideways a frame.
        motion_set(dir, 2.5);
        damage = damage_state::active;
        status = falling;
    }
    if (out_of_hp()) {
        hp = 0;
        damage = damage_state::wreck;
        status = wreck;
        w.create<shake>(x, y);
        w.create<bom>(x, y);
        add_combo(w);
        score(w, *this, hps);
        w.remove(*this);
        return;
    }
    if (++step >= 15) {
        subImage = subImage == 0 ? 1 : 0;
        step = 0;
    }
    // 540 - d mirrors the heading left to right and keeps the downward part: 280 becomes 260, and
    // 260 becomes 280. A level heading into the side would only be sent straight back, so those
    // two cases turn diagonally downward instead.
    if (status == falling && (x >= W || x <= 0)) {
        const double d = direction();
        if (x >= W && (d == 0 || d == 360))
            set_direction(225);
        else if (x <= 0 && d == 180)
            set_direction(315);
        else
            set_direction(540 - d);
    }
    const double bottom = w.room_bottom();
    if (status > above && (y <= w.view_top() || y >= bottom + 36 || x >= W + 36 || x <= -36)) w.remove(*this);
}

// --- razaro1 to razaro4 -------------------------------------------------------------------------

void razaro_piece::on_create(World& w) {
    enemy::on_create(w);
    spname = w.sprite(sprite_name());
    size_by_locks(3, 4, 5, gs(w).mode);
    damage = damage_state::active;
    status = across;
    // Already moving: the side pieces are made on their culling bound and must be inside it
    // by their first step.
    motion_set(from_left() ? 0 : 180, 1);
    make_shadow(w, *this, spname);
}

void razaro_piece::on_step(World& w) {
    const double bottom = w.room_bottom(), centre_y = bottom - 200;
    // Setting `hp` to 0 matters to razaroMgr, which adds up the four pieces: a piece left at -3
    // would take three points off the others' total and bring the defeat too early.
    if (out_of_hp()) {
        // A dead piece goes on to its place: its status is left as it is.
        hp = 0;
        damage = damage_state::wreck;
        color = colors::dark_grey;
        w.create<bom>(x, y).ins_id = this;
        add_combo(w);
        score(w, *this, hps);
    }
    // At one pixel a frame a left piece needs 168 frames from -48 to the centre line at 120, and
    // then 100 more, up or down, to its place. Speed is set at creation and not again until the
    // stop; these phases only steer.
    if (status == across) {
        if (from_left() ? x >= W / 2 : x <= W / 2)
            status = centre_line;
        else
            set_direction(from_left() ? 0 : 180);
    }
    if (status == centre_line) {
        if (upper() ? y >= centre_y : y <= centre_y)
            status = in_place;
        else
            set_direction(upper() ? 270 : 90);
    }
    if (status == in_place) set_speed(0);
    // Left pieces start at -48, right on their bound, and right pieces at W + 46, four pixels
    // inside theirs. Changing a start point or a bound means checking the other.
    const double side = from_left() ? 48 : 50;
    if (y <= w.view_top() || y >= bottom + 36 || x >= W + side || x <= -side) w.remove(*this);
}

// --- razaroMgr ----------------------------------------------------------------------------------

void razaroMgr::on_create(World& w) {
    enemy::on_create(w);
    spname = -1;
    damage = damage_state::inactive;
    // Zero until the pieces exist; on_step then fills both from their sum.
    hp = hps = 0;
    lock = locks = 0;
    lockflg = 1;
}

void razaroMgr::on_step(World& w) {
    x = W / 2;
    const double bottom = w.room_bottom();
    if (status == waiting) {
        ride_scroll(w, *this);
        // This is the same height the pieces make for, so the explosion, the coin and the spray
        // come from the middle of the assembled body.
        if (y >= bottom - 200) {
            set_speed(0);
            damage = damage_state::inactive;
            // Each piece shows its marker where it is made, just outside the view.
            ins1 = &make_piece<razaro1>(w, -48, bottom - 300);
            ins2 = &make_piece<razaro2>(w, W + 46, bottom - 300);
            ins3 = &make_piece<razaro3>(w, -48, bottom - 100);
            ins4 = &make_piece<razaro4>(w, W + 46, bottom - 100);
            hps = hp = ins1->hp + ins2->hp + ins3->hp + ins4->hp;
            w.create<hp2>(x, y).ins_id = this;
            status = closing_in;
        }
    }
    // The total is rebuilt each frame from the pieces that still exist; one that has been removed
    // simply adds nothing. With no piece left the manager goes without a bonus, which is also how
    // it leaves in a later step after defeat() has removed them.
    if (status >= closing_in) {
        ++step;
        hp = 0;
        bool any = false;
        for (const Ref<razaro_piece>* r : {&ins1, &ins2, &ins3, &ins4})
            if (const razaro_piece* p = r->get()) {
                hp += p->hp;
                any = true;
            }
        if (!any) {
            w.remove(*this);
            return;
        }
        // The damage test lets defeat() run just once. It comes before the firing and time-out
        // tests, so a win on frame 700 is paid and not treated as a time-out.
        if (hp <= 0 && damage != damage_state::wreck) defeat(w);
    }
    // Only razaro1 is asked. Since a dead piece still travels to its place, shooting it down does
    // not prevent the spray. It arrives after about 268 frames, which leaves some 430 of the 700
    // for firing.
    if (status == closing_in)
        if (const razaro_piece* p = ins1.get(); p && p->status == razaro_piece::in_place) status = firing;
    if (status == firing && ++step_bullet >= 5) {
        // 30 degrees every 5 frames: a full turn of the spray every 12 bullets.
        dir1 = wrap_degrees(dir1 + 30);
        bullet4& b = w.create<bullet4>(W / 2, y);
        b.motion_set(dir1, 2);
        b.rot = dir1;
        b.image_angle = dir1;
        step_bullet = 0;
    }
    // Not beaten in time: it breaks up with a single explosion and no bonus.
    if (status >= closing_in && status != defeated && step >= 700) {
        remove_pieces(w);
        w.create<bom>(x, y);
        w.remove(*this);
    }
}

void razaroMgr::remove_pieces(World& w) {
    for (Ref<razaro_piece>* r : {&ins1, &ins2, &ins3, &ins4})
        if (razaro_piece* p = r->get()) w.remove(*p);
}

// Leaves the manager itself in place: `status` stops the spray and the time-out, and `damage`
// stops a second payment.
void razaroMgr::defeat(World& w) {
    damage = damage_state::wreck;
    status = defeated;
    color = colors::dark_grey;
    w.create<shake>(x, y);
    w.create<coin_random>(x, y);
    w.create<bomMgr>(x, y).ins_id = this;
    remove_pieces(w);
    pay_bonus(w);
}

void razaroMgr::fields(FieldList& f) {
    enemy::fields(f);
    f.add("step_move", step_move);
    f.add("step_bullet", step_bullet);
    f.add("dir1", dir1);
}

// --- ushi ---------------------------------------------------------------------------------------

void ushi::on_create(World& w) {
    spname = w.sprite("spr_ushi");
    depth = depth::ground_unit;
    make_shadow<shadow2>(w, *this, spname);
}

// Takes along whatever `ins_s` still refers to; the test covers an entity that is already gone.
void ushi::on_destroy(World& w) {
    if (Entity* s = ins_s.get()) w.remove(*s);
}

void ushi::on_step(World& w) {
    ride_scroll(w, *this);
    if (++step >= 60) {
        subImage = subImage == 0 ? 1 : 0;
        step = 0;
    }
    // Only the lower edge is tested, since the cow just moves down with the scroll and may start
    // well above the view.
    if (y >= w.room_bottom()) w.remove(*this);
}

}  // namespace sw::game
