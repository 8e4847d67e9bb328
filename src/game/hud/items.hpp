// The pickups and what carries them: the laser item and the crystal with its burst, the item
// carriers that fly in with their managers, and the armoured item blocks on the ground.
// The ship's pickup area collects the pickups (pick_up_laser_item, pick_up_crystal).
#pragma once
#include <string>

#include "engine/world.hpp"
#include "game/enemies/enemy.hpp"

namespace sw::game {

// --- Pickups ------------------------------------------------------------------------------------

// A pickup that pops up out of what carried it, slows under a light gravity and sinks back down
// the screen; a ship that comes close pulls it in. Kinds of item differ in picture and label.
class item : public Entity {
public:
    // The only state an item lives in; its makers set it too.
    enum phase : int { popped_out = 1 };
    int step_image = 0;
    std::string src;  // label drawn under the item

    void on_create(World& w) override;
    void on_begin_step(World& w) override;
    void on_step(World& w) override;
    void on_draw(const World& w, DrawList& out) const override;
    void on_destroy(World& w) override;
    void fields(FieldList& f) override;

protected:
    virtual const char* sprite_name() const = 0;
};

// The laser item: one more lock for the sight.
class item_l : public item {
protected:
    const char* sprite_name() const override { return "spr_item_l"; }
};

// A crystal, worth 100 points at the area clear. Thrown up harder than an item and pulled in
// from further away, it vanishes after 5 seconds.
class coin : public Entity {
public:
    int step_image = 0;
    void on_create(World& w) override;
    void on_step(World& w) override;
    void fields(FieldList& f) override;
};

// A crystal burst: 19 crystals scattered around its point, one every second frame, then gone.
// Bosses and large enemies make one where they die.
class coin_random : public Entity {
public:
    int step_coin = 0;  // crystals made so far
    void on_create(World& w) override;
    void on_step(World& w) override;
    void fields(FieldList& f) override;
};

// --- Carriers -----------------------------------------------------------------------------------

// The item carrier: comes down with the scroll to the view top, then zig-zags down the screen
// between 225 and 315 degrees and drops a laser item when destroyed.
class item_carrer : public enemy {
public:
    enum phase : int { scrolling_in = 0, flying = 1, destroyed = 9 };
    double spd = 1;
    int step_move = 0;  // frames since the last turn of the zig-zag
    double dir1 = 270;

    void on_create(World& w) override;
    void on_step(World& w) override;
    void fields(FieldList& f) override;

protected:
    virtual const char* sprite_name() const { return "spr_item_carrer"; }
    virtual void drop(World& w);
};

// The crystal carrier: drops a crystal burst instead.
class item_carrer_c : public item_carrer {
protected:
    const char* sprite_name() const override { return "spr_item_carrer_c"; }
    void drop(World& w) override;
};

// Brings one carrier in: scrolls down to its line above the view, shows the spawn marker for 30
// frames, releases the carrier and ends when the carrier is gone (at most 5 seconds later), so
// a wave queue can move on.
class item_carrer_Mgr : public Entity {
public:
    enum phase : int { scrolling = 0, release = 1, waiting = 2 };  // scrolling: to its line
    int step_move = 0;  // frames on its line
    double x1 = 120, y1 = 0;
    std::string obj = "item_carrer";
    Ref<> insi;

    void on_create(World& w) override;
    void on_step(World& w) override;
    void fields(FieldList& f) override;
};

class item_carrer_c_Mgr : public item_carrer_Mgr {
public:
    void on_create(World& w) override;
};

// --- Blocks -------------------------------------------------------------------------------------

// An armoured crate on the ground: shots pass over it, only homing lasers break it. Broken, it
// gives up its drop kind `ins` and scrolls on as an open shell, worth no score.
class itemblock : public enemy {
public:
    std::string ins;  // drop kind, set by the variant every frame
    int step_image = 0;

    void on_create(World& w) override;
    void on_begin_step(World& w) override;
    void on_step(World& w) override;
    void on_draw(const World& w, DrawList& out) const override;
    void fields(FieldList& f) override;

protected:
    virtual const char* sprite_name() const { return "spr_itemblock"; }
    virtual const char* drop_kind() const { return ""; }  // the plain block holds nothing
};

class itemblock_l : public itemblock {
protected:
    const char* sprite_name() const override { return "spr_itemblock_l"; }
    const char* drop_kind() const override { return "item_l"; }
};

class itemblock_c : public itemblock {
protected:
    const char* sprite_name() const override { return "spr_itemblock_c"; }
    const char* drop_kind() const override { return "coin_random"; }
};

}  // namespace sw::game
