// The area 4 boss: a ground installation, zanac_boss, that stops the scroll and fights through
// three gun turrets, zanac_boss_sub. Neither shots nor the ship touch the installation (damage
// state 8, no locks); the turrets take harm from homing lasers only (damage state 2), so the
// fight is won with lasers alone. The installation's hit points are the turrets' summed; it falls
// when all three are down, the scroll starts again and the area clear follows 3 seconds later.
//
// A creator sets nothing: the area map makes it at (field centre, view top) and zanac_boss_n
// (warning_and_wrappers.hpp) turns its `nextflg` off.
#pragma once
#include <array>

#include "game/bosses/boss_helpers.hpp"

namespace sw::game {

class zanac_boss_sub;

class zanac_boss : public boss {
public:
    // status: 0 enter, 1 descend, 2 raise the turrets, 3 fight, 9 defeated.
    enum phase : int { enter = 0, descend = 1, raise = 2, fight = 3, defeated = 9 };
    static constexpr double stop_below_top = 120;  // where it halts the scroll, under the view top
    static constexpr double turret_spacing = 48;
    static constexpr int next_after = 3 * fps;
    static constexpr double wrapped_end_below = 144;

    std::array<Ref<zanac_boss_sub>, 3> turrets;

    void on_create(World& w) override;
    void on_step(World& w) override;
    void on_destroy(World& w) override;
    void fields(FieldList& f) override;

private:
    void fall(World& w);
};

// A turret: waits 30, 60, 90 or 120 frames, opens, fires an aimed fan of three and closes again;
// it holds its fire while the ship is within 50 pixels. Its wreck stays until the installation
// falls.
class zanac_boss_sub : public boss {
public:
    // status: 1 draw a wait, 2 wait, 3 open and fire, 9 destroyed.
    enum phase : int { draw_wait = 1, wait = 2, volley = 3, destroyed = 9 };
    static constexpr double near_player = 50;
    static constexpr double fan = 20;  // degrees between the three bullets
    // The volley, counted from 1: the shutters part at 10 and stand open at 20, the fan leaves
    // at 30, they close halfway at 40 and shut at 50, and the turret draws a new wait.
    static constexpr int shutters_part = 10, shutters_open = 20, fire_at = 30, shutters_closing = 40;
    static constexpr int volley_frames = 50;
    static constexpr int wreck_frame = 3;

    int step_start = 0;  // the current wait

    void on_create(World& w) override;
    void on_step(World& w) override;
    void fields(FieldList& f) override;
    // Its death, when a laser has taken its last hit point: the wreck frame, the blast, the
    // combo and its own score. The installation calls it before it sweeps the turrets away, so
    // the last turret down pays like the others; false when there was nothing to settle.
    bool settle_death(World& w);
};

}  // namespace sw::game

namespace sw {
class KindRegistry;
}
namespace sw::game {
// The bosses of areas 4 and 5: the installation and its turrets, the battleship pair.
void register_surface_boss_kinds(KindRegistry& r);
}
