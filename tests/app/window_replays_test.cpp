// Replays in the window: a session recorded there verifies in the sim; a watched replay starts
// at its run, runs 4x with Tab held and stands still when paused; the attract demo plays in a
// world of its own after 30 seconds on an untouched title, and any input gives the title back
// exactly as it was.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "app/window_game.hpp"
#include "app/window_replays.hpp"
#include "game/frame/game_state.hpp"
#include "support/replay_fixture.hpp"
#include "support/sim_run.hpp"
#include "support/temp_folder.hpp"

namespace sw::app {
namespace {

// A short arcade run from the boot, stored as the best arcade replay of `dir`.
void store_a_run(const test::TempFolder& dir) {
    test::RecordedSession s(3, "[common]\nlives_setting=1\ncontinue_setting=1\n");
    const test::Pilot pilot = [](uint64_t step, const World&, InputState& in) {
        for (uint64_t at : {1, 120, 180, 240})
            if (step == at) InputState::press(in.keys[vk::space]);
            else if (step == at + 1) InputState::release(in.keys[vk::space]);
        if (step == 380) InputState::press(in.keys[vk::space]);
    };
    ASSERT_TRUE(s.run(pilot, [&](const World&) { return !s.runs.empty(); }, 5000));
    replay::Shelf shelf(dir.path);
    std::string why;
    ASSERT_TRUE(shelf.store("arcade", 1, replay::encode(s.runs[0]), &why)) << why;
}

void key(SDL_Keycode k, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = k;
    SDL_PushEvent(&e);
}

class WindowReplay : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        if (std::string(GetParam()) == "x11" && !std::getenv("DISPLAY"))
            GTEST_SKIP() << "no X display (scripts/test.sh --with-xvfb gives the window tests one)";
    }
    // Sets *ok when the window is open; skips when the X display can't be used.
    void open(WindowGame& g, bool* ok) {
        std::string error;
        *ok = g.open(&error);
        if (*ok) return;
        if (std::string(GetParam()) == "x11") GTEST_SKIP() << "the X display can't be used: " << error;
        FAIL() << error;
    }
    // Display frames until the window has made `steps` more steps.
    static void play(WindowGame& g, uint64_t steps) {
        const uint64_t until = g.steps() + steps;
        for (int guard = 0; g.steps() < until && guard < 2000; ++guard) ASSERT_TRUE(g.frame());
    }
    WindowOptions options(const test::TempFolder& dir) const {
        WindowOptions opt;
        opt.video_driver = GetParam();
        opt.save_dir = dir.path;
        opt.audio = false;
        opt.seed = 11;
        return opt;
    }
};

TEST_P(WindowReplay, ASessionRecordedInTheWindowVerifiesInTheSim) {
    const test::TempFolder dir;
    WindowOptions opt = options(dir);
    opt.replays.record = dir.file("window.swr");
    {
        WindowGame g(opt);
        bool ok = false;
        open(g, &ok);
        if (!ok) return;
        play(g, 3);
        key(SDLK_SPACE, true);  // past the banner
        play(g, 2);
        key(SDLK_SPACE, false);
        play(g, 115);
        key(SDLK_SPACE, true);  // ARCADE
        play(g, 2);
        key(SDLK_SPACE, false);
        play(g, 40);
        EXPECT_EQ(g.world().room_info().name, std::string("rm_mode"));
    }
    replay::Replay r;
    std::string error;
    ASSERT_TRUE(replay::load_file(dir.file("window.swr"), &r, &error)) << error;
    EXPECT_EQ(r.get("mode"), "arcade");
    const test::SimRun v = test::run_sim({"--replay", dir.file("window.swr"), "--verify"});
    EXPECT_EQ(v.code, 0) << v.out << v.err;
}

TEST_P(WindowReplay, AWatchedReplayStartsAtItsRunRunsFastWithTabAndPauses) {
    const test::TempFolder dir;
    store_a_run(dir);
    WindowOptions opt = options(dir);
    opt.replays.watch = dir.file("replays/arcade-01.swr");
    WindowGame g(opt);
    bool ok = false;
    open(g, &ok);
    if (!ok) return;
    World& shown = g.replays().shown(g.world());
    ASSERT_NE(&shown, &g.world());
    const uint64_t start = shown.frame();
    EXPECT_GT(start, 100u) << "the session before the run is not shown";
    play(g, 10);
    EXPECT_EQ(shown.frame(), start + 10);
    key(SDLK_TAB, true);
    play(g, 10);
    key(SDLK_TAB, false);
    play(g, 1);
    EXPECT_GE(shown.frame(), start + 10 + 4 * 9);
    key(SDLK_p, true);
    play(g, 1);
    key(SDLK_p, false);
    EXPECT_TRUE(g.replays().paused());
    const uint64_t held = shown.frame();
    play(g, 10);
    EXPECT_EQ(shown.frame(), held);
    EXPECT_EQ(g.world().frame(), 0u) << "watching a replay stepped the game";
}

INSTANTIATE_TEST_SUITE_P(Drivers, WindowReplay, ::testing::Values("dummy", "x11"));

TEST(AttractDemo, PlaysAfterThirtySecondsOnTheTitleAndAnyInputGivesTheTitleBack) {
    const test::TempFolder dir;
    store_a_run(dir);
    MemoryStorage storage;
    test::RecordingAudio audio;
    std::unique_ptr<World> live = game::make_world(test::game_sprites(), audio, storage, 5);
    WindowReplays replays(5, storage, dir.path, {});
    std::string error;
    ASSERT_TRUE(replays.attach(*live, test::game_sprites(), audio, true, &error)) << error;
    game::start_boot(*live);
    auto step = [&] {
        live->input.new_frame();
        replays.step(*live);
    };
    for (int i = 0; i < 60 * 60 && !replays.demo_playing(); ++i) step();
    ASSERT_TRUE(replays.demo_playing()) << "no demo after a minute on the title";
    EXPECT_EQ(live->room_info().name, std::string("rm_title"));
    EXPECT_EQ(replays.idle_steps(), 30u * 60u);
    const uint64_t title = session::world_hash(*live);
    World& demo = replays.shown(*live);
    ASSERT_NE(&demo, live.get());
    bool told = false;  // "DEMO PLAY" blinks: shown on some of these steps
    for (int i = 0; i < 300; ++i) {
        step();
        DrawList words;
        replays.caption(words, replays.shown(*live));
        for (const DrawCommand& c : words)
            if (const auto* t = std::get_if<DrawText>(&c.what); t && t->text == "DEMO PLAY") told = true;
    }
    EXPECT_TRUE(told) << "the demo never said DEMO PLAY";
    EXPECT_TRUE(replays.demo_playing());
    EXPECT_EQ(session::world_hash(*live), title) << "the title moved while the demo played";
    InputState::press(live->input.keys[vk::x]);
    replays.step(*live);
    EXPECT_FALSE(replays.demo_playing());
    EXPECT_EQ(&replays.shown(*live), live.get());
    EXPECT_EQ(session::world_hash(*live), title) << "the input that ended the demo reached the title";
    EXPECT_EQ(storage.files.count("replays"), 0u);
}

}  // namespace
}  // namespace sw::app
