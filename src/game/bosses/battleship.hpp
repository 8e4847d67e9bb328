// The area 5 boss: a pair of battleships bobbing on the left half of the view. daisen1 carries
// the heavy cannon daisen1_h; daisen2, the carrier, turns a slow spiral and launches tanks
// (sensha06) from its deck. Only homing lasers hurt either ship (damage state 2); the cannon
// soaks up shots and can never be hurt or locked (damage state 0). daisenMgr brings both in at
// the view top, shows one bar for the pair and, 3200 frames into the fight, stops the scroll;
// from then on the ships lie still and the carrier launches every 150 frames. The area ends
// 3 seconds after the second ship goes down, counted by daisen1, whichever fell first.
//
// A creator sets nothing: the area map makes the manager at x 24 on the view top, and
// daisenMgr_n (warning_and_wrappers.hpp) turns its `nextflg` off.
#pragma once
#include "game/bosses/boss_helpers.hpp"

namespace sw::game {

class daisen1;
class daisen2;
class daisen1_h;

class daisenMgr : public boss {
public:
    // status: 0 arriving, 1 fighting, 9 the summed hit points went below 0.
    enum phase : int { arrive = 0, fight = 1, over = 9 };
    static constexpr double held_x = 24;
    static constexpr int scroll_stop_after = 3200;  // frames of fight before the ground halts

    Ref<daisen1> ship1;
    Ref<daisen2> ship2;

    void on_create(World& w) override;
    void on_step(World& w) override;
    void on_draw(const World&, DrawList&) const override {}
    void fields(FieldList& f) override;
};

// What both ships share: the bob between the view top and 200 above the room bottom, and the
// sinking that leaves a wreck.
class daisen_ship : public boss {
public:
    Ref<daisenMgr> mgr;

    static constexpr int sunk_phase = 9;  // either ship's `sunk`
    static constexpr double rise_speed = -0.5;
    // The two lines of the bob, above the room bottom: the lowest point and the highest.
    static constexpr double low_line = 200, high_line = 400;

    void fields(FieldList& f) override;

protected:
    void size_ship(World& w);
    // Rises at 0.5 from the lowest line, sinks with the ground from the highest; still while
    // the scroll is stopped.
    void bob(World& w);
    // hp 0, a wreck drawn behind the play, drifting with the ground; the defeat's shake,
    // frame, crystals, "EXCELLENT!" and score, and nothing swept away.
    void sink(World& w, int wreck_frame, Color wreck_color);
};

class daisen1 : public daisen_ship {
public:
    // status: 0 made, 1 first frame, 2 bobbing and fighting, 9 sunk, 10 the area clear made.
    enum phase : int { made = 0, first = 1, fighting = 2, sunk = sunk_phase, cleared = 10 };
    static constexpr int next_after = 3 * fps;
    static constexpr double wrapped_end_below = 200;

    Ref<daisen1_h> turret;
    int step_destroy = 0;  // frames since both ships lay sunk

    void on_create(World& w) override;
    void on_step(World& w) override;
    void on_destroy(World& w) override;
    void fields(FieldList& f) override;
};

// The cannon riding on daisen1. Aims for 3 seconds, then charges for 99 frames and fires one
// heavy shell in every 200, but only at a ship low in the view (the lowest 200 pixels) and at
// least 50 pixels away; it keeps its last aim while the ship is higher up.
class daisen1_h : public boss {
public:
    // status: 0 idle, 1 aiming, 2 firing cycles.
    enum phase : int { idle = 0, aiming = 1, firing = 2 };
    // Its ship's order: start aiming, from the first frame of the aim.
    void order_aim() {
        status = aiming;
        step_move = 0;
    }
    static constexpr int aim_frames = 3 * fps;
    static constexpr int cycle_frames = 200;
    static constexpr int shot_at = 100;  // charging before it, the shell on it
    static constexpr double near_player = 50;
    static constexpr double low_band = 200;  // the ship counts as low under room bottom - 200

    Ref<daisen1> ship;
    double length = 50;      // muzzle distance along the aim
    double x2 = 0, y2 = 0;   // the muzzle

    void on_create(World& w) override;
    void on_step(World& w) override;
    void fields(FieldList& f) override;

private:
    bool player_low(const World& w) const;
    void take_aim(const World& w);
};

// The carrier: comes down from 480 above the view top until it lies level with daisen1, then
// sails beside it; alone, it bobs by itself. A single spiral in each 400-frame cycle, and a tank
// launched at the top of every bob, or every 150 frames while the scroll is stopped.
class daisen2 : public daisen_ship {
public:
    // status: 0 made, 1 approach, 2 beside daisen1, 3 alone, 9 sunk.
    enum phase : int { made = 0, approach = 1, beside = 2, alone = 3, sunk = sunk_phase };
    static constexpr int cycle_frames = 400;
    static constexpr Window spiral{101, 299};
    static constexpr int spiral_every = 10;
    static constexpr int launch_open = 30, launch_done = 150;  // of step_create
    static constexpr double deck = 24;                         // the launch point below its centre

    Ref<daisen1> partner;
    int step_bullet = 0;   // the spiral's firing counter
    int step_create = 0;   // the launch counter; 0 while no launch is under way
    double last_y = 0;     // last frame's y, to see it top the bob

    void on_create(World& w) override;
    void on_step(World& w) override;
    void fields(FieldList& f) override;

private:
    void fire_and_launch(World& w);
};

}  // namespace sw::game
