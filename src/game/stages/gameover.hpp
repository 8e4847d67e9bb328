// The game-over screen of an arcade run, its continue, and the arcade top ten.
#pragma once
#include <array>

#include "engine/world.hpp"
#include "game/frame/save_file.hpp"
#include "game/frontend/menu.hpp"
#include "game/hud/rank_table.hpp"

namespace sw::game {

// Created by the play manager when the last ship is lost. With credits left it asks whether to
// continue, counting 10 seconds down; without, it shows "GAME OVER" and leaves for the title.
class gameover : public Entity {
public:
    static constexpr int countdown_from = 10;  // seconds
    static constexpr int choice_frames = 20;   // from a choice to leaving
    // Without credits: the pointer counts only from 2 seconds on, must be held 10 frames, and
    // the screen leaves by itself at 10 seconds.
    static constexpr int hold_from_seconds = 2;
    static constexpr int hold_frames = 10;
    static constexpr int timeout_seconds = 10;

    int menu = 1;  // 1 CONTINUE, 2 RETURN TITLE
    int submit = 0;
    int submit_step = 0;
    int count = countdown_from;
    int count_step = 0;
    Ref<btn> ins1, ins2;
    Ref<menu_controll> ins_c;

    void on_create(World& w) override;
    void on_step(World& w) override;
    void on_draw(const World& w, DrawList& out) const override;
    void fields(FieldList& f) override;

private:
    void go_to_title(World& w);
    bool has_credits(const World& w) const;
    bool left_ = false;  // asked for another room: nothing more happens on this screen
};

// The arcade results of the ending: the ten ranks as the file holds them, the run's rank in cyan.
class arcade_score_rank : public rank_table {
public:
    void on_create(World& w) override;
    void on_draw(const World& w, DrawList& out) const override;
};

// The arcade table with `score` entered: at the first rank holding less or as much (so a tie
// goes above the stored score), the ranks below moving down one and the old rank 10 dropping
// out. 0 never enters. A table that is not best-first (edited by hand) is put in order before
// the score goes in, so the lowest of the eleven scores drops out and no other is lost.
std::array<double, 10> arcade_table_with(std::array<double, 10> table, double score);
// The rank (1 to 10) at which arcade_table_with puts the score, or 0 when it enters nowhere.
int rank_entered(std::array<double, 10> table, double score);

// Enters GameState `score` into the arcade table of save.ini: read whole, written whole once,
// even when nothing changed.
void wrhite_arcade_score(World& w);
// Tells the run's listener the rank at which the run's score is entering `table`, if any.
void tell_table_entry(World& w, ScoreTable table);

}  // namespace sw::game
