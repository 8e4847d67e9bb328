// Replays in the window: a session recorded there verifies in the sim; a watched replay starts
// at its run, found a slice a frame, runs 4x with Tab held and stands still when paused; the
// window's process ends on SIGTERM while it seeks and refuses a crafted file at once; the attract
// demo plays the best replay it can start in a world of its own after 30 seconds on an untouched
// title, and any input gives the title back exactly as it was.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "app/window_game.hpp"
#include "app/window_replays.hpp"
#include "engine/ini.hpp"
#include "game/frame/game_state.hpp"
#include "support/crafted_track.hpp"
#include "support/processes.hpp"
#include "support/replay_fixture.hpp"
#include "support/sim_run.hpp"
#include "support/temp_folder.hpp"

namespace sw::app {
namespace {

// A short arcade run from the boot, after `idle` steps untouched on the title, as its replay kept
// with the arcade table.
replay::Replay a_run(uint64_t idle = 0) {
    test::RecordedSession s(3, "[common]\nlives_setting=1\ncontinue_setting=1\n");
    const test::Pilot pilot = [idle](uint64_t step, const World&, InputState& in) {
        for (uint64_t at : {uint64_t(1), 120 + idle, 180 + idle, 240 + idle})
            if (step == at) InputState::press(in.keys[vk::space]);
            else if (step == at + 1) InputState::release(in.keys[vk::space]);
        if (step == 380 + idle) InputState::press(in.keys[vk::space]);
    };
    EXPECT_TRUE(s.run(pilot, [&](const World&) { return !s.runs.empty(); }, 5000 + idle));
    EXPECT_FALSE(s.entries.empty()) << "the run entered no table";
    replay::Replay kept = s.runs.at(0);
    kept.set("table", "arcade");
    kept.set("entry_score", Ini::format_number(s.entries.at(0).score));
    return kept;
}

void put_replay(const test::TempFolder& dir, const std::string& name, const replay::Replay& r) {
    std::filesystem::create_directories(dir.file("replays"));
    const std::vector<uint8_t> bytes = replay::encode(r);
    dir.put("replays/" + name, std::string(bytes.begin(), bytes.end()));
}

// The run stored as the best arcade replay of `dir`, its entry in the table.
void store_a_run(const test::TempFolder& dir) {
    const replay::Replay r = a_run();
    dir.put("save.ini", "[common]\nhi_score_arcade=" + r.get("entry_score") + "\n");
    put_replay(dir, "arcade-01.swr", r);
}

void key(SDL_Keycode k, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = k;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(k);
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
        // Other tests' windows on the same X display take the focus as they open.
        opt.pause_on_focus_loss = false;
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
        // The inner block destroys the game before the recording is loaded below, so whatever is
        // written on closing is already in the file.
        WindowGame g(opt);
        bool ok = false;
        open(g, &ok);
        if (!ok) return;
        play(g, 3);
        key(SDLK_SPACE, true);  // past the banner
        play(g, 2);
        key(SDLK_SPACE, false);
        // 3 + 2 + 115 steps put the next press about 120 steps in, where the pilot above makes its
        // second tap too.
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
    for (int guard = 0; g.replays().seeking() && guard < 100; ++guard) ASSERT_TRUE(g.frame());
    const uint64_t start = shown.frame();
    EXPECT_GT(start, 100u) << "the session before the run is not shown";
    play(g, 10);
    EXPECT_EQ(shown.frame(), start + 10);
    // Held by pressing it again each frame: on a shared X display another test's new window
    // can take the focus, and a window that loses it lets go of every key.
    for (int i = 0; i < 10; ++i) {
        key(SDLK_TAB, true);
        play(g, 1);
    }
    key(SDLK_TAB, false);
    play(g, 1);
    EXPECT_GE(shown.frame(), start + 10 + 4 * 8) << "Tab did not run the replay at 4x";
    key(SDLK_p, true);
    play(g, 1);
    key(SDLK_p, false);
    EXPECT_TRUE(g.replays().paused());
    const uint64_t held = shown.frame();
    play(g, 10);
    EXPECT_EQ(shown.frame(), held);
    EXPECT_EQ(g.world().frame(), 0u) << "watching a replay stepped the game";
}

TEST_P(WindowReplay, ALongWayToTheRunIsSteppedASliceAFrameAndSaysSo) {
    const test::TempFolder dir;
    const replay::Replay run = a_run(3000);
    put_replay(dir, "long.swr", run);
    WindowOptions opt = options(dir);
    opt.replays.watch = dir.file("replays/long.swr");
    WindowGame g(opt);
    bool ok = false;
    open(g, &ok);
    if (!ok) return;
    World& shown = g.replays().shown(g.world());
    play(g, 1);
    ASSERT_TRUE(g.replays().seeking());
    EXPECT_LE(shown.frame(), 240 * g.steps()) << "more than a slice a frame";
    DrawList words;
    g.replays().caption(words, shown);
    ASSERT_FALSE(words.empty());
    const auto* said = std::get_if<DrawText>(&words.back().what);
    ASSERT_NE(said, nullptr);
    EXPECT_EQ(said->text.rfind("SEEKING THE RUN ", 0), 0u) << said->text;
    const uint64_t frames_before = g.steps();
    for (int guard = 0; g.replays().seeking() && guard < 100; ++guard) ASSERT_TRUE(g.frame());
    EXPECT_FALSE(g.replays().seeking());
    EXPECT_GE(g.steps() - frames_before, 3000u / 240) << "the way was made in fewer slices than it takes";
    EXPECT_EQ(shown.frame() + 1, std::stoull(run.get("run_start"))) << "the window shows the run from its start";
}

INSTANTIATE_TEST_SUITE_P(Drivers, WindowReplay, ::testing::Values("dummy", "x11"));

// The window's process, as a player starts it: it answers SIGTERM while it steps a replay's way
// to its run, and refuses a crafted file at once.
TEST(WindowReplayProcess, EndsOnSigtermWhileSeekingAndRefusesACraftedFileAtOnce) {
    const test::TempFolder dir;
    replay::Replay r = a_run(3000);
    put_replay(dir, "long.swr", r);
    const uint64_t huge = uint64_t(1) << 40;
    r.set("steps", std::to_string(huge));
    r.set("run_start", std::to_string(huge));
    r.hashes = {{huge, 0}};
    r.track = test::idle_track(huge);
    put_replay(dir, "crafted.swr", r);
    auto exited_within = [](pid_t pid, int seconds) {
        // A guard against a hang, not a measure of speed: the test fails rather than waits for ever.
        for (int i = 0; i < seconds * 20; ++i) {
            int status = 0;
            if (::waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        return -2;
    };
    const pid_t crafted = test::spawn({SKYWARDEN_WINDOW, "--save-dir", dir.path, "--replay", dir.file("replays/crafted.swr")});
    ASSERT_GT(crafted, 0);
    EXPECT_EQ(exited_within(crafted, 30), 2) << "the crafted replay was not refused";
    const pid_t watching = test::spawn({SKYWARDEN_WINDOW, "--save-dir", dir.path, "--replay", dir.file("replays/long.swr")});
    ASSERT_GT(watching, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ::kill(watching, SIGTERM);
    EXPECT_EQ(exited_within(watching, 30), 0) << "the window did not end on SIGTERM";
}

// The live game on the title, with the window's replays over it, on `dir`'s shelf.
struct LiveTitle {
    MemoryStorage storage;
    test::RecordingAudio audio;
    std::unique_ptr<World> live = game::make_world(test::game_sprites(), audio, storage, 5);
    FolderStorage folder;
    WindowReplays replays;
    explicit LiveTitle(const test::TempFolder& dir) : folder(dir.path), replays(5, storage, &folder, {}) {
        std::string error;
        EXPECT_TRUE(replays.attach(*live, test::game_sprites(), audio, true, &error)) << error;
        game::start_boot(*live);
    }
    void step() {
        live->input.new_frame();
        replays.step(*live);
    }
};

TEST(AttractDemo, PassesOverTheReplaysItCannotStart) {
    const test::TempFolder dir;
    const replay::Replay good = a_run();
    replay::Replay unhashed = good;
    unhashed.hashes.clear();
    unhashed.set("entry_score", "99999");
    dir.put("save.ini", "[common]\nhi_score_arcade=99999\nhi_score_arcade2=" + good.get("entry_score") + "\n");
    put_replay(dir, "arcade-01.swr", unhashed);
    put_replay(dir, "arcade-02.swr", good);
    LiveTitle t(dir);
    WindowReplays& replays = t.replays;
    for (int i = 0; i < 60 * 60 && !replays.demo_playing(); ++i) t.step();
    ASSERT_TRUE(replays.demo_playing()) << "the demo gave up at the replay it could not start";
    EXPECT_EQ(replays.shown(*t.live).frame() + 1, std::stoull(good.get("run_start")));
}

TEST(AttractDemo, PlaysAfterThirtySecondsOnTheTitleAndAnyInputGivesTheTitleBack) {
    const test::TempFolder dir;
    store_a_run(dir);
    LiveTitle t(dir);
    WindowReplays& replays = t.replays;
    std::unique_ptr<World>& live = t.live;
    auto step = [&] { t.step(); };
    for (int i = 0; i < 60 * 60 && !replays.demo_playing(); ++i) step();
    ASSERT_TRUE(replays.demo_playing()) << "no demo after a minute on the title";
    EXPECT_EQ(live->room_info().name, std::string("rm_title"));
    EXPECT_GE(replays.idle_steps(), 30u * 60u) << "the title played on while the demo found its run";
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
    EXPECT_EQ(t.storage.files.count("replays"), 0u);
}

}  // namespace
}  // namespace sw::app
