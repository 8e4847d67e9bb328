#include "game/player/ship.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "game/enemies/effects.hpp"
#include "game/enemies/enemy.hpp"
#include "game/frame/companions.hpp"
#include "game/frame/depths.hpp"
#include "game/frame/game_state.hpp"
#include "game/frame/sound_channels.hpp"
#include "game/hud/messages.hpp"
#include "game/player/controls.hpp"
#include "game/player/lockon.hpp"
#include "game/player/shots.hpp"

namespace sw::game {

namespace {

// The fly-in: up to 200 below the view top at 3 px a frame, then back down to 240 at 2.
constexpr double rise_line = 200, rise_speed = 3;
constexpr double settle_line = 240, settle_speed = 2;
constexpr double arrive_within = 2;
// The play area of the ship.
constexpr double min_x = 5, max_x = World::field_width - 5;
constexpr double top_margin = 50, bottom_margin = 40;
constexpr double stick_dead_zone = 0.25;
constexpr double stick_bank = 0.5;  // stick x from which the ship shows its banking image
constexpr int flicker_frames = 10;

double point_direction(double x1, double y1, double x2, double y2) {
    return Entity::wrap_degrees(std::atan2(-(y2 - y1), x2 - x1) * 180 / std::numbers::pi);
}

// A companion's picture drawn on `at` as it stands now: companions take the ship's position in
// their own step, before the runtime moves the ship, and would otherwise trail it by a frame.
void draw_on(const Entity& self, const Entity& at, DrawList& out) {
    if (self.spname < 0) return;
    DrawSprite s;
    s.sprite = self.spname;
    s.frame = int(self.subImage);
    s.x = float(at.x);
    s.y = float(at.y);
    s.color = self.color;
    s.alpha = float(self.alpha);
    out.push_back({s, false});
}

// Heads for (x, gy) at `speed`; true once within arrive_within of it.
bool head_for(Entity& e, double gy, double speed) {
    if (std::hypot(0.0, gy - e.y) <= arrive_within) return true;
    e.motion_set(point_direction(e.x, e.y, e.x, gy), speed);
    return false;
}

}  // namespace

void player::on_create(World& w) {
    status = rising;
    step = step_move = 0;
    damage = damage_state::inactive;
    hp = 1;
    spd = 4;
    subImage = 0;
    step_sprite = 0;
    color = colors::white;
    const int mode = gs(w).mode;
    extend = mode <= 1 ? 20000 : mode == 2 ? 30000 : 40000;
    item_flg = 0;
    shot = 0;
    spname = w.sprite("spr_player");
    depth = depth::player;
    make_shadow(w, *this, spname).persistent = true;  // goes along with the ship
    circle& c = w.create<circle>(x, y);
    c.ins_id = this;
    ins_c = &c;
}

void player::on_step(World& w) {
    GameState& g = gs(w);
    ++step;
    g.player_x = x;
    g.player_y = y;
    if (status == held) w.remove_all<backshot>();
    if (status == rising) fly_in_rise(w);
    if (status == settling) fly_in_settle(w);
    if (status == in_play) play(w);
    if (hp <= 0) destroy(w);
    check_extend(w);
}

void player::fly_in_rise(World& w) {
    ++step_move;
    if (step_move == 1) insl = &w.create<long_>(x, y);
    subImage = 4;
    if (head_for(*this, w.view_top() + rise_line, rise_speed)) {
        status = settling;
        if (Entity* l = insl.get()) w.remove(*l);
        subImage = 1;
    }
}

void player::fly_in_settle(World& w) {
    if (!head_for(*this, w.view_top() + settle_line, settle_speed)) return;
    status = in_play;
    step_move = 0;
    set_speed(0);
    backshot& b = w.create<backshot>(x, y);
    b.ins_id = this;
    insbs = &b;
    lockon& sight = w.create<lockon>(x, y);
    sight.radian = 270 * std::numbers::pi / 180;  // straight ahead, up the screen
    inslockon = &sight;
}

void player::play(World& w) {
    const InputState& in = w.input;
    color = colors::white;
    ++step_move;
    // Invulnerable through the fly-in and the first second of play.
    if (step_move >= fps) damage = damage_state::active;

    get_gamepad(w, *this, 0);
    move_axis(*this, xaxis, yaxis, stick_dead_zone, spd);
    subImage = xaxis >= stick_bank ? 3 : xaxis <= -stick_bank ? 2 : 0;

    // Keys: later tests win, so down beats up and right beats left.
    int hstep = 0, vstep = 0;
    if (dir_held(in, Dir::up)) {
        vstep = -1;
        subImage = 0;
    }
    if (dir_held(in, Dir::down)) {
        vstep = 1;
        subImage = 0;
    }
    if (dir_held(in, Dir::left)) {
        hstep = -1;
        subImage = 2;
    }
    if (dir_released_arrow_or_pad(in, Dir::left)) subImage = 0;
    if (dir_held(in, Dir::right)) {
        hstep = 1;
        subImage = 3;
    }
    if (dir_released_arrow_or_pad(in, Dir::right)) subImage = 0;
    // A full spd on the diagonals too; the runtime applies it after this step.
    if (hstep != 0 || vstep != 0)
        motion_set(point_direction(0, 0, hstep, vstep), spd);
    else
        set_speed(0);

    mouse_move(w, *this);

    y = std::clamp(y, w.view_top() + top_margin, w.room_bottom() - bottom_margin);
    x = std::clamp(x, min_x, max_x);

    if (fire_held(in)) fire_shot(w, *this);

    // Level flight shows image 1 for one frame in ten (the steering sets 0 every frame).
    ++step_sprite;
    if (subImage == 0 && step_sprite >= flicker_frames) {
        subImage = 1;
        step_sprite = 0;
    } else if (subImage == 1 && step_sprite >= flicker_frames) {
        subImage = 0;
        step_sprite = 0;
    }

    if (item_flg == 1) {
        powerup& p = w.create<powerup>(x, y);
        p.ins_id = this;
        inspw = &p;
        item_flg = 0;
    }
}

void player::destroy(World& w) {
    w.create<shake>(0, 0);
    damage = damage_state::wreck;
    status = destroyed;
    const double wx = x, wy = y;
    w.remove(*this);  // the removal rules below take the companions and the locks
    w.create<dead>(wx, wy);
    gs(w).lives -= 1;
}

void player::check_extend(World& w) {
    GameState& g = gs(w);
    // One extra ship per frame at most: a bonus across two steps pays the second next frame.
    if (g.score < double(extend) * g.one_up) return;
    ++g.one_up;
    item_msg(w, x, y, "1UP", colors::cyan);
    play_alert(w, "snd_1up", 500);
    ++g.lives;
}

void player::on_destroy(World& w) {
    if (Entity* s = ins_s.get()) w.remove(*s);
    w.remove_all<circle>();
    w.remove_all<lockon>();
    w.remove_all<backshot>();
    GameState& g = gs(w);
    // A lost ship loses its laser upgrades.
    g.shot_level = 2;
    g.laser_level = 5;
    g.lock_cnt = 0;
    each_enemy(w, [](enemy& e) {
        e.lockflg = 0;
        e.lock = e.locks;
    });
}

void player::fields(FieldList& f) {
    f.add("step_move", step_move);
    f.add("damage", damage);
    f.add("hp", hp);
    f.add("spd", spd);
    f.add("step_sprite", step_sprite);
    f.add("extend", extend);
    f.add("item_flg", item_flg);
    f.add("shot", shot);
    f.add("xaxis", xaxis);
    f.add("yaxis", yaxis);
    f.add("magnitude", magnitude);
    f.add("step_mouse", step_mouse);
    f.add("xm1", xm1);
    f.add("ym1", ym1);
    f.add("xp1", xp1);
    f.add("yp1", yp1);
    f.add("xmove", xmove);
    f.add("ymove", ymove);
    f.add("xm2", xm2);
    f.add("ym2", ym2);
    f.add("xp2", xp2);
    f.add("yp2", yp2);
    f.add("dir", dir);
    f.add("step_image", step_image);
    f.add("sx1", sx1);
    f.add("sx2", sx2);
}

// ---------------------------------------------------------------------------------------------

void circle::on_create(World& w) {
    spname = w.sprite("spr_circle");
    subImage = 0;
    color = colors::cyan;
    depth = depth::player + 2;
}

void circle::on_draw(const World&, DrawList& out) const {
    if (const Entity* ship = ins_id.get()) draw_on(*this, *ship, out);
}

void circle::on_step(World& w) {
    const Entity* ship = ins_id.get();
    if (!ship) {
        w.remove(*this);
        return;
    }
    x = ship->x;
    y = ship->y;
}

void long_::on_create(World& w) {
    spname = w.sprite("spr_long");
    depth = depth::player + 1;
    play_alert(w, "snd_jet", 10);
}

void long_::on_step(World& w) {
    const player* p = w.first<player>();
    if (!p) {
        w.remove(*this);
        return;
    }
    x = p->x;
    y = p->y;
    ++step;
    subImage = (step / 2) % 3;  // the flame flutters through its three pictures
}

void long_::on_draw(const World& w, DrawList& out) const {
    if (const player* p = w.first<player>()) draw_on(*this, *p, out);
}

void powerup::on_create(World& w) {
    spname = w.sprite("spr_powerup");
    step = 0;
    status = flashing;
    subImage = 4;
    color = colors::white;
    depth = depth::player - 1;
}

void powerup::on_step(World& w) {
    ++step;
    if (const Entity* ship = ins_id.get()) {
        x = ship->x;
        y = ship->y;
    }
    subImage = step >= 30 ? 1 : 4;
    if (step >= 50) w.remove(*this);
}

void dead::on_create(World& w) {
    spname = w.sprite("spr_dead");
    step = 0;
    status = burning;
    subImage = 0;
    depth = depth::effect;
    play_sound(w, "snd_dead", 500, x);
}

void dead::on_step(World& w) {
    ++step;
    subImage = step >= 30 ? 2 : step >= 20 ? 1 : 0;
    if (step >= 40) w.remove(*this);
}

// The loss of the ship lights the whole middle of the view for half a second, and its blast
// swells from 80 % to 130 % of its picture as it burns out.
void dead::on_draw(const World& w, DrawList& out) const {
    draw_blast_light(w, *this, {2.2f, 0.9f, 30}, out);
    if (spname < 0) return;
    DrawSprite s = own_picture();
    s.xscale = s.yscale = 0.8f + 0.5f * std::min(1.0f, float(step) / 40.0f);
    out.push_back({s, false});
}

// ---------------------------------------------------------------------------------------------

void pick_up_laser_item(World& w, player& ship) {
    GameState& g = gs(w);
    play_sound(w, "snd_item", 500);
    ship.item_flg = 1;
    if (g.laser_level < 12) {
        ++g.laser_level;
        item_msg(w, ship.x, ship.y, "LASER L" + std::to_string(g.laser_level), colors::cyan);
    } else {
        word_bonus(w, "BONUS +1000", 1);
        g.score += 1000;  // straight onto the score: no combo multiplier
    }
}

void pick_up_crystal(World& w) {
    play_sound(w, "snd_coin", 500);
    ++gs(w).cristal;
}

}  // namespace sw::game
