// The pieces a boss is written with, beside the shared fields and rules of boss_base.hpp
// (phase windows, firing counters, the twin spiral, the plain defeat):
//
// - run_defeat() with DefeatOptions: the defeat sequence of a fallen boss, step by step, for
//   bosses that start it late, leave steps out, spare the homing lasers or the missiles, take
//   something more away after the wreck frame, or darken to another colour;
// - turn_single_spiral(): the spiral of one bullet a volley (`dir1` alone);
// - size_boss_fixed(): hit points a boss is given outright instead of 5 per lock;
// - summed_hp(): a manager's hit points, the sum of its parts that still exist;
// - fallen_below(): "ends once more than N below the room bottom";
// - move_toward(), aim_at(), muzzle_of(): flying to a point, and aiming in 16 directions with
//   the shot leaving a muzzle ahead of the centre.
//
// Every boss entity also counts `step`, its frames since creation (boss, boss_base.hpp).
#pragma once
#include <array>
#include <functional>
#include <initializer_list>

#include "game/bosses/boss_base.hpp"
#include "game/frame/game_state.hpp"

namespace sw::game {

// --- The defeat sequence ---------------------------------------------------------------------------

// The steps of a boss's defeat, in the order they are taken.
namespace defeat_step {
enum : int {
    out_of_hp = 1,     // hp 0, off its path
    shake = 2,         // one shake and a long explosion chain riding on it
    unlock = 3,        // every lock marker gone
    wreck_frame = 4,   // the defeated frame, in the wreck colour
    coins = 5,         // a crystal burst
    enemies_down = 6,  // every member of the enemy group to status 9
    sweep = 7,         // bars, bullets, missiles, lock markers and homing lasers gone
    excellent = 8,     // "EXCELLENT!" and the score of its full hit points
    wreck_state = 9,   // damage state 9, the defeated phase, step_move 0
};
}
constexpr unsigned step_bit(int s) { return 1u << s; }

struct DefeatOptions {
    int defeated_frame = 0;
    int defeated_phase = boss::defeated_phase;
    int from_step = defeat_step::out_of_hp;  // steps before this one are not taken
    unsigned left_out = 0;                   // step_bit() of every step not taken
    bool keep_hlaser = false;                // homing lasers in flight fly on
    bool keep_bullet_m = false;              // missiles in flight fly on
    Color wreck_color = colors::dark_grey;
    // Something more to take away, right after the wreck frame (a boss's own pieces).
    std::function<void(World&)> also_remove = {};
};

void run_defeat(World& w, boss& self, const DefeatOptions& o);

// --- A part's fall ---------------------------------------------------------------------------------

// What a boss part's fall leaves, in the order listed: "riding" effects follow the part.
enum class Fall {
    shake,
    coins,              // a crystal burst
    bom,                // one explosion
    bom_riding,
    chain,              // an explosion chain
    chain_riding,
    long_chain_riding,  // the bosses' long chain
    combo,              // one more in the combo
    score,              // the score of its full hit points
    debris_riding,
    great,              // "GREAT!"
};

// The part out of hit points and a wreck, then each of `steps` in turn. Its phase, colour and
// whether it stays are the kind's own.
void part_falls(World& w, boss& part, std::initializer_list<Fall> steps);

// --- Sizing, spirals, managers ---------------------------------------------------------------------

// A spiral of one bullet a volley: `dir1` moves on 30 degrees (-30 reversed) and is returned.
double turn_single_spiral(boss& b, bool reversed = false);

// Hit points given outright by difficulty (EASY, NORMAL, HARD), with the lock count and bullet
// speed: hp = hps, lock = locks.
void size_boss_fixed(boss& b, const std::array<int, 3>& locks_by_mode, const std::array<double, 3>& hps_by_mode,
                     const std::array<double, 3>& spd_by_mode, int mode);

// The sum of the hit points of the parts that still exist.
template <class... Parts>
double summed_hp(const Ref<Parts>&... parts) {
    double sum = 0;
    ((sum += parts ? parts->hp : 0.0), ...);
    return sum;
}
template <class Part, size_t N>
double summed_hp(const std::array<Ref<Part>, N>& parts) {
    double sum = 0;
    for (const Ref<Part>& p : parts)
        if (p) sum += p->hp;
    return sum;
}

// Whether it has fallen more than `margin` below the room bottom (where a wreck ends itself).
inline bool fallen_below(const World& w, const Entity& e, double margin) { return e.y > w.room_bottom() + margin; }

// --- Moving and aiming -----------------------------------------------------------------------------

// Flies toward (tx, ty) at `speed`; once within `close` pixels it stops and says so.
bool move_toward(Entity& e, double tx, double ty, double speed, double close = 2);

// The heading from (x, y) to (tx, ty), snapped to the nearest of 16 directions.
double aim_at(double x, double y, double tx, double ty);

struct Muzzle {
    double x = 0, y = 0;
};
// The point `length` pixels from (x, y) along heading `dir` (degrees, 90 up the screen).
Muzzle muzzle_of(double x, double y, double dir, double length);

}  // namespace sw::game
