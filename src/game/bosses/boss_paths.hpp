// The last bosses' own loops, each started relative to where its boss halts (its first point
// is (0, 0)) and run over and over, so each lap continues where the last one ended.
// path_en: the ring boss sweeps a wide oval over the upper half, dipping toward the ship at
// the bottom of each lap; path_raiden_boss: the winged gunship, nearly as wide as the view,
// bobs and sways slowly; path_urchin: the urchin wanders over the upper two thirds.
#pragma once
#include "engine/path.hpp"

namespace sw::game {

const Path& path_en();
const Path& path_raiden_boss();
const Path& path_urchin();

}  // namespace sw::game
