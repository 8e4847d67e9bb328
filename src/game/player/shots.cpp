#include "game/player/shots.hpp"

#include "game/frame/depths.hpp"
#include "game/frame/game_state.hpp"
#include "game/frame/sound_channels.hpp"
#include "game/player/ship.hpp"

namespace sw::game {

namespace {

constexpr int volley_every = 7;      // calls of fire_shot() per volley
constexpr int shot_sound_seconds = 8;  // the gun is heard this long after a (re)start
constexpr double shot_speed = 6;
constexpr double muzzle_y = -15;
constexpr double gun_x[] = {-5, 5};  // the two barrels of the level-2 volley
constexpr double vanish_below_top = 52;

}  // namespace

void shot::on_create(World& w) {
    spname = w.sprite("spr_shot");
    subImage = 0;
    color = colors::white;
    rot = 90;
    depth = depth::shot;
}

void shot::on_step(World& w) {
    // Shots vanish 52 pixels below the top of the view: nothing above that line can be shot.
    if (y <= w.view_top() + vanish_below_top) w.remove(*this);
}

void shot::on_draw(const World&, DrawList& out) const {
    if (spname < 0) return;
    DrawSprite s;
    s.sprite = spname;
    s.frame = int(subImage);
    s.x = float(x);
    s.y = float(y);
    s.rot = 90;  // the picture points up whatever the heading
    s.color = color;
    out.push_back({s, false});
}

void shot_ato::on_create(World& w) {
    spname = w.sprite("spr_shot_ato");
    step = 0;
    subImage = 0;
    depth = depth::player - 1;
}

void shot_ato::on_step(World& w) {
    ++step;
    if (step == 2) subImage = 1;
    if (step >= 3) w.remove(*this);
}

void backshot::on_create(World& w) {
    spname = w.sprite("spr_backshot");
    status = first_image;
    step = 0;
    subImage = 0;
    color = colors::white;
    depth = depth::player + 1;
}

void backshot::on_step(World&) {
    // Image 0 for 4 frames, image 1 for 5: phase 0 hands over within the frame, phase 1 from
    // the next one.
    if (status == first_image) {
        subImage = 0;
        if (++step >= 5) {
            step = 0;
            status = second_image;
        }
    }
    if (status == second_image) {
        subImage = 1;
        if (++step >= 5) {
            step = 0;
            status = first_image;
        }
    }
    if (const Entity* owner = ins_id.get()) {
        x = owner->x;
        y = owner->y;
    }
}

void backshot::on_draw(const World&, DrawList& out) const {
    if (spname < 0) return;
    // Drawn on the ship as it is now: the hit area follows in the step, the picture never lags.
    const Entity* owner = ins_id.get();
    DrawSprite s;
    s.sprite = spname;
    s.frame = int(subImage);
    s.x = float(owner ? owner->x : x);
    s.y = float(owner ? owner->y : y);
    s.color = color;
    out.push_back({s, false});
}

void fire_shot(World& w, player& ship) {
    if (++ship.shot < volley_every) return;
    if (w.exists<player>() && ship.step < shot_sound_seconds * fps) play_sound(w, "snd_shot", 10, ship.x);
    // Every shot_level fires the two-barrel volley: nothing in play raises the level above 2.
    for (double dx : gun_x) {
        const double sx = ship.x + dx, sy = ship.y + muzzle_y;
        shot& s = w.create<shot>(sx, sy);
        s.motion_set(w.rng.range_int(88, 92), shot_speed);
        s.image_angle = s.direction();
        w.create<shot_ato>(sx, sy);
    }
    ship.shot = 0;
}

}  // namespace sw::game
