#include "game/bosses/core_bosses.hpp"
#include "game/bosses/boss_helpers.hpp"

#include <algorithm>

#include "engine/path.hpp"

#include "game/bosses/boss_base.hpp"
#include "game/enemies/bullets.hpp"
#include "game/enemies/effects.hpp"
#include "game/enemies/ground.hpp"
#include "game/frame/backdrop.hpp"
#include "game/frame/companions.hpp"
#include "game/frame/depths.hpp"
#include "game/frame/game_state.hpp"
#include "game/frame/room_ids.hpp"
#include "game/frame/save_file.hpp"
#include "game/frame/sound_channels.hpp"
#include "game/frame/wiring.hpp"
#include "game/hud/health_bars.hpp"
#include "game/hud/items.hpp"
#include "game/hud/messages.hpp"
#include "game/hud/scoring.hpp"
#include "game/player/lockon.hpp"
#include "game/player/ship.hpp"

namespace sw::game {

namespace {

constexpr double field_centre = 120;

// The upper station's drift: a figure of eight of straight legs, back where it began, so each
// lap runs on from the last. Its first lobe is exactly 140 px round (four 35 px legs): between
// two restarts the rage cycle runs the path for 70 frames at 2 px (30 to 60, then 260 on to the
// next cycle's 30) and restarts it from wherever the boss stands, so any other length would walk
// the red boss a little further each cycle until it left the view and the area could never end.
// The second lobe is the wide sweep of the upper attack.
const Path& path_core02_01() {
    // Built on the first call and kept, so later calls return the same path.
    static const Path p("path_core02_01",
                        {{0, 0}, {-21, 28}, {0, 56}, {21, 28}, {0, 0},                  // the rage lobe
                         {-36, 15}, {-60, 30}, {-36, 45}, {0, 36}, {36, 45}, {60, 30}, {36, 15}, {0, 0}},
                        false, true);
    return p;
}

// The lower station's sway: side to side, close over the ship.
const Path& path_core02_02() {
    static const Path p("path_core02_02", {{0, 0}, {-60, -16}, {0, -8}, {60, -16}, {0, 0}}, true, true);
    return p;
}

// The third area's sweeps: a wide weave over the upper field, then a tighter loop once revived.
const Path& path_w1() {
    static const Path p("path_w1", {{0, 0}, {-60, 20}, {-70, 60}, {0, 40}, {70, 60}, {60, 20}, {0, 0}}, true, true);
    return p;
}
const Path& path_w2() {
    static const Path p("path_w2", {{0, 0}, {-56, 40}, {0, 90}, {56, 40}, {0, 0}}, true, true);
    return p;
}

// Formation offsets from the manager, in the order of its pieces.
constexpr double formation[5][2] = {{0, 0}, {-36, 0}, {36, 0}, {-36, -24}, {36, -24}};

constexpr Color red = 0xFF0000;

// core02's timelines, in frames of step_move. At the upper station: two beam volleys with the
// beam's glow on the hatch just before each, missiles between them, the spiral on NORMAL and
// HARD while it halts, then the move to the lower station. At the lower station: two missile
// volleys, then the move back up.
constexpr Window core02_glow_first{1, 19}, core02_glow_second{401, 419};
constexpr Window core02_beam_first{11, 99}, core02_beam_second{411, 499};
constexpr Window core02_missiles{111, 170}, core02_spiral{301, 349};
constexpr int core02_upper_leaves = 700;
constexpr Window core02_lower_missiles_first{11, 70}, core02_lower_missiles_second{211, 270};
constexpr int core02_lower_leaves = 400;
// Its rage, once at 40 %: off along the rage lobe, a halt with a right-turning spiral, then a
// left-turning one, a ring of four missiles, on along the lobe, and the cycle again.
constexpr int core02_rage_moves = 30, core02_rage_halts = 60;
constexpr Window core02_rage_spiral_right{61, 119}, core02_rage_spiral_left{161, 219};
constexpr int core02_rage_missiles = 250, core02_rage_moves_on = 260, core02_rage_cycle = 270;
// The move between stations, in frames since it began: it sinks into its hatch, is gone, stands
// at the other station, rises there (shown a little later) and takes up its attack.
constexpr Window core02_sinking{1, 99};
constexpr int core02_gone = 100, core02_moved = 150, core02_rising = 151, core02_shown = 161,
              core02_arrived = 260;
// Its first appearance at the upper station, in frames since it reached it.
constexpr int core02_appears = 15, core02_bar = 3 * fps, core02_opens = 4 * fps, core02_first_attack = 5 * fps;
// The area clear, after the defeat.
constexpr int core02_clear_after = 3 * fps;

// core01's cycle: its beam (with its glow first) while the formation sweeps, a halt for the
// spiral on NORMAL and HARD, and on; revived, a longer halt for the red spiral. The rear
// pieces' missiles in the second phase.
constexpr Window core01_glow{1, 19}, core01_beam{11, 49}, core01_spiral{61, 89};
constexpr int core01_halts = 60, core01_moves_on = 90, core01_cycle = 110;
constexpr Window core01_red_spiral{61, 119};
constexpr int core01_red_moves_on = 120, core01_red_cycle = 130;
constexpr int core01_missile_every = 200;

// core03's two spirals on NORMAL and HARD, the second turning the other way.
constexpr Window core03_spiral_first{11, 59}, core03_spiral_second{111, 159};

// The spirals fired on NORMAL and HARD only.
bool normal_or_hard(const World& w) { return gs(w).mode >= 2; }

// The glow a core shows while it charges its beam, lit over the muzzle 48 below its centre.
void beam_glow(const World& w, DrawList& out, const char* sprite, double x, double y) {
    DrawSprite glow;
    glow.sprite = w.sprite(sprite);
    glow.x = float(x);
    glow.y = float(y + 48);
    glow.additive = true;
    out.push_back({glow, false});
}

}  // namespace

// --- core02 --------------------------------------------------------------------------------------

void core02::on_create(World& w) {
    enemy::on_create(w);
    const GameState& g = gs(w);
    size_boss({125, 165, 200}, {2, 3, 4}, g.mode);
    depth = depth::boss;
    spname = w.sprite("spr_core02");
    damage = damage_state::passive;
    status = arrive;
    subImage = 2;
    visible = false;
    nextflg = 1;
    x1 = x2 = field_centre;
    y1 = w.room_bottom() - 300;
    y2 = w.room_bottom() - 100;
    s_height = 5;
    make_shadow(w, *this, spname);
    show_shadow(false);
    set_vspeed(g.scroll_speed);
}

void core02::show_shadow(bool shown) {
    if (Entity* s = ins_s.get()) s->visible = shown;
}

void core02::fire_laser(World& w) {
    // Only the first shot counted from 0 makes the sound; the rest of the volley is silent.
    if (laser_cnt == 0) play_sound(w, "snd_laser", 500, x);
    ++laser_cnt;
    w.create<bullet_l>(x, y + 48).motion_set(270, spd);
}

void core02::fire_missiles(World& w) {
    w.create<bullet_m>(x - 20, y - 48).motion_set(90, spd + 1);
    w.create<bullet_m>(x + 20, y - 48).motion_set(90, spd + 1);
    play_sound(w, "snd_missile", 500, x);
}

void core02::fire_spiral(World& w, bool reversed, double speed, bool face) {
    // The turn comes before the shots, so from the starting 10 and 190 the first volley leaves at
    // 40 and 220.
    turn_spiral(reversed);
    for (double d : {dir1, dir2}) {
        bullet4& b = w.create<bullet4>(x, y);
        b.motion_set(d, speed);
        if (face) b.rot = d;
    }
}

void core02::upper_attack(World& w) {
    static constexpr Beat<core02> beats[] = {
        {.during = core02_beam_first, .every = 15, .counter = &core02::step_laser, .act = &core02::fire_laser},
        {.during = core02_beam_second, .every = 15, .counter = &core02::step_laser, .act = &core02::fire_laser},
        {.during = core02_missiles, .every = 20, .counter = &core02::step_missile, .act = &core02::fire_missiles},
        {.during = core02_spiral, .every = 5, .counter = &core02::step_bullet, .act = &core02::fire_upper_spiral,
         .when = normal_or_hard},
    };
    const int s = step_move;
    if (s == 1) {
        subImage = 0;
        damage = damage_state::active;
        path_start(path_core02_01(), 0.5, PathEnd::restart);
        step_laser = step_bullet = step_missile = 0;
    }
    // Between the beams the laser sound is allowed again.
    if (within(core02_missiles, s)) laser_cnt = 0;
    run_beats(*this, w, s, beats);
    if (s == core02_spiral.first) path_speed = 0;
    if (s == core02_spiral.last + 1) path_speed = 0.5;
    // Down to the lower station; its shadow goes as it starts to sink.
    change_station(s - core02_upper_leaves, x2, y2, 0, lower);
}

void core02::lower_attack(World& w) {
    static constexpr Beat<core02> beats[] = {
        {.during = core02_lower_missiles_first, .every = 20,
         .counter = &core02::step_missile, .act = &core02::fire_missiles},
        {.during = core02_lower_missiles_second, .every = 20,
         .counter = &core02::step_missile, .act = &core02::fire_missiles},
    };
    const int s = step_move;
    if (s == 1) {
        subImage = 0;
        damage = damage_state::active;
        path_start(path_core02_02(), 0.5, PathEnd::restart);
        step_missile = 0;
    }
    run_beats(*this, w, s, beats);
    // Back up to the upper station; its shadow stays until it is gone.
    change_station(s - core02_lower_leaves, x1, y1, 100, upper);
}

void core02::change_station(int t, double to_x, double to_y, int shadow_off, int next_status) {
    if (t < 0) return;
    if (t == 0) {
        path_end();
        damage = damage_state::passive;
        subImage = 2;
        s_height = picture;
    }
    if (t == shadow_off) show_shadow(false);
    if (within(core02_sinking, t)) --s_height;
    if (t == core02_gone) visible = false;
    if (t == core02_moved) {
        x = to_x;
        y = to_y;
        s_height = 5;
    }
    if (t >= core02_rising) {
        subImage = 2;
        damage = damage_state::passive;
        s_height = std::min(s_height + 1, picture);
        if (t >= core02_shown) visible = true;
    }
    if (t == core02_arrived) {
        show_shadow(true);
        status = next_status;
        step_move = 0;
    }
}

void core02::fire_upper_spiral(World& w) { fire_spiral(w, false, spd, true); }
void core02::rage_spiral_right(World& w) { fire_spiral(w, false, spd + 1, false); }
void core02::rage_spiral_left(World& w) { fire_spiral(w, true, spd + 1, false); }

void core02::rage_attack(World& w) {
    static constexpr Beat<core02> beats[] = {
        {.during = core02_rage_spiral_right, .every = 5,
         .counter = &core02::step_bullet, .act = &core02::rage_spiral_right},
        {.during = core02_rage_spiral_left, .every = 5,
         .counter = &core02::step_bullet, .act = &core02::rage_spiral_left},
    };
    const int s = step_move;
    if (s == core02_rage_moves) {
        path_start(path_core02_01(), 2, PathEnd::restart);
        damage = damage_state::active;
    }
    if (s == core02_rage_halts) {
        step_bullet = 0;
        path_speed = 0;
    }
    run_beats(*this, w, s, beats);
    if (s == core02_rage_missiles) {
        w.create<shake>(x, y);
        w.create<bullet_m>(x - 20, y - 48).motion_set(90, spd + 1);
        w.create<bullet_m>(x + 20, y - 48).motion_set(90, spd + 1);
        w.create<bullet_m>(x - 20, y - 48).motion_set(135, spd + 1);
        w.create<bullet_m>(x + 20, y - 48).motion_set(45, spd + 1);
        play_sound(w, "snd_missile", 500, x);
    }
    if (s == core02_rage_moves_on) path_speed = 2;
    if (s == core02_rage_cycle) step_move = 0;
}

// Down with the scroll from 200 above the view, on to the upper station's line, and to the
// station itself.
void core02::come_on(World& w) {
    if (status == arrive) {
        set_vspeed(gs(w).scroll_speed);
        if (y >= w.view_top() - 200) {
            if (nextflg == 1) boss_sound(w);
            target(w, x, y);
            status = descend;
        }
    } else if (status == descend) {
        if (y >= w.room_bottom() - 300) status = to_station;
    } else if (move_toward(*this, x1, y1, 4)) {
        damage = damage_state::passive;
        status = appearing;
        step_move = 0;
    }
}

// Out of its hatch at the upper station: shown, its bar, open to shots, then the first attack.
void core02::appear(World& w) {
    s_height = std::min(s_height + 1, picture);
    if (step_move == core02_appears) {
        visible = true;
        subImage = 2;
    }
    if (step_move == core02_bar) {
        inshp = &w.create<hp2>(x, y);
        inshp->ins_id = this;
        damage = damage_state::inactive;
    }
    if (step_move == core02_opens) {
        subImage = 0;
        damage = damage_state::active;
        show_shadow(true);
    }
    if (step_move == core02_first_attack) {
        status = upper;
        step_move = 0;
    }
}

void core02::drive_backdrop(World& w) {
    GameState& g = gs(w);
    if (nextflg == 1) {
        BackgroundLayer& far = w.scene.layers[2];
        if (far.visible) far.x += 0.1f;
        if (status >= appearing) {
            BackgroundLayer& near = w.scene.layers[0];
            near.vspeed = std::min(near.vspeed + 0.01f, 10.0f);
            g.bg_speed = std::min(g.bg_speed + 0.01, 6.0);
        }
    } else if (status >= appearing && g.scroll_speed < 4) {
        g.scroll_speed += 0.01;
    }
}

void core02::on_step(World& w) {
    if (status > arrive) drive_backdrop(w);

    // Out of hit points while it can be hurt: beaten.
    if (status < fallen && damage == damage_state::active && hp <= 0) {
        boss_defeat(w, *this, 0);
        visible = true;
        show_shadow(true);
        set_speed(0);
        set_vspeed(3);
        return;
    }
    // At 40 % it leaves its station cycle for good and turns on the ship in red.
    if ((status == upper || status == lower) && hp <= 0.4 * hps) {
        path_end();
        status = rage_return;
        step_move = 0;
        damage = damage_state::inactive;
        w.create<shake>(x, y);
        w.create<bomMgr>(x, y).ins_id = this;
    }
    if (status == rage_return || status == rage) subImage = 0;

    switch (status) {
        case arrive:
        case descend:
        case to_station:
            come_on(w);
            break;
        case appearing:
            ++step_move;
            appear(w);
            break;
        case upper:
            ++step_move;
            upper_attack(w);
            break;
        case lower:
            ++step_move;
            lower_attack(w);
            break;
        case rage_return:
            color = red;
            s_height = picture;
            if (move_toward(*this, x1, y1, 1)) {
                status = rage;
                step_move = 0;
            }
            break;
        case rage:
            ++step_move;
            color = red;
            rage_attack(w);
            break;
        case fallen:
            if (++step_move == core02_clear_after) {
                if (nextflg != 1) {
                    w.remove(*this);
                    return;
                }
                start_area_clear(w, x, y);
                status = cleared;
            }
            break;
        default:
            break;
    }

    if (damage == damage_state::active && subImage != 2) idle_blink(step_sprite);
    subImageFlg = int(subImage);
}

void core02::on_draw(const World& w, DrawList& out) const {
    DrawSprite s;
    s.sprite = spname;
    s.frame = int(subImage);
    if (subImage == 2) {
        s.x = float(x - picture / 2.0);
        s.y = float(y - picture / 2.0);
        s.part_w = picture;
        s.part_h = std::clamp(s_height, 0, picture);
    } else {
        s.x = float(x);
        s.y = float(y);
        s.color = color;
    }
    out.push_back({s, false});
    if (status == upper && (within(core02_glow_first, step_move) || within(core02_glow_second, step_move)))
        beam_glow(w, out, "spr_laser_h", x, y);
}

void core02::fields(FieldList& f) {
    boss::fields(f);
    f.add("x1", x1);
    f.add("y1", y1);
    f.add("x2", x2);
    f.add("y2", y2);
    f.add("s_height", s_height);
    f.add("laser_cnt", laser_cnt);
    f.add("step_laser", step_laser);
    f.add("step_bullet", step_bullet);
    f.add("step_missile", step_missile);
    f.add("subImageFlg", subImageFlg);
    f.add("step_sprite", step_sprite);
}

// --- core01Mgr ------------------------------------------------------------------------------------

void core01Mgr::on_create(World& w) {
    enemy::on_create(w);
    // The manager draws nothing itself and has no hit points of its own: on_step() overwrites hp
    // with the sum over its pieces.
    spname = -1;
    damage = damage_state::inactive;
    hp = hps = 0;
    nextflg = 1;
    depth = depth::boss;
    set_vspeed(gs(w).scroll_speed);
}

void core01Mgr::make_pieces(World& w) {
    if (nextflg == 1) boss_sound(w);
    target(w, x, y);
    core01_piece* made[5] = {&w.create<core01>(x, y), &w.create<core01_1>(x, y), &w.create<core01_2>(x, y),
                             &w.create<core01_3>(x, y), &w.create<core01_4>(x, y)};
    for (size_t i = 0; i < pieces.size(); ++i) {
        made[i]->mgr = this;
        made[i]->status = core01_phase::descend;
        pieces[i] = made[i];
    }
    status = core01_phase::descend;
    step_move = 0;
}

template <class F>
void core01Mgr::each_piece(F&& f) {
    for (Ref<core01_piece>& r : pieces)
        if (core01_piece* p = r.get()) f(*p);
}

void core01Mgr::on_step(World& w) {
    using namespace core01_phase;
    GameState& g = gs(w);
    if (status == arrive) {
        set_vspeed(g.scroll_speed);
        if (y >= w.room_bottom() - 600) make_pieces(w);
        return;
    }

    core01_piece* core = pieces[0].get();
    // The shared hit points: nothing once the core is gone.
    double sum = 0;
    if (core) each_piece([&](core01_piece& p) { sum += p.hp; });
    hp = sum;
    // A last hit taking the sum below zero skips the sweep below: straight to the wreck.
    if (hp < 0 && status < fallen) {
        status = fallen;
        step_destroy = 0;
    }
    for (size_t i = 0; i < pieces.size(); ++i) {
        if (core01_piece* p = pieces[i].get()) {
            p->x = x + formation[i][0];
            p->y = y + formation[i][1];
        }
    }
    if (status >= descend && status <= revive && core) core->follow(status);
    if (g.scroll_speed < 4) g.scroll_speed += 0.01;
    if (y <= w.room_bottom() - 800 || y >= w.room_bottom() + 200 || x >= 240 + 48 || x <= -48) {
        w.remove(*this);
        return;
    }

    if (status == descend) {
        ++step_move;
        set_vspeed(g.scroll_speed);
        if (step_move == 1) {
            inshp = &w.create<hp2>(x, y);
            inshp->ins_id = this;
        }
        if (y >= w.room_bottom() - 300) {
            set_speed(0);
            path_start(path_w1(), 2, PathEnd::restart);
            status = fight;
            if (core) core->order_fight();
        }
    }
    if (status == descend || status == fight) {
        cnt = 0;
        each_piece([&](core01_piece& p) { cnt += p.damage == damage_state::wreck; });
        if (cnt >= 3) {
            path_end();
            status = regroup;
            w.create<shake>(x, y);
            w.create<bomMgr>(x, y).ins_id = this;
        }
    }
    if (status == regroup && move_toward(*this, field_centre, w.view_top() + 120, 1)) {
        status = gather;
        step_move = 0;
    }
    if (status == gather && ++step_move >= gather_frames) {
        path_start(path_w2(), 2, PathEnd::restart);
        status = revive;
    }
    if (status == revive) {
        each_piece([](core01_piece& p) { p.order_revive(); });
        status = red_sweep;
    }
    if (status >= descend && status < fallen && hp <= 0) {
        fall(w);
        return;
    }
    if (status == fallen) drift_back(w);
    if (status == sinking && y >= w.room_bottom() + 64) {
        if (nextflg == 1 && g.calavan == 0) start_area_clear(w, x, y);
        w.remove(*this);
    }
}

// The five fallen together: the field swept, the wreck drifts back along its sweep.
void core01Mgr::fall(World& w) {
    each_enemy(w, [](enemy& e) { e.order_down(); });
    w.remove_all<lad2whiteMgr>();
    w.remove_all<lad2redMgr>();
    defeat_clear(w);
    damage = damage_state::wreck;
    status = core01_phase::fallen;
    step_destroy = 0;
}

// Two seconds back along the sweep, then the explosions, and the wreck sinks with its pieces.
void core01Mgr::drift_back(World& w) {
    path_speed = -2;
    if (++step_destroy != drift_frames) return;
    path_end();
    w.create<shake>(x, y);
    w.create<bomMgr02>(x, y).ins_id = this;
    w.create<coin_random>(x, y);
    word_good(w, "EXCELLENT!", 1);
    each_piece([](core01_piece& p) { p.order_sink(); });
    set_speed(0);
    set_vspeed(3);
    status = core01_phase::sinking;
}

void core01Mgr::on_destroy(World& w) {
    each_piece([&](core01_piece& p) { w.remove(p); });
    enemy::on_destroy(w);
}

void core01Mgr::fields(FieldList& f) {
    boss::fields(f);
    f.add("cnt", cnt);
    f.add("step_destroy", step_destroy);
}

// --- the core and its pieces ---------------------------------------------------------------------

void core01_piece::on_create(World& w) {
    enemy::on_create(w);
    size_boss({15, 20, 25}, {2.1, 3.1, 4.1}, gs(w).mode);
    spname = w.sprite(sprite_name());
    depth = depth::boss;
    damage = damage_state::active;
    status = core01_phase::descend;
}

void core01_piece::on_step(World& w) {
    if (dies_now()) {
        boss_part_death(w, *this);
        hp = 0;
        return;
    }
    if (status == core01_phase::revive) {
        damage = damage_state::active;
        hp = hps;
        status = core01_phase::red_sweep;
        step_move = 0;
    }
    if (status == core01_phase::red_sweep) {
        color = red;
        second_phase(w);
    }
    if (status == core01_phase::fallen) color = colors::dark_grey;
    if (status == core01_phase::sinking) color = colors::black;
}

void core01_piece::on_draw(const World&, DrawList& out) const {
    DrawSprite s;
    s.sprite = spname;
    s.frame = int(subImage);
    s.x = float(x);
    s.y = float(y);
    s.color = color;
    out.push_back({s, false});
}

void core01_piece::fields(FieldList& f) { boss::fields(f); }

void core01_3::second_phase(World& w) {
    if (++step_move < core01_missile_every) return;
    step_move = 0;
    w.create<bullet_m>(x + muzzle(), y - 24).motion_set(90, spd + 1);
    play_sound(w, "snd_missile", 500, x);
}

void core01::on_step(World& w) {
    using namespace core01_phase;
    core01Mgr* m = mgr.get();
    if (dies_now()) {
        if (m) m->path_speed = 2;
        boss_part_death(w, *this);
        subImage = 1;
        return;
    }
    // A dead core keeps frame 1 even while the manager drives its phase on.
    if (status != fallen && damage != damage_state::wreck) idle_blink(step_sprite);
    if (status == fallen) {
        subImage = 1;
        damage = damage_state::wreck;
        color = colors::dark_grey;
    }
    if (status == fight) {
        ++step_move;
        static constexpr Beat<core01> beats[] = {
            {.during = core01_beam, .every = 15, .counter = &core01::step_laser, .act = &core01::fire_beam},
            {.during = core01_spiral, .every = 5, .counter = &core01::step_bullet, .act = &core01::fire_spiral,
             .when = normal_or_hard},
        };
        if (step_move == core01_halts) {
            laser_cnt = 0;
            if (m) m->path_speed = 0;
        }
        run_beats(*this, w, step_move, beats);
        if (step_move == core01_moves_on && m) m->path_speed = 2;
        if (step_move == core01_cycle) step_move = 0;
    }
    if (status == regroup || status == gather) {
        damage = damage_state::inactive;
        color = colors::dark_grey;
    }
    if (status == revive) {
        damage = damage_state::active;
        hp = hps;
        status = red_sweep;
        step_move = 0;
    }
    if (status == red_sweep) {
        color = red;
        ++step_move;
        if (step_move == core01_halts && m) m->path_speed = 0;
        static constexpr Beat<core01> red_beats[] = {
            {.during = core01_red_spiral, .every = 5, .counter = &core01::step_bullet, .act = &core01::fire_red_spiral},
        };
        run_beats(*this, w, step_move, red_beats);
        if (step_move == core01_red_moves_on && m) m->path_speed = 2;
        if (step_move == core01_red_cycle) step_move = 0;
    }
    if (status == sinking) color = colors::black;
}

void core01::fire_beam(World& w) {
    if (laser_cnt == 0) play_sound(w, "snd_laser", 500, x);
    ++laser_cnt;
    w.create<bullet_l2>(x, y + 48).motion_set(270, spd);
}

void core01::fire_spiral(World& w) {
    turn_spiral();
    for (double d : {dir1, dir2}) {
        bullet4& b = w.create<bullet4>(x, y);
        b.motion_set(d, spd);
        b.rot = d;
    }
}

void core01::fire_red_spiral(World& w) {
    turn_spiral();
    for (double d : {dir1, dir2}) w.create<bullet4>(x, y).motion_set(d, spd + 1);
}

void core01::on_draw(const World& w, DrawList& out) const {
    core01_piece::on_draw(w, out);
    if (status == core01_phase::fight && within(core01_glow, step_move))
        beam_glow(w, out, "spr_laser_h2", x, y);
}

void core01::fields(FieldList& f) {
    core01_piece::fields(f);
    f.add("laser_cnt", laser_cnt);
    f.add("step_laser", step_laser);
    f.add("step_bullet", step_bullet);
}

// --- core03Mgr, core03 and secret ------------------------------------------------------------------

void core03Mgr::on_step(World& w) {
    set_vspeed(gs(w).scroll_speed);
    if (y >= w.room_bottom() - 600) {
        target(w, x, y);
        core03& boss = w.create<core03>(x, w.room_bottom() - 600);
        boss.status = core03::escorted;
        w.remove(*this);
    }
}

void core03::on_create(World& w) {
    enemy::on_create(w);
    size_boss({30, 35, 40}, {2, 3, 4}, gs(w).mode);
    spname = w.sprite("spr_core03");
    depth = depth::ground_unit - 10;
    damage = damage_state::passive;
    nextflg = 1;
    set_vspeed(gs(w).scroll_speed);
    make_shadow<shadow2>(w, *this, spname);
}

void core03::on_step(World& w) {
    GameState& g = gs(w);
    ++step_move;
    if (damage == damage_state::armoured && hp <= 0 && status < fallen) {
        defeat(w);
        return;
    }
    if (status == escorted) {
        if (nextflg == 1) {
            boss_sound(w);
            secret& way_in = w.create<secret>(x, y);
            way_in.ins_id = this;
            secret_ref = &way_in;
        }
        constexpr double escort[7][2] = {{48, -48}, {72, 0}, {72, 48}, {-24, 96}, {-72, 72}, {-96, 0}, {-24, -48}};
        for (const auto& o : escort) w.create<tank00>(x + o[0], y + o[1]);
        status = ride;
    } else if (status == ride) {
        set_vspeed(g.scroll_speed);
        if (y >= w.room_bottom() - 280) status = halt;
    } else if (status == halt) {
        set_speed(0);
        step_move = 0;
        damage = damage_state::armoured;
        g.scroll_speed = 0;
        inshp = &w.create<hp2>(x, y);
        inshp->ins_id = this;
        status = fight;
    } else if (status == fight) {
        set_vspeed(g.scroll_speed);
        const int s = step_move;
        static constexpr Beat<core03> beats[] = {
            {.during = core03_spiral_first, .every = 5, .counter = &core03::step_bullet,
             .act = &core03::fire_spiral_right, .when = normal_or_hard},
            {.during = core03_spiral_second, .every = 5, .counter = &core03::step_bullet,
             .act = &core03::fire_spiral_left, .when = normal_or_hard},
        };
        run_beats(*this, w, s, beats);
        if (s >= 500) step_move = 0;
    } else if (status == fallen) {
        ++step_move;  // counts two per frame in the wreck
        if (step_move >= 5 * fps && nextflg == 1) {
            start_area_clear(w, x, y);
            status = cleared;
        } else if (nextflg == 0 && y > w.room_bottom() + 144) {
            w.remove(*this);
            return;
        }
    }
    if (damage == damage_state::armoured) idle_blink(step_sprite);
}

void core03::fire_spiral_right(World& w) { fire_spiral(w, false); }
void core03::fire_spiral_left(World& w) { fire_spiral(w, true); }

void core03::fire_spiral(World& w, bool reversed) {
    turn_spiral(reversed);
    for (double d : {dir1, dir2}) {
        bullet& b = w.create<bullet>(x, y);
        b.motion_set(d, spd);
        b.rot = d;
    }
}

void core03::defeat(World& w) {
    GameState& g = gs(w);
    hp = 0;
    path_end();
    if (nextflg == 1)
        if (Entity* s = secret_ref.get()) w.remove(*s);
    w.each<tank00>([](tank00& t) { t.order_down(); });
    g.scroll_speed = 1;
    set_speed(0);
    set_vspeed(1);
    // The sweep of a fallen boss, but homing lasers in flight fly on; a wrapped fortress leaves
    // the rest of the field alone.
    run_defeat(w, *this,
               {.defeated_frame = 2,
                .from_step = defeat_step::shake,
                .left_out = nextflg == 1 ? 0u : step_bit(defeat_step::enemies_down),
                .keep_hlaser = true});
}

void core03::fields(FieldList& f) {
    boss::fields(f);
    f.add("step_bullet", step_bullet);
    f.add("step_sprite", step_sprite);
}

void secret::on_create(World& w) {
    spname = w.sprite("spr_core03_secret");
    visible = false;
}

void secret::on_step(World& w) {
    Entity* boss = ins_id.get();
    // It lives only as long as the fortress it follows.
    if (!boss) {
        w.remove(*this);
        return;
    }
    x = boss->x;
    y = boss->y;
    if (used) return;
    // `touched` is set at the end of a step and acted on in the next one. `used` then blocks a
    // second entry while the room change is pending.
    if (touched) {
        used = 1;
        play_sound(w, "snd_item", 500);
        if (player* ship = w.first<player>()) ship->item_flg = 1;
        GameState& g = gs(w);
        // The record never goes down: with stage_clear 3 and stage_cnt 2 it stays at 3.
        g.stage_clear = std::max(g.stage_clear, g.stage_cnt);
        context(w).save->raise("stage_clear", g.stage_clear);
        w.goto_room(room::stage_bonus);
        return;
    }
    // Within 12 pixels of the fortress centre, against the ring's own shape.
    if (circle* ring = w.first<circle>())
        if (distance_between(x, y, ring->x, ring->y) <= 12) touched = 1;
}

void secret::fields(FieldList& f) {
    f.add("touched", touched);
    f.add("used", used);
}

}  // namespace sw::game
