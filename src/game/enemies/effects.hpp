// The short-lived effects that members of the enemy group and the bosses leave behind:
// explosions, explosion chains, debris, hit sparks and exhaust puffs; and `enemy_destroy`,
// which clears the enemy group at once. None of them interacts with anything.
#pragma once
#include "engine/world.hpp"

namespace sw::game {

// The light a fresh blast throws round itself, drawn at `scale` of its 96-pixel picture in
// light-adding blend, starting at `strength` and fading to nothing over `frames` of the
// entity's `step`. For looks only: it reads the entity and changes nothing.
struct BlastLight {
    float scale, strength;
    int frames;
};
void draw_blast_light(const World& w, const Entity& e, BlastLight light, DrawList& out);

// The explosion: plays the explosion sound, rides on `ins_id` while that exists (otherwise
// drifts by its own speed), spins slowly, and is gone after 30 frames.
class bom : public Entity {
public:
    int turn = 1;  // +1 counter-clockwise, -1 clockwise, a degree per frame
    int mirror = 1;  // -1: the picture drawn mirrored, so a field of explosions never repeats one
    void on_create(World& w) override;
    void on_step(World& w) override;
    void on_draw(const World& w, DrawList& out) const override;
    void fields(FieldList& f) override;

protected:
    void look(World& w);  // the picture and spin every explosion of this family shares
};

// The same explosion without a sound: the chains and the later lasers of a volley use it.
class bom_non : public bom {
public:
    void on_create(World& w) override;
};

// The small explosion of an enemy bullet: not rotated.
class bom_s : public Entity {
public:
    int mirror = 1;
    void on_create(World& w) override;
    void on_step(World& w) override;
    void on_draw(const World& w, DrawList& out) const override;
};

// The hit spark where a shot or the rear guard touched: 10 frames.
class collision : public Entity {
public:
    void on_create(World& w) override;
    void on_step(World& w) override;
};

// An exhaust puff behind missiles and shells: 21 frames.
class ato : public Entity {
public:
    void on_create(World& w) override;
    void on_step(World& w) override;
};

// A piece of debris thrown upward that falls back under gravity, tumbling as it goes.
class hahen : public Entity {
public:
    void on_create(World& w) override;
    void on_step(World& w) override;
    void on_draw(const World& w, DrawList& out) const override;
};

// Nine pieces of debris, one every second frame, from wherever `ins_id` is.
class hahen_random : public Entity {
public:
    void on_create(World& w) override;
    void on_step(World& w) override;
};

// The explosion chain: every 5 frames a silent explosion flies off at 5 pixels per frame, each
// turned 45 degrees from the last, so the chain draws a rotating star around the dying body.
class bomMgr : public Entity {
public:
    int count = 0;     // explosions made so far
    double dir = 0;    // heading of the last explosion
    double src_x = 0, src_y = 0;  // where the chain comes from
    void on_create(World& w) override;
    void on_step(World& w) override;
    void fields(FieldList& f) override;

protected:
    virtual int total() const { return 11; }
    // bomMgrLarge stays on its own point and always turns counter-clockwise.
    virtual bool rides_owner() const { return true; }
};

// The long chain of the bosses: 31 explosions over 151 frames.
class bomMgr02 : public bomMgr {
protected:
    int total() const override { return 31; }
};

// The chain at the centre of the view: 51 explosions turning counter-clockwise.
class bomMgrLarge : public bomMgr {
public:
    void on_create(World& w) override;

protected:
    int total() const override { return 51; }
    bool rides_owner() const override { return false; }
};

// The screen sweep after the last boss: one silent explosion per frame on a 24-pixel grid over
// the whole view, 10 to a row, 16 rows.
class bomMgr03 : public Entity {
public:
    int count = 0;
    void on_create(World& w) override;
    void on_step(World& w) override;
    void fields(FieldList& f) override;
};

// Removes every member of the enemy group on creation (no score, no explosions), then itself.
class enemy_destroy : public Entity {
public:
    void on_create(World& w) override;
};

}  // namespace sw::game
