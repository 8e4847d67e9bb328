// The tougher single enemies between the waves, and the big ships of area 7. None of them ends
// its area: each manager removes itself when its fight is over and the queue goes on.
//
// - mid01 (and mid01l / mid01r pinned to a lane): hovers invulnerable at the view top, drops a
//   little, aims pairs of bullet4 at the ship, then dives off the bottom. mid01Mgr sends a left
//   and a right one and pays 500 when both are shot down.
// - mid02: flies in low from a side edge (mid_long rides on it meanwhile), hovers above the ship
//   firing pairs straight down, then climbs away. mid02Mgr1 brings it from the right edge,
//   mid02Mgr2 from the left.
// - bigshipMgr01 / bigshipMgr02 carry a big ship down the screen: the shot-proof hull `bigship`,
//   the hatch `bigship_h1` launching hatch fighters and six laser-only turrets `bigship_h2`.
#pragma once
#include "engine/kinds.hpp"
#include "game/bosses/warning_and_wrappers.hpp"

namespace sw::game {

void register_midboss_kinds(KindRegistry& r);

// --- mid01 ---------------------------------------------------------------------------------------

class mid01 : public boss {
public:
    enum phase : int { hover = 0, advance = 1, aiming = 2, leaving = 3, wreck = 9 };
    int step_shot = 0;       // the firing counter of the attack window
    double x1 = 0, y1 = 0;   // the aimed point

    static constexpr double near_player = 96;  // closer than this, it waits and aims again

    void on_create(World& w) override;
    void on_step(World& w) override;
    void fields(FieldList& f) override;
};

// The same gunship held on one lane: x is set at the start of every frame.
class mid01l : public mid01 {
public:
    static constexpr double lane_x = 48;
    void on_begin_step(World& w) override;
};
class mid01r : public mid01 {
public:
    static constexpr double lane_x = 192;
    void on_begin_step(World& w) override;
};

// Sends mid01l and mid01r together and pays "GOOD! +500" (no combo) when both are shot down.
class mid01Mgr : public Entity {
public:
    enum phase : int { arrive = 0, send = 1, watching = 2 };
    double y1 = 0;  // the start line: the view top when it was made
    int step_move = 0;
    int count = 0;  // carried from frame to frame: wings gone plus wings wrecked
    Ref<mid01l> wing_l;
    Ref<mid01r> wing_r;

    static constexpr double bonus = 500;

    void on_create(World& w) override;
    void on_step(World& w) override;
    void on_draw(const World&, DrawList&) const override {}
    void fields(FieldList& f) override;
};

// --- mid02 ---------------------------------------------------------------------------------------

class mid_long;

class mid02 : public boss {
public:
    enum phase : int { rising = 0, to_centre = 1, hovering = 2, leaving = 3, wreck = 9 };
    int step_shot = 0;  // the firing counter of the two attack windows
    int step_image = 0;
    Ref<mid_long> overlay;

    void on_create(World& w) override;
    void on_step(World& w) override;
    void on_destroy(World& w) override;
    void fields(FieldList& f) override;

private:
    void fire_wings(World& w);
    void drop_overlay(World& w);
};

// The entry-flight overlay riding on its mid02 (ins_id).
class mid_long : public Entity {
public:
    int step_move = 0;
    void on_create(World& w) override;
    void on_step(World& w) override;
    void on_end_step(World& w) override;
    void fields(FieldList& f) override;
};

// Brings one mid02 in from a side edge and ends the moment it is shot down or gone.
class mid02_manager : public Entity {
public:
    enum phase : int { arrive = 0, send = 1, watching = 2 };
    double x1 = 0, y1 = 0;  // the entry point
    int step_move = 0;
    Ref<mid02> fighter;

    void on_create(World& w) override;
    void on_step(World& w) override;
    void on_draw(const World&, DrawList&) const override {}
    void fields(FieldList& f) override;

protected:
    virtual bool from_right() const = 0;
};
class mid02Mgr1 final : public mid02_manager {
    bool from_right() const override { return true; }
};
class mid02Mgr2 final : public mid02_manager {
    bool from_right() const override { return false; }
};

// --- The big ship --------------------------------------------------------------------------------

// A piece of the big ship: it stands at its manager (ins_id) plus its offset every frame.
class bigship_part : public boss {
public:
    double ins_x = 0, ins_y = 0;
    void fields(FieldList& f) override;

protected:
    void follow_manager();
};

// The armoured hull: shots ring off it without harm, and the sight cannot lock it.
class bigship : public bigship_part {
public:
    void on_create(World& w) override;
    void on_step(World& w) override;
    void on_shot(World& w, Entity& s) override;
};

// The launch hatch: four hatch fighters per opening while it is well inside the view.
class bigship_h1 : public bigship_part {
public:
    enum phase : int { above = 0, launching = 1, wreck = 9 };
    int position = 0;  // 0 launches enemy11l, 1 enemy11r
    int step_create = 0;

    static constexpr double band_top = 368, band_bottom = 12;  // above the room bottom

    void on_create(World& w) override;
    void on_step(World& w) override;
    void fields(FieldList& f) override;
};

// A gun turret, hurt only by lasers: aims in 16 directions and fires one bullet per wait.
class bigship_h2 : public bigship_part {
public:
    // Made `arming`: armoured on its first step.
    enum phase : int { arming = 1, aiming = 2, firing = 4, wreck = 9 };
    double x2 = 0, y2 = 0;  // the muzzle
    double length = 16;
    int step_shot = 0;      // the wait between shots, drawn once

    static constexpr double side_margin = 24;
    static constexpr double band_top = 448, band_bottom = 48;
    static constexpr double near_player = 50;

    void on_create(World& w) override;
    void on_step(World& w) override;
    void fields(FieldList& f) override;
};

class bigship_manager : public Entity {
public:
    enum phase : int { above = 0, build = 1, drifting = 2 };
    int step_move = 0;
    void on_create(World& w) override;
    void on_step(World& w) override;
    void on_destroy(World& w) override;
    void on_draw(const World&, DrawList&) const override {}
    void fields(FieldList& f) override;

    static constexpr double end_below = 440;

protected:
    virtual bool mirrored() const = 0;  // bigshipMgr02: the left ship, hatch and sway mirrored
};
class bigshipMgr01 final : public bigship_manager {
    bool mirrored() const override { return false; }
};
class bigshipMgr02 final : public bigship_manager {
    bool mirrored() const override { return true; }
};

}  // namespace sw::game
