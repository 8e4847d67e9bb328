// The wave managers: invisible entities that stand for one wave of an area's table. A manager
// rides the scroll to the view top, shows a spawn marker, spawns its wave 30 frames later,
// watches it, pays "GOOD! +500" for a wave wiped out, and removes itself when the wave is over.
// Removing itself is all a queue waits for.
//
// Members are created by kind name and handled as `enemy`, so a manager knows nothing of its
// members' own classes; a member kind not registered is simply not spawned (its place in the
// wave counts as gone).
//
// Each manager name is a kind of its own (a queue waits for every entity of one kind), but the
// kinds of one procedure share its class and take their figures from that procedure's table,
// found by the kind's registered name.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/world.hpp"
#include "game/enemies/enemy.hpp"

namespace sw::game {

class enemy;

// --- Figures of each procedure ------------------------------------------------------------------

// A point given from the view top (y 0 is the view top, 400 the room bottom).
struct ViewPoint {
    double x = 0, dy = 0;
};

// A stream: five members of one kind from one point, one every 10 frames.
struct StreamRow {
    const char* name;
    const char* obj;
    ViewPoint at;
    double dir, spd;
    const char* path;   // "" for none
    double marker_dy;   // the marker's height above (−) the spawn point
};

// A formation: its members made at once at their points (or launched over time, enemyMgr17).
struct FormationRow {
    const char* name;
    const char* obj;
    std::vector<ViewPoint> points;  // in spawn order; empty for a random spread
    bool own_motion;                // the members move by their own rules: no heading, no speed
    double dir, spd;
    ViewPoint marker;
    int sec;        // lifetime in seconds from creation
    bool bonus;     // "GOOD! +500" for the whole wave seen as wrecks
    bool keeps_list;
};

// A composite: two stream managers started beside itself, and on HARD two more 3 seconds on.
struct CompositeRow {
    const char* name;
    const char* left;
    const char* right;
    const char* hard_left;   // nullptr: no HARD extra
    const char* hard_right;
};

struct SnakeRow {
    const char* name;
    ViewPoint at;
    const char* path;
};

const std::vector<StreamRow>& stream_rows();
const std::vector<FormationRow>& formation_rows();
const std::vector<CompositeRow>& composite_rows();
const std::vector<SnakeRow>& snake_rows();

// --- The managers -----------------------------------------------------------------------------

// What every manager has: its counters, the wave it spawns and the list of its members.
class wave_manager : public Entity {
public:
    // marking: riding to the view top, then the marker and the delay.
    enum : int { marking = 0, spawning = 1, watching = 2 };
    int step_move = 0;
    std::string obj;
    int max_ins = 0;
    double x1 = 0, y1 = 0, x2 = 0;
    double dir = 0, spd = 0;
    std::string path;
    int count = 0;
    std::vector<Ref<enemy>> ins;

    void on_draw(const World&, DrawList&) const override {}
    void fields(FieldList& f) override;

protected:
    // Rides the scroll at `scroll`, activates at the view top with a marker at (mx, my), and after 30
    // frames passes to spawning. Called while marking only.
    void opening(World& w, double mx, double my, double scroll);
    // One member of `kind` at (x, y), or nullptr when the kind is not registered.
    enemy* spawn(World& w, std::string_view kind, double x, double y);
    // Heading, speed and path, as a manager gives them right after creating a member.
    void launch(enemy& member, double heading, double speed, const std::string& path_index) const;
    static void give_path(enemy& member, const std::string& path_index);
    // Counts every listed member that is a wreck, stands on it and removes it.
    void sweep_wrecks(World& w);
    // "GOOD! +500", paid straight into the score (no combo), and the manager's end.
    void pay_good(World& w);
    void ride_scroll(double speed);
};

// enemyMgr and the thirteen streams of its kind.
class stream_manager : public wave_manager {
public:
    int step_create = 0;
    double marker_dy = 0;
    void on_create(World& w) override;
    void on_step(World& w) override;
    void fields(FieldList& f) override;
};

// The formation managers with a lifetime.
class formation_manager : public wave_manager {
public:
    int sec = 0;
    int bonus = 0;
    double mx = 0, my = 0;  // the marker point
    void on_create(World& w) override;
    void on_step(World& w) override;
    void fields(FieldList& f) override;

protected:
    const FormationRow* row_ = nullptr;
    // Spawning: the whole wave; returns whether the wave is out (watching follows).
    virtual bool spawn_wave(World& w);
    // Watching's end by lifetime; returns whether the manager is gone.
    virtual bool lifetime_over(World& w);
    // The vertical speed it rides with.
    virtual double scroll(World& w) const;
};

// The composite managers: two streams beside themselves.
class composite_manager : public Entity {
public:
    enum phase : int { riding = 0, started = 1 };
    int step_move = 0;
    void on_create(World& w) override;
    void on_step(World& w) override;
    void on_draw(const World&, DrawList&) const override {}
    void fields(FieldList& f) override;

private:
    const CompositeRow* row_ = nullptr;
};

// The snake managers: ten segments along one path, and a finale when all ten are shot.
class snake_manager : public wave_manager {
public:
    enum : int { finale = 9, too_late = 11 };  // every segment shot; or not in time
    int step_create = 0;
    int step_delete = 0;
    int del_count = 0;
    void on_create(World& w) override;
    void on_step(World& w) override;
    void fields(FieldList& f) override;
};

// --- The kinds --------------------------------------------------------------------------------

class enemyMgr final : public stream_manager {};
class enemyMgr03 final : public stream_manager {};
class enemyMgr04 final : public stream_manager {};
class enemyMgr05 final : public stream_manager {};
class enemyMgr06 final : public stream_manager {};
class enemyMgr07 final : public stream_manager {};
class enemyMgr08 final : public stream_manager {};
class enemyMgr09 final : public stream_manager {};
class enemyMgr10 final : public stream_manager {};
class enemyMgr11 final : public stream_manager {};
class enemyMgr12 final : public stream_manager {};
class enemyMgr13 final : public stream_manager {};
class enemyMgr14 final : public stream_manager {};
class enemyMgr15 final : public stream_manager {};

class enemyMgr01 final : public composite_manager {};
class enemyMgr02 final : public composite_manager {};
class enemyMgr16 final : public composite_manager {};

// The missile battery: six missiles launched from the bottom of the view, alternately left and
// right of the centre and further out each time.
class enemyMgr17 final : public formation_manager {
public:
    int step_ins = 0;
    int launched = 0;
    void on_step(World& w) override;
    void fields(FieldList& f) override;

protected:
    bool spawn_wave(World& w) override;
    bool lifetime_over(World& w) override;
};

// The lunger line: keeps the scroll speed of its creation, takes its live members with it when
// its time is up, and gives up unspawned if still above the view 5 seconds on.
class enemyMgr18 final : public formation_manager {
public:
    double scroll_at_creation = 0;
    void on_create(World& w) override;
    void on_step(World& w) override;

protected:
    bool lifetime_over(World& w) override;
    double scroll(World& w) const override;
};

class enemyMgr19 final : public formation_manager {};
class enemyMgr20 final : public formation_manager {};
class enemyMgr21 final : public formation_manager {};
class enemyMgr22 final : public formation_manager {};
class enemyMgr23 final : public formation_manager {};
class enemyMgr24 final : public formation_manager {};
class enemyMgr25 final : public formation_manager {};
class enemyMgr26 final : public formation_manager {};
class enemyMgr27 final : public formation_manager {};
class enemyMgr28 final : public formation_manager {};
class enemyMgr29 final : public formation_manager {};
class enemyMgr30 final : public formation_manager {};
class enemyMgr31 final : public formation_manager {};
class enemyMgr32 final : public formation_manager {};
class enemyMgr34 final : public formation_manager {};
class enemyMgr35 final : public formation_manager {};
class enemyMgr36 final : public formation_manager {};

// The pincer: a pair flying down the two edges turns inward when the manager, descending
// behind them, comes level with the ship.
class enemyMgr33 final : public Entity {
public:
    enum phase : int { riding = 0, descending = 1, closed = 2 };
    std::string obj1 = "enemy09l", obj2 = "enemy09r";
    double x1 = 25, x2 = 215;
    double spd = 3;
    Ref<Entity> ins1, ins2;
    void on_create(World& w) override;
    void on_step(World& w) override;
    void on_draw(const World&, DrawList&) const override {}
    void fields(FieldList& f) override;
};

class hebiMgr01 final : public snake_manager {};
class hebiMgr02 final : public snake_manager {};

// The rock generator of area 6: a rock from the view top every few seconds until the boss
// warning stops it (order_stop).
class iwaMgr final : public Entity {
public:
    enum phase : int { draw = 1, waiting = 2, stopped = 9 };
    // The warning before a boss: no more rocks.
    void order_stop() { status = stopped; }

    double y1 = 0;
    int base_step = 80;
    int step_create = 0;
    int step_move = 0;
    void on_create(World& w) override;
    void on_step(World& w) override;
    void on_draw(const World&, DrawList&) const override {}
    void fields(FieldList& f) override;
};

}  // namespace sw::game
