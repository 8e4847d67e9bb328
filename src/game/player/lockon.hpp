// The lock-on sight that rides ahead of the ship, its lock markers and the homing lasers; and
// two helpers the enemies use: target() and rot2().
#pragma once
#include <array>
#include <string>

#include "engine/world.hpp"

namespace sw::game {

class enemy;
class lock;
class hlaser;

// Most locks a sight can hold (the laser level's ceiling).
constexpr int max_locks = 12;

// The sight. While the fire set is held every enemy it passes over is locked, one slot per
// lock; a release or re-press of the laser set, a second finger, a full sight, a fully locked
// multi-lock target, or 60 frames after the first lock launch the volley: one laser per slot,
// one every 3 frames, in the order the locks were placed.
class lockon : public Entity {
public:
    enum phase : int { reset = 0, locking = 1, launching = 2 };
    double radian = 4.71238898038469;  // 270 degrees: straight up the screen
    double length = 80;
    Color laser_color = colors::cyan;
    // Slots 1..12 (0 unused): the target, its marker and its laser, and the counter that
    // lets the target take a further lock 10 frames later.
    std::array<Ref<enemy>, max_locks + 1> ins_id;
    std::array<Ref<lock>, max_locks + 1> inslock;
    std::array<Ref<hlaser>, max_locks + 1> insl;
    std::array<int, max_locks + 1> ins_step{};
    int step_move = 0;  // frames since the first lock of the cycle
    int step_shot = 0;  // frames since the last launch
    int laser_cnt = 0;  // slots launched so far in this volley
    int position = 0;   // side of the next laser: 1, 0, 1, ...
    double x1 = 0, y1 = 0;  // the ship's position this frame

    void on_create(World& w) override;
    void on_step(World& w) override;
    void on_destroy(World& w) override;
    void fields(FieldList& f) override;

    // The sight overlaps member `m` of the enemy group this frame.
    void touch(World& w, enemy& m);

private:
    void launch_next(World& w);
};

// The marker on a locked target: spins in for 9 frames, then sits red on the target with a
// "LOCK" label for the rest of its first 29 frames.
class lock : public Entity {
public:
    // The sight marks only enemies, so the marker names its target as one.
    Ref<enemy> ins_id;
    int step_move = 0;
    std::string word = "LOCK";
    void on_create(World& w) override;
    void on_step(World& w) override;
    void on_draw(const World& w, DrawList& out) const override;
    void fields(FieldList& f) override;
};

// Inside members of the enemy group `lock` names their lock counter; code there names the
// marker kind through this alias.
using lock_marker = class lock;

// A homing laser: swings out behind the ship to one side, then accelerates onto its marker,
// curving in from that side, and takes 5 hit points on arrival. It gives up after 75 frames of
// homing. It leaves a trail of its last 50 positions.
class hlaser : public Entity {
public:
    enum phase : int { start = 0, swing_out = 1, homing = 2, arrival = 3, ending = 9 };
    // The sight launches only at enemies, so the laser names its target as one.
    Ref<enemy> ins_id;
    static constexpr int max_trail = 50;
    int position = 0;  // 0 swings out to the left, 1 to the right
    Ref<lock> ins_lock;
    int lock_cnt = 1;  // its place in the volley, from 1
    int step_move = 0;
    double x1 = 0, y1 = 0;      // the point it heads for
    double prex = 0, prey = 0;  // where it was at the end of the last frame
    int ato_step = 0;
    int max_ato_step = max_trail;
    // Trail points 1..50 (0 unused): position, angle, image index and picture.
    std::array<double, max_trail + 1> ato_x{}, ato_y{}, ato_rot{};
    std::array<int, max_trail + 1> ato_sub{}, ato_sprite{};

    void on_create(World& w) override;
    void on_step(World& w) override;
    void on_draw(const World& w, DrawList& out) const override;
    void fields(FieldList& f) override;

private:
    void record_trail(World& w, bool middle);
    void arrive(World& w);
};

// The one-second spawn marker that warns where enemies will appear.
class target : public Entity {
public:
    int absolute = 1;  // 1 stays where it was made; 0 follows ins_id
    void on_create(World& w) override;
    void on_step(World& w) override;
    void fields(FieldList& f) override;
};

// The routine target() shares the marker's name; code names the kind through this alias.
using target_marker = class target;

// Puts a spawn marker at (x, y), kept inside the view. With `absolute` 0 it follows `caller`.
target_marker& target(World& w, double x, double y, int absolute = 1, Entity* caller = nullptr);

// Snaps an angle in degrees to the nearest of 16 directions (multiples of 22.5); an angle on
// the edge between two takes the lower one, and the band around 0 wraps past 348.75.
double rot2(double angle);

}  // namespace sw::game
