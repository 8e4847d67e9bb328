/*
 * Shows the ten saved scores and picks out the rank of the run just played. load() fills both
 * arrays from the save and the game state, and on_draw() reads only those, so a later change of
 * score does not move the mark. Until load() runs, every row is a white zero.
 */
#include "game/hud/rank_table.hpp"

#include <string>

#include "game/frame/game_state.hpp"
#include "game/hud/text.hpp"

namespace sw::game {

void rank_table::load(World& w, ScoreTable table) {
    hiscore = context(w).save->read_table(table);
    hiscore_flg.fill(0);
    const double score = gs(w).score;
    // A row holding 0 would pass the test below, so a scoreless run would otherwise be marked
    // there.
    if (score == 0) return;
    // The first match wins, so with 500, 300, 300 a score of 300 marks index 1.
    for (size_t r = 0; r < hiscore.size(); ++r)
        if (hiscore[r] <= score) {
            hiscore_flg[r] = 1;  // after the insertion, the rank the run's score went to
            break;
        }
}

void rank_table::on_draw(const World& w, DrawList& out) const {
    const double bottom = w.room_bottom();
    results_table_panel(out, bottom);
    text(w, out, 120, bottom - 300, "RANK  SCORE   ", colors::yellow, Align::center);
    for (size_t r = 0; r < hiscore.size(); ++r) {
        // 12340 at rank 1 gives "01    00012340", 14 characters like the header.
        const std::string row = format(double(r + 1), 2) + "    " + format(hiscore[r], 8);
        text(w, out, 120, bottom - 284 + 16 * double(r), row, hiscore_flg[r] ? colors::cyan : colors::white,
             Align::center);
    }
}

void rank_table::fields(FieldList& f) {
    static const char* const score_names[10] = {"hiscore1", "hiscore2", "hiscore3", "hiscore4", "hiscore5",
                                                "hiscore6", "hiscore7", "hiscore8", "hiscore9", "hiscore10"};
    static const char* const flag_names[10] = {"hiscore_flg1", "hiscore_flg2", "hiscore_flg3", "hiscore_flg4",
                                               "hiscore_flg5", "hiscore_flg6", "hiscore_flg7", "hiscore_flg8",
                                               "hiscore_flg9", "hiscore_flg10"};
    for (size_t r = 0; r < hiscore.size(); ++r) {
        f.add(score_names[r], hiscore[r]);
        f.add(flag_names[r], hiscore_flg[r]);
    }
}

}  // namespace sw::game
