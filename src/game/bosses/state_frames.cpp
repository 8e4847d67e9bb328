/*
 * Adds one part's picture to the draw list, swapping the red or dark grey tint for a frame of its
 * own where the caller names one.
 */
#include "game/bosses/state_frames.hpp"

namespace sw::game {

void draw_by_state(const Entity& e, DrawList& out, StateFrames frames) {
    if (e.spname < 0) return;
    DrawSprite s;
    s.sprite = e.spname;
    s.frame = int(e.subImage);
    s.x = float(e.x);
    s.y = float(e.y);
    s.rot = float(e.rot);
    s.color = e.color;
    s.alpha = float(e.alpha);
    // Frame 0 counts as given: the ring boss core passes dead = 0 and gets that frame, while a
    // negative number keeps the tint.
    if (e.color == colors::red && frames.red >= 0) {
        s.frame = frames.red;
        s.color = colors::white;
    } else if (e.color == colors::dark_grey && frames.dead >= 0) {
        s.frame = frames.dead;
        s.color = colors::white;
    }
    out.push_back({s, false});
}

}  // namespace sw::game
