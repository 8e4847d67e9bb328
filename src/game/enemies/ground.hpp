// The ground units: the gun emplacement and its head, the turret tank, its turret and its
// thirteen drivers, and the hatch tanks. All ride the scroll; their hulls are armoured (only
// homing lasers bring them down) and the gun heads soak up shots without taking harm.
#pragma once
#include "engine/world.hpp"
#include "game/enemies/enemy.hpp"

namespace sw::game {

// The emplacement's gun head: follows its hull, tracks the ship in 16 directions and fires one
// `bullet` when its hull orders it, holding its aim for 10 frames after.
class houdai_h : public enemy {
public:
    enum phase : int { start = 1, tracking = 2, fire_ordered = 3, firing = 4 };
    // The hull's orders: follow the ship; fire once.
    void order_track() { status = tracking; }
    void order_fire() { status = fire_ordered; }

    double dir1 = 270;        // aim, a multiple of 22.5
    double x2 = 0, y2 = 0;    // muzzle point
    double length = 16;       // muzzle distance from the centre
    double spd = 2;           // bullet speed
    double blength = 80;      // no shot when the ship is nearer than this
    int step_move = 0;        // frames firing
    void on_create(World& w) override;
    void on_step(World& w) override;
    void fields(FieldList& f) override;

protected:
    virtual void fire(World& w);
    virtual int hold_frames() const { return 10; }
    virtual bool may_fire(const World&) const { return true; }
    virtual bool sensha_head() const { return false; }
};

// The turret tank's turret: as the emplacement's head, with a `bullet4`, a 20-frame hold, and
// no shot from the bottom 48 pixels of the room.
class sensha_h : public houdai_h {
public:
    void on_create(World& w) override;

protected:
    void fire(World& w) override;
    int hold_frames() const override { return 20; }
    bool may_fire(const World& w) const override;
    bool sensha_head() const override { return true; }
};

// The fixed emplacement. Active from the view top for 5 seconds, firing when a fresh random
// draw matches its counter; then silent. Killed, it leaves a scrolling wreck.
class houdai : public enemy {
public:
    enum phase : int { above = 0, active = 1, has_fired = 3, silent = 8, wreck = 9 };
    Ref<houdai_h> h_instance;
    int step_move = 0;
    void on_create(World& w) override;
    void on_step(World& w) override;
    void on_destroy(World& w) override;
    void fields(FieldList& f) override;
};

// The turret tank hull. The variants below drive it and order its turret to fire.
class sensha : public enemy {
public:
    enum phase : int { above = 0, active = 1, driving_silent = 2, wreck = 9 };  // driving_silent: sensha13
    Ref<sensha_h> h_instance;
    int step_move = 0;
    void on_create(World& w) override;
    void on_step(World& w) override;
    void on_end_step(World& w) override;
    void on_destroy(World& w) override;
    void fields(FieldList& f) override;

protected:
    // The variant's heading and step per frame (y downward); the plain hull stands facing down.
    virtual double face() const { return 270; }
    virtual double dx() const { return 0; }
    virtual double dy() const { return 0; }
    void drive() {
        rot = image_angle = face();
        x += dx();
        y += dy();
    }
    void to_wreck(World& w);
};

template <int Face, int Dx100, int Dy100>
class sensha_variant : public sensha {
protected:
    double face() const override { return Face; }
    double dx() const override { return Dx100 / 100.0; }
    double dy() const override { return Dy100 / 100.0; }
};

class sensha01 : public sensha_variant<270, 0, 0> {};
class sensha02 : public sensha_variant<180, 0, 0> {};
class sensha03 : public sensha_variant<360, 0, 0> {};
class sensha04 : public sensha_variant<225, 0, 0> {};
class sensha05 : public sensha_variant<315, 0, 0> {};
class sensha06 : public sensha_variant<270, 0, 50> {};
class sensha07 : public sensha_variant<180, -50, 0> {};
class sensha08 : public sensha_variant<360, 50, 0> {};
class sensha09 : public sensha_variant<225, -35, 35> {};
class sensha10 : public sensha_variant<315, 35, 35> {};
class sensha11 : public sensha_variant<90, 0, -50> {};
class sensha12 : public sensha_variant<135, -35, -35> {};
// Drives up and to the right between its shots, and at a random moment stops shooting and
// just drives on.
class sensha13 : public sensha_variant<45, 35, -35> {
public:
    void on_begin_step(World& w) override;
};

// The hatch tank: waits 40-60 frames on reaching the view, then opens its hatch, aims and fires
// a `bullet4` in a loop. Killed, `tank00` rebuilds itself after `sec` seconds.
class tank00 : public enemy {
public:
    enum phase : int { above = 0, arming = 1, waiting = 2, firing = 3, rebuilding = 8, wreck = 9 };
    int start_step = 40;
    int step_move = 0;
    int step_bullet = 0;
    int step_bullet_next = 120;
    double spd = 1.5, blength = 80;
    double x1 = 0, y1 = 0, dir1 = 270;
    int sec = 30;
    void on_create(World& w) override;
    void on_step(World& w) override;
    void fields(FieldList& f) override;

protected:
    virtual bool rebuilds() const { return true; }
};

// The hatch tank that stays a wreck.
class tank01 : public tank00 {
protected:
    bool rebuilds() const override { return false; }
};

// The drivers: hatch tanks that roll by a fixed step for 214 frames once their firing cycle
// starts, then stand. They stay wrecks like tank01: they ride off the bottom long before a
// rebuild could show.
class tank_driver : public tank01 {
public:
    void on_end_step(World& w) override;

protected:
    virtual double dx() const = 0;
    virtual double dy() const = 0;
};

template <int Dx10, int Dy10>
class tank_driver_of : public tank_driver {
protected:
    double dx() const override { return Dx10 / 10.0; }
    double dy() const override { return Dy10 / 10.0; }
};

class tank02 : public tank_driver_of<0, -5> {};
class tank03 : public tank_driver_of<0, 5> {};
class tank04 : public tank_driver_of<-5, 0> {};
class tank05 : public tank_driver_of<5, 0> {};
class tank06 : public tank_driver_of<5, -5> {};
class tank07 : public tank_driver_of<-5, -5> {};

}  // namespace sw::game
