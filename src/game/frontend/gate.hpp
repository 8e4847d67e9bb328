// The gate transition: two halves that close over the screen, stay closed across rooms and
// open again when the next play begins.
#pragma once
#include "engine/world.hpp"

namespace sw::game {

// The left half. Both halves are drawn from the same origin: standing at x 0 they cover the view.
class gate01 : public Entity {
public:
    void on_create(World& w) override;
};

// The right half.
class gate02 : public Entity {
public:
    void on_create(World& w) override;
};

// Creating one closes the gate; open() opens it.
class gateMgr : public Entity {
public:
    enum phase : int { created = 0, closing = 1, closed = 2, opening = 3, finished = 9 };
    void open() { status = opening; }

    // 3 pixels a frame: each half travels its 120 pixels in 40 frames.
    static constexpr double speed = 3;

    Ref<gate01> ins_l;
    Ref<gate02> ins_r;

    void on_create(World& w) override;
    void on_step(World& w) override;
    void on_destroy(World& w) override;
    void on_draw(const World&, DrawList&) const override {}
};

}  // namespace sw::game
