// The boss base: every boss body, boss manager and boss part is a `boss`.
//
// A creator sets what any enemy takes (x, y, status) and, for a boss a wrapper brings,
// `nextflg` 0. A kind sizes itself in its create event with size_boss() (locks, bullet speed
// and hit points by difficulty) and keeps its health bar in `inshp`.
//
// A boss falls in one of two ways:
// - in its own step (every boss kind of the game): a boss with a timeline notices its death
//   where the timeline chooses and calls boss_defeat() (a body or manager) or boss_part_death()
//   (a part that falls alone), or runs its own sequence.
// - at the end of the frame (the plain `boss` kind, class plain_boss, placed by tools and
//   tests): out of hit points in damage state active or armoured, it becomes a wreck, and on
//   the wreck's first frame it runs the defeat (shake, explosion chain, crystals, the enemy
//   group emptied of hit points, the boss bar and every bullet gone, "EXCELLENT!" and its
//   score); it is removed once it has fallen 128 below the room bottom. Its step never sees its
//   own death.
#pragma once
#include <array>
#include <cstddef>

#include "game/enemies/enemy.hpp"

namespace sw::game {

class health_bar;

class boss : public enemy {
public:
    // The phase a plain boss (and a part that falls alone) takes as a wreck; kinds with phases
    // of their own give it a name of theirs.
    static constexpr int defeated_phase = 9;

    int step_move = 0;  // frames within the current phase
    double spd = 0;     // bullet speed by difficulty
    int nextflg = 1;    // 0 when a wrapper made it: no boss music, and it does not end the area
    Ref<health_bar> inshp;  // its health bar
    double dir1 = 10, dir2 = 190;  // the twin spiral

    void on_create(World& w) override;
    // Counts `step`, the frames since creation, before the frame's steps.
    void on_begin_step(World& w) override;
    void on_step(World&) override {}
    void fields(FieldList& f) override;

    // `locks` and `spd` by difficulty (EASY, NORMAL, HARD), then hps = hp = 5 x locks and
    // lock = locks.
    void size_boss(const std::array<int, 3>& locks_by_mode, const std::array<double, 3>& spd_by_mode, int mode);
    // Before each spiral volley: both directions move on 30 degrees (-30 when reversed).
    void turn_spiral(bool reversed = false);
    // The idle blink: frame 0 for 30 frames, frame 1 for 30, and so on; `counter` is the boss's
    // own blink counter.
    void idle_blink(int& counter);
};

// The plain `boss` kind: no timeline, it falls at the end of the frame (see the top of this file).
class plain_boss : public boss {
public:
    void on_end_step(World& w) override;
};

// A stretch of a boss's timeline, first and last frame included: `s >= 411 && s <= 499` reads
// within(beam_second, s) next to the counters that fire in it.
struct Window {
    int first, last;
};
constexpr bool within(Window win, int s) { return s >= win.first && s <= win.last; }

// An attack window's firing counter: counts this frame and says whether the volley is due (the
// counter then starts again from 0).
inline bool fire_due(int& counter, int every) {
    if (++counter < every) return false;
    counter = 0;
    return true;
}

// One beat of a boss's timeline: within `during`, the counter `counter` (a field of the boss,
// so dumps and replay hashes see it) fires `act` every `every` frames; with a `when`, only
// while it holds (the counter stands still meanwhile). Beats sharing a counter carry it from
// one window to the next, as the fight requires.
template <class Boss>
struct Beat {
    Window during;
    int every;
    int Boss::*counter;
    void (Boss::*act)(World&);
    bool (*when)(const World&) = nullptr;
};

// Walks a boss's beats for frame `s` of its timeline, in the table's order.
template <class Boss, size_t N>
void run_beats(Boss& b, World& w, int s, const Beat<Boss> (&beats)[N]) {
    for (const Beat<Boss>& beat : beats)
        if (within(beat.during, s) && (!beat.when || beat.when(w)) && fire_due(b.*beat.counter, beat.every))
            (b.*beat.act)(w);
}

// The boss music, looping: in an arcade run while ships remain; otherwise nothing.
void boss_sound(World& w);

// The defeat's effects: one shake, a long explosion chain riding on the boss, every lock
// marker gone, the boss shown at `defeated_frame` in dark grey, and a crystal burst.
void defeat_effects(World& w, Entity& self, int defeated_frame);
// What a fallen boss sweeps away: every boss health bar, enemy bullet (missiles too), lock
// marker and homing laser.
void defeat_clear(World& w);
// The whole defeat of a boss body or manager, in order: out of hit points and off its path,
// the effects, every member of the enemy group set to status 9, the sweep, "EXCELLENT!" with
// its score, then the wreck state in `defeated_phase`.
void boss_defeat(World& w, boss& self, int defeated_frame, int defeated_phase = boss::defeated_phase);
// A part that falls alone: shake, explosion chain and debris riding on it, dark grey,
// its score and "GREAT!"; it stays as a wreck in status 9.
void boss_part_death(World& w, boss& part);

}  // namespace sw::game
