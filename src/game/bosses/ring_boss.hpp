// The area 6 boss: the core `en` inside two counter-rotating rings of armour, four `en_sub1`
// close in and four `en_sub2` further out. `enMgr` is made by the area queue at (field centre,
// view top); it carries the formation down from 400 above the view, round its loop, and drops
// it when the core falls. Ring pieces shot down come back after ten seconds; the core falls
// from its own hit points alone, and makes the area clear three seconds later.
#pragma once
#include "game/bosses/warning_and_wrappers.hpp"

namespace sw {
class KindRegistry;
}

namespace sw::game {

void register_ring_boss_kinds(KindRegistry& r);

class en;

class enMgr : public boss {
public:
    enum phase : int { arrive = 0, descend = 1, circling = 2, dropping = 9 };
    double y1 = 0;  // the start line, 400 above the view top
    Ref<en> core_ref;

    void on_create(World& w) override;
    void on_step(World& w) override;
    void on_destroy(World& w) override;
    void on_draw(const World&, DrawList&) const override {}
    void fields(FieldList& f) override;

private:
    void make_formation(World& w);
};

// The core: fires a single spiral in the middle of every 250-frame cycle, turning the other
// way each cycle.
class en : public boss {
public:
    enum phase : int { opening = 1, fighting = 2, fallen = 9 };
    Ref<enMgr> mgr;
    int bullet_flg = 0;  // 1: this cycle's spiral turns by -30 degrees, 0: by +30
    int step_bullet = 0;
    double track_in = 0, track_out = 0;  // the turn of the two ring tracks it draws, radians

    static constexpr int cycle = 250;
    static constexpr int next_after = 3 * 60;  // the area clear, 3 seconds after the defeat

    void on_create(World& w) override;
    void on_step(World& w) override;
    void on_draw(const World& w, DrawList& out) const override;
    void fields(FieldList& f) override;

private:
    void fire_spiral(World& w);
    void die(World& w);
};

// A ring piece: turns round the manager at its own rate, facing the centre, blocks shots and
// comes back at full strength ten seconds after it is shot down.
class en_sub : public boss {
public:
    // Made `reviving`: it takes its full strength on its first step.
    enum phase : int { reviving = 1, turning = 2, down = 8, grey = 9 };
    Ref<enMgr> mgr;
    double radian = 0;  // angle round the centre, growing clockwise on the screen
    double length = 0;

    static constexpr int revival = 10 * 60;

    void on_create(World& w) override;
    void on_step(World& w) override;
    void on_draw(const World& w, DrawList& out) const override;
    void fields(FieldList& f) override;

protected:
    virtual double turn() const = 0;  // radians per frame
    virtual void size(int mode) = 0;
};

class en_sub1 : public en_sub {
public:
    static constexpr double ring = 48;
    static constexpr double turn_rate = 0.05;  // clockwise on the screen

protected:
    double turn() const override { return turn_rate; }
    void size(int mode) override;
};

// The outer pieces keep fixed hit points however many locks they take.
class en_sub2 : public en_sub {
public:
    static constexpr double ring = 90;
    static constexpr double turn_rate = -0.03;  // counter-clockwise

protected:
    double turn() const override { return turn_rate; }
    void size(int mode) override;
};

}  // namespace sw::game
