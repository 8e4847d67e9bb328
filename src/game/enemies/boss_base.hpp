// The boss group's base kind. A member's end of frame catches its own defeat: out of hit
// points in damage state 1 or 2 it becomes a wreck, and on the wreck's first frame it runs the
// boss defeat (shake, long explosion chain, crystals, the enemy group emptied of hit points,
// every bullet gone, "EXCELLENT!" and its score). Kinds that handle their own death in their
// step are not members: this rule would catch the death first.
#pragma once
#include "game/bosses/framework.hpp"

namespace sw::game {

class boss : public boss_entity {
public:
    void on_create(World& w) override;
    void on_step(World&) override {}
    void on_end_step(World& w) override;
};

// Creates an entity of a kind known only by name, if the game has that kind (a piece another
// part of the game provides). Null when there is none.
Entity* create_by_name(World& w, std::string_view kind, double x, double y);
// Removes every entity of a kind known only by name.
void remove_all_by_name(World& w, std::string_view kind);

}  // namespace sw::game
