// The caravan run: a three-minute score attack through a fixed list at NORMAL, its manager,
// the countdown clock, the time-up tally and the game over; then the results room with the
// caravan top ten.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "engine/world.hpp"
#include "game/frontend/menu.hpp"
#include "game/hud/rank_table.hpp"

namespace sw::game {

class waku_calavan;

// The run's list, entries 1 to 44 by kind name; a kind this build does not register is left
// out, so the list goes straight on to the next entry.
const std::vector<const char*>& calavan_list();
std::vector<KindId> calavan_entries(const World& w);

// The room's controller: sets the run up, shows the opening, then feeds the list one entry at
// a time, the next once every entity of the last entry's kind is gone.
class calavan : public Entity {
public:
    enum phase : int { opening = 0, feeding = 1, list_done = 9 };
    static constexpr int list_length = 44;
    std::vector<KindId> ins;
    int i = 0;       // entries created so far
    int create = 0;  // 0 ready for the next entry, 1 waiting for it to be gone
    double x1 = 120, y1 = 0;
    int stage = 0;

    void on_create(World& w) override;
    void on_step(World& w) override;
    void on_draw(const World&, DrawList&) const override {}
    void fields(FieldList& f) override;
};

// The caravan's play manager: the ship's arrival and respawns, the game over, and the time-up.
class gameMgr_calavan : public Entity {
public:
    enum phase : int { awaiting_ship = 0, playing = 1, time_up = 9 };
    int step_restart = 0;
    void on_create(World& w) override;
    void on_step(World& w) override;
    void on_draw(const World&, DrawList&) const override {}
    void fields(FieldList& f) override { f.add("step_restart", step_restart); }
};

// The countdown from 03:00 under the "CALAVAN AREA" header. `time_s` runs 59 … 1 with 0
// written back as 60, so a full minute shows as :00.
class time_calavan : public Entity {
public:
    enum phase : int { waiting = 0, counting = 1, time_up = 9 };
    // The run's orders: count down from now; it is over.
    void start() { status = counting; }
    void stop() { status = time_up; }

    int time_m = 3;
    int time_s = 60;
    int step_s = 0;
    int view_m = 3;
    int view_s = 60;
    void on_create(World& w) override;
    void on_step(World& w) override;
    void on_end_step(World& w) override;
    void on_draw(const World& w, DrawList& out) const override;
    void fields(FieldList& f) override;
};

// Ships, crystals and the laser gauge, as the arcade footer.
class footer_calavan : public Entity {
public:
    void on_create(World& w) override;
    void on_step(World&) override { ++step; }
    void on_draw(const World& w, DrawList& out) const override;
};

// "TIME UP", then ships × 1000 and crystals × 100 paid into the score 100 a frame, then the
// results room.
class next_calavan : public Entity {
public:
    // shown: the panel is up and the pay-in waits its turn; cleared: the panel is gone.
    enum phase : int { before_panel = 0, shown = 1, paying = 2, paid = 3, clearing = 4, cleared = 5, done = 9 };
    static constexpr int points_per_unit = 100;
    static constexpr int ship_units = 10;
    int step_next = 0;
    int live_bonus = 0;
    int cristal_bonus = 0;
    int all_bonus = 0;
    Ref<waku_calavan> insw;
    void on_create(World& w) override;
    void on_step(World& w) override;
    void on_draw(const World&, DrawList&) const override {}
    void fields(FieldList& f) override;

private:
    bool wait(int frames);
    bool duplicate_ = false;
};

// The last ship lost: "GAME OVER" for five seconds, then the results; no continue.
class gameover_calavan : public Entity {
public:
    static constexpr int leave_after_seconds = 5;
    void on_create(World& w) override;
    void on_step(World& w) override;
    void on_draw(const World& w, DrawList& out) const override;
};

// The bonus panel the tally fills.
class waku_calavan : public Entity {
public:
    std::string lavel3, center_word3;  // ships
    std::string lavel4, center_word4;  // crystals
    std::string center_word5;          // total
    void on_create(World& w) override;
    void on_step(World&) override { ++step; }
    void on_draw(const World& w, DrawList& out) const override;
    void fields(FieldList& f) override;
};

// The caravan table with `score` entered, by the arcade's rule: at the first rank holding less
// or as much, the ranks below moving down one; 0 never enters; a hand-edited table is put in
// order first so that only the lowest score drops out.
std::array<double, 10> calavan_table_with(const std::array<double, 10>& table, double score);
// Enters GameState `score` into the caravan table of save.ini, written whole once.
void wrhite_calavan_score(World& w);

// The results room: a three-second summary, then the table and a way back to the title.
class calavan_result : public Entity {
public:
    enum phase : int { summary = 0, show_table = 1, choosing = 2, leaving = 9 };
    static constexpr int summary_seconds = 3;
    static constexpr int leave_frames = 30;
    int submit_step = 0;
    std::string title1;
    Ref<btn> ins_b;
    void on_create(World& w) override;
    void on_step(World& w) override;
    void on_draw(const World& w, DrawList& out) const override;
    void fields(FieldList& f) override;
};

// The ten caravan ranks as the file holds them after the insertion, the run's rank in cyan.
class calavan_score_rank : public rank_table {
public:
    void on_create(World& w) override;
};

}  // namespace sw::game
