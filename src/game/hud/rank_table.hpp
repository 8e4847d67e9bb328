// A top-ten table on screen: the ten ranks as the save file holds them, the rank the run's
// score went to in cyan. The results after the ending and after the caravan run are both one.
#pragma once
#include <array>

#include "engine/world.hpp"
#include "game/frame/save_file.hpp"

namespace sw::game {

class rank_table : public Entity {
public:
    std::array<double, 10> hiscore{};
    std::array<int, 10> hiscore_flg{};

    // "RANK  SCORE" and the ten rows, 300 above the room bottom.
    void on_draw(const World& w, DrawList& out) const override;
    void fields(FieldList& f) override;

protected:
    // Reads `table` and marks the first rank holding no more than the run's score (none for 0).
    void load(World& w, ScoreTable table);
};

}  // namespace sw::game
