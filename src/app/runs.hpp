// Runs played by the autopilot, watched from outside: the soak test, the long soak and the
// balance report all play through here, and the sim and the window use its driver.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets.hpp"
#include "engine/draw.hpp"
#include "engine/world.hpp"
#include "pilot/pilot.hpp"

namespace sw::app {

// The pilot wired to a world: before each step it is shown what the last frame drew and fills
// that frame's input.
class PilotDriver {
public:
    PilotDriver(const SpriteTable& sprites, uint64_t seed) : pilot_(sprites, seed) {}
    void before_step(World& w);
    const pilot::Pilot& pilot() const { return pilot_; }

private:
    pilot::Pilot pilot_;
    DrawList list_;
};

struct RunSetup {
    std::string room = "rm_stage01";
    int mode = 1;  // 1 EASY, 2 NORMAL, 3 HARD
    uint64_t seed = 1;
    uint64_t frames = 20000;  // the budget
    int lives = 3;
    int continues = 0;
    // Per frame, the chance of a random extra key, stick or pointer event on top of the pilot's.
    double noise = 0;
};

// What a run showed. Frames are counted from the area's start.
struct RunReport {
    std::string end_room;
    bool cleared = false;    // left the area for the next one (or the caravan reached its time-up)
    bool game_over = false;
    bool budget = false;     // still playing when the budget ran out
    uint64_t frames = 0;
    uint64_t clear_frame = 0;
    int ships_lost = 0;
    std::vector<uint64_t> losses;  // the frames on which a ship was lost
    int kills_laser = 0, kills_shot = 0;
    int bullets_most = 0;
    double bullets_mean = 0;
    uint64_t quiet_longest = 0;  // frames in play with no enemy and no bullet in the view
    int entities_most = 0;
    int entities_first = 0, entities_last = 0;  // counts on the first and the last frame
    std::string fault;       // the first broken rule seen: a position or speed that is not finite
    uint64_t hash = 0;       // of the final state: every entity and GameState
};

// Plays one run from a fresh world. `sprites` comes from the art built once per process.
RunReport play_run(const RunSetup& setup, const SpriteTable& sprites);

// The rooms the soak and the balance report go through, in the game's order.
std::vector<std::string> soak_rooms();

}  // namespace sw::app
