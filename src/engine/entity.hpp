// The entity: the generic fields every kind of the game shares, its motion fields, and its
// events. Kinds are subclasses named as the game names them.
#pragma once
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "engine/draw.hpp"
#include "engine/reflect.hpp"

namespace sw {

class World;
class Entity;
class Path;

using KindId = uint16_t;

// A handle on an entity that reads as none once the entity is removed (or frozen).
// Never keep a raw pointer to an entity across frames; keep a Ref.
template <class T = Entity>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(const T* e);  // NOLINT: a Ref is made from the entity it names
    template <class U>
    Ref(const Ref<U>& other) : world_(other.world_), slot_(other.slot_), gen_(other.gen_) {
        static_assert(std::is_base_of_v<T, U>);
    }

    // The entity, or nullptr when it is gone (or frozen by a pause).
    T* get() const;
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool is_none() const { return get() == nullptr; }
    // Same entity, whether or not it still exists.
    template <class U>
    bool same(const Ref<U>& o) const { return world_ == o.world_ && slot_ == o.slot_ && gen_ == o.gen_; }
    bool refers_to(const Entity* e) const;
    void reset() { *this = Ref(); }
    // Only for kinds that know T is right (kind-wide queries checked the kind).
    template <class U>
    Ref<U> cast() const {
        Ref<U> r;
        r.world_ = world_;
        r.slot_ = slot_;
        r.gen_ = gen_;
        return r;
    }

private:
    template <class U>
    friend class Ref;
    World* world_ = nullptr;
    uint32_t slot_ = 0;
    uint32_t gen_ = 0;
};

enum class PathEnd : uint8_t { stop, restart, reverse };

class Entity {
public:
    virtual ~Entity() = default;
    Entity() = default;
    Entity(const Entity&) = delete;
    Entity& operator=(const Entity&) = delete;

    // --- Position and the runtime's motion ---------------------------------------------------
    double x = 0, y = 0;
    double xprevious = 0, yprevious = 0;
    double xstart = 0, ystart = 0;
    double gravity = 0;
    double gravity_direction = 270;

    double hspeed() const { return hspeed_; }
    double vspeed() const { return vspeed_; }
    double speed() const { return speed_; }
    double direction() const { return direction_; }
    void set_hspeed(double h) { hspeed_ = h; from_components(); }
    void set_vspeed(double v) { vspeed_ = v; from_components(); }
    void set_speed(double s) { speed_ = s; from_polar(); }
    void set_direction(double d) { direction_ = wrap_degrees(d); from_polar(); }
    void motion_set(double dir, double spd) { direction_ = wrap_degrees(dir); speed_ = spd; from_polar(); }
    // Adds a velocity of `spd` in direction `dir` to the current one.
    void motion_add(double dir, double spd) {
        const double r = dir * std::numbers::pi / 180;
        hspeed_ += spd * std::cos(r);
        vspeed_ -= spd * std::sin(r);
        from_components();
    }

    // --- Path following ----------------------------------------------------------------------
    // Starts `path` at `speed` pixels per frame. Relative: the path's first point is put on
    // the entity's current position. A negative speed runs it backwards; 0 halts it.
    void path_start(const Path& path, double speed, PathEnd end = PathEnd::stop, bool absolute = false);
    void path_end() { path_ = nullptr; }
    const Path* path() const { return path_; }
    double path_position = 0;  // 0..1
    double path_speed = 0;

    // --- Generic fields of the game's entities -----------------------------------------------
    int status = 0;
    int step = 0;
    int spname = -1;  // sprite drawn, and whose collision shape the entity has
    int mask = -1;    // collision sprite when different from spname
    double subImage = 0;
    double rot = 0;
    Color color = colors::white;
    double alpha = 1;
    int depth = 0;
    bool visible = true;
    // The runtime's own picture transform: turns and scales the collision shape
    // (and is what a ground shadow copies).
    double image_angle = 0;
    double image_xscale = 1, image_yscale = 1;
    Ref<Entity> ins_s;   // the entity's shadow companion
    Ref<Entity> ins_id;  // for a companion: the entity it belongs to
    // Survives a change of room; starts as the kind's own setting, a companion of a surviving
    // owner may be made to survive too.
    bool persistent = false;
    std::array<int, 12> alarm{-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};

    // --- Events ------------------------------------------------------------------------------
    virtual void on_create(World&) {}
    virtual void on_begin_step(World&) {}
    virtual void on_alarm(World&, int /*which*/) {}
    virtual void on_pointer(World&, const struct PointerEvent&) {}
    virtual void on_step(World&) {}
    virtual void on_end_step(World&) {}
    // Drawing reads the world and never changes it.
    virtual void on_draw(const World& w, DrawList& out) const;
    virtual void on_destroy(World&) {}
    // Fields beyond the generic ones, by name, for dumps and tools.
    virtual void fields(FieldList&) {}

    // --- Identity ----------------------------------------------------------------------------
    KindId kind() const { return kind_; }
    uint32_t id() const { return id_; }       // increasing in creation order
    bool alive() const { return alive_; }     // false once removed
    bool active() const { return active_; }   // false while frozen
    uint64_t born_frame() const { return born_frame_; }

    static double wrap_degrees(double d) {
        d = std::fmod(d, 360.0);
        return d < 0 ? d + 360 : d;
    }

    // The default picture: spname at subImage, turned by rot, blended with color.
    void draw_self(const World& w, DrawList& out) const;
    // That picture as a command, for kinds that draw it with a change (a mirror, a blend).
    DrawSprite own_picture() const;

private:
    friend class World;
    template <class>
    friend class Ref;
    void from_polar() {
        const double r = direction_ * std::numbers::pi / 180;
        hspeed_ = speed_ * std::cos(r);
        vspeed_ = -speed_ * std::sin(r);
    }
    void from_components() {
        speed_ = std::hypot(hspeed_, vspeed_);
        if (speed_ > 0) direction_ = wrap_degrees(std::atan2(-vspeed_, hspeed_) * 180 / std::numbers::pi);
    }
    double hspeed_ = 0, vspeed_ = 0, speed_ = 0, direction_ = 0;
    const Path* path_ = nullptr;
    PathEnd path_end_action_ = PathEnd::stop;
    double path_xoff_ = 0, path_yoff_ = 0;

    World* world_ = nullptr;
    KindId kind_ = 0;
    uint32_t id_ = 0;
    uint32_t slot_ = 0;
    uint32_t gen_ = 0;
    uint64_t born_frame_ = 0;
    bool alive_ = true;
    bool active_ = true;
};

enum class PointerAction : uint8_t { pressed, held, released };
struct PointerEvent {
    PointerAction action;
    float x, y;  // room coordinates
};

}  // namespace sw
