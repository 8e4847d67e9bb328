/*
 * Runs a game world: it owns the entities, steps them through a fixed order of events each frame,
 * detects collisions and collects what to draw. all_ owns the entities, while the kind lists,
 * group lists and slot table hold plain pointers to them, so a removal marks the entity dead and
 * sweep later unlists and frees it. Until then, queries skip dead and frozen members as they walk.
 * Collision shapes come from an entity's position, scale, angle and sprite, and are cached by slot
 * during the collision phase. Room changes asked for during a step wait in pending_room_ until its
 * end.
 */
#include "engine/world.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <stdexcept>

#include "engine/path.hpp"

namespace sw {

// The kind lists are sized here once, so kinds must be registered before the world is made.
World::World(const KindRegistry& kinds, std::vector<RoomInfo> rooms, const SpriteTable& sprites, AudioOut& audio,
             uint64_t seed)
    : rng(seed), kinds_(kinds), rooms_(std::move(rooms)), sprites_(sprites), audio_(audio) {
    // room_height and view_top index rooms_ without a check, so there has to be at least one room.
    if (rooms_.empty()) rooms_.push_back({"<empty>", 0, 8000});
    by_kind_.resize(kinds_.size());
    by_group_.resize(group_count);
    scene.view_y = float(view_top());
}

int World::sprite(std::string_view name) const {
    const int id = sprites_.find(name);
    if (id < 0) report_unknown("picture", name);
    return id;
}

int World::font(std::string_view name) const {
    const int id = sprites_.find_font(name);
    if (id < 0) report_unknown("font", name);
    return id;
}

int World::tile_map(std::string_view name) const {
    const int id = sprites_.find_tile_map(name);
    if (id < 0) report_unknown("tile map", name);
    return id;
}

// create throws on kind 0, so check the result before passing it on.
KindId World::kind_named(std::string_view name) const {
    const KindId k = kinds_.find(name);
    if (k == 0) report_unknown("kind", name);
    return k;
}

bool World::sound_named(std::string_view name) const {
    const bool known = audio_.knows(name);
    if (!known) report_unknown("sound", name);
    return known;
}

void World::report_unknown(std::string_view what, std::string_view name) const {
    std::string key = std::string(what) + " " + std::string(name);
    // The key joins category and name, so a font and a picture of the same name are reported
    // separately. reported_names_ is mutable to let the const lookups record here.
    if (reported_names_.count(key)) return;
    reported_names_.insert(key);
    const std::string line = "skywarden: no " + std::string(what) + " named '" + std::string(name) + "'";
    if (name_report_)
        name_report_(line);
    else
        std::fprintf(stderr, "%s\n", line.c_str());
}

World::~World() {
    // No destroy events at shutdown: the game is simply gone.
    for (auto& e : all_) e->alive_ = false;
}

// The reference stays good while all_ grows, because each entity has its own heap allocation; it
// ends when a sweep frees a removed entity.
Entity& World::create(KindId kind, double x, double y) {
    if (kind == 0 || kind >= kinds_.size()) throw std::logic_error("create: unregistered kind");
    const KindInfo& info = kinds_.info(kind);
    std::unique_ptr<Entity> owned = info.make();
    Entity& e = *owned;
    e.world_ = this;
    e.kind_ = kind;
    e.id_ = next_id_++;
    // phase skips entities born in the current frame; the motion loop in step has no such test.
    e.born_frame_ = frame_;
    e.persistent = info.persistent;
    e.x = e.xprevious = e.xstart = x;
    e.y = e.yprevious = e.ystart = y;
    uint32_t slot;
    if (!free_slots_.empty()) {
        // release already raised this slot's generation, so a Ref to the former occupant no longer
        // matches: one holding generation 1 finds 2 here.
        slot = free_slots_.back();
        free_slots_.pop_back();
    } else {
        slot = uint32_t(slots_.size());
        slots_.push_back({});
    }
    slots_[slot].entity = &e;
    e.slot_ = slot;
    e.gen_ = slots_[slot].gen;
    all_.push_back(std::move(owned));
    by_kind_[kind].push_back(&e);
    for (int g = 0; g < group_count; ++g)
        if (info.groups & (1u << g)) by_group_[size_t(g)].push_back(&e);
    // Runs last, when the entity is already listed and has its slot, so the event can find it by
    // query, make other entities or remove it.
    e.on_create(*this);
    return e;
}

// Raising the generation cuts off existing Refs at once, and the slot may be reused before the
// dead entity is freed. The lists keep the dead pointer until sweep, so walks in progress keep
// their indices.
void World::release(Entity& e) {
    if (!e.alive_) return;
    e.alive_ = false;
    Slot& s = slots_[e.slot_];
    s.entity = nullptr;
    ++s.gen;
    free_slots_.push_back(e.slot_);
    dirty_ = true;
}

void World::remove(Entity& e) {
    if (!e.alive_) return;
    // Released before the event, so on_destroy no longer finds the entity in queries, and a nested
    // remove of it returns at once instead of running the event twice.
    release(e);
    e.on_destroy(*this);
}

// The list may hold dead and frozen entities, which callers must filter. A group takes precedence
// over a kind and must be a single bit; kind 0 or one out of range gives the empty list.
const std::vector<Entity*>& World::list_of(Selector s) const {
    if (s.group != group_none) {
        for (int g = 0; g < group_count; ++g)
            if (s.group == (1u << g)) return by_group_[size_t(g)];
        throw std::logic_error("selector: one group at a time");
    }
    if (s.kind == 0 || s.kind >= by_kind_.size()) return empty_list_;
    return by_kind_[s.kind];
}

Entity* World::first(Selector s) const {
    for (Entity* e : list_of(s))
        if (e->alive_ && e->active_) return e;
    return nullptr;
}

int World::count(Selector s) const {
    int n = 0;
    for (Entity* e : list_of(s))
        if (e->alive_ && e->active_) ++n;
    return n;
}

void World::remove_all(Selector s) {
    // Frozen entities are passed over, and those that destroy events create during the walk stay.
    each(s, [&](Entity& e) { remove(e); });
}

int World::room_index(std::string_view name) const {
    for (size_t i = 0; i < rooms_.size(); ++i)
        if (rooms_[i].name == name) return int(i);
    return -1;
}

// This sweeps at once, so it must not be called from an event, where it would free entities the
// frame is still walking; use goto_room there.
void World::start(int room) { enter_room(room); }

void World::enter_room(int room) {
    // Checked before anything changes. next_room in the last room asks for an index that ends
    // here.
    if (room < 0 || room >= int(rooms_.size())) throw std::out_of_range("no such room");
    // Entities that are not persistent go without destroy events, even frozen ones.
    for (auto& e : all_)
        if (e->alive_ && !e->persistent) release(*e);
    sweep();
    room_ = room;
    // Cleared before the setup and the controller run, so a goto_room made by either is kept for
    // the end of the next step.
    pending_room_ = -1;
    scene.view_x = 0;
    scene.view_y = float(view_top());
    if (room_setup_) room_setup_(*this, room_);
    const KindId controller = rooms_[size_t(room_)].controller;
    if (controller != 0) create(controller, 0, 0);
}

void World::deactivate_all_except(const Entity* keep) {
    frozen_frame_ = frame_;
    for (auto& e : all_)
        if (e->alive_ && e.get() != keep) e->active_ = false;
}

// Suppose one entity freezes the rest in its step on frame 10 and thaws them in its step on frame
// 50. Entities before it in all_ had their step on frame 10 and those after it get theirs on frame
// 50. Motion, collisions and end steps then run on frame 50, so none of these is doubled or lost.
void World::reactivate_all() {
    for (auto& e : all_) {
        // Made on the frame of the freeze, it never had that frame's move: it has it on the
        // frame of the thaw and its first events on the next one, as if no pause had come.
        if (!e->active_ && e->born_frame_ == frozen_frame_) e->born_frame_ = frame_;
        e->active_ = true;
    }
}

void World::sweep() {
    if (!dirty_) return;
    auto dead = [](Entity* e) { return !e->alive_; };
    // The lists go first: their test reads alive_ through the pointers, which would dangle once
    // all_ frees the entities. erase_if keeps the remaining order, so creation order survives.
    for (auto& list : by_kind_) std::erase_if(list, dead);
    for (auto& list : by_group_) std::erase_if(list, dead);
    std::erase_if(all_, [](const std::unique_ptr<Entity>& e) { return !e->alive_; });
    dirty_ = false;
}

// ----------------------------------------------------------------------------------------------
// The frame cycle.

template <class F>
void World::phase(F&& f) {
    // The count is fixed and the walk goes by index, because an event may create entities and make
    // all_ reallocate.
    const size_t n = all_.size();
    for (size_t i = 0; i < n; ++i) {
        Entity* e = all_[i].get();
        // Entities made during this frame take their first events on the next one.
        if (e->alive_ && e->active_ && e->born_frame_ != frame_) f(*e);
    }
}

void World::step() {
    // Raised first, so entities made between steps, with the old number, take part in this one.
    ++frame_;
    phase([&](Entity& e) { e.on_begin_step(*this); });
    phase([&](Entity& e) {
        for (int i = 0; i < int(e.alarm.size()) && e.alive_; ++i) {
            // An alarm set to 3 during a step on frame 10 fires on frame 13; zero or less is idle.
            // Alarms run in index order, so if alarm 0 sets alarm 1 to 1, that one fires in the
            // same frame.
            if (e.alarm[size_t(i)] > 0 && --e.alarm[size_t(i)] == 0) {
                // Set to idle before the event, so the handler can set the same alarm again.
                e.alarm[size_t(i)] = -1;
                e.on_alarm(*this, i);
            }
        }
    });
    phase([&](Entity& e) { run_pointer_events(e); });
    phase([&](Entity& e) { e.on_step(*this); });
    {
        // Not a phase call, because entities made earlier in this frame do move: a shot created at
        // y 100 with vspeed -5 is at 95 when collisions run.
        const size_t n = all_.size();
        for (size_t i = 0; i < n; ++i) {
            Entity* e = all_[i].get();
            if (e->alive_ && e->active_) move(*e);
        }
    }
    run_collisions();
    phase([&](Entity& e) { e.on_end_step(*this); });
    scene.advance();
    if (pending_room_ >= 0) enter_room(pending_room_);
    // enter_room has swept already; this catches ordinary removals and whatever the room setup or
    // controller removed.
    sweep();
}

void World::move(Entity& e) {
    e.xprevious = e.x;
    e.yprevious = e.y;
    // Gravity changes the speed before it is applied below, so it already counts in this frame's
    // movement.
    if (e.gravity != 0) e.motion_add(e.gravity_direction, e.gravity);
    if (e.path_) {
        const double len = e.path_->length();
        const PathPoint here = e.path_->at(e.path_position);
        // Position runs from 0 to 1 along the path, and the point's speed is a percentage. With
        // path_speed 4, a point speed of 50 and length 200, a frame adds 4 * 0.5 / 200 = 0.01.
        if (len > 0) e.path_position += e.path_speed * (here.speed / 100) / len;
        bool done = false;
        if (e.path_position >= 1) {
            // The overshoot is carried over: from 1.03, restart goes on at 0.03 and reverse at
            // 0.97 with the speed negated.
            switch (e.path_end_action_) {
                case PathEnd::stop: e.path_position = 1; done = true; break;
                case PathEnd::restart: e.path_position -= 1; break;
                case PathEnd::reverse: e.path_position = 2 - e.path_position; e.path_speed = -e.path_speed; break;
            }
        } else if (e.path_position <= 0 && e.path_speed < 0) {
            // Reached only when moving backwards, so a path waiting at 0 does not end. Here
            // reverse turns -0.02 into 0.02.
            switch (e.path_end_action_) {
                case PathEnd::stop: e.path_position = 0; done = true; break;
                case PathEnd::restart: e.path_position += 1; break;
                case PathEnd::reverse: e.path_position = -e.path_position; e.path_speed = -e.path_speed; break;
            }
        }
        const PathPoint p = e.path_->at(e.path_position);
        // The position is set afresh from the path each frame, so the hspeed and vspeed added
        // below shift the entity off the path without building up.
        e.x = p.x + e.path_xoff_;
        e.y = p.y + e.path_yoff_;
        if (done) e.path_ = nullptr;
    }
    e.x += e.hspeed_;
    e.y += e.vspeed_;
}

void World::run_pointer_events(Entity& e) {
    const PointerState& p = input.pointer[0];
    if (!p.left.pressed && !p.left.held && !p.left.released) return;
    // Pointer coordinates are relative to the view; adding its corner gives room coordinates. The
    // hit test is made once, so a press handler that moves the entity does not stop a release in
    // the same frame.
    const double px = scene.view_x + p.x, py = scene.view_y + p.y;
    if (!pointer_over(e, px, py)) return;
    const PointerEvent base{PointerAction::pressed, float(px), float(py)};
    if (p.left.pressed) {
        PointerEvent ev = base;
        e.on_pointer(*this, ev);
    }
    if (p.left.held && e.alive_) {
        PointerEvent ev = base;
        ev.action = PointerAction::held;
        e.on_pointer(*this, ev);
    }
    if (p.left.released && e.alive_) {
        PointerEvent ev = base;
        ev.action = PointerAction::released;
        e.on_pointer(*this, ev);
    }
}

void World::draw(DrawList& out) const {
    std::vector<const Entity*> order;
    order.reserve(all_.size());
    for (const auto& e : all_)
        if (e->alive_ && e->active_ && e->visible) order.push_back(e.get());
    // Stable, so at equal depth the entity created later is drawn later, on top.
    std::stable_sort(order.begin(), order.end(), [](const Entity* a, const Entity* b) { return a->depth > b->depth; });
    for (const Entity* e : order) e->on_draw(*this, out);
}

// ----------------------------------------------------------------------------------------------
// Collision shapes.

void World::on_collision(Selector self, Selector other, CollisionHandler handler) {
    // run_collisions keeps a reference into this vector while handlers run, so pairs must not be
    // registered from a handler.
    collisions_.push_back({self, other, std::move(handler)});
}

namespace {

struct Vec {
    double x, y;
};

// A shape placed in the room: an oriented box (centre, half sizes, axes) or a circle.
struct Placed {
    bool circle = false;
    Vec c{0, 0};
    double hw = 0, hh = 0;  // box half sizes
    Vec ax{1, 0}, ay{0, 1};  // box axes (unit)
    double r = 0;
    double minx = 0, miny = 0, maxx = 0, maxy = 0;  // bounding box
};

// A mask of 0 or more replaces the entity's own sprite as the source of the shape. False means
// there is no shape to test. Any field newly read here must also go into ShapeKey, or the cache
// will return outdated shapes.
bool place(const SpriteTable& sprites, const Entity& e, Placed& out) {
    out = Placed{};  // the cache places into an entry another shape may have filled before
    const int id = e.mask >= 0 ? e.mask : e.spname;
    if (id < 0 || id >= sprites.size()) return false;
    const CollisionShape& s = sprites.info(id).shape;
    if (s.kind == ShapeKind::None) return false;
    // A fresh placement: the cache reuses `out` for whatever entity takes the slot next, and an
    // unturned box must not keep the axes of a turned one placed there before.
    out = Placed{};
    const double xs = e.image_xscale, ys = e.image_yscale;
    if (s.kind == ShapeKind::Circle) {
        out.circle = true;
        out.c = {e.x + s.cx * xs, e.y + s.cy * ys};
        // The larger scale is used so the shape stays a circle: radius 5 scaled 2 by 1 becomes 10.
        out.r = s.radius * std::max(std::abs(xs), std::abs(ys));
        out.minx = out.c.x - out.r;
        out.maxx = out.c.x + out.r;
        out.miny = out.c.y - out.r;
        out.maxy = out.c.y + out.r;
        return true;
    }
    // Box edges are inclusive pixel columns: a box from left to right covers right - left + 1.
    double l = s.left * xs, r = (s.right + 1) * xs, t = s.top * ys, b = (s.bottom + 1) * ys;
    // A negative scale mirrors the box and swaps its edges: 0 to 16 at scale -1 gives 0 and -16,
    // and the half sizes must not be negative.
    if (l > r) std::swap(l, r);
    if (t > b) std::swap(t, b);
    const Vec local_c{(l + r) / 2, (t + b) / 2};
    out.hw = (r - l) / 2;
    out.hh = (b - t) / 2;
    double angle = s.kind == ShapeKind::RotBox ? e.image_angle : 0;
    if (angle == 0) {
        out.c = {e.x + local_c.x, e.y + local_c.y};
    } else {
        // Counter-clockwise on screen, with y down.
        const double rad = angle * std::numbers::pi / 180;
        const double cs = std::cos(rad), sn = std::sin(rad);
        out.ax = {cs, -sn};
        out.ay = {sn, cs};
        // The box centre turns about the entity's origin. At 90 degrees ax is (0, -1), so a centre
        // 10 to the right ends up 10 above.
        out.c = {e.x + local_c.x * out.ax.x + local_c.y * out.ay.x, e.y + local_c.x * out.ax.y + local_c.y * out.ay.y};
    }
    // Half sizes of the upright box around the turned one: 8 by 2 at 90 degrees gives ex 2 and ey
    // 8.
    const double ex = std::abs(out.ax.x) * out.hw + std::abs(out.ay.x) * out.hh;
    const double ey = std::abs(out.ax.y) * out.hw + std::abs(out.ay.y) * out.hh;
    out.minx = out.c.x - ex;
    out.maxx = out.c.x + ex;
    out.miny = out.c.y - ey;
    out.maxy = out.c.y + ey;
    return true;
}

double dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y; }

// Separating axis test: two rectangles are apart exactly when their projections on one of the four
// side directions do not overlap. Touching does not count: unturned boxes 16 wide with centres 16
// apart miss, since 16 >= 8 + 8.
bool box_box(const Placed& a, const Placed& b) {
    const Vec d{b.c.x - a.c.x, b.c.y - a.c.y};
    const Vec axes[4] = {a.ax, a.ay, b.ax, b.ay};
    for (const Vec& n : axes) {
        const double ra = a.hw * std::abs(dot(a.ax, n)) + a.hh * std::abs(dot(a.ay, n));
        const double rb = b.hw * std::abs(dot(b.ax, n)) + b.hh * std::abs(dot(b.ay, n));
        if (std::abs(dot(d, n)) >= ra + rb) return false;
    }
    return true;
}

// Clamping the circle's centre to the box, in the box's own axes, gives the nearest point of the
// box. With half width 8 and radius 5, a centre 12 to the side leaves 4 and hits; at 13 it leaves
// 5 and misses.
bool box_circle(const Placed& box, const Placed& c) {
    const Vec d{c.c.x - box.c.x, c.c.y - box.c.y};
    const double lx = std::clamp(dot(d, box.ax), -box.hw, box.hw);
    const double ly = std::clamp(dot(d, box.ay), -box.hh, box.hh);
    const double px = dot(d, box.ax) - lx, py = dot(d, box.ay) - ly;
    return px * px + py * py < c.r * c.r;
}

bool shapes_overlap(const Placed& pa, const Placed& pb) {
    // Cheap rejection by bounding boxes, with the same rule that touching is no overlap.
    if (pa.maxx <= pb.minx || pb.maxx <= pa.minx || pa.maxy <= pb.miny || pb.maxy <= pa.miny) return false;
    if (pa.circle && pb.circle) {
        const double dx = pa.c.x - pb.c.x, dy = pa.c.y - pb.c.y, rr = pa.r + pb.r;
        return dx * dx + dy * dy < rr * rr;
    }
    if (pa.circle) return box_circle(pb, pa);
    if (pb.circle) return box_circle(pa, pb);
    return box_box(pa, pb);
}

// Everything a placed shape depends on besides the sprite table.
struct ShapeKey {
    double x = 0, y = 0, angle = 0, xs = 1, ys = 1;
    int sprite = -1;
    bool operator==(const ShapeKey&) const = default;
};

ShapeKey key_of(const Entity& e) {
    return {e.x, e.y, e.image_angle, e.image_xscale, e.image_yscale, e.mask >= 0 ? e.mask : e.spname};
}

}  // namespace

struct World::ShapeCache {
    struct Entry {
        uint64_t frame = 0;  // the frame the entry was made in; 0 never
        uint64_t epoch = 0;  // handler calls in that frame when it was last known good
        const Entity* e = nullptr;
        ShapeKey key;
        bool has = false;  // false: the entity has no collision shape
        Placed shape;
    };
    std::vector<Entry> by_slot;
    // Handler calls so far: between two calls no code runs, so nothing can have moved.
    uint64_t epoch = 0;

    // The shape of `e` now, placed once per frame unless the entity moved or changed its
    // picture meanwhile (only a collision handler can do either). Null when it has none. The
    // pointer holds until the next handler call.
    const Placed* get(const SpriteTable& sprites, const Entity& e, uint32_t slot, uint64_t frame) {
        if (slot >= by_slot.size()) by_slot.resize(size_t(slot) + 64);
        Entry& c = by_slot[slot];
        if (c.frame == frame && c.e == &e && c.epoch == epoch) return c.has ? &c.shape : nullptr;
        const ShapeKey k = key_of(e);
        // The entity is compared too, because a handler can free a slot and a new entity can take
        // it within the frame. If only the epoch differs, the placed shape is kept and stamped as
        // current.
        if (c.frame != frame || c.e != &e || !(c.key == k)) {
            c.frame = frame;
            c.e = &e;
            c.key = k;
            c.has = place(sprites, e, c.shape);
        }
        c.epoch = epoch;
        return c.has ? &c.shape : nullptr;
    }
};

// When both selectors cover the same entities, an overlapping couple is handled twice, once from
// each side. Entities made by a handler are not walked as self for the current pair, but can be
// met as other by later ones and take part fully in later pairs.
void World::run_collisions() {
    if (!shapes_) shapes_ = std::make_unique<ShapeCache>();
    ShapeCache& cache = *shapes_;
    if (cache.by_slot.size() < slots_.size()) cache.by_slot.resize(slots_.size() + 64);
    for (size_t p = 0; p < collisions_.size(); ++p) {
        const CollisionPair& pair = collisions_[p];
        // The list object stays put while entities are made (only its storage may move).
        const std::vector<Entity*>& others = list_of(pair.other);
        each(pair.self, [&](Entity& a) {
            const Placed* pa = cache.get(sprites_, a, a.slot_, frame_);
            const size_t n = others.size();
            // Stops as soon as a handler removes or freezes `a` or takes away its shape.
            for (size_t j = 0; pa && j < n && a.alive_ && a.active_; ++j) {
                Entity* b = others[j];
                if (b == &a || !b->alive_ || !b->active_) continue;
                const Placed* pb = cache.get(sprites_, *b, b->slot_, frame_);
                if (!pb || !shapes_overlap(*pa, *pb)) continue;
                pair.handler(*this, a, *b);
                // Makes each cached shape suspect, so its next lookup compares the key again.
                ++cache.epoch;
                // The handler may have moved `a`, or made entities that grew the cache.
                pa = cache.get(sprites_, a, a.slot_, frame_);
            }
        });
    }
}

// Places both shapes anew, so it holds for current positions at any time, also outside the
// collision phase. It does not look at alive_ or active_.
bool World::overlaps(const Entity& a, const Entity& b) const {
    Placed pa, pb;
    if (!place(sprites_, a, pa) || !place(sprites_, b, pb)) return false;
    return shapes_overlap(pa, pb);
}

bool World::contains_point(const Entity& e, double px, double py) const {
    Placed p;
    if (!place(sprites_, e, p)) return false;
    if (p.circle) {
        const double dx = px - p.c.x, dy = py - p.c.y;
        // The edge counts as inside here, unlike in shapes_overlap.
        return dx * dx + dy * dy <= p.r * p.r;
    }
    const Vec d{px - p.c.x, py - p.c.y};
    return std::abs(dot(d, p.ax)) <= p.hw && std::abs(dot(d, p.ay)) <= p.hh;
}

bool World::pointer_over(const Entity& e, double px, double py) const {
    const int id = e.mask >= 0 ? e.mask : e.spname;
    if (id < 0 || id >= sprites_.size()) return false;
    const SpriteInfo& info = sprites_.info(id);
    if (info.shape.kind != ShapeKind::None) return contains_point(e, px, py);
    // The picture's rectangle around its origin, not turned by any angle. Width 32 with xorigin 16
    // covers offsets from -16 up to but not including 16.
    double l = -info.xorigin * e.image_xscale, r = (info.width - info.xorigin) * e.image_xscale;
    double t = -info.yorigin * e.image_yscale, b = (info.height - info.yorigin) * e.image_yscale;
    if (l > r) std::swap(l, r);
    if (t > b) std::swap(t, b);
    const double dx = px - e.x, dy = py - e.y;
    return dx >= l && dx < r && dy >= t && dy < b;
}

Entity* World::first_overlapping(const Entity& e, Selector s) const {
    // Members are tried in creation order, so of several overlapping ones the oldest is returned.
    for (Entity* o : list_of(s))
        if (o != &e && o->alive_ && o->active_ && overlaps(e, *o)) return o;
    return nullptr;
}

// ----------------------------------------------------------------------------------------------
// Entity pieces that need the world.

void Entity::path_start(const Path& path, double speed, PathEnd end, bool absolute) {
    // Only the address is kept, so the path must outlive the entity's use of it. An empty path
    // ends any current one.
    path_ = path.empty() ? nullptr : &path;
    path_speed = speed;
    path_end_action_ = end;
    // A negative speed travels backwards, so it starts from the far end.
    path_position = speed < 0 ? 1 : 0;
    if (!path_) return;
    if (absolute) {
        path_xoff_ = path_yoff_ = 0;
    } else {
        const PathPoint p = path.at(path_position);
        // Shifts the path so its starting point falls where the entity stands: at x 100 with a
        // path starting at 40, the offset is 60.
        path_xoff_ = x - p.x;
        path_yoff_ = y - p.y;
    }
}

DrawSprite Entity::own_picture() const {
    DrawSprite s;
    s.sprite = spname;
    // subImage may be fractional; 2.9 still shows frame 2.
    s.frame = int(std::floor(subImage));
    s.x = float(x);
    s.y = float(y);
    s.rot = float(rot);
    s.color = color;
    s.alpha = float(alpha);
    return s;
}

void Entity::draw_self(const World&, DrawList& out) const {
    if (spname >= 0) out.push_back({own_picture(), false});
}

void Entity::on_draw(const World& w, DrawList& out) const { draw_self(w, out); }

}  // namespace sw
