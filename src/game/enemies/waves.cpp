/*
 * Drives enemy waves through small per-frame state machines whose figures come from static tables,
 * looked up by the registered name of the manager's kind. on_create copies or points at the row,
 * and on_step then moves status forward through marking, spawning and watching. The states are
 * tested with separate ifs, so one step can enter a state and act on it at once. Members are held
 * as Ref<enemy> in ins, where an empty reference stands for a member that is gone or was never
 * made. Counting wrecks in that list decides the bonus, and a manager that removes itself must
 * leave its step straight away.
 */
#include "game/enemies/waves.hpp"

#include <stdexcept>
#include <tuple>
#include <utility>
#include <variant>

#include "game/enemies/enemy.hpp"
#include "game/enemies/flying.hpp"
#include "game/enemies/special.hpp"
#include "game/frame/game_state.hpp"
#include "game/frame/sound_channels.hpp"
#include "game/hud/messages.hpp"
#include "game/player/lockon.hpp"
#include "game/player/ship.hpp"

namespace sw::game {

namespace {

// The field is 240 wide, so the right-hand stream of a composite, at W - 48, starts at 192.
constexpr double W = World::field_width;
// Frames from activation to the first member: the marker's warning.
constexpr int spawn_delay = 30;

// Compares names by content, not by pointer. The reference returned points into a function-local
// static table, which is why managers may keep the row's address for their whole life.
template <class Row>
const Row& row_named(const std::vector<Row>& rows, std::string_view name) {
    for (const Row& r : rows)
        if (name == r.name) return r;
    // A manager kind registered without a row of figures stops here, at its creation, instead of
    // running with zeros.
    throw std::logic_error("no wave figures for " + std::string(name));
}

bool is_wreck(const enemy& e) { return e.damage == damage_state::wreck; }

// Counts empty references whatever emptied them: shot down, flown off or never spawned.
int gone(const std::vector<Ref<enemy>>& list) {
    int n = 0;
    for (const Ref<enemy>& r : list)
        if (r.is_none()) ++n;
    return n;
}

bool any_left(const std::vector<Ref<enemy>>& list) {
    for (const Ref<enemy>& r : list)
        if (!r.is_none()) return true;
    return false;
}

// Difficulty figures: EASY/NORMAL/HARD.
template <class T>
T by_mode(const World& w, T easy, T normal, T hard) {
    // A mode of 0 or below counts as EASY and anything above 2 as HARD, so an odd value still gets
    // a figure.
    const int m = gs(w).mode;
    return m <= 1 ? easy : m == 2 ? normal : hard;
}

}  // namespace

// --- Tables -------------------------------------------------------------------------------------

// 208 = W − 32, 272 = W + 32; a y of 376 is 24 above the room bottom. The rising waves from the
// sides (enemyMgr08/09) put their marker 32 above the spawn point, where target() pulls it in.
const std::vector<StreamRow>& stream_rows() {
    static const std::vector<StreamRow> rows = {
        {"enemyMgr", "enemy01", {32, -64}, 270, 3, "", 0},
        {"enemyMgr03", "enemy01", {120, 0}, 225, 3, "", 0},
        {"enemyMgr04", "enemy01", {32, 32}, 315, 3, "", 0},
        {"enemyMgr05", "enemy01", {208, 32}, 225, 3, "", 0},
        {"enemyMgr06", "enemy02", {32, 376}, 90, 3, "", 0},
        {"enemyMgr07", "enemy02", {208, 376}, 90, 3, "", 0},
        {"enemyMgr08", "enemy02", {-32, 200}, 270, 3, "1", -32},
        {"enemyMgr09", "enemy02", {272, 200}, 270, 3, "0", -32},
        {"enemyMgr10", "enemy03", {32, 0}, 270, 3, "", 0},
        {"enemyMgr11", "enemy03", {208, 0}, 270, 3, "", 0},
        {"enemyMgr12", "enemy04", {120, 0}, 200, 3, "", 0},
        {"enemyMgr13", "enemy04", {120, 0}, 340, 3, "", 0},
        {"enemyMgr14", "enemy04", {60, 0}, 200, 3, "", 0},
        {"enemyMgr15", "enemy04", {180, 0}, 340, 3, "", 0},
    };
    return rows;
}

// Member points from the view top, in spawn order. enemyMgr17's points are where its missiles
// leave the bottom edge, launched over time; enemyMgr22 scatters its five at random.
const std::vector<FormationRow>& formation_rows() {
    const std::vector<ViewPoint> line5 = {{40, 32}, {80, 32}, {120, 32}, {160, 32}, {200, 32}};
    // Columns follow FormationRow. Thus enemyMgr31 makes one enemy10 at (40, -8) with heading 270
    // and speed 2, marks (40, 32), lives 3 seconds, pays no bonus and keeps no list. Of
    // enemyMgr17's points only their number is used, as max_ins; its own spawn_wave works out the
    // places.
    static const std::vector<FormationRow> rows = {
        {"enemyMgr17", "enemy05", {{88, 400}, {152, 400}, {56, 400}, {184, 400}, {24, 400}, {216, 400}}, true, 90, 0,
         {120, 400}, 7, false, true},
        {"enemyMgr18", "enemy06", line5, false, 270, 3, {0, 32}, 5, true, true},
        {"enemyMgr19", "enemy07", {{40, -8}, {80, -48}, {120, -88}, {160, -128}, {200, -168}}, false, 270, 3,
         {80, 32}, 3, false, true},
        {"enemyMgr20", "enemy07", {{200, -8}, {160, -48}, {120, -88}, {80, -128}, {40, -168}}, false, 270, 3,
         {160, 32}, 3, false, true},
        {"enemyMgr21", "enemy07", line5, false, 270, 3, {80, 32}, 3, false, true},
        {"enemyMgr22", "enemy07", {}, false, 270, 3, {120, 32}, 3, false, true},
        {"enemyMgr23", "enemy08", {{40, -8}, {80, -48}, {120, -88}}, false, 270, 3, {80, 32}, 3, false, true},
        {"enemyMgr24", "enemy08", {{200, -8}, {160, -48}, {120, -88}}, false, 270, 3, {160, 32}, 3, false, true},
        {"enemyMgr25", "enemy08", {{40, 32}, {80, 32}, {120, 32}}, false, 270, 3, {80, 32}, 3, false, true},
        {"enemyMgr26", "enemy08", {{200, 32}, {160, 32}, {120, 32}}, false, 270, 3, {160, 32}, 3, false, true},
        {"enemyMgr27", "enemyblock", {{80, 32}, {160, 32}, {120, -8}}, false, 270, 3, {120, 32}, 3, true, true},
        {"enemyMgr28", "enemyblock", {{160, 32}, {120, -8}, {80, -48}}, false, 270, 3, {160, 32}, 3, true, true},
        {"enemyMgr29", "enemyblock", {{80, 32}, {120, -8}, {160, -48}}, false, 270, 3, {80, 32}, 3, true, true},
        {"enemyMgr30", "enemyblock", {{80, -8}, {120, 32}, {160, -8}}, false, 270, 3, {120, 32}, 3, true, true},
        {"enemyMgr31", "enemy10", {{40, -8}}, false, 270, 2, {40, 32}, 3, false, false},
        {"enemyMgr32", "enemy10", {{200, -8}}, false, 270, 2, {200, 32}, 3, false, false},
        {"enemyMgr34", "enemy11", {{40, 4}, {200, -24}, {40, -52}, {200, -80}}, true, 0, 0, {120, 32}, 7, true, true},
        {"enemyMgr35", "enemy11", {{10, 4}, {10, -24}, {10, -52}, {10, -80}}, true, 0, 0, {10, 32}, 7, true, true},
        {"enemyMgr36", "enemy11", {{230, 4}, {230, -24}, {230, -52}, {230, -80}}, true, 0, 0, {230, 32}, 7, true,
         true},
    };
    return rows;
}

const std::vector<CompositeRow>& composite_rows() {
    // On HARD enemyMgr01 sends its own pair again, enemyMgr02 follows with a different pair, and
    // enemyMgr16 has none to add.
    static const std::vector<CompositeRow> rows = {
        {"enemyMgr01", "enemyMgr06", "enemyMgr07", "enemyMgr06", "enemyMgr07"},
        {"enemyMgr02", "enemyMgr08", "enemyMgr09", "enemyMgr06", "enemyMgr07"},
        {"enemyMgr16", "enemyMgr14", "enemyMgr15", nullptr, nullptr},
    };
    return rows;
}

// 288 = W + 48: the snakes come in from just outside either edge, a quarter of the way down.
const std::vector<SnakeRow>& snake_rows() {
    static const std::vector<SnakeRow> rows = {
        {"hebiMgr01", {-48, 96}, "5"},
        {"hebiMgr02", {288, 96}, "6"},
    };
    return rows;
}

// --- What every manager shares -----------------------------------------------------------------

void wave_manager::fields(FieldList& f) {
    // The shared fields go in first; the managers that override this call it before adding their
    // own.
    f.add("step_move", step_move);
    f.add("obj", obj);
    f.add("max_ins", max_ins);
    f.add("x1", x1);
    f.add("y1", y1);
    f.add("x2", x2);
    f.add("dir", dir);
    f.add("spd", spd);
    f.add("path", path);
    f.add("count", count);
}

void wave_manager::ride_scroll(double speed) {
    set_hspeed(0);
    set_vspeed(speed);
}

void wave_manager::opening(World& w, double mx, double my, double scroll) {
    // Waits while above the view top, then shows the marker once, since step_move leaves 0 in that
    // same call. The marker's call counts as the first, so spawning begins on the 30th, 29 frames
    // later. step_move is left at 30, and a manager that uses it again as a clock must reset it.
    ride_scroll(scroll);
    if (step_move == 0) {
        if (y < w.view_top()) return;
        target(w, mx, my, 1);
    }
    if (++step_move >= spawn_delay) status = spawning;
}

enemy* wave_manager::spawn(World& w, std::string_view kind, double px, double py) {
    // Kind 0 means the name is not registered. Callers still put the nullptr in their list, so the
    // wave keeps its planned size.
    const KindId k = w.kind_named(kind);
    if (k == 0) return nullptr;
    // Every kind a manager is given is an enemy (WaveManagers.EveryKindTheyMakeIsAnEnemy).
    return &static_cast<enemy&>(w.create(k, px, py));
}

void wave_manager::launch(enemy& member, double heading, double speed, const std::string& path_index) const {
    // Headings are in degrees with 90 up the screen and 270 down it, while y grows downward.
    member.motion_set(heading, speed);
    give_path(member, path_index);
}

void wave_manager::give_path(enemy& member, const std::string& path_index) {
    if (path_index.empty()) return;
    member.set_path(path_index);
}

void wave_manager::sweep_wrecks(World& w) {
    // Adds to count without resetting it, so the caller decides what count held before. Standing
    // on the wreck also moves the manager's own y, from which its ride goes on and against which
    // its room-bottom tests are made.
    for (const Ref<enemy>& r : ins) {
        enemy* e = r.get();
        if (!e || !is_wreck(*e)) continue;
        ++count;
        x = e->x;
        y = e->y;
        w.remove(*e);
    }
}

void wave_manager::pay_good(World& w) {
    // Ends with the manager removed, so callers return at once and do not run their other endings
    // on it.
    gs(w).score += 500;
    word_good(w, "GOOD! +500", 1);
    w.remove(*this);
}

// --- Streams ----------------------------------------------------------------------------------

void stream_manager::on_create(World& w) {
    // Spawn point and heading are fixed here, from the view top as it is at creation; the
    // manager's own later movement does not shift them.
    const StreamRow& r = row_named(stream_rows(), w.kind_name(*this));
    obj = r.obj;
    max_ins = 5;
    x1 = r.at.x;
    y1 = w.view_top() + r.at.dy;
    dir = r.dir;
    spd = r.spd;
    path = r.path;
    marker_dy = r.marker_dy;
    ride_scroll(gs(w).scroll_speed);
}

void stream_manager::on_step(World& w) {
    if (status == marking) opening(w, x1, y1 + marker_dy, gs(w).scroll_speed);
    if (status == spawning) {
        // Stands still while its members come out, and takes up the scroll again once watching.
        ride_scroll(0);
        // Members come at step_create 0, 10, 20, 30 and 40. An unregistered kind still fills the
        // list with five empty places, so the wave reaches watching and then ends unpaid.
        if (step_create % 10 == 0) {
            enemy* m = spawn(w, obj, x1, y1);
            if (m) launch(*m, dir, spd, path);
            ins.emplace_back(m);
            if (int(ins.size()) >= max_ins) {
                status = watching;
                count = 0;
            }
        }
        ++step_create;
    }
    if (status == watching) {
        ride_scroll(gs(w).scroll_speed);
        // `count` comes in holding the members already gone at the end of the last frame, so
        // the wave pays when its last members are shot down together with those gone before.
        sweep_wrecks(w);
        // With two members gone last frame and the other three wrecks now, count is 2 + 3 = 5 and
        // the wave pays. A member that flew off counts as gone too, so what matters is that the
        // last ones end as wrecks.
        if (count == max_ins) {
            pay_good(w);
            return;
        }
        // Replaces the running sum with the true number gone, so a wreck swept this frame is not
        // counted twice in the next. If the last member leaves without being seen as a wreck, this
        // reaches 5 and the manager goes unpaid.
        count = gone(ins);
        if (count == max_ins) {
            w.remove(*this);
            return;
        }
    }
    // Far below the field: it can only have been left behind.
    if (y >= w.room_bottom() + 400) w.remove(*this);
}

void stream_manager::fields(FieldList& f) {
    wave_manager::fields(f);
    f.add("step_create", step_create);
}

// --- Formations -------------------------------------------------------------------------------

void formation_manager::on_create(World& w) {
    // Kept as a pointer because spawn_wave reads the points and flags later.
    row_ = &row_named(formation_rows(), w.kind_name(*this));
    obj = row_->obj;
    max_ins = row_->points.empty() ? 5 : int(row_->points.size());
    dir = row_->dir;
    spd = row_->spd;
    sec = row_->sec;
    bonus = row_->bonus ? 1 : 0;
    mx = row_->marker.x;
    my = w.view_top() + row_->marker.dy;
    // The middle of the field, from which enemyMgr17 steps outward by 32 before each shot: first
    // 88 on the left, then 152 on the right.
    x1 = x2 = 120;
    ride_scroll(scroll(w));
}

double formation_manager::scroll(World& w) const { return gs(w).scroll_speed; }

void formation_manager::on_step(World& w) {
    // Counts from creation, so riding down and the marker's delay use up part of the lifetime.
    ++step;
    ride_scroll(scroll(w));
    if (status == marking) {
        opening(w, mx, my, scroll(w));
        // opening leaves 30 here; from zero it can measure the time spent watching, which
        // enemyMgr17 uses for its own lifetime.
        if (status == spawning) step_move = 0;
    }
    // spawn_wave is called again next frame as long as it returns false, which lets enemyMgr17
    // spread its launches over time.
    if (status == spawning && spawn_wave(w)) status = watching;
    if (status == watching) {
        ++step_move;
        sweep_wrecks(w);
        // Unlike a stream, count here holds wrecks alone and is never set from the empty places.
        // One member that flies off or was not spawned therefore keeps the sum below max_ins, and
        // the bonus is lost.
        if (bonus && count == max_ins) {
            pay_good(w);
            return;
        }
        if (lifetime_over(w)) return;
    }
}

bool formation_manager::spawn_wave(World& w) {
    const double top = w.view_top();
    for (int i = 0; i < max_ins; ++i) {
        double px, py;
        // No points in the row means a random spread: x from 40 to 200 and y within 32 of the view
        // top, drawn separately for each member, so two may overlap.
        if (row_->points.empty()) {
            px = w.rng.range_int(40, 200);
            py = top + w.rng.range_int(-32, 32);
        } else {
            px = row_->points[size_t(i)].x;
            py = top + row_->points[size_t(i)].dy;
        }
        enemy* m = spawn(w, obj, px, py);
        // Kinds with own_motion keep whatever movement their creation gave them; a heading and
        // speed here would override it.
        if (m && !row_->own_motion) launch(*m, dir, spd, "");
        if (row_->keeps_list) ins.emplace_back(m);
    }
    return true;
}

bool formation_manager::lifetime_over(World& w) {
    // Tested only while watching. A manager whose ride took longer than its lifetime still spawns
    // its wave, then leaves in that same frame.
    if (step < sec * fps) return false;
    // The members left alive fly on by themselves.
    w.remove(*this);
    return true;
}

void formation_manager::fields(FieldList& f) {
    wave_manager::fields(f);
    f.add("sec", sec);
    f.add("bonus", bonus);
}

// enemyMgr17: a missile at 15 frames to the left, at 60 to the right, and again, each pair 32
// further out: 88, 152, 56, 184, 24, 216.
bool enemyMgr17::spawn_wave(World& w) {
    auto fire = [&](double px) {
        // Leaves from the bottom edge, within 10 degrees of straight up. Only the direction is
        // set, so the speed stays the missile's own.
        enemy* m = spawn(w, obj, px, w.room_bottom());
        if (m) m->set_direction(90 + w.rng.range_int(-10, 10));
        ins.emplace_back(m);
        ++launched;
        play_sound(w, "snd_missile", 500, px);
    };
    // A cycle lasts 60 frames: left at 15, right 45 frames later, then the count restarts. Three
    // cycles put the sixth missile out on the 180th spawning frame.
    ++step_ins;
    if (step_ins == 15) {
        x1 -= 32;
        fire(x1);
    } else if (step_ins == 60) {
        x2 += 32;
        fire(x2);
        step_ins = 0;
    }
    return launched >= 6;
}

void enemyMgr17::on_step(World& w) {
    // The base step may already have paid the bonus and removed the manager, hence the alive()
    // test that follows.
    formation_manager::on_step(w);
    // It never stops riding the scroll: the room bottom ends it, perhaps before the sixth.
    if (alive() && y >= w.room_bottom()) w.remove(*this);
}

bool enemyMgr17::lifetime_over(World& w) {
    // Measured from the start of watching, not from creation: 7 seconds after the sixth launch the
    // missiles still flying are removed. They are not counted as wrecks, so they earn nothing.
    // Returning false keeps the manager riding until the room bottom ends it.
    if (step_move >= sec * fps)
        for (const Ref<enemy>& r : ins)
            if (Entity* e = r.get()) w.remove(*e);
    return false;
}

void enemyMgr17::fields(FieldList& f) {
    formation_manager::fields(f);
    f.add("step_ins", step_ins);
    f.add("launched", launched);
}

void enemyMgr18::on_create(World& w) {
    // Must come before the base on_create, which already calls scroll() and would otherwise set
    // the speed to 0.
    scroll_at_creation = gs(w).scroll_speed;
    formation_manager::on_create(w);
}

double enemyMgr18::scroll(World&) const { return scroll_at_creation; }

void enemyMgr18::on_step(World& w) {
    // Once the line is out, lifetime_over ends it at 5 seconds, so the test below meets a manager
    // still marking, including one in its marker delay.
    formation_manager::on_step(w);
    // Still above the view 5 seconds on: it gives up without spawning.
    if (alive() && step > 5 * fps) w.remove(*this);
}

bool enemyMgr18::lifetime_over(World& w) {
    if (step < sec * fps) return false;
    // Unlike the base version, members still alive leave with the manager, and no bonus is paid
    // for them.
    for (const Ref<enemy>& r : ins)
        if (Entity* e = r.get()) w.remove(*e);
    w.remove(*this);
    return true;
}

// --- Composites -------------------------------------------------------------------------------

void composite_manager::on_create(World& w) {
    row_ = &row_named(composite_rows(), w.kind_name(*this));
    set_vspeed(gs(w).scroll_speed);
}

void composite_manager::on_step(World& w) {
    set_vspeed(gs(w).scroll_speed);
    auto pair = [&](const char* left, const char* right) {
        // The new managers take their spawn points from their own rows; from here they get a start
        // height. That is already at or below the view top, so their markers come without a
        // further ride.
        for (auto [kind, px] : {std::pair{left, 48.0}, std::pair{right, W - 48}}) {
            const KindId k = w.kind_named(kind);
            if (k != 0) w.create(k, px, y);
        }
    };
    if (status == riding && y >= w.view_top()) {
        pair(row_->left, row_->right);
        status = started;
    }
    // The frame that starts the first pair also counts as 1. The HARD pair is tied to one exact
    // frame so that it is made once, well before the end at 5 seconds.
    if (status == started) {
        ++step_move;
        if (row_->hard_left && gs(w).mode == 3 && step_move == 3 * fps) pair(row_->hard_left, row_->hard_right);
        // The streams it started run on by themselves; a queue waiting on it moves on now.
        if (step_move > 5 * fps) w.remove(*this);
    }
}

void composite_manager::fields(FieldList& f) { f.add("step_move", step_move); }

// --- Pincer -----------------------------------------------------------------------------------

void enemyMgr33::on_create(World& w) {
    spd = by_mode(w, 2.0, 3.0, 4.0);
    set_vspeed(gs(w).scroll_speed);
}

void enemyMgr33::on_step(World& w) {
    if (status == riding) {
        // Read anew in each riding frame, so a change of scroll speed carries the manager along
        // with it.
        set_vspeed(gs(w).scroll_speed);
        // 200 above the view top: one made at the view top starts at once.
        if (y >= w.room_bottom() - 600) {
            target(w, x1, y, 1);
            target(w, x2, y, 1);
            // A kind that is not registered leaves its reference empty, and the pincer goes on
            // with the other half or with none.
            for (auto [name, px, ref] : {std::tuple{&obj1, x1, &ins1}, std::tuple{&obj2, x2, &ins2}}) {
                const KindId k = w.kind_named(*name);
                if (k == 0) continue;
                Entity& m = w.create(k, px, y);
                // Set after create, so it replaces whatever status the member's creation left.
                m.status = pincer::fly_down;
                *ref = &m;
            }
            status = descending;
        }
    }
    if (status == descending) {
        // Drops at the difficulty's speed, 2, 3 or 4, until level with the ship. With no ship in
        // the world it keeps descending and looks again next frame.
        motion_set(270, spd);
        const Entity* ship = w.first<player>();
        if (ship && y >= ship->y) {
            // A half already shot down has an empty reference and is passed over.
            for (const Ref<Entity>* r : {&ins1, &ins2})
                if (Entity* m = r->get()) m->status = pincer::turn_in;
            status = closed;
        }
    }
    if (status == closed) {
        set_speed(0);
        // Waits for both halves to leave the world, so a queue behind it is held until then.
        if (ins1.is_none() && ins2.is_none()) w.remove(*this);
    }
}

void enemyMgr33::fields(FieldList& f) {
    f.add("obj1", obj1);
    f.add("obj2", obj2);
    f.add("x1", x1);
    f.add("x2", x2);
    f.add("spd", spd);
}

// --- Snakes -----------------------------------------------------------------------------------

namespace {
constexpr int snake_length = 10;
// Segment states written and read by the manager (its members are made by the name in `obj`,
// always "hebi").
constexpr int segment_killed = hebi::killed, segment_stop = hebi::stopped, segment_burst = hebi::burst;
}  // namespace

void snake_manager::on_create(World& w) {
    const SnakeRow& r = row_named(snake_rows(), w.kind_name(*this));
    obj = "hebi";
    max_ins = snake_length;
    x1 = r.at.x;
    y1 = w.view_top() + r.at.dy;
    path = r.path;
    ride_scroll(gs(w).scroll_speed);
}

void snake_manager::on_step(World& w) {
    if (status == marking) {
        opening(w, x1, y1, gs(w).scroll_speed);
        // From here step_move is the 15-second clock of the watching state.
        if (status == spawning) step_move = 0;
    }
    if (status == spawning) {
        ride_scroll(0);
        // Ten segments, at step_create 0, 7, 14 and so on up to 63. They share one start point and
        // one path, so they trail each other 7 frames apart.
        if (step_create % 7 == 0) {
            enemy* m = spawn(w, obj, x1, y1);
            if (m) give_path(*m, path);
            ins.emplace_back(m);
            if (int(ins.size()) >= max_ins) status = watching;
        }
        ++step_create;
    }
    if (status == watching) {
        // Counted afresh each frame from the segments still in the world. A shot segment stays
        // there with the killed status; one that has left the world drops out of the count, and
        // the finale can no longer come.
        int killed = 0;
        for (const Ref<enemy>& r : ins)
            if (const Entity* e = r.get(); e && e->status == segment_killed) ++killed;
        if (killed == max_ins) {
            // Holds the whole snake in the stopped state until its segments are burst one after
            // another.
            for (const Ref<enemy>& r : ins)
                if (Entity* e = r.get()) e->status = segment_stop;
            status = finale;
            step_delete = del_count = 0;
        } else if (++step_move >= 15 * fps) {
            status = too_late;  // too late for the finale
        }
    }
    if (status == finale) {
        // A burst every 5 frames in list order, the frame that begins the finale counting as the
        // first, so the tenth comes on frame 50. del_count stays below max_ins, because reaching
        // it ends the manager.
        if (++step_delete >= 5) {
            step_delete = 0;
            if (Entity* e = ins[size_t(del_count)].get()) {
                x = e->x;
                y = e->y;
                e->status = segment_burst;
            }
            if (++del_count >= max_ins) {
                word_good(w, "EXCELLENT!", 1);
                w.remove(*this);
                return;
            }
        }
    }
    // Relies on finale and too_late being numbered above watching. Spawning is left out, since
    // early segments may all be gone while others are still to come.
    if (status >= watching && !any_left(ins)) w.remove(*this);
}

void snake_manager::fields(FieldList& f) {
    wave_manager::fields(f);
    f.add("step_create", step_create);
    f.add("step_delete", step_delete);
    f.add("del_count", del_count);
}

// --- Rocks ------------------------------------------------------------------------------------

void iwaMgr::on_create(World& w) {
    status = draw;
    y1 = w.view_top();
    // The shortest wait in frames; up to 30 more are drawn for each rock, giving 120 to 150 on
    // EASY, 80 to 110 on NORMAL and 30 to 60 on HARD.
    base_step = by_mode(w, 120, 80, 30);
}

void iwaMgr::on_step(World& w) {
    // order_stop sets this from outside. Testing it first means no rock falls on the frame the
    // manager leaves.
    if (status == stopped) {
        w.remove(*this);
        return;
    }
    if (status == draw) {
        step_create = w.rng.range_int(base_step, base_step + 30);
        step_move = 0;
        status = waiting;
    }
    // The drawing frame already counts as 1. The drawn wait is at least 30, so counting up by one
    // cannot step over the exact match.
    if (status == waiting && ++step_move == step_create) {
        const double px = double(w.rng.range_int(60, 180));
        w.create<iwa>(px, y1);
        status = draw;
    }
}

void iwaMgr::fields(FieldList& f) {
    f.add("y1", y1);
    f.add("base_step", base_step);
    f.add("step_create", step_create);
    f.add("step_move", step_move);
}

}  // namespace sw::game
