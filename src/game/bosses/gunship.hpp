// The winged gunship `raiden_boss`, first boss of area 7 and the caravan run's boss (through
// raiden_boss_n). Made at (field centre, view top), it flies to its station absorbing shots,
// then bobs on its loop releasing a wave of eight drones `raiden_boss_sub` every 3 seconds,
// while its two wing guns `raiden_boss_l` / `raiden_boss_r` fire straight down. It plays its
// own music (not the boss music), and when it falls it drops out of view and ends without an
// area clear, so area 7's queue goes on to the urchin.
#pragma once
#include "game/bosses/warning_and_wrappers.hpp"

namespace sw {
class KindRegistry;
}

namespace sw::game {

void register_gunship_kinds(KindRegistry& r);

class raiden_boss : public boss {
public:
    enum phase : int { arrive = 0, to_station = 1, fighting = 2, falling = 9 };
    double y1 = 0;           // the arrival line: the view top
    double x2 = 0, y2 = 0;   // its station

    static constexpr int wave_every = 3 * 60;

    void on_create(World& w) override;
    void on_step(World& w) override;
    void on_destroy(World& w) override;
    void on_draw(const World& w, DrawList& out) const override;
    void fields(FieldList& f) override;

private:
    void launch_wave(World& w);
    void die(World& w);
};

// A wing gun: rides on the body at its offset, hittable from the start, and fires a burst of
// darts straight down in the middle second of every 3.
class raiden_boss_wing : public boss {
public:
    enum phase : int { riding = 1, firing = 2, grey = 9 };
    Ref<raiden_boss> body;
    double xp = 0, yp = 0;
    int step_shot = 0;

    void on_create(World& w) override;
    void on_step(World& w) override;
    void on_draw(const World& w, DrawList& out) const override;
    void fields(FieldList& f) override;

    // The body at its station: the bursts begin.
    void order_open_fire() { status = firing; }

protected:
    virtual const char* sprite_name() const = 0;
    virtual double muzzle() const = 0;  // the darts leave this far right of the wing's centre
};

class raiden_boss_l : public raiden_boss_wing {
protected:
    const char* sprite_name() const override { return "spr_raiden_boss_l"; }
    double muzzle() const override { return 6; }
};

// The right wing takes at most 5 locks per volley once its first volley has refilled it.
class raiden_boss_r : public raiden_boss_wing {
public:
    void on_create(World& w) override;

protected:
    const char* sprite_name() const override { return "spr_raiden_boss_r"; }
    double muzzle() const override { return -6; }
};

// A drone: docked on the body for 2 seconds, then out along its launch direction, a pause,
// and a straight dash at where the ship was.
class raiden_boss_sub : public boss {
public:
    enum phase : int { on_body = 0, launched = 1, dashing = 2 };
    Ref<raiden_boss> body;
    double xp = 0, yp = 0;
    double dirp = 270;

    static constexpr int docked = 2 * 60;

    void on_create(World& w) override;
    void on_step(World& w) override;
    void fields(FieldList& f) override;
};

}  // namespace sw::game
