#include "game/enemies/effects.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "game/frame/depths.hpp"
#include "game/frame/game_state.hpp"
#include "game/frame/sound_channels.hpp"

namespace sw::game {

namespace {

constexpr float burst_glow = 0.2f;   // strength of the light-adding pass over a fresh burst

// How big an explosion's light is drawn, how strong it starts, and over how many frames it
// fades: while the fire is fresh.
constexpr BlastLight kill_light{0.6f, 0.55f, 24}, chain_light{1.35f, 0.8f, 24}, bullet_light{0.35f, 0.45f, 24};

// An effect that rides on its owner copies the owner's position while the owner exists.
void ride(Entity& e) {
    if (const Entity* owner = e.ins_id.get()) {
        e.x = owner->x;
        e.y = owner->y;
    }
}

// Whether an explosion is drawn mirrored, taken from numbers it already has (its random start
// angle, or where it went off) so the game's random stream is not drawn on for looks.
int mirror_from(long n) { return (n & 1) ? -1 : 1; }

// An explosion's picture, mirrored as it chose and swelling a little as it burns out; the
// burst frame is laid on a second time in light-adding blend at part strength, so the moment of
// the kill glows over any backdrop. `picture` replaces the entity's own (same frames).
void draw_burst(const Entity& e, int mirror, float grow, int picture, DrawList& out) {
    if (e.spname < 0) return;
    DrawSprite s = e.own_picture();
    if (picture >= 0) s.sprite = picture;
    const float size = 1.0f - grow / 2 + grow * std::min(1.0f, float(e.step) / 30.0f);
    s.xscale = float(mirror) * size;
    s.yscale = size;
    out.push_back({s, false});
    if (s.frame == 0) {
        s.additive = true;
        s.alpha *= burst_glow;
        out.push_back({s, false});
    }
}

}  // namespace

void draw_blast_light(const World& w, const Entity& e, BlastLight light, DrawList& out) {
    const float left = 1.0f - float(e.step) / float(light.frames);
    if (left <= 0) return;
    DrawSprite s;
    s.sprite = w.sprite("spr_bom_light");
    if (s.sprite < 0) return;
    s.x = float(e.x), s.y = float(e.y);
    s.xscale = s.yscale = light.scale;
    s.alpha = light.strength * left * left;
    s.additive = true;
    out.push_back({s, false});
}

// --- Explosions -----------------------------------------------------------------------------

void bom::look(World& w) {
    spname = w.sprite("spr_bom");
    subImage = 0;
    depth = depth::effect;
    rot = w.rng.range_int(0, 359);
    turn = w.rng.range_int(0, 1) == 0 ? 1 : -1;
    mirror = mirror_from(long(rot));
}

void bom::on_create(World& w) {
    look(w);
    play_bom(w, "snd_bom", 10, x);
}

void bom_non::on_create(World& w) { look(w); }

void bom::on_step(World& w) {
    ++step;
    ride(*this);
    rot = wrap_degrees(rot + turn);
    if (step >= 20) subImage = 1;
    if (step >= 30) w.remove(*this);
}

// The bursts a chain throws out are the only explosions that fly by their own speed: they are
// drawn with the large picture and a wide light, so a big wreck goes down in a storm of fire.
void bom::on_draw(const World& w, DrawList& out) const {
    const bool thrown = speed() > 0;
    draw_blast_light(w, *this, thrown ? chain_light : kill_light, out);
    draw_burst(*this, mirror, thrown ? 0.5f : 0.25f, thrown ? w.sprite("spr_bom_l") : -1, out);
}

void bom::fields(FieldList& f) {
    f.add("turn", turn);
    f.add("mirror", mirror);
}

void bom_s::on_create(World& w) {
    spname = w.sprite("spr_bom_s");
    depth = depth::effect;
    mirror = mirror_from(std::lround(x) + std::lround(y));
    play_bom(w, "snd_bom", 10, x);
}

void bom_s::on_draw(const World& w, DrawList& out) const {
    draw_blast_light(w, *this, bullet_light, out);
    draw_burst(*this, mirror, 0.25f, -1, out);
}

void bom_s::on_step(World& w) {
    ++step;
    ride(*this);
    if (step >= 20) subImage = 1;
    if (step >= 30) w.remove(*this);
}

// --- Sparks, puffs and debris -----------------------------------------------------------------

void collision::on_create(World& w) {
    spname = w.sprite("spr_collision");
    depth = depth::effect;
}

void collision::on_step(World& w) {
    ++step;
    if (step >= 5) subImage = 1;
    if (step >= 10) w.remove(*this);
}

void ato::on_create(World& w) {
    spname = w.sprite("spr_ato");
    // Puffs sit under the missile that leaves them.
    depth = depth::enemy_bullet + 10;
}

void ato::on_step(World& w) {
    ++step;
    if (step >= 7) subImage = 1;
    if (step >= 14) subImage = 2;
    if (step >= 21) w.remove(*this);
}

void hahen::on_create(World& w) {
    spname = w.sprite("spr_hahen");
    depth = depth::effect;
    color = colors::black;
    motion_set(w.rng.range_int(60, 120), 2);
    rot = w.rng.range_int(1, 360);
}

void hahen::on_step(World& w) {
    ++step;
    if (step >= 5) gravity = 0.1;
    rot = wrap_degrees(rot + 1);
    if (step % 15 == 0) subImage = subImage == 0 ? 1 : 0;
    if (step >= 2 * fps || y > w.room_bottom() + 10) w.remove(*this);
}

// The plate tumbles as it flies: its width follows a turn about its own length, twelve times
// as fast as its drawn rotation (so from the same start angle), flipping it over about every
// 15 frames, and its height breathes a little with a slower turn; it glows hot at first and
// cools to the black the game draws it in. All of it from `rot` and `step`: nothing is kept.
void hahen::on_draw(const World& w, DrawList& out) const {
    if (spname < 0) return;
    constexpr double deg = std::numbers::pi / 180;
    DrawSprite s = own_picture();
    const double flip = std::cos(rot * 12 * deg);
    s.xscale = float(flip < 0 ? std::min(flip, -0.2) : std::max(flip, 0.2));
    s.yscale = float(0.85 + 0.15 * std::cos(rot * 5 * deg));
    out.push_back({s, false});
    const float heat = 1.0f - float(step) / 50.0f;
    const int hot = w.sprite("spr_hahen_heat");
    if (heat <= 0 || hot < 0) return;
    s.sprite = hot;
    s.color = colors::white;
    s.alpha = heat;
    s.additive = true;
    out.push_back({s, false});
}

void hahen_random::on_create(World&) { visible = false; }

void hahen_random::on_step(World& w) {
    ++step;
    ride(*this);
    if (step % 2 == 0 && step <= 18) w.create<hahen>(x, y);
    if (step >= 20) w.remove(*this);
}

// --- Explosion chains -----------------------------------------------------------------------

void bomMgr::on_create(World& w) {
    visible = false;
    src_x = x;
    src_y = y;
    play_bom(w, "snd_destroy", 10, x);
}

void bomMgr::on_step(World& w) {
    ++step;
    if (count >= total()) return;
    if (step == 1) {
        // Where it was put, should the creator have moved it after making it.
        src_x = x;
        src_y = y;
    }
    bool counter_clockwise = true;
    if (rides_owner()) {
        // Rides on a sinking wreck, and stays at the last known point once the wreck is gone.
        if (const Entity* owner = ins_id.get()) {
            src_x = owner->x;
            src_y = owner->y;
        }
        counter_clockwise = src_x < World::field_width / 2;
    }
    x = src_x;
    y = src_y;
    if ((step - 1) % 5 != 0) return;
    dir = wrap_degrees(dir + (counter_clockwise ? 45 : -45));
    bom_non& b = w.create<bom_non>(x, y);
    b.motion_set(dir, 5);
    ++count;
    // Nothing waits on a chain after its last explosion.
    if (count >= total()) w.remove(*this);
}

void bomMgr::fields(FieldList& f) {
    f.add("count", count);
    f.add("dir", dir);
}

void bomMgrLarge::on_create(World& w) {
    x = World::field_width / 2;
    y = w.room_bottom() - 200;
    bomMgr::on_create(w);
}

void bomMgr03::on_create(World& w) {
    visible = false;
    play_bom(w, "snd_destroy", 10);
}

void bomMgr03::on_step(World& w) {
    // 24-pixel cells from (12, view top + 48): 10 across the field, 16 rows down the view.
    const double bx = 12 + 24 * (count % 10);
    const double by = w.view_top() + 48 + 24 * (count / 10);
    w.create<bom_non>(bx, by);
    if (++count >= 160) w.remove(*this);
}

void bomMgr03::fields(FieldList& f) { f.add("count", count); }

void enemy_destroy::on_create(World& w) {
    w.remove_all(Selector::of_group(group_enemy));
    w.remove(*this);
}

}  // namespace sw::game
