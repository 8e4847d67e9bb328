// The autopilot: plays SKY WARDEN as a good player does, from what the screen shows, and
// answers through the input a player's keyboard fills.
//
// Each frame it is shown the draw list the game produced (pictures by name, position, size and
// tint; the texts drawn) and the view's corner; it measures speeds by following each picture from
// one frame to the next, plans a short flight that keeps the ship's body clear of bullets and
// enemies, steers the sight over enemies while the fire key is held and launches the volley with
// a second laser key. It never looks inside the game: no entity field, no random stream, no
// GameState. Given a seed, its choices are the same every time.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/assets.hpp"
#include "engine/draw.hpp"
#include "engine/input.hpp"
#include "engine/rng.hpp"

namespace sw::pilot {

// What a picture on the screen is to the player.
enum class Look : uint8_t {
    ignore,  // scenery, effects, the HUD, the ship's own weapons
    ship,
    sight,
    marker,  // a lock placed on a target
    bullet,  // small and fast: keep clear
    body,    // an enemy: keep clear, lock and shoot it
    item,    // worth flying into
    charge,  // the glow of a beam about to fire straight down from it
};

// One picture as the pilot sees it, in view pixels (0..240, 0..400).
struct Seen {
    Look look = Look::ignore;
    int sprite = -1;
    double x = 0, y = 0;    // where the picture stands
    double cx = 0, cy = 0;  // centre of its body
    double hw = 0, hh = 0;  // half extents of its body
    double vx = 0, vy = 0;  // pixels per frame, from the last frame
    bool tracked = false;   // seen last frame too, so its speed is measured
    int sight_on = 0;       // frames the sight has covered it without a lock; counts down off it
};

struct Sight {
    bool ship = false;
    Seen ship_body;
    bool sight = false;  // the lock-on sight is drawn: the ship is in play
    double sight_x = 0, sight_y = 0;
    std::vector<Seen> markers;
    std::vector<Seen> things;  // bullets, bodies and items
    std::vector<std::string> texts;
};

class Pilot {
public:
    Pilot(const SpriteTable& sprites, uint64_t seed);

    // What was drawn last frame; (view_x, view_y) is the view's top-left corner in the room.
    void look(const DrawList& list, double view_x, double view_y);
    // This frame's input, written over the keys the pilot uses (other devices are left alone).
    void act(InputState& in);

    const Sight& sight() const { return now_; }
    Look look_of(int sprite) const;

    // The ship's flight limits and speed, as the ship's own clamp and keys allow.
    static constexpr double left_edge = 5, right_edge = 235, top_edge = 50, bottom_edge = 360, speed = 4;
    // The footer's top in the view: the ships left and the lock gauge sit below it.
    static constexpr double footer_top = 372;

private:
    struct Plan {
        int dir = 0;     // keypad code: 0 none, 8 up, 2 down, 4 left, 6 right, 7 9 1 3 diagonals
        int frames = 0;  // frames the direction is held before stopping
    };
    double plan_cost(const Plan& p, double gx, double gy) const;
    void choose_goal(double& gx, double& gy);
    bool locked(const Seen& body) const;
    void play(InputState& in);
    void screens(InputState& in);

    const SpriteTable& sprites_;
    std::vector<Look> looks_;  // by sprite id
    struct Spawn {
        double x, y, hw, hh;
        uint64_t until;
    };
    std::vector<Spawn> spawns_;  // where bullets appeared lately
    // Frames a point where a bullet appeared stays dangerous: longer than a beam's 15 frames
    // between segments.
    static constexpr uint64_t spawn_memory = 20;
    std::vector<Seen> before_;
    Sight now_;
    Rng rng_;
    uint64_t frame_ = 0;
    int last_markers_ = 0;
    int last_seen_markers_ = 0;
    // Frames the sight may rest on a body before the pilot takes it as one that cannot be locked:
    // longer than a volley's launch (3 frames a lock, 12 locks at most).
    static constexpr int unlockable_after = 45;
    // Frames before such a body is tried again (a boss part may take locks once it fights); long,
    // as wrecks of ground units stand for the whole of a fight that stops the scroll.
    static constexpr int retry_after = 900;
    int since_new_lock_ = 0;
    int launch_wait_ = 0;      // frames before the launch key is pressed again
    int screen_wait_ = 0;      // frames until the next confirm on a screen
    double home_x_ = 120;      // where to wait when nothing is worth chasing
    int home_timer_ = 0;
    int last_dir_ = 0;
    int chase_ = 0;  // frames the current target has been chased without a new lock
    static constexpr int chase_limit = 150;  // two and a half seconds
    int target_sprite_ = -1;   // the body the sight is being taken to
    double target_x_ = 0, target_y_ = 0;
};

// Keypad direction code as a unit step (y grows downward).
void direction_of(int code, double& dx, double& dy);

}  // namespace sw::pilot
