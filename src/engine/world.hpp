// The world: every entity, the rooms, the frame cycle, the random stream, the renderer state,
// and the game's state record. One World is one running game.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets.hpp"
#include "engine/audio.hpp"
#include "engine/draw.hpp"
#include "engine/entity.hpp"
#include "engine/input.hpp"
#include "engine/kinds.hpp"
#include "engine/rng.hpp"

namespace sw {

class World {
public:
    using CollisionHandler = std::function<void(World&, Entity& self, Entity& other)>;
    // Sets up the renderer state of a room as it is entered (backdrop layers, ground).
    using RoomSetup = std::function<void(World&, int room)>;

    World(const KindRegistry& kinds, std::vector<RoomInfo> rooms, const SpriteTable& sprites, AudioOut& audio,
          uint64_t seed);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // --- The game's own state record -------------------------------------------------------
    template <class S>
    void own_state(std::shared_ptr<S> s) {
        state_ = std::move(s);
        state_type_ = &type_tag<S>;
    }
    // The record as the type it was given as; asking for any other type is a programming error
    // caught here rather than read as garbage.
    template <class S>
    S& state() const {
        if (state_type_ != &type_tag<S> || !state_) throw std::logic_error("World::state: not the type it was given as");
        return *static_cast<S*>(state_.get());
    }

    Rng rng;
    Scene scene;
    InputState input;

    const SpriteTable& sprites() const { return sprites_; }
    const KindRegistry& kinds() const { return kinds_; }
    AudioOut& audio() const { return audio_; }
    // Frames stepped so far (1 during the first step).
    uint64_t frame() const { return frame_; }
    // A sprite's id by name; -1 when there is none, which is reported (see below).
    int sprite(std::string_view name) const;
    int font(std::string_view name) const;
    int tile_map(std::string_view name) const;
    // A kind by name; 0 when there is none, which is reported.
    KindId kind_named(std::string_view name) const;
    // Whether the audio device has an effect or track of that name; one it lacks is reported.
    bool sound_named(std::string_view name) const;

    // --- Names nothing answers to -------------------------------------------------------------
    // The game finds kinds, pictures and sounds by name. A name nothing answers to is reported
    // once per world, as "skywarden: no picture named 'spr_x'", on standard error or to the sink
    // a test sets; it is never skipped without a word.
    using NameReport = std::function<void(const std::string& line)>;
    void set_name_report(NameReport sink) { name_report_ = std::move(sink); }
    // `what` is "kind", "picture", "font" or "sound".
    void report_unknown(std::string_view what, std::string_view name) const;

    // --- Creation and removal ----------------------------------------------------------------
    // The create event runs at once; the caller's settings then override the kind's defaults
    // before the entity's first step, which comes on the next frame.
    template <class T>
    T& create(double x, double y) {
        return static_cast<T&>(create(kind_of<T>(), x, y));
    }
    Entity& create(KindId kind, double x, double y);
    // Removes at once (the destroy event runs; every query and Ref stops seeing it); the
    // memory is swept after the frame.
    void remove(Entity& e);

    // --- Kind-wide and group-wide queries, in creation order --------------------------------
    template <class T>
    T* first() const {
        return static_cast<T*>(first(Selector::of<T>()));
    }
    template <class T>
    bool exists() const {
        return first(Selector::of<T>()) != nullptr;
    }
    template <class T>
    int count() const {
        return count(Selector::of<T>());
    }
    template <class T, class F>
    void each(F&& f) {
        each(Selector::of<T>(), [&](Entity& e) { f(static_cast<T&>(e)); });
    }
    template <class T>
    void remove_all() {
        remove_all(Selector::of<T>());
    }
    // Writing a field of a kind sets it on every entity of the kind.
    template <class T, class V, class U>
    void set_all(V T::*field, const U& value) {
        each<T>([&](T& e) { e.*field = value; });
    }

    Entity* first(Selector s) const;
    bool exists(Selector s) const { return first(s) != nullptr; }
    int count(Selector s) const;
    // Safe while entities are created or removed: entities made during the walk are not visited.
    template <class F>
    void each(Selector s, F&& f) {
        const std::vector<Entity*>& list = list_of(s);
        const size_t n = list.size();
        for (size_t i = 0; i < n; ++i) {
            Entity* e = list_of(s)[i];
            if (e->alive_ && e->active_) f(*e);
        }
    }
    void remove_all(Selector s);
    // Every live entity in creation order (frozen ones included when asked).
    template <class F>
    void each_entity(F&& f, bool include_frozen = false) const {
        for (const auto& e : all_)
            if (e->alive_ && (e->active_ || include_frozen)) f(*e);
    }
    // Removes every entity, frozen ones included (destroy events run).
    void remove_everything() {
        const size_t n = all_.size();
        for (size_t i = 0; i < n; ++i)
            if (all_[i]->alive_) remove(*all_[i]);
    }
    bool in_group(const Entity& e, uint32_t group) const { return (kinds_.info(e.kind()).groups & group) != 0; }
    std::string_view kind_name(const Entity& e) const { return kinds_.info(e.kind()).name; }

    // --- Rooms -------------------------------------------------------------------------------
    void set_room_setup(RoomSetup setup) { room_setup_ = std::move(setup); }
    // Enters a room now, creating its controller (used to start the game).
    void start(int room);
    // The change takes effect at the end of the current frame's step.
    void goto_room(int room) { pending_room_ = room; }
    void next_room() { pending_room_ = room_ + 1; }
    void restart_room() { pending_room_ = room_; }
    int room() const { return room_; }
    int room_index(std::string_view name) const;
    const RoomInfo& room_info() const { return rooms_[size_t(room_)]; }
    const std::vector<RoomInfo>& rooms() const { return rooms_; }
    double room_height() const { return rooms_[size_t(room_)].height; }
    double room_bottom() const { return room_height(); }
    double view_top() const { return room_height() - Scene::view_h; }
    static constexpr double field_width = 240;

    // --- Freezing (pause) ----------------------------------------------------------------------
    // Every entity but `keep` stops: no events, no motion, no drawing, invisible to queries and
    // Refs. Thawing brings them all back with every field as it was. Frozen and thawed from one
    // entity's step, the two partial frames add up to one whole frame for every other entity
    // (those made on the freezing frame are moved on the thawing one).
    void deactivate_all_except(const Entity* keep);
    void reactivate_all();

    // --- Collisions --------------------------------------------------------------------------
    // Registered pairs run in registration order each frame, after motion.
    void on_collision(Selector self, Selector other, CollisionHandler handler);
    // The same, with each side as the type its selector promises: a kind's own class, or the
    // base class every member of a group derives from (a promise the game keeps and tests).
    template <class Self, class Other, class F>
    void on_collision(Selector self, Selector other, F handler) {
        on_collision(self, other, [handler](World& w, Entity& a, Entity& b) {
            handler(w, static_cast<Self&>(a), static_cast<Other&>(b));
        });
    }
    bool overlaps(const Entity& a, const Entity& b) const;
    bool contains_point(const Entity& e, double px, double py) const;
    // Whether the pointer at (px, py) is on the entity's picture: its collision shape, or the
    // picture's rectangle when it has none (buttons and the title logo collide with nothing).
    bool pointer_over(const Entity& e, double px, double py) const;
    // The first member of `s` overlapping `e` (not `e` itself).
    Entity* first_overlapping(const Entity& e, Selector s) const;

    // --- The frame ---------------------------------------------------------------------------
    // Begin steps, alarms, pointer events, steps, motion, collisions, end steps; then a pending
    // room change; then the sweep.
    void step();
    // Appends the frame's draw commands: entities with larger depth first.
    void draw(DrawList& out) const;

    // Resolves a Ref (used by Ref<T>::get).
    Entity* resolve(uint32_t slot, uint32_t gen) const {
        if (slot >= slots_.size()) return nullptr;
        const Slot& s = slots_[slot];
        return (s.gen == gen && s.entity && s.entity->active_) ? s.entity : nullptr;
    }

private:
    struct Slot {
        Entity* entity = nullptr;
        uint32_t gen = 1;
    };
    struct CollisionPair {
        Selector self, other;
        CollisionHandler handler;
    };
    // The collision shapes placed during the current collision phase, by entity slot; an entry
    // is reused only while every field its shape depends on is unchanged.
    struct ShapeCache;
    std::unique_ptr<ShapeCache> shapes_;
    void run_collisions();
    const std::vector<Entity*>& list_of(Selector s) const;
    void release(Entity& e);  // removal without events
    void enter_room(int room);
    void sweep();
    void move(Entity& e);
    void run_pointer_events(Entity& e);
    template <class F>
    void phase(F&& f);

    const KindRegistry& kinds_;
    std::vector<RoomInfo> rooms_;
    const SpriteTable& sprites_;
    AudioOut& audio_;
    template <class S>
    static inline char type_tag = 0;  // one address per type (never const, so never merged)
    std::shared_ptr<void> state_;
    const void* state_type_ = nullptr;
    RoomSetup room_setup_;
    NameReport name_report_;
    mutable std::set<std::string, std::less<>> reported_names_;

    std::vector<std::unique_ptr<Entity>> all_;
    std::vector<std::vector<Entity*>> by_kind_;
    std::vector<std::vector<Entity*>> by_group_;
    std::vector<Slot> slots_;
    std::vector<uint32_t> free_slots_;
    std::vector<CollisionPair> collisions_;
    uint64_t frame_ = 0;
    uint64_t frozen_frame_ = 0;  // the frame of the last deactivate_all_except
    uint32_t next_id_ = 100001;
    int room_ = 0;
    int pending_room_ = -1;
    bool dirty_ = false;  // something was removed since the last sweep
    static inline const std::vector<Entity*> empty_list_{};
};

template <class T>
Ref<T>::Ref(const T* e) {
    if (!e) return;
    world_ = e->world_;
    slot_ = e->slot_;
    gen_ = e->gen_;
}

template <class T>
T* Ref<T>::get() const {
    return world_ ? static_cast<T*>(world_->resolve(slot_, gen_)) : nullptr;
}

template <class T>
bool Ref<T>::refers_to(const Entity* e) const {
    return e && world_ == e->world_ && slot_ == e->slot_ && gen_ == e->gen_;
}

}  // namespace sw
