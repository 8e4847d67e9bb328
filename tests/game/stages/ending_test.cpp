// The ending of an arcade run: entered as the area 7 clear leaves it (ship in play, footer,
// clock, sight and a closed gate), then the heading, the ship's exit, the story with its music,
// the staff credits, the results table and the way back to the title.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "game/frame/backdrop.hpp"
#include "game/frame/room_ids.hpp"
#include "game/frame/save_file.hpp"
#include "game/frontend/gate.hpp"
#include "game/hud/displays.hpp"
#include "game/player/lockon.hpp"
#include "game/player/ship.hpp"
#include "game/stages/ending.hpp"
#include "game/stages/gameover.hpp"
#include "support/game_fixture.hpp"

namespace sw::game {
namespace {

constexpr int F = fps;

struct EndingFixture : test::GameFixture {
    int frame_no = 0;  // frames stepped since the room began

    // As area 7 leaves it: the run's score, and the ship still in play at (120, ship_y) unless
    // it was lost in the tally.
    ending& enter_ending(double score, bool with_ship = true, double ship_y = 7840) {
        std::string error;
        const bool entered = start_in_room(w, "rm_ending", &error, [&](World& world) {
            gs(world).score = score;
            if (with_ship) {
                player& ship = world.create<player>(120, ship_y);
                ship.status = player::in_play;
                world.create<lockon>(120, ship_y - 80);
            }
            world.create<footer>(0, 0);
            world.create<displays::time>(0, 0);
            world.create<gateMgr>(0, 0).status = gateMgr::closed;
        });
        if (!entered) throw std::runtime_error(error);
        return *w.first<ending>();
    }
    void frame() {
        w.step();
        w.input.new_frame();
        ++frame_no;
    }
    // Steps until `done` holds; the frame number it first held on.
    int run_until(const std::function<bool()>& done, int limit = 120 * F) {
        for (int i = 0; i < limit && !done(); ++i) frame();
        return done() ? frame_no : -1;
    }
    int run_to_status(int s) {
        return run_until([&] { return !w.exists<ending>() || w.first<ending>()->status >= s; });
    }
    void press_confirm() {
        InputState::press(w.input.keys[vk::space]);
        frame();
        InputState::release(w.input.keys[vk::space]);
    }
    void tap_at(double room_x, double room_y) {
        w.input.pointer[0].x = float(room_x);
        w.input.pointer[0].y = float(room_y - w.view_top());
        InputState::press(w.input.pointer[0].left);
        frame();
        InputState::release(w.input.pointer[0].left);
        frame();
    }
    std::vector<std::string> word4_texts() {
        std::vector<std::string> v;
        w.each<word4_message>([&](word4_message& m) { v.push_back(m.word); });
        return v;
    }
    int music_started() const { return audio.count("snd_music_ending"); }
};

std::vector<std::string> lines(const std::string& s) {
    std::vector<std::string> v;
    std::string line;
    std::istringstream in(s);
    while (std::getline(in, line, '#')) v.push_back(line);
    if (!s.empty() && s.back() == '#') v.emplace_back();
    return v;
}

TEST(Ending, OnEntryTheScoreIsRankedAndThePlayFurnitureGoes) {
    EndingFixture f;
    context(f.w).save->write_table(ScoreTable::arcade, {9000, 8000, 8000, 5000});
    f.enter_ending(8000);
    EXPECT_EQ(context(f.w).save->read_table(ScoreTable::arcade),
              (std::array<double, 10>{9000, 8000, 8000, 8000, 5000}));
    EXPECT_FALSE(f.w.exists<footer>());
    EXPECT_FALSE(f.w.exists<displays::time>());
    ASSERT_TRUE(f.w.exists<lockon>());
    EXPECT_FALSE(f.w.first<lockon>()->visible);
    EXPECT_TRUE(f.w.exists<bgstar>());
    ASSERT_TRUE(f.w.exists<gateMgr>());
    EXPECT_EQ(f.w.first<gateMgr>()->status, gateMgr::opening);
}

// The whole run through, on the frames the phases give: heading 3 s, the climb at 3 px/frame to
// 32 px above the view, 2 s of quiet, story to 30 s, credits 25 s, 30 frames, 30 frames.
TEST(Ending, MainPathRunsOnTime) {
    EndingFixture f;
    ending& e = f.enter_ending(12345);

    f.frame();
    EXPECT_EQ(f.g().bg_speed, 1);
    EXPECT_EQ(f.g().scroll_speed, 1);
    EXPECT_TRUE(f.drawn("MISSION COMPLETE!#", colors::cyan));

    f.run_until([&] { return f.frame_no == 3 * F - 1; });
    ASSERT_NE(f.w.first<player>(), nullptr);
    EXPECT_EQ(f.w.first<player>()->status, 3);  // still the player's for the heading's 3 seconds
    f.frame();
    player* ship = f.w.first<player>();
    ASSERT_NE(ship, nullptr);
    EXPECT_EQ(ship->status, player::held);
    EXPECT_EQ(ship->subImage, 4);
    EXPECT_TRUE(f.w.exists<long_>());
    EXPECT_EQ(e.title1, "");
    EXPECT_EQ(ship->x, 120);  // straight up

    // From y 7840 the ship is at or above 7568 on its 91st step of climbing.
    const int gone = f.run_until([&] { return !f.w.exists<player>(); });
    EXPECT_EQ(gone, 3 * F + 91);
    EXPECT_FALSE(f.w.exists<long_>());
    EXPECT_EQ(e.status, ending::story_rolling);

    const int story = f.run_until([&] { return !f.word4_texts().empty(); });
    EXPECT_EQ(story, gone + 2 * F - 1);
    EXPECT_EQ(f.music_started(), 1);
    const test::RecordingAudio::Voice* music = f.audio.voice(f.g().sound);
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(music->asset, "snd_music_ending");
    EXPECT_FALSE(music->loop);
    EXPECT_EQ(music->priority, 1000);
    EXPECT_EQ(f.word4_texts(), std::vector<std::string>{ending::story});

    const int credits_phase = f.run_to_status(ending::staff_rolling);
    EXPECT_EQ(credits_phase, gone + 30 * F);
    EXPECT_TRUE(f.word4_texts().empty());  // the story goes on that frame
    f.frame();
    EXPECT_EQ(f.word4_texts(), std::vector<std::string>{ending::staff});

    const int result = f.run_to_status(ending::result_offered);
    EXPECT_EQ(result, credits_phase + 25 * F - 1);
    btn* b = f.w.first<btn>();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->word, "RESULT");
    EXPECT_EQ(b->color, colors::cyan);
    EXPECT_EQ(b->status, 1);
    EXPECT_EQ(b->x, 120);
    EXPECT_EQ(b->y, f.w.room_bottom() - 100);


    // With RESULT shown, one press leads on.
    f.press_confirm();
    EXPECT_EQ(e.status, ending::table);
    EXPECT_FALSE(f.w.exists<btn>());
    EXPECT_TRUE(f.word4_texts().empty());
    const int table = f.run_until([&] { return f.w.exists<arcade_score_rank>(); });
    EXPECT_EQ(table, result + 30);
    ASSERT_NE(f.w.first<btn>(), nullptr);
    EXPECT_EQ(f.w.first<btn>()->word, "RETURN TITLE");
    EXPECT_EQ(f.w.first<btn>()->color, colors::cyan);
    EXPECT_EQ(f.w.first<arcade_score_rank>()->hiscore[0], 12345);
    EXPECT_EQ(f.w.first<arcade_score_rank>()->hiscore_flg[0], 1);

    f.press_confirm();
    const int pressed = f.frame_no;
    EXPECT_EQ(f.audio.count("snd_submit"), 1);
    EXPECT_EQ(f.audio.state(f.g().sound), SoundState::Stopped);
    EXPECT_EQ(f.run_until([&] { return f.w.room() == room::title; }), pressed + 29);
}

// A key of the confirm set while the credits roll does nothing.
TEST(Ending, ConfirmDuringTheCreditsIsIgnored) {
    EndingFixture f;
    ending& e = f.enter_ending(100, false);
    f.run_until([&] { return e.status == ending::staff_rolling && f.w.exists<word4_message>(); });
    f.press_confirm();
    EXPECT_EQ(e.status, ending::staff_rolling);
    // The last frame before RESULT appears.
    f.run_until([&] { return e.status == ending::staff_rolling && e.step_move == 25 * F - 2; });
    f.press_confirm();
    EXPECT_EQ(e.status, ending::staff_rolling);
    f.frame();
    EXPECT_EQ(e.status, ending::result_offered);
    f.frame();
    EXPECT_EQ(e.status, ending::result_offered);  // and RESULT waits
}

// With the ship lost in the tally the heading and the exit pass without it: the story comes
// 2 seconds after the heading, and still goes 30 seconds after phase 3 began.
TEST(Ending, WithoutAShipTheStoryFollowsTheHeadingOnTime) {
    EndingFixture f;
    ending& e = f.enter_ending(100, false);
    EXPECT_EQ(f.run_to_status(ending::story_rolling), 3 * F);
    EXPECT_EQ(f.run_until([&] { return f.w.exists<word4_message>(); }), 3 * F + 2 * F - 1);
    EXPECT_EQ(f.run_to_status(ending::staff_rolling), 3 * F + 30 * F);
    EXPECT_FALSE(f.w.exists<word4_message>());
    EXPECT_EQ(e.status, ending::staff_rolling);
}

// Both buttons answer to a tap; the table already holds the run's score and marks its rank.
TEST(Ending, ButtonsTakeTapsAndTheTableMarksTheRun) {
    EndingFixture f;
    context(f.w).save->write_table(ScoreTable::arcade, {9000, 8000, 8000, 5000});
    ending& e = f.enter_ending(8000, false);
    f.run_to_status(ending::result_offered);
    const double button_y = f.w.room_bottom() - 100 + 8;
    f.tap_at(120, button_y);
    EXPECT_GE(e.status, ending::table);
    ASSERT_GE(f.run_to_status(ending::return_offered), 0);
    const arcade_score_rank* rank = f.w.first<arcade_score_rank>();
    ASSERT_NE(rank, nullptr);
    EXPECT_EQ(rank->hiscore_flg, (std::array<int, 10>{0, 1, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_TRUE(f.drawn("02    00008000", colors::cyan));
    EXPECT_TRUE(f.drawn("03    00008000", colors::white));
    f.tap_at(120, button_y);
    EXPECT_EQ(e.status, ending::leaving);
}

// The return key leaves for the title whatever the phase.
TEST(Ending, ReturnKeyLeavesForTheTitle) {
    EndingFixture f;
    f.enter_ending(100);
    f.run_until([&] { return f.w.first<ending>()->status == ending::story_rolling && f.w.exists<word4_message>(); });
    InputState::press(f.w.input.keys[vk::backspace]);
    f.frame();
    EXPECT_EQ(f.w.room(), room::title);
}

// The two rolling texts keep their shape: the story's twelve lines with the seventh empty and the
// hero named; the credits' ten lines with the maker and the composer under their headings.
TEST(Ending, RollingTextsKeepTheirShape) {
    const std::vector<std::string> story = lines(ending::story);
    ASSERT_EQ(story.size(), 12u);
    for (size_t i = 0; i < story.size(); ++i) {
        EXPECT_EQ(story[i].empty(), i == 6) << i;
        EXPECT_LE(story[i].size(), 23u) << story[i];  // inside the field from x 24, 9 px a letter
    }
    EXPECT_NE(std::string(ending::story).find("SKY WARDEN"), std::string::npos);
    const std::vector<std::string> staff = lines(ending::staff);
    ASSERT_EQ(staff.size(), 10u);
    for (size_t i : {1u, 4u, 7u}) EXPECT_TRUE(staff[i].empty()) << i;
    EXPECT_EQ(staff[3], "OSPREL");
    EXPECT_EQ(staff[6], "DUSKFIDDLE");
}

}  // namespace
}  // namespace sw::game
