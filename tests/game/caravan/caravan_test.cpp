// The caravan run in its real rooms: the list and its queue, the countdown to time-up, the
// tally, the game over, and the results room with the caravan top ten.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "game/caravan/caravan.hpp"
#include "game/frame/room_ids.hpp"
#include "game/frame/save_file.hpp"
#include "game/hud/text.hpp"
#include "game/kinds.hpp"
#include "game/player/ship.hpp"
#include "support/game_fixture.hpp"

namespace sw::game {
namespace {

using Table = std::array<double, 10>;

// Puts a world straight into the caravan room and gives the tests a key press and the clock as
// text. ResultsFixture builds on it for the room after the run.
struct CaravanFixture : test::GameFixture {
    // A caravan run as the title starts it, from an arcade difficulty of HARD.
    void enter_run(int lives = 3) {
        std::string error;
        // Mode 3 and three continues are set to differ from what a run should have. The first run
        // test then finds mode 2 and no continues, which shows that the run sets its own values
        // over the title's.
        const bool ok = start_in_room(w, "rm_calavan", &error, [&](World& world) {
            gs(world).mode = 3;
            gs(world).lives = lives;
            gs(world).continue_cnt = 3;
        });
        // A throw ends the whole test. A fatal gtest assertion here would only return from this
        // helper, and the test would go on in a room that never started.
        if (!ok) throw std::runtime_error(error);
    }
    // The key is down for exactly one frame, and that frame belongs to the caller's count. The
    // release runs no frame of its own.
    void press_confirm() {
        InputState::press(w.input.keys[vk::space]);
        frame();
        InputState::release(w.input.keys[vk::space]);
    }
    // With no clock in the world the text is empty, so a comparison fails with a readable message
    // instead of reading through a null pointer.
    std::string clock_text() const {
        const time_calavan* c = w.first<time_calavan>();
        return c ? format(c->view_m, 2) + ":" + format(c->view_s, 2) : "";
    }
};

TEST(CaravanList, TheFortyFourEntriesInOrderAndUnbuiltKindsLeftOut) {
    // Repeats are entries in their own right: enemyMgr04 stands here five times. Both order and
    // repetition are compared, so adding, dropping or moving one entry in the game's list means
    // the same change here.
    const std::vector<std::string> expected = {
        "enemyMgr04", "enemyMgr05", "item_carrer_Mgr", "enemyMgr08", "enemyMgr09", "enemyMgr06",
        "enemyMgr07", "enemyMgr10", "enemyMgr11", "eyeMgr", "mid02Mgr1", "item_carrer_Mgr",
        "mid02Mgr2", "enemyMgr19", "enemyMgr20", "razaroMgr", "enemyMgr04", "enemyMgr05",
        "eyeMgr", "enemyMgr04", "warning", "core01Mgr", "item_carrer_Mgr", "enemyMgr04",
        "enemyMgr05", "warning", "enemy_destroy", "raiden_boss_n", "enemyMgr11", "enemyMgr10",
        "eyeMgr", "enemyMgr04", "enemyMgr05", "item_carrer_Mgr", "razaroMgr", "enemyMgr11",
        "enemyMgr10", "enemyMgr09", "enemyMgr08", "razaroMgr", "enemyMgr12", "enemyMgr13",
        "enemyMgr06", "next_calavan"};
    std::vector<std::string> list(calavan_list().begin(), calavan_list().end());
    EXPECT_EQ(list, expected);

    // The built list keeps the order of the registered names and ends with the tally.
    CaravanFixture f;
    std::vector<KindId> known;
    // A name with no registered kind gives an id that tests as false and is skipped, so this
    // expectation follows the registry as more kinds are built. A repeated name is pushed each
    // time it occurs.
    for (const std::string& n : expected)
        if (const KindId k = kinds().find(n)) known.push_back(k);
    EXPECT_EQ(calavan_entries(f.w), known);
    EXPECT_EQ(calavan_entries(f.w).back(), kinds().find("next_calavan"));
}

TEST(CaravanRun, NormalForcedAndTheQueueWaitsForEachEntryToBeGone) {
    CaravanFixture f;
    f.enter_run();
    EXPECT_EQ(f.g().mode, 2);
    EXPECT_EQ(f.g().calavan, 1);
    EXPECT_EQ(f.g().continue_cnt, 0);
    EXPECT_EQ(f.g().laser_level, 5);
    calavan* c = f.w.first<calavan>();
    ASSERT_NE(c, nullptr);
    // With 60 frames a second, 299 frames pass with nothing created, and the 300th creates the
    // first entry.
    f.frames(5 * fps - 1);
    EXPECT_EQ(c->i, 0) << "the opening lasts five seconds";
    f.frame();
    ASSERT_EQ(c->i, 1);
    // The index has already moved on when an entry is out: i at 1 means ins[0] is the one in play.
    // The selector goes by kind alone, with no group.
    const Selector first{c->ins[0], group_none};
    EXPECT_EQ(f.w.kind_name(*f.w.first(first)), "enemyMgr04");
    EXPECT_EQ(f.w.first(first)->x, 120);
    f.frames(30);
    EXPECT_EQ(c->i, 1) << "the next entry waits while the first is there";
    f.w.remove_all(first);
    f.frames(2);  // one frame notices it is gone, the next creates entry 2
    EXPECT_EQ(c->i, 2);
    EXPECT_TRUE(f.w.exists(Selector{c->ins[1], group_none}));
}

TEST(CaravanRun, TheClockCountsDownAndTimeUpKeepsTheShip) {
    CaravanFixture f;
    f.enter_run(90);  // enough ships to last the three minutes without help
    f.frame();
    EXPECT_EQ(f.clock_text(), "03:00");
    const struct {
        int frame;
        const char* shown;
    } marks[] = {{fps, "02:59"}, {60 * fps, "02:00"}, {61 * fps, "01:59"}, {180 * fps - 1, "00:01"},
                 {180 * fps, "00:00"}};
    // One frame has already run, so each step below is the difference to the next mark: 60 - 1 =
    // 59 frames first, then 3600 - 60 = 3540. The clock holds 03:00 through frame 59.
    int at = 1;
    int lives = 0;
    for (const auto& m : marks) {
        f.frames(m.frame - at);
        at = m.frame;
        EXPECT_EQ(f.clock_text(), m.shown) << "frame " << m.frame;
        EXPECT_FALSE(f.w.exists<next_calavan>()) << "frame " << m.frame;
        // Ships may be lost during the three minutes, so the count is taken afresh at each mark.
        // The last one is from frame 10800, which leaves just the time-up frame between it and the
        // comparison below.
        lives = f.g().lives;
    }
    f.frame();  // the manager sees 00:00 on the frame after it was shown
    EXPECT_TRUE(f.w.exists<next_calavan>());
    EXPECT_FALSE(f.w.exists<player>());
    EXPECT_EQ(f.g().lives, lives) << "the ship leaves without being lost";
    EXPECT_EQ(f.w.first<time_calavan>()->status, time_calavan::time_up);
    EXPECT_TRUE(f.drawn("TIME UP", colors::cyan));
}

TEST(CaravanRun, APauseStopsTheClock) {
    CaravanFixture f;
    f.enter_run(90);
    f.frames(fps + 1);
    EXPECT_EQ(f.clock_text(), "02:59");
    f.w.deactivate_all_except(nullptr);  // what the pause does to play
    // Ten paused seconds must not count. 61 frames before and 60 after make 121 in play, which is
    // 02:58. Had the pause counted, 721 frames would show 02:48.
    f.frames(10 * fps);
    f.w.reactivate_all();
    f.frames(fps);
    EXPECT_EQ(f.clock_text(), "02:58");
}

TEST(CaravanTally, ShipsAndCrystalsPaidAHundredAFrameThenTheResults) {
    CaravanFixture f;
    f.enter_run();
    // The tally alone: no list, no manager, no ship to lose.
    f.w.remove_all<calavan>();
    f.w.remove_all<gameMgr_calavan>();
    // A ship pays 1000 and a crystal 100: 3 x 1000 + 12 x 100 = 4200, the total in center_word5.
    // The score starts at 500 rather than zero to show that the tally adds to it.
    f.g().lives = 3;
    f.g().cristal = 12;
    f.g().score = 500;
    f.w.create<next_calavan>(0, 0);
    f.frames(fps);
    f.w.create<next_calavan>(0, 0);  // the clock's 00:00 coming after the list's own end
    f.frames(fps);
    EXPECT_EQ(f.w.count<next_calavan>(), 1) << "one tally only";
    const waku_calavan* panel = f.w.first<waku_calavan>();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->y, f.w.view_top() + 80);
    EXPECT_EQ(panel->lavel3, " X 003");
    EXPECT_EQ(panel->center_word3, "00003000");
    EXPECT_EQ(panel->lavel4, " X 012");
    EXPECT_EQ(panel->center_word4, "00001200");
    EXPECT_EQ(panel->center_word5, "00004200");
    // The first 100 comes 60 frames after the panel, the panel's own frame counted.
    f.frames(58);
    EXPECT_EQ(f.g().score, 500);
    // The next frame is the first to pay, so these 41 move 4100 from the panel to the score and
    // leave 100 for one more frame.
    f.frames(41);
    EXPECT_EQ(f.g().score, 500 + 4100);
    EXPECT_EQ(panel->center_word5, "00000100");
    f.frame();
    EXPECT_EQ(f.g().score, 500 + 4200) << "42 frames of 100";
    EXPECT_EQ(panel->center_word5, "00000000");
    f.frames(3 * fps);
    EXPECT_EQ(f.w.room(), room::calavan_result);
    EXPECT_FALSE(f.w.exists<waku_calavan>());
    EXPECT_EQ(f.g().score, 4700);
}

TEST(CaravanGameOver, TheLastShipLostGivesGameOverThenTheResultsWithNoTally) {
    CaravanFixture f;
    f.enter_run(1);
    f.frames(fps + 5);
    f.g().score = 1234;
    player* ship = f.w.first<player>();
    ASSERT_NE(ship, nullptr);
    ship->hp = 0;
    // Stopping on the very frame the game over appears lets the five seconds below be counted from
    // it. The limit of 20 makes a game over that never comes a failure, not a hang.
    for (int i = 0; i < 20 && !f.w.exists<gameover_calavan>(); ++i) f.frame();
    ASSERT_TRUE(f.w.exists<gameover_calavan>());
    EXPECT_FALSE(f.w.exists<gameMgr_calavan>());
    f.frames(5 * fps - 1);
    EXPECT_TRUE(f.drawn("GAME OVER", colors::cyan));
    EXPECT_EQ(f.w.room(), room::calavan);
    f.frame();
    EXPECT_EQ(f.w.room(), room::calavan_result);
    EXPECT_FALSE(f.w.exists<next_calavan>());
    EXPECT_EQ(context(f.w).save->read_table(ScoreTable::calavan)[0], 1234) << "entered all the same";
}

const Table ten_ranks = {10000, 9000, 8000, 7000, 6000, 5000, 4000, 3000, 2000, 1000};

TEST(CaravanTopTen, InsertionByTheArcadeRule) {
    // Short rows are filled with zeros up to ten. In the tie case equal scores look alike, so the
    // table cannot tell which 8000 is new; the rank mark in the results test does. The last case
    // shows that an unsorted table is put in order first: 4500 goes in between 5000 and 4000, and
    // the 1000 standing first in the file is what drops out.
    const struct {
        const char* name;
        Table before;
        double score;
        Table after;
    } cases[] = {
        {"tie goes above", {9000, 8000, 8000, 5000}, 8000, {9000, 8000, 8000, 8000, 5000}},
        {"zero never enters", {}, 0, {}},
        {"new best", ten_ranks, 12000, {12000, 10000, 9000, 8000, 7000, 6000, 5000, 4000, 3000, 2000}},
        {"below all ten", ten_ranks, 500, ten_ranks},
        {"hand-edited order loses only the lowest",
         {1000, 5000, 3000, 9000, 2000, 7000, 4000, 8000, 6000, 10000},
         4500,
         {10000, 9000, 8000, 7000, 6000, 5000, 4500, 4000, 3000, 2000}},
    };
    for (const auto& c : cases) EXPECT_EQ(calavan_table_with(c.before, c.score), c.after) << c.name;
}

struct ResultsFixture : CaravanFixture {
    void enter_results(const std::string& file, double score, double hi_shown) {
        // The file has to be in storage before the room starts, because the score is entered on
        // the way in: the test below finds the table written before it runs a frame.
        storage.files["save.ini"] = "[common]\n" + file;
        std::string error;
        const bool ok = start_in_room(w, "rm_calavan_result", &error, [&](World& world) {
            gs(world).calavan = 1;
            gs(world).score = score;
            // The high score on the summary is this value, given apart from the table in the file,
            // so a test can set the two independently.
            gs(world).hi_score_calavan = hi_shown;
        });
        if (!ok) throw std::runtime_error(error);
    }
};

TEST(CaravanResults, WrittenWholeOnceTheRunsRankMarkedThenConfirmLeaves) {
    ResultsFixture f;
    const int writes_before = f.storage.writes;
    f.enter_results("hi_score_calavan=9000\nhi_score_calavan2=8000\nhi_score_calavan3=8000\nhi_score_calavan4=5000\n",
                    8000, 9000);
    EXPECT_EQ(f.storage.writes, writes_before + 1);
    const std::string file = f.storage.files["save.ini"];
    // The equals sign is part of the search because the key of rank 1 is also the beginning of the
    // longer keys. Only four ranks were in the file, yet all ten must be written.
    for (int r = 1; r <= 10; ++r)
        EXPECT_NE(file.find(score_key(ScoreTable::calavan, r) + "="), std::string::npos) << "rank " << r;
    EXPECT_EQ(context(f.w).save->read_table(ScoreTable::calavan), (Table{9000, 8000, 8000, 8000, 5000}));

    f.frame();
    EXPECT_TRUE(f.drawn("CALAVAN MODE#RESULT", colors::cyan));
    EXPECT_TRUE(f.drawn("YOUR SCORE 00008000", colors::cyan));
    EXPECT_TRUE(f.drawn("HIGH SCORE 00009000", colors::white));
    EXPECT_FALSE(f.drawn("YOU GOT A HIGH SCORE!!", colors::magenta));
    f.press_confirm();  // the summary ignores the confirm set
    // One frame before the press, one in it and these 177 make 179, the last frame of the summary.
    // The ranking comes on the 180th.
    f.frames(3 * fps - 3);
    EXPECT_EQ(f.w.first<calavan_result>()->status, calavan_result::summary);
    f.frame();
    const calavan_score_rank* rank = f.w.first<calavan_score_rank>();
    ASSERT_NE(rank, nullptr);
    // The run's 8000 went in above the two already there, so only index 1, rank 2, is marked
    // although ranks 3 and 4 show the same score.
    EXPECT_EQ(rank->hiscore_flg, (std::array<int, 10>{0, 1, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_TRUE(f.drawn("02    00008000", colors::cyan));
    EXPECT_TRUE(f.drawn("03    00008000", colors::white));
    f.press_confirm();
    // Counting the frame of the press, 29 frames pass in this room, and the 30th brings the title.
    f.frames(28);
    EXPECT_EQ(f.w.room(), room::calavan_result);
    f.frame();
    EXPECT_EQ(f.w.room(), room::title);
}

TEST(CaravanResults, AZeroRunMarksNothingYetMeetsAZeroHighScore) {
    ResultsFixture f;
    f.enter_results("", 0, 0);
    f.frame();
    // Equalling the high score is enough for the message, so 0 against 0 shows it. The table has a
    // stricter rule, as a zero never enters, and therefore no rank is marked below.
    EXPECT_TRUE(f.drawn("YOU GOT A HIGH SCORE!!", colors::magenta));
    f.frames(3 * fps);
    const calavan_score_rank* rank = f.w.first<calavan_score_rank>();
    ASSERT_NE(rank, nullptr);
    EXPECT_EQ(rank->hiscore_flg, (std::array<int, 10>{}));
    EXPECT_EQ(rank->hiscore, (Table{}));
}

}  // namespace
}  // namespace sw::game
