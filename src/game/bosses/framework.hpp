// What every boss shares: the fields and difficulty sizing of a boss body, manager or part,
// the twin spiral, firing counters and idle blink, the boss music, the defeat sequence and a
// part's death; the warning that announces a boss, the two health bars, the wrapper kinds
// (a boss that comes without ending its area) and the scroll stopper.
#pragma once
#include <array>
#include <string>

#include "game/enemies/enemy.hpp"

namespace sw::game {

// --- Shared boss fields and rules ----------------------------------------------------------------

// A boss body, manager or part. Kinds that a wrapper may create derive from this, so the wrapper
// can turn their `nextflg` off.
class boss_entity : public enemy {
public:
    int step_move = 0;  // frames within the current phase
    double spd = 0;     // bullet speed by difficulty
    int nextflg = 1;    // 0 when a wrapper made it: no boss music, and it does not end the area
    Ref<Entity> inshp;  // its health bar
    double dir1 = 10, dir2 = 190;  // the twin spiral

    // Counts `step`, the frames since creation, before the frame's steps.
    void on_begin_step(World& w) override;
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

// An attack window's firing counter: counts this frame and says whether the volley is due (the
// counter then starts again from 0).
inline bool fire_due(int& counter, int every) {
    if (++counter < every) return false;
    counter = 0;
    return true;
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
void boss_defeat(World& w, boss_entity& self, int defeated_frame, int defeated_phase = 9);
// A part that falls alone: shake, explosion chain and debris riding on it, dark grey,
// its score and "GREAT!"; it stays as a wreck in status 9.
void boss_part_death(World& w, boss_entity& part);

// --- The warning ---------------------------------------------------------------------------------

// "WARNING" for 300 frames before a boss: clears the captions, stops the rock stream, and in
// an arcade run sounds the alarm and fades the music out. It then removes itself, which lets
// the area queue bring on the boss.
class warning : public Entity {
public:
    static constexpr int show_frames = 300;

    std::string word;
    int change_step = 0;
    int sound_flg = 1;

    void on_create(World& w) override;
    void on_step(World& w) override;
    void on_draw(const World& w, DrawList& out) const override;
    void fields(FieldList& f) override;
};

// --- Health bars ---------------------------------------------------------------------------------

// A bar following `ins_id` (an enemy-group member): it samples the entity's hit points and
// damage state each frame, takes its full value on its first frame, and removes itself when
// the entity is gone or out of hit points.
class health_bar : public Entity {
public:
    double hp = 0;
    double hps = 0;
    int damage = 0;

    void on_create(World& w) override;
    void on_step(World& w) override;
    void fields(FieldList& f) override;

protected:
    // The share of the full value left, within 0..1 (0 for a bar with no full value).
    double fill() const;
};

// The small bar that rides on its entity, shown only while that entity can be hurt or lies
// wrecked.
class hp1 : public health_bar {
public:
    void on_draw(const World& w, DrawList& out) const override;
};

// The boss bar across the top of the view, with the hit points as a number above it.
class hp2 : public health_bar {
public:
    void on_draw(const World& w, DrawList& out) const override;
};

// --- Wrappers and the scroll stopper -------------------------------------------------------------

// Brings on a boss without its music or its end of the area: moving with the scroll, at its
// trigger line it creates the wrapped kind with `nextflg` 0 (a silent warning for warning_n),
// and lives exactly as long as that entity.
class boss_wrapper : public Entity {
public:
    int created = 0;  // 1 once the wrapped entity is made

    void on_step(World& w) override;
    void on_draw(const World&, DrawList&) const override {}
    void fields(FieldList& f) override;

protected:
    virtual const char* wrapped() const = 0;
    // How far above the room bottom the trigger line lies.
    virtual double trigger_height() const { return 600; }
};

class core01Mgr_n final : public boss_wrapper {
    const char* wrapped() const override { return "core01Mgr"; }
};
class core02_n final : public boss_wrapper {
    const char* wrapped() const override { return "core02"; }
};
class daisenMgr_n final : public boss_wrapper {
    const char* wrapped() const override { return "daisenMgr"; }
};
class zanac_boss_n final : public boss_wrapper {
    const char* wrapped() const override { return "zanac_boss"; }
};
class raiden_boss_n final : public boss_wrapper {
    const char* wrapped() const override { return "raiden_boss"; }
    double trigger_height() const override { return 400; }  // the view top
};
class warning_n final : public boss_wrapper {
    const char* wrapped() const override { return "warning"; }
    double trigger_height() const override { return 400; }
};

// Rides the scroll and stops it the first time it is 800 above the room bottom.
class stageend : public Entity {
public:
    int stopped = 0;
    void on_step(World& w) override;
    void on_draw(const World&, DrawList&) const override {}
    void fields(FieldList& f) override;
};

}  // namespace sw::game
