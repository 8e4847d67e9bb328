// The final boss of area 7, after the gunship and without a warning of its own. `urchinMgr` is
// made at (field centre, view top) with the message "DESTROY THE CORE!", though its core
// `urchin00` can never be hurt: the fight is with the eight spiked arms, four `urchinA` on the
// axes and four `urchinB` on the diagonals. They fly in and dock; the formation wanders its
// loop, turning, and each arm fires a ring bullet every four seconds. When every arm is down
// they all come back in red at half strength and the formation rams round the view, spinning,
// until they are down again. Three seconds after that the manager ends, and the queue goes on
// to the screen sweep and the area clear.
#pragma once
#include <array>

#include "game/bosses/warning_and_wrappers.hpp"

namespace sw {
class KindRegistry;
}

namespace sw::game {

void register_urchin_kinds(KindRegistry& r);

class urchin00;
class urchin_arm;

class urchinMgr : public boss {
public:
    enum phase : int {
        arrive = 0,       // riding the scroll to the core's line
        arms_coming = 1,  // the core is out; the arms come at the next line
        docking = 2,      // until the last arm docks
        wandering = 3,    // the first phase: turn, halt, volley
        reviving = 4,     // every arm down: they come back in red
        resting = 5,      // the two seconds before the ramming
        ramming = 6,      // the second phase
        over = 9,         // defeated; it ends three seconds later
    };
    double radian = 0;  // the formation's turn, radians, growing clockwise on the screen
    int rot_flg = 0;    // 1: the next turn runs the other way
    int bullet_step = 0;
    Ref<urchin00> core;
    std::array<Ref<urchin_arm>, 8> arms;

    static constexpr int turning = 3 * 60, laser_sound = 3 * 60 + 30, volley_cycle = 4 * 60;
    static constexpr int pause_before_ram = 2 * 60;
    static constexpr int ram_stop = 3 * 60, ram_cycle = 4 * 60;
    static constexpr int ends_after = 3 * 60;

    void on_create(World& w) override;
    void on_step(World& w) override;
    void on_destroy(World& w) override;
    void on_draw(const World&, DrawList&) const override {}
    void fields(FieldList& f) override;

    // The heading after this frame's bounces off the edges of the ramming field.
    static double bounced(double heading, double x, double y, double room_bottom);

private:
    void make_arms(World& w);
    double arms_hp() const;
    void turn_and_fire(World& w);
    void revive(World& w);
    void ram(World& w);
};

// The core: rides at the centre, absorbs shots, and can be neither locked nor hurt.
class urchin00 : public boss {
public:
    Ref<urchinMgr> mgr;

    void on_create(World& w) override;
    void on_step(World& w) override;
    void on_draw(const World& w, DrawList& out) const override;
};

// An arm: flies in to its docking point, then stands 24 out from the centre at its own angle
// plus the formation's, spikes outward.
class urchin_arm : public boss {
public:
    enum phase : int {
        flying_in = 1,
        docked = 2,
        fire_ordered = 3,    // the manager's halt: one ring bullet this frame
        revive_ordered = 4,  // the manager's second phase: back at half strength
        red = 5,
        wrecked = 9,
    };
    Ref<urchinMgr> mgr;
    double ptx = 0, pty = 0;  // docking offset from the manager
    double radian = 0;
    double length = 24;
    double bullength = 60;    // its ring bullets start this far from the centre
    int mode = 0;             // its own ring-bullet mode, flipped at every shot

    void on_create(World& w) override;
    void on_step(World& w) override;
    void on_draw(const World& w, DrawList& out) const override;
    void fields(FieldList& f) override;

    // The manager's orders: a ring bullet on this frame; back in red for the second phase.
    void order_fire() { status = fire_ordered; }
    void order_revive() { status = revive_ordered; }

protected:
    virtual const char* sprite_name() const = 0;

private:
    void fire(World& w);
};

class urchinA : public urchin_arm {
protected:
    const char* sprite_name() const override { return "spr_urchinA"; }
};
class urchinB : public urchin_arm {
protected:
    const char* sprite_name() const override { return "spr_urchinB"; }
};

}  // namespace sw::game
