#include "pilot/pilot.hpp"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace sw::pilot {

namespace {

// Pictures that never hurt and are never worth chasing: the ship's own weapons and companions,
// explosions and sparks, the spawn marker, messages and the screen furniture.
constexpr std::string_view harmless[] = {
    "spr_shot",    "spr_shot_ato", "spr_backshot",   "spr_hlaser",      "spr_hlaser_mid", "spr_hlaser_old",
    "spr_circle",  "spr_long",     "spr_powerup",    "spr_dead",        "spr_bom",        "spr_bom_s",
    "spr_hahen",   "spr_collision", "spr_ato",       "spr_target",      "spr_item_msg",   "spr_ground_wreck",
    "spr_btn",     "spr_btn2",     "spr_btn_st",     "spr_gate01",      "spr_gate02",     "spr_gate_l",
    "spr_gate_r",  "spr_header",   "spr_footer",     "spr_counter",     "spr_pause_btn",  "spr_waku",
    "spr_title_word", "spr_lad2white", "spr_lad2red", "spr_moon",       "spr_ushi",
};

Look classify(const SpriteInfo& info) {
    const std::string_view n = info.name;
    if (n == "spr_player") return Look::ship;
    if (n == "spr_lockon") return Look::sight;
    if (n == "spr_lock") return Look::marker;
    if (n == "spr_item_l" || n == "spr_coin") return Look::item;
    if (n.starts_with("spr_laser_h")) return Look::charge;
    for (std::string_view h : harmless)
        if (n == h) return Look::ignore;
    // A picture that can touch nothing is background, whatever it shows.
    if (info.shape.kind == ShapeKind::None) return Look::ignore;
    if (n.starts_with("spr_bullet")) return Look::bullet;
    return Look::body;
}

// The body of a picture drawn at (x, y): its collision area, scaled; a turning box or a circle
// is taken as the square around it, which is never smaller than what it can touch.
void body_of(const SpriteInfo& info, const DrawSprite& s, Seen& out) {
    const CollisionShape& c = info.shape;
    const double xs = std::abs(s.xscale), ys = std::abs(s.yscale);
    switch (c.kind) {
        case ShapeKind::Box:
            out.cx = s.x + (c.left + c.right) / 2 * s.xscale;
            out.cy = s.y + (c.top + c.bottom) / 2 * s.yscale;
            out.hw = (c.right - c.left) / 2 * xs;
            out.hh = (c.bottom - c.top) / 2 * ys;
            return;
        case ShapeKind::RotBox: {
            const double r = std::hypot(std::max(std::abs(c.left), std::abs(c.right)) * xs,
                                        std::max(std::abs(c.top), std::abs(c.bottom)) * ys);
            out.cx = s.x;
            out.cy = s.y;
            // A long dart seen side-on is thinner than its circle: its true box at this angle.
            const double a = s.rot * 3.14159265358979 / 180;
            const double w = (c.right - c.left) * xs / 2, h = (c.bottom - c.top) * ys / 2;
            out.hw = std::min(r, std::abs(w * std::cos(a)) + std::abs(h * std::sin(a)));
            out.hh = std::min(r, std::abs(w * std::sin(a)) + std::abs(h * std::cos(a)));
            return;
        }
        case ShapeKind::Circle:
            out.cx = s.x + c.cx * s.xscale;
            out.cy = s.y + c.cy * s.yscale;
            out.hw = out.hh = c.radius * std::max(xs, ys);
            return;
        case ShapeKind::None:  // touches nothing: the picture's own size, for what it warns of
            out.cx = s.x + (info.width / 2.0 - info.xorigin) * s.xscale;
            out.cy = s.y + (info.height / 2.0 - info.yorigin) * s.yscale;
            out.hw = info.width / 2.0 * xs;
            out.hh = info.height / 2.0 * ys;
            return;
    }
}

void hold(ButtonState& b, bool down) { down ? InputState::press(b) : InputState::release(b); }

}  // namespace

void direction_of(int code, double& dx, double& dy) {
    constexpr double d = 0.70710678118654752;  // the keys move 4 pixels on the diagonals too
    switch (code) {
        case 8: dx = 0, dy = -1; return;
        case 2: dx = 0, dy = 1; return;
        case 4: dx = -1, dy = 0; return;
        case 6: dx = 1, dy = 0; return;
        case 7: dx = -d, dy = -d; return;
        case 9: dx = d, dy = -d; return;
        case 1: dx = -d, dy = d; return;
        case 3: dx = d, dy = d; return;
        default: dx = 0, dy = 0; return;
    }
}

Pilot::Pilot(const SpriteTable& sprites, uint64_t seed) : sprites_(sprites), rng_(seed) {
    looks_.reserve(size_t(sprites.size()));
    for (int i = 0; i < sprites.size(); ++i) looks_.push_back(classify(sprites.info(i)));
}

Look Pilot::look_of(int sprite) const {
    return sprite >= 0 && size_t(sprite) < looks_.size() ? looks_[size_t(sprite)] : Look::ignore;
}

void Pilot::look(const DrawList& list, double view_x, double view_y) {
    before_ = std::move(now_.things);
    now_ = Sight{};
    for (const DrawCommand& c : list) {
        if (const auto* t = std::get_if<DrawText>(&c.what)) {
            now_.texts.push_back(t->text);
            continue;
        }
        const auto* s = std::get_if<DrawSprite>(&c.what);
        // The HUD is drawn on the glass: not in the play field.
        if (!s || c.screen) continue;
        const Look look = look_of(s->sprite);
        if (look == Look::ignore) continue;
        // Shadows are drawn black and wrecks black or dark grey: none of them can hurt.
        if (s->color == colors::black || s->color == colors::dark_grey) continue;
        Seen seen;
        seen.look = look;
        seen.sprite = s->sprite;
        seen.x = s->x - view_x;
        seen.y = s->y - view_y;
        DrawSprite local = *s;
        local.x = float(seen.x);
        local.y = float(seen.y);
        if (s->part_w >= 0) {
            // A strip of a picture (a boss fading in row by row) is drawn from its top-left
            // corner: the whole body it belongs to stands where the full picture would.
            const SpriteInfo& info = sprites_.info(s->sprite);
            local.x += float((info.xorigin - s->part_left) * s->xscale);
            local.y += float((info.yorigin - s->part_top) * s->yscale);
        }
        body_of(sprites_.info(s->sprite), local, seen);
        // The footer along the bottom shows the ships left and the lock gauge: what lies wholly
        // in it is not in the field (a long hull standing up from below the view still is).
        if (seen.cy - seen.hh >= footer_top) continue;
        switch (look) {
            case Look::ship:
                now_.ship = true;
                now_.ship_body = seen;
                break;
            case Look::sight:
                now_.sight = true;
                now_.sight_x = seen.x;
                now_.sight_y = seen.y;
                break;
            case Look::marker: now_.markers.push_back(seen); break;
            default: now_.things.push_back(seen); break;
        }
    }
    // Speeds: each picture is the nearest one of the same kind seen last frame, if near enough
    // for the fastest bullet to have come from there.
    std::vector<bool> taken(before_.size(), false);
    for (Seen& s : now_.things) {
        double best = 20 * 20;
        size_t pick = before_.size();
        for (size_t i = 0; i < before_.size(); ++i) {
            if (taken[i] || before_[i].sprite != s.sprite) continue;
            // Where it would be now had it kept its speed.
            const double px = before_[i].cx + before_[i].vx, py = before_[i].cy + before_[i].vy;
            const double d = (px - s.cx) * (px - s.cx) + (py - s.cy) * (py - s.cy);
            if (d < best) {
                best = d;
                pick = i;
            }
        }
        if (pick == before_.size()) continue;
        taken[pick] = true;
        s.vx = s.cx - before_[pick].cx;
        s.vy = s.cy - before_[pick].cy;
        s.tracked = true;
        s.sight_on = before_[pick].sight_on;
    }
    // Where bullets come into being, something fires again soon: a beam puts out a segment
    // there every few frames. Those points stay dangerous for a while.
    std::erase_if(spawns_, [&](const Spawn& p) { return p.until < frame_; });
    for (const Seen& s : now_.things)
        if (s.look == Look::bullet && !s.tracked) spawns_.push_back({s.cx, s.cy, s.hw, s.hh, frame_ + spawn_memory});
    // A body the sight has covered for a while without taking a lock is a wreck, a part not
    // fighting yet or something never lockable: the sight stops going for it.
    const int markers = int(now_.markers.size());
    const bool new_lock = markers > last_seen_markers_;
    last_seen_markers_ = markers;
    for (Seen& s : now_.things) {
        if (s.look != Look::body || !now_.sight) continue;
        const bool covered = std::abs(now_.sight_x - s.cx) < s.hw + 8 && std::abs(now_.sight_y - s.cy) < s.hh + 8;
        if (new_lock && covered) s.sight_on = 0;
        else if (covered && ++s.sight_on == unlockable_after) s.sight_on += retry_after;
        else if (!covered && s.sight_on > 0) --s.sight_on;  // worth another look in a while
    }
}

bool Pilot::locked(const Seen& body) const {
    for (const Seen& m : now_.markers)
        if (std::abs(m.x - body.x) < 3 && std::abs(m.y - body.y) < 3) return true;
    return false;
}

void Pilot::choose_goal(double& gx, double& gy) {
    const Seen& ship = now_.ship_body;
    // Wander a little while waiting, so a stream aimed at one spot finds nobody there.
    if (--home_timer_ <= 0) {
        home_x_ = double(rng_.range_int(60, 180));
        home_timer_ = 180;
    }
    gx = home_x_;
    gy = 320;

    // An item is worth more than a kill: lasers make every later fight shorter.
    double best = 1e18;
    for (const Seen& s : now_.things) {
        if (s.look != Look::item || s.cy < 70 || s.cy > 380) continue;
        const double d = std::hypot(s.cx - ship.cx, s.cy - ship.cy);
        if (d < best) {
            best = d;
            gx = s.cx + s.vx * d / speed;
            gy = s.cy + s.vy * d / speed;
        }
    }
    if (best < 1e18) {
        target_sprite_ = -1;
        return;
    }

    // The sight rides 80 pixels ahead of the ship; take it over the nearest enemy not locked
    // yet, lowest first, and keep to one target until it is locked or gone.
    const double sx = now_.sight ? now_.sight_x : ship.x, sy = now_.sight ? now_.sight_y : ship.y - 80;
    std::vector<Seen*> open;
    for (Seen& s : now_.things) {
        if (s.look != Look::body || s.cy < 15 || s.cy > 330 || s.cx < 4 || s.cx > 236) continue;
        const bool big = s.hw * s.hh > 300;  // a big body takes several locks: stay on it
        if ((locked(s) && !big) || s.sight_on >= unlockable_after) continue;
        open.push_back(&s);
    }
    // A sweep: the first target is the one that starts the shortest pass over all the others
    // (nearest next each time), so a row is taken from one end and not from the middle out.
    auto pass_from = [&](const Seen* first) {
        std::vector<bool> done(open.size(), false);
        double length = 0, x = first->cx, y = first->cy;
        for (size_t i = 0; i < open.size(); ++i)
            if (open[i] == first) done[i] = true;
        for (size_t n = 1; n < open.size(); ++n) {
            double near = 1e18;
            size_t next = 0;
            for (size_t i = 0; i < open.size(); ++i) {
                if (done[i]) continue;
                const double d = std::hypot(open[i]->cx - x, open[i]->cy - y);
                if (d < near) {
                    near = d;
                    next = i;
                }
            }
            done[next] = true;
            length += near;
            x = open[next]->cx;
            y = open[next]->cy;
        }
        return length;
    };
    Seen* pick = nullptr;
    best = 1e18;
    for (Seen* s : open) {
        double cost = std::hypot(s->cx - sx, s->cy - sy) + pass_from(s) - 0.4 * s->cy;
        if (s->sprite == target_sprite_ && std::hypot(s->cx - target_x_, s->cy - target_y_) < 16) cost -= 20;
        if (cost < best) {
            best = cost;
            pick = s;
        }
    }
    if (!pick) {
        target_sprite_ = -1;
        return;
    }
    // A target chased for long without a lock is out of reach (walled in by fire, at the edge):
    // leave it for a while like one that cannot be locked.
    const bool same = pick->sprite == target_sprite_ && std::hypot(pick->cx - target_x_, pick->cy - target_y_) < 16;
    chase_ = same && int(now_.markers.size()) <= last_markers_ ? chase_ + 1 : 0;
    if (chase_ > chase_limit) {
        pick->sight_on = unlockable_after + retry_after;
        chase_ = 0;
    }
    target_sprite_ = pick->sprite;
    target_x_ = pick->cx + pick->vx;
    target_y_ = pick->cy + pick->vy;
    const double lead = std::min(20.0, std::hypot(pick->cx - sx, pick->cy - sy) / speed);
    // The sight need only touch a body: under a big one it sits on the lower edge, which keeps
    // the ship as far below it as the lock allows.
    const double reach = std::max(0.0, pick->hh - 6);
    gx = pick->cx + pick->vx * lead;
    gy = std::clamp(pick->cy + reach + pick->vy * lead + 80 + (ship.cy - ship.y), 150.0, 355.0);
}

double Pilot::plan_cost(const Plan& p, double gx, double gy) const {
    constexpr int horizon = 18;
    const Seen& ship = now_.ship_body;
    const double ox = ship.cx - ship.x, oy = ship.cy - ship.y;
    double dx = 0, dy = 0;
    direction_of(p.dir, dx, dy);
    double x = ship.x, y = ship.y;
    double cost = 0, path = 0;
    for (int t = 1; t <= horizon; ++t) {
        if (t <= p.frames) {
            x = std::clamp(x + dx * speed, left_edge, right_edge);
            y = std::clamp(y + dy * speed, top_edge, bottom_edge);
        }
        const double px = x + ox, py = y + oy;
        const double near = 1.0 / (1 + 0.12 * t);  // the far future is only a guess
        for (const Seen& h : now_.things) {
            if (h.look == Look::item) continue;
            if (h.look == Look::charge) {
                // The beam will come straight down from the glow, as wide as the glow's core.
                if (std::abs(h.cx - px) < h.hw / 2 + ship.hw + 3 && py > h.cy - h.hh) cost += 1e5 * near;
                continue;
            }
            double hx = h.cx + h.vx * t, hy = h.cy + h.vy * t;
            double margin = h.look == Look::bullet ? 1.5 + 0.12 * t : 3 + 0.3 * t;
            if (!h.tracked && h.look == Look::bullet) {
                // New this frame: its heading is unknown, so it may be coming at the ship.
                const double d = std::max(1.0, std::hypot(px - h.cx, py - h.cy));
                hx = h.cx + (px - h.cx) / d * 3 * t;
                hy = h.cy + (py - h.cy) / d * 3 * t;
                margin += 2;
            }
            const double gap = std::max(std::abs(hx - px) - h.hw - ship.hw, std::abs(hy - py) - h.hh - ship.hh);
            if (gap < margin) {
                // The ship is lost here. Every frame inside counts, deeper is worse: a body that
                // fades in over the ship leaves it a way out, and this finds the shortest.
                cost += 1e6 * near * (1 + (margin - gap) / 8);
                continue;
            }
            const double close = margin + (h.look == Look::body ? 20 : 12) - gap;
            if (close > 0) cost += close * close * 3 * near;
        }
        for (const Spawn& p : spawns_)
            if (std::abs(p.x - px) < p.hw + ship.hw + 2 && std::abs(p.y - py) < p.hh + ship.hh + 2)
                cost += 1e5 * near;  // worse than a near miss, better than a hit
        path += std::hypot(px - gx, py - gy);
        // Walls leave half the ways out closed.
        if (x < left_edge + 16) cost += (left_edge + 16 - x) * 2 * near;
        if (x > right_edge - 16) cost += (x - right_edge + 16) * 2 * near;
        if (y > bottom_edge - 12) cost += (y - bottom_edge + 12) * 2 * near;
        if (y < top_edge + 40) cost += (top_edge + 40 - y) * near;
    }
    cost += path / horizon * 2;
    return cost;
}

void Pilot::play(InputState& in) {
    double gx = 0, gy = 0;
    choose_goal(gx, gy);

    Plan best{};
    double best_cost = 1e300;
    for (int dir : {0, 8, 2, 4, 6, 7, 9, 1, 3})
        for (int frames : {2, 5, 9, 18}) {
            if (dir == 0 && frames != 18) continue;
            const Plan p{dir, frames};
            double c = plan_cost(p, gx, gy);
            if (dir != last_dir_) c += 1;  // no dithering between two equal ways
            if (c < best_cost) {
                best_cost = c;
                best = p;
            }
        }
    last_dir_ = best.dir;

    const int d = best.dir;
    hold(in.keys[vk::up], d == 8 || d == 7 || d == 9);
    hold(in.keys[vk::down], d == 2 || d == 1 || d == 3);
    hold(in.keys[vk::left], d == 4 || d == 7 || d == 1);
    hold(in.keys[vk::right], d == 6 || d == 9 || d == 3);

    // Z fires and locks while held; X, a laser key that does not fire, launches the volley.
    hold(in.keys[vk::z], true);
    const int markers = int(now_.markers.size());
    if (markers > last_markers_) since_new_lock_ = 0;
    else ++since_new_lock_;
    last_markers_ = markers;
    bool more = false;  // an enemy still to lock near where the sight is going
    for (const Seen& s : now_.things)
        if (s.look == Look::body && !locked(s) && s.sight_on < unlockable_after && s.cy > 15 && s.cy < 330) more = true;
    if (launch_wait_ > 0) --launch_wait_;
    const bool launch = markers > 0 && launch_wait_ == 0 && (since_new_lock_ >= 40 || (!more && since_new_lock_ >= 2));
    hold(in.keys[vk::x], launch);
    if (launch) launch_wait_ = 30;  // the volley leaves over the next frames: one press is enough
}

void Pilot::screens(InputState& in) {
    for (int k : {vk::up, vk::down, vk::left, vk::right, vk::x}) hold(in.keys[size_t(k)], false);
    last_markers_ = 0;
    since_new_lock_ = 0;
    // Screens wait for a confirm: one tap of Z every half second, held for one frame.
    if (screen_wait_ > 0) {
        --screen_wait_;
        hold(in.keys[vk::z], false);
        return;
    }
    const bool something_to_confirm = !now_.texts.empty() || !now_.ship;
    hold(in.keys[vk::z], something_to_confirm);
    screen_wait_ = 30;
}

void Pilot::act(InputState& in) {
    ++frame_;
    if (now_.ship && now_.sight) play(in);
    else screens(in);
}

}  // namespace sw::pilot
