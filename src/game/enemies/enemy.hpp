// The enemy group's base kind: the fields every member carries and the hit rules it takes
// from here. Every member of the enemy group (enemy kinds, bosses and their parts, enemy
// bullets, item blocks and carriers) is a subclass of `enemy`.
#pragma once
#include <cmath>
#include <numbers>
#include <string>

#include "engine/world.hpp"

namespace sw::game {

// What a hit does to a member, by its `damage` field. The field stays an int (dumps and tests
// read the numbers); code says the names.
namespace damage_state {
enum : int {
    inactive = 0,  // not yet active: shots are spent on it, nothing is hurt
    active = 1,    // shots and lasers hurt
    armoured = 2,  // only lasers hurt; shots fly on
    passive = 8,   // a boss not engaged yet, or between phases: nothing touches it
    wreck = 9,     // destroyed; it may still move and draw
};
}  // namespace damage_state

class enemy : public Entity {
public:
    int damage = damage_state::active;
    double hp = 4;
    double hps = 4;
    int locks = 1;
    int lock = 1;
    int lockflg = 0;

    // A member that overrides one of these events calls the base version too: the begin step
    // clears the hit flash, the destroy event takes the shadow along.
    void on_create(World& w) override;
    void on_begin_step(World& w) override;
    void on_destroy(World& w) override;
    // The base kind itself only dies: it is the plain target placed by tools and tests.
    void on_step(World& w) override;
    void fields(FieldList& f) override;

    // A `shot` touches the member: states 0 and 1 spend the shot with a spark where it hit, and
    // state 1 also flashes blue and loses 1 hit point; 2, 8 and 9 let it fly on. A kind with a
    // shot rule of its own overrides this.
    virtual void on_shot(World& w, Entity& s);
    // The rear guard overlaps the member this frame; it is never spent.
    virtual void on_backshot(World& w, Entity& guard);
    // A wave manager hands the member the index of the path it is to fly ("3", "12"). Kinds
    // that fly no path ignore it.
    virtual void set_path(const std::string&) {}

    // Whether the standard death is due: active and out of hit points.
    bool out_of_hp() const { return damage == damage_state::active && hp <= 0; }
    // The first four steps of the standard death: a wreck in the given colour, a riding
    // explosion, one more in the combo, and the score of `hps`. The kind then removes itself
    // or keeps moving as a wreck.
    void standard_death(World& w, Color wreck_color = colors::black);

    // Sizes the member as most kinds do: `locks` per difficulty, hps = hp = 5 x locks.
    void size_by_locks(int locks_easy, int locks_normal, int locks_hard, int mode);

    // Status 9 is every kind's end: the standard death leaves it there, and a fallen boss
    // orders the whole enemy group to it (each kind reads it as its own end: a wreck, a piece
    // gone grey, a tank that stays down).
    static constexpr int wreck_phase = 9;
    // And 0 its beginning, whatever each kind calls it.
    static constexpr int start_phase = 0;
    void order_down() { status = wreck_phase; }
};

// Every member of the enemy group, as the `enemy` each one is (EnemyGroup.EveryMemberKindIsAnEnemy
// holds the registry to that).
template <class F>
void each_enemy(World& w, F&& f) {
    w.each(Selector::of_group(group_enemy), [&](Entity& e) { f(static_cast<enemy&>(e)); });
}

// Every turret tank, as the `enemy` each one is (EnemyGroup.EveryTankKindIsAnEnemy holds the
// registry to that).
template <class F>
void each_tank(World& w, F&& f) {
    w.each(Selector::of_group(group_sensha), [&](Entity& e) { f(static_cast<enemy&>(e)); });
}

// The hit spark, made where a shot or the rear guard touched.
void hit_spark(World& w, double x, double y);

// Heading in degrees from one point to another (counter-clockwise, 0 right, 90 up the screen);
// 0 for the same point.
inline double heading_between(double x1, double y1, double x2, double y2) {
    if (x1 == x2 && y1 == y2) return 0;
    return Entity::wrap_degrees(std::atan2(y1 - y2, x2 - x1) * 180 / std::numbers::pi);
}
inline double distance_between(double x1, double y1, double x2, double y2) { return std::hypot(x2 - x1, y2 - y1); }

}  // namespace sw::game
