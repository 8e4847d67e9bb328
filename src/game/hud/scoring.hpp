// The scoring rule: points times the combo multiplier.
#pragma once
#include "engine/world.hpp"

namespace sw::game {

// Awards n x 10 x (1 + combo x 0.1) points into GameState `score`, shows the "+points" popup at
// `self`, returns the award. A combo kill adds to the combo (add_combo) before calling this.
double score(World& w, const Entity& self, double n);
// Counts a kill in the combo of the score tracker (when one exists).
void add_combo(World& w);

}  // namespace sw::game
