// The moving backdrop: the star layers' driver, the falling decorative pieces and their
// makers, the moon, and the switch that pins the area picture in place.
#pragma once
#include "engine/world.hpp"

namespace sw::game {

// Drives backdrop layers 0 and 1: both move down at bg_speed; layer 1 blinks in a
// 50-frame cycle.
class bgstar : public Entity {
public:
    void on_create(World& w) override;
    void on_step(World& w) override;
    void on_draw(const World&, DrawList&) const override {}
};

// A decorative piece that rides the scroll to the view top, then falls through the view.
class lad2red : public Entity {
public:
    enum phase : int { scrolling = 0, falling = 1 };
    void on_create(World& w) override;
    void on_step(World& w) override;
};
class lad2white : public lad2red {
public:
    void on_create(World& w) override;
};

// Makes a piece every 2 to 5 seconds, 24 pixels above the view top.
template <class Piece>
class piece_maker : public Entity {
public:
    int interval = 0;  // frames until the next piece
    void on_step(World& w) override;
    void on_draw(const World&, DrawList&) const override {}
    void fields(FieldList& f) override { f.add("interval", interval); }
};
class lad2redMgr : public piece_maker<lad2red> {};
class lad2whiteMgr : public piece_maker<lad2white> {};

// Scenery with no behaviour beyond counting its frames.
class moon : public Entity {
public:
    void on_create(World& w) override;
    void on_step(World&) override { ++step; }
};

// Makes backdrop layer 2 one fixed, untiled picture, then goes after 400 frames.
class vtiledfalse : public Entity {
public:
    void on_step(World& w) override;
    void on_draw(const World&, DrawList&) const override {}
};

}  // namespace sw::game
