// The game over of an arcade run, reached the real way: the last ship of an area is destroyed
// and the play manager hands over. The arcade top ten, the continue, the countdown and the
// screen without credits.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/ini.hpp"
#include "game/frame/room_ids.hpp"
#include "game/frame/save_file.hpp"
#include "game/frame/sound_channels.hpp"
#include "game/hud/text.hpp"
#include "game/pause/pause.hpp"
#include "game/play_manager.hpp"
#include "game/player/ship.hpp"
#include "game/stages/area_clear.hpp"
#include "game/stages/gameover.hpp"
#include "game/stages/stage_controllers.hpp"
#include "support/game_fixture.hpp"

namespace sw::game {
namespace {

using Table = std::array<double, 10>;

struct GameOverFixture : test::GameFixture {
    // An area with one ship left and `credits` continues; lost a little after its first second.
    gameover* lose_last_ship(double score, int credits = 3, const std::string& room = "rm_stage01") {
        std::string error;
        const bool entered = start_in_room(w, room, &error, [&](World& world) {
            GameState& s = gs(world);
            s.lives = 1;
            s.lives_setting = 3;
            s.continue_setting = 3;
            s.continue_cnt = credits;
        });
        if (!entered) throw std::runtime_error(error);
        frames(fps + 5);
        return destroy_ship(score);
    }
    // Destroys the ship in play; `score` is what the game over finds.
    gameover* destroy_ship(double score) {
        player* ship = w.first<player>();
        if (!ship) return nullptr;
        ship->hp = 0;
        for (int i = 0; i < 10 && w.exists<player>(); ++i) frame();
        g().score = score;  // set after the loss, so no extra ship is earned with it
        for (int i = 0; i < 10 && !w.exists<gameover>(); ++i) frame();
        return w.first<gameover>();
    }
    // A key of the confirm set, down for one frame.
    void press_confirm() {
        InputState::press(w.input.keys[vk::space]);
        frame();
        InputState::release(w.input.keys[vk::space]);
    }
    void pointer_at(double vx, double vy) {
        w.input.pointer[0].x = float(vx);
        w.input.pointer[0].y = float(vy);
    }
    void hand_edit_save(const std::string& body) { storage.files["save.ini"] = "[common]\n" + body; }
    Table table() const { return context(w).save->read_table(ScoreTable::arcade); }
};

std::string dump(const Table& t) {
    std::string s;
    for (double v : t) s += std::to_string(static_cast<long long>(v)) + " ";
    return s;
}

const Table ten_ranks = {10000, 9000, 8000, 7000, 6000, 5000, 4000, 3000, 2000, 1000};

struct InsertionCase {
    const char* name;
    std::string file;  // the [common] section as found, "" for no file
    double score;
    Table expected;
    int marked;  // the rank the results table shows in cyan, 0 none
};

std::string as_file(const Table& t) {
    std::string s;
    for (int r = 1; r <= 10; ++r) s += score_key(ScoreTable::arcade, r) + "=" + std::to_string(static_cast<long long>(t[size_t(r - 1)])) + "\n";
    return s;
}

TEST(ArcadeTopTen, TheScoreAtGameOverGoesToItsRank) {
    const InsertionCase cases[] = {
        {"between ranks", as_file(ten_ranks), 7500, {10000, 9000, 8000, 7500, 7000, 6000, 5000, 4000, 3000, 2000}, 4},
        {"above rank 1", as_file(ten_ranks), 20000, {20000, 10000, 9000, 8000, 7000, 6000, 5000, 4000, 3000, 2000}, 1},
        {"below rank 10", as_file(ten_ranks), 500, ten_ranks, 0},
        {"equal to a stored score goes above it", as_file({9000, 8000, 8000, 5000}), 8000,
         {9000, 8000, 8000, 8000, 5000}, 2},
        {"a score of 0 never enters", as_file({9000, 0}), 0, {9000}, 0},
        {"no save file yet", "", 1234, {1234}, 1},
        // Out of order, a negative, garbage and two missing ranks (read as 0): every real score
        // stays, in order, and the lowest of the eleven drops out.
        {"hand-edited table",
         "hi_score_arcade=100\nhi_score_arcade2=abc\nhi_score_arcade3=-50\nhi_score_arcade5=9000\n"
         "hi_score_arcade6=7.5e3\nhi_score_arcade7=\nhi_score_arcade8=nan\nhi_score_arcade9=1e999\n"
         "hi_score_arcade10=50000\n",
         5000, {50000, 9000, 7500, 5000, 100}, 4},
    };
    for (const InsertionCase& c : cases) {
        SCOPED_TRACE(c.name);
        GameOverFixture f;
        if (!c.file.empty()) f.hand_edit_save(c.file);
        ASSERT_NE(f.lose_last_ship(c.score), nullptr);
        EXPECT_EQ(dump(f.table()), dump(c.expected));

        // The ending's results table, made after the insertion, marks the run's rank.
        const arcade_score_rank& results = f.w.create<arcade_score_rank>(0, 0);
        for (int r = 1; r <= 10; ++r)
            EXPECT_EQ(results.hiscore_flg[size_t(r - 1)], r == c.marked ? 1 : 0) << "rank " << r;
        if (c.marked > 0) {
            const std::string row = format(double(c.marked), 2) + "    " + format(c.expected[size_t(c.marked - 1)], 8);
            const auto t = f.drawn(row, colors::cyan);
            ASSERT_TRUE(t) << row;
            EXPECT_EQ(t->y, f.w.room_bottom() - 284 + 16 * (c.marked - 1));
        }
    }
}

TEST(ArcadeTopTen, WrittenOnceWholeAndAgainAfterAContinue) {
    GameOverFixture f;
    f.hand_edit_save(as_file(ten_ranks) + "mode=2\nstray_key=7\n");
    const int writes_before = f.storage.writes;
    ASSERT_NE(f.lose_last_ship(5500), nullptr);
    f.frames(5 * fps);
    EXPECT_EQ(f.storage.writes, writes_before + 1) << "one write for the whole table";
    const Ini ini = Ini::parse(f.storage.files["save.ini"]);
    for (int r = 1; r <= 10; ++r) EXPECT_TRUE(ini.has(save_section, score_key(ScoreTable::arcade, r))) << r;
    EXPECT_EQ(ini.read_real(save_section, "mode", 0), 2) << "the other settings stay";
    EXPECT_EQ(dump(f.table()), dump({10000, 9000, 8000, 7000, 6000, 5500, 5000, 4000, 3000, 2000}));

    // Continue, and lose again: the score since the continue is a second entry.
    f.press_confirm();
    f.frames(gameover::choice_frames + fps + 5);
    f.g().lives = 1;
    ASSERT_NE(f.destroy_ship(8500), nullptr);
    EXPECT_EQ(dump(f.table()), dump({10000, 9000, 8500, 8000, 7000, 6000, 5500, 5000, 4000, 3000}));
}

TEST(Continue, RestartsTheAreaWithFreshShipsScoreZeroAndOneCreditFewer) {
    GameOverFixture f;
    ASSERT_NE(f.lose_last_ship(4321, 2, "rm_stage04"), nullptr);
    EXPECT_FALSE(f.w.exists<gameMgr>());
    EXPECT_EQ(f.audio.state(f.g().sound), SoundState::Stopped) << "the area's music stops";
    ASSERT_TRUE(f.w.exists<pause>());
    EXPECT_EQ(f.w.first<pause>()->status, pause_menu::disabled) << "no pause after the game over";
    EXPECT_EQ(f.w.count<btn>(), 2);
    f.frame();
    EXPECT_TRUE(f.drawn("DO YOU WANT TO CONTINUE?", colors::white));
    EXPECT_TRUE(f.drawn("CREDITS:  2", colors::white));
    EXPECT_TRUE(f.drawn("CONTINUE", label_highlight)) << "CONTINUE is offered first";

    f.press_confirm();
    f.frames(gameover::choice_frames - 1);
    EXPECT_TRUE(f.w.exists<gameover>());
    f.frame();
    EXPECT_FALSE(f.w.exists<gameover>());
    EXPECT_EQ(f.w.room(), room::stage04);
    const stage04* area = f.w.first<stage04>();
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->step, 0) << "the area starts from its beginning";
    EXPECT_EQ(f.g().continue_cnt, 1);
    EXPECT_EQ(f.g().lives, 3);
    EXPECT_EQ(f.g().score, 0);
    EXPECT_EQ(f.g().one_up, 1);
    EXPECT_EQ(f.g().stage_cnt, 4);
    f.frames(2);
    EXPECT_TRUE(f.w.exists<gameMgr>());
    const player* ship = f.w.first<player>();
    ASSERT_NE(ship, nullptr);
    EXPECT_EQ(ship->status, player::rising) << "a new ship flies in";
}

TEST(Continue, TheCountdownShowsTenToZeroThenLeavesForTheTitle) {
    GameOverFixture f;
    ASSERT_NE(f.lose_last_ship(100, 3), nullptr);
    for (int second = 0; second <= 10; ++second) {
        if (second > 0) f.frames(fps);  // the screen's steps 0 (its first frame), 60, 120 … 600
        EXPECT_TRUE(f.drawn("TIME:" + std::to_string(10 - second), colors::white)) << "second " << second;
    }
    f.frames(fps - 1);
    EXPECT_EQ(f.w.room(), room::stage01);
    f.frame();  // one second after 0
    EXPECT_EQ(f.w.room(), room::title);
    EXPECT_EQ(f.g().score, 0);
    EXPECT_EQ(f.g().continue_cnt, f.g().continue_setting);
}

TEST(Continue, ReturnTitleChosenWithAFinger) {
    GameOverFixture f;
    gameover* over = f.lose_last_ship(100, 3);
    ASSERT_NE(over, nullptr);
    f.frame();
    f.pointer_at(120, 225);  // on RETURN TITLE, whose picture spans view y 212 to 238
    InputState::press(f.w.input.pointer[0].left);
    f.frame();
    EXPECT_EQ(over->menu, 2) << "touching a button highlights it";
    EXPECT_EQ(over->ins2->color, label_highlight);
    EXPECT_EQ(over->ins1->color, label_normal);
    EXPECT_EQ(over->submit, 0);
    InputState::release(f.w.input.pointer[0].left);
    f.frames(gameover::choice_frames - 1);
    EXPECT_EQ(f.w.room(), room::stage01);
    EXPECT_EQ(f.audio.count("snd_submit"), 1);
    f.frame();
    EXPECT_EQ(f.w.room(), room::title);
}

TEST(Continue, AnUnwritableSaveFolderStillLetsThePlayerGoOn) {
    GameOverFixture f;
    f.storage.fail_writes = true;
    ASSERT_NE(f.lose_last_ship(5000, 1), nullptr);
    EXPECT_TRUE(context(f.w).save->warned());
    f.press_confirm();
    f.frames(gameover::choice_frames);
    EXPECT_EQ(f.w.room(), room::stage01);
    EXPECT_EQ(f.g().continue_cnt, 0);
    f.frames(fps + 5);
    // The last credit is spent: this time no continue is offered.
    f.g().lives = 1;
    gameover* over = f.destroy_ship(300);
    ASSERT_NE(over, nullptr);
    EXPECT_EQ(over->menu, 2);
    EXPECT_EQ(f.w.count<btn>(), 0);
}

TEST(WithoutCredits, GameOverOnlyThenTheTitleAfterTenSeconds) {
    // A continue_setting below 0 edited into the file counts as none.
    for (int credits : {0, -1}) {
        SCOPED_TRACE(credits);
        GameOverFixture f;
        gameover* over = f.lose_last_ship(100, credits);
        ASSERT_NE(over, nullptr);
        EXPECT_EQ(over->menu, 2);
        EXPECT_EQ(f.w.count<btn>(), 0);
        f.frame();
        const auto t = f.drawn("GAME OVER", colors::cyan);
        ASSERT_TRUE(t);
        EXPECT_EQ(t->y, f.w.view_top() + 200);
        EXPECT_FALSE(f.drawn("DO YOU WANT TO CONTINUE?", colors::white));
        f.frames(10 * fps - 2);
        EXPECT_EQ(f.w.room(), room::stage01);
        f.frame();
        EXPECT_EQ(f.w.room(), room::title);
    }
}

TEST(WithoutCredits, APointerHeldTenFramesFromTwoSecondsOnLeaves) {
    GameOverFixture f;
    ASSERT_NE(f.lose_last_ship(100, 0), nullptr);
    f.pointer_at(120, 200);
    InputState::press(f.w.input.pointer[0].left);
    f.frames(2 * fps - 1);
    EXPECT_EQ(f.w.first<gameover>()->submit_step, 0) << "the first two seconds ignore the pointer";
    f.frames(gameover::hold_frames - 1);
    EXPECT_EQ(f.w.room(), room::stage01);
    EXPECT_EQ(f.audio.count("snd_submit"), 1);
    f.frame();
    EXPECT_EQ(f.w.room(), room::title);
}

// Behind the game-over screen the area goes no further: its table stands still, and an area
// clear, whether a boss makes one after the loss or one was already under way, saves nothing,
// pays nothing and leads nowhere. The continue then starts the area and its table again.
TEST(GameOver, EndsTheRunNoClearNoBonusNoNextAreaUntilAContinue) {
    struct Case {
        const char* room;
        int room_id;
        bool clear_under_way;  // the clear began before the last ship was lost
    };
    const Case cases[] = {{"rm_stage07", room::stage07, false},
                          {"rm_stage07", room::stage07, true},
                          {"rm_stage06", room::stage06, false},
                          {"rm_stage04", room::stage04, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.room);
        SCOPED_TRACE(c.clear_under_way);
        GameOverFixture f;
        auto controller = [&]() -> const stage_controller* {
            if (const stage07* a = f.w.first<stage07>()) return a;
            if (const stage06* a = f.w.first<stage06>()) return a;
            return f.w.first<stage04>();
        };
        std::string error;
        ASSERT_TRUE(start_in_room(f.w, c.room, &error, [](World& world) {
            GameState& s = gs(world);
            s.lives = 99;  // the rocks of area 6 must not end it early
            s.lives_setting = 3;
            s.continue_setting = s.continue_cnt = 3;
            s.stage_clear = 0;
        }));
        f.frames(6 * fps);  // past the area's name: its table is running
        for (int guard = 0; !f.w.exists<player>() && guard < 300; ++guard) f.frame();
        f.g().lives = 1;
        if (c.clear_under_way) f.w.create<next_clear>(120, f.w.view_top());
        ASSERT_NE(f.destroy_ship(1000), nullptr);
        const stage_controller* area = controller();
        ASSERT_NE(area, nullptr);
        const int fed = area->i;
        const int cleared = f.g().stage_clear;
        const uint64_t step = uint64_t(area->step);
        f.w.create<next_clear>(120, f.w.view_top());  // a boss falling to a laser still in flight
        f.frames(8 * fps);
        EXPECT_EQ(f.w.room(), c.room_id);
        EXPECT_FALSE(f.w.exists<next_clear>());
        EXPECT_EQ(f.g().stage_clear, cleared) << "no progress saved";
        EXPECT_EQ(context(f.w).save->read("stage_clear"), cleared);
        EXPECT_EQ(f.g().score, 1000) << "no bonus paid";
        EXPECT_EQ(area->i, fed) << "the queue waits behind the game over";
        EXPECT_GT(uint64_t(area->step), step);
        // CONTINUE: the same area from its beginning, its table fed again.
        f.press_confirm();
        f.frames(gameover::choice_frames + 6 * fps);
        ASSERT_EQ(f.w.room(), c.room_id);
        const stage_controller* again = controller();
        ASSERT_NE(again, nullptr);
        EXPECT_TRUE(again->i > 0 || again->created.end() != std::find(again->created.begin(), again->created.end(), true))
            << "the new table runs";
    }
}

// The prompt is drawn over live play: every one of its words lies on a nearly opaque panel
// drawn before it, so no enemy or bullet crosses them.
TEST(GameOverScreen, PromptTextsSitOnABackingPanel) {
    struct Case {
        int credits;
        std::vector<std::string> texts;
    };
    const Case cases[] = {{3, {"DO YOU WANT TO CONTINUE?", "CREDITS:  3", "TIME:10"}}, {0, {"GAME OVER"}}};
    for (const Case& c : cases) {
        GameOverFixture f;
        ASSERT_NE(f.lose_last_ship(100, c.credits), nullptr);
        DrawList list;
        f.w.draw(list);
        for (const std::string& want : c.texts) {
            bool found = false, covered = false;
            for (size_t i = 0; i < list.size() && !found; ++i) {
                const auto* t = std::get_if<DrawText>(&list[i].what);
                if (!t || t->text != want) continue;
                found = true;
                const double half = 4.5 * double(t->text.size());
                for (size_t j = 0; j < i; ++j)
                    if (const auto* r = std::get_if<DrawRect>(&list[j].what); r && !r->outline && r->alpha >= 0.8f)
                        covered = covered || (r->x1 <= t->x - half && r->x2 >= t->x + half && r->y1 <= t->y &&
                                              r->y2 >= t->y + 10);
            }
            EXPECT_TRUE(found) << want;
            EXPECT_TRUE(covered) << want << " with " << c.credits << " credits";
        }
    }
}

}  // namespace
}  // namespace sw::game
