// The area clear and its tally, played in the real area rooms: the bonuses against the clock,
// the crystals and the ships, the payout's pace, the saved progress, where each clear leads,
// and the one clear an area may have.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "game/frame/room_ids.hpp"
#include "game/frame/save_file.hpp"
#include "game/frontend/gate.hpp"
#include "game/hud/displays.hpp"
#include "game/hud/items.hpp"
#include "game/hud/messages.hpp"
#include "game/player/ship.hpp"
#include "game/stages/area_clear.hpp"
#include "support/game_fixture.hpp"

namespace sw::game {
namespace {

// Frames from the clear's creation: the panel after 2 seconds, the first 100 points a second
// later, the room change 2 seconds after the last.
// (A state's wait counts the frame it was entered on.)
constexpr int panel_frame = 2 * fps;
constexpr int first_pay_frame = panel_frame + 60 - 1;
constexpr int leave_frame(int units) { return first_pay_frame + units - 1 + 2 * fps - 1; }

struct AreaClearFixture : test::GameFixture {
    // Into `room` as an arcade run, the ship flown in and the music started, with the clock set to read
    // `min`:`sec` two seconds after the clear is made.
    void enter_area(const std::string& room, int min = 0, int sec = 0,
                    const std::function<void(World&)>& before = {}) {
        std::string error;
        if (!start_in_room(w, room, &error, before)) throw std::runtime_error(error);
        steps(130);
        displays::time* clock = w.first<displays::time>();
        ASSERT_NE(clock, nullptr);
        clock->step = 0;
        clock->step_min = min;
        clock->step_sec = sec - 2;
    }
    next_clear* make_clear() {
        since = 0;
        return &w.create<next_clear>(60, w.view_top() + 100);
    }
    // Steps on to the clear's `frame`th step.
    void run_to(int frame) {
        while (since < frame) {
            w.step();
            ++since;
        }
    }
    int since = 0;
    int words(const std::string& text) {
        int n = 0;
        w.each<word_message>([&](word_message& m) { n += m.word == text; });
        return n;
    }
    double saved_stage_clear() const { return context(w).save->read("stage_clear"); }
};

// Area 1 at 2:07 with 12 crystals: 5000 + 300 + 1200, paid 100 a frame in 65 frames, then area 2
// with the same ship, and the gate closed over it until area 2's play manager opens it.
TEST(AreaClear, Area1TallyPaysAreaTimeAndCrystalsAtAHundredAFrame) {
    AreaClearFixture f;
    f.enter_area("rm_stage01", 2, 7);
    f.g().cristal = 12;
    const Ref<player> ship = f.w.first<player>();
    ASSERT_TRUE(ship);
    ship->step = 400;
    const double score0 = f.g().score;
    const int pickups0 = f.audio.count("snd_pickup");

    next_clear* clear = f.make_clear();
    EXPECT_EQ(f.words("AREA CLEAR"), 1);
    const auto* music = f.audio.voice(f.g().sound);
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(music->fade_ms, 5000);
    EXPECT_EQ(ship->step, 0);
    EXPECT_EQ(ship->status, player::in_play);  // still in play: it flies on into area 2
    EXPECT_TRUE(f.w.exists<gateMgr>());

    f.run_to(panel_frame - 3);
    f.w.create<coin>(10, f.w.view_top() + 50);  // lying in the field, far from the ship: lost
    f.run_to(panel_frame - 1);
    EXPECT_FALSE(f.w.exists<waku>());
    EXPECT_TRUE(f.w.exists<coin>());
    f.run_to(panel_frame);
    const waku* panel = f.w.first<waku>();
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(f.w.exists<coin>());
    EXPECT_EQ(panel->x, 120);
    EXPECT_EQ(panel->y, f.w.view_top() + 80);
    EXPECT_EQ(panel->center_word2, "00005000");
    EXPECT_EQ(panel->center_word3, "00000300");
    EXPECT_EQ(panel->lavel4, " X 012");
    EXPECT_EQ(panel->center_word4, "00001200");
    EXPECT_EQ(panel->center_word6, "00006500");
    EXPECT_EQ(clear->all_bonus, 65);
    EXPECT_EQ(clear->live_bonus, 0);
    EXPECT_EQ(f.g().cristal, 0);
    EXPECT_FALSE(f.drawn(" X 003"));  // no ships row before area 7

    f.run_to(first_pay_frame - 1);
    EXPECT_EQ(f.g().score, score0);
    f.run_to(first_pay_frame);
    EXPECT_EQ(f.g().score, score0 + 100);
    EXPECT_EQ(f.w.first<waku>()->center_word6, "00006400");
    f.run_to(first_pay_frame + 64);
    EXPECT_EQ(f.g().score, score0 + 6500);
    EXPECT_EQ(f.w.first<waku>()->center_word6, "00000000");
    EXPECT_EQ(f.audio.count("snd_pickup") - pickups0, 65);
    EXPECT_EQ(clear->status, next::paid);

    f.run_to(leave_frame(65) - 1);  // two seconds from the last payment
    EXPECT_EQ(f.w.room(), room::stage01);
    EXPECT_TRUE(f.w.exists<waku>());
    f.run_to(leave_frame(65));
    EXPECT_EQ(f.w.room(), room::stage02);
    EXPECT_EQ(f.g().stage_cnt, 2);
    EXPECT_EQ(f.g().score, score0 + 6500);
    EXPECT_FALSE(f.w.exists<waku>());
    EXPECT_FALSE(f.w.exists<next_clear>());
    EXPECT_TRUE(ship);  // the same ship, carried over
    ASSERT_NE(f.w.first<gateMgr>(), nullptr);
    EXPECT_EQ(f.w.first<gateMgr>()->status, gateMgr::opening);  // area 2's play manager opens it
}

// The time bonus counts the seconds under the area's par time, read from the clock two seconds
// after the clear was made; a slow area earns none, never less than none.
TEST(AreaClear, TimeBonusIsTheSecondsUnderPar) {
    struct Case {
        const char* room;
        int min, sec;
        int units;
    } const cases[] = {
        {"rm_stage01", 2, 7, 3},    // par 130
        {"rm_stage03", 2, 15, 0},   // 5 seconds over
        {"rm_stage01", 2, 10, 0},   // exactly on par
        {"rm_stage05", 1, 0, 90},   // par 150
        {"rm_stage07", 0, 59, 121}, // par 180
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.room) + " " + std::to_string(c.min) + ":" + std::to_string(c.sec));
        AreaClearFixture f;
        f.enter_area(c.room, c.min, c.sec);
        next_clear* clear = f.make_clear();
        f.run_to(panel_frame);
        EXPECT_EQ(clear->time_bonus, c.units);
        EXPECT_EQ(clear->all_bonus, 50 + c.units + clear->live_bonus);
    }
}

// After area 7 every ship left pays 1000 and the ships row is shown; the ending follows.
TEST(AreaClear, Area7PaysTheShipsAndLeadsToTheEnding) {
    AreaClearFixture f;
    f.enter_area("rm_stage07", 3, 0, [](World& w) { gs(w).lives = 2; });  // par 180: no time bonus
    f.g().cristal = 1;
    const double score0 = f.g().score;
    next_clear* clear = f.make_clear();
    f.run_to(panel_frame);
    const waku* panel = f.w.first<waku>();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(clear->live_bonus, 20);
    EXPECT_EQ(panel->lavel5, " X 002");
    EXPECT_EQ(panel->center_word5, "00002000");
    EXPECT_EQ(panel->center_word6, "00007100");  // 5000 + 0 + 100 + 2000
    EXPECT_TRUE(f.drawn(" X 002"));

    f.run_to(leave_frame(71));
    EXPECT_EQ(f.w.room(), room::ending);
    EXPECT_EQ(f.g().score, score0 + 7100);
    EXPECT_EQ(f.g().stage_cnt, 8);
}

// stage_clear only ever rises to the area just cleared, and goes to the file once, at the clear.
TEST(AreaClear, ProgressIsRaisedOnlyAndSavedOnceAtTheClear) {
    struct Case {
        const char* room;
        int before, after;
    } const cases[] = {
        {"rm_stage04", 6, 6},  // behind the best reached: kept, and written to the file that lacked it
        {"rm_stage03", 2, 3},
        {"rm_stage01", 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.room);
        AreaClearFixture f;
        f.enter_area(c.room, 0, 30, [&](World& w) { gs(w).stage_clear = c.before; });
        const int writes0 = f.storage.writes;
        f.make_clear();
        EXPECT_EQ(f.g().stage_clear, c.after);
        EXPECT_EQ(f.saved_stage_clear(), c.after);
        EXPECT_EQ(f.storage.writes, writes0 + 1);
        f.run_to(leave_frame(150));  // 5000 + 10000 for 100 seconds under par
        EXPECT_EQ(f.w.room(), f.w.room_index(c.room) + 1);
        EXPECT_EQ(f.storage.writes, writes0 + 1);
    }
}

// The bonus area's clear: the same tally without ships, never touching the saved progress or
// the ship, and always on to area 3 as area 3, whatever area the run began in.
TEST(AreaClear, BonusAreaClearLeadsToArea3) {
    AreaClearFixture f;
    f.enter_area("rm_stage_bonus", 1, 0, [](World& w) { gs(w).stage_clear = 2; });
    f.g().stage_cnt = 5;
    f.g().cristal = 4;
    player* ship = f.w.first<player>();
    ASSERT_NE(ship, nullptr);
    const int writes0 = f.storage.writes;
    const double score0 = f.g().score;

    f.since = 0;
    next_bonus& clear = f.w.create<next_bonus>(108, f.w.view_top());
    EXPECT_EQ(f.words("AREA CLEAR"), 0);  // not before its first step
    f.run_to(1);
    EXPECT_EQ(clear.status, next_bonus::waiting);
    EXPECT_EQ(f.words("AREA CLEAR"), 1);
    EXPECT_TRUE(f.w.exists<gateMgr>());
    EXPECT_EQ(f.audio.voice(f.g().sound)->fade_ms, 5000);
    EXPECT_GT(ship->step, 0);

    f.run_to(panel_frame);
    const waku* panel = f.w.first<waku>();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(clear.time_bonus, 70);  // par 130 at 1:00
    EXPECT_EQ(clear.live_bonus, 0);
    EXPECT_EQ(panel->lavel5, "");
    EXPECT_EQ(panel->center_word6, "00012400");  // 5000 + 7000 + 400
    EXPECT_FALSE(f.drawn(" X 003"));

    f.run_to(leave_frame(124) - 1);
    EXPECT_EQ(f.w.room(), room::stage_bonus);
    f.run_to(leave_frame(124));
    EXPECT_EQ(f.w.room(), room::stage03);
    EXPECT_EQ(f.g().stage_cnt, 3);
    EXPECT_EQ(f.g().stage_clear, 2);
    EXPECT_EQ(f.storage.writes, writes0);
    EXPECT_EQ(f.g().score, score0 + 12400);
}

// An area has one clear: a second `next` (a boss's clear followed by the queue's last entry)
// vanishes as it is made, and the first one tallies on undisturbed.
TEST(AreaClear, SecondClearInAnAreaMakesNothing) {
    AreaClearFixture f;
    f.enter_area("rm_stage06", 1, 0);
    f.make_clear();
    f.run_to(30);
    const int writes = f.storage.writes;
    const gateMgr* gate = f.w.first<gateMgr>();
    const size_t sounds = f.audio.started.size();

    f.w.create<next_clear>(120, f.w.view_top());
    EXPECT_EQ(f.w.count<next_clear>(), 1);
    EXPECT_EQ(f.w.first<next_clear>()->step, 30);
    EXPECT_EQ(f.words("AREA CLEAR"), 1);
    EXPECT_EQ(f.storage.writes, writes);
    EXPECT_EQ(f.w.count<gateMgr>(), 1);
    EXPECT_EQ(f.w.first<gateMgr>(), gate);
    EXPECT_EQ(f.audio.started.size(), sounds);

    const double score0 = f.g().score;
    f.run_to(panel_frame);
    EXPECT_EQ(f.w.count<waku>(), 1);
    EXPECT_EQ(f.w.first<next_clear>()->all_bonus, 120);  // one tally, paid once
    f.run_to(leave_frame(120));
    EXPECT_EQ(f.w.room(), room::stage07);
    EXPECT_EQ(f.g().score, score0 + 12000);
}

}  // namespace
}  // namespace sw::game
