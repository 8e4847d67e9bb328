// The window sends its runs to a hall of fame and shows the hall's answer on the title, once,
// while its frames keep their pace: on the X display when there is one (xvfb-run -a), else on
// SDL's dummy driver. The frame times during the send are written out as a figure. The title's
// attract cycle shows the hall's boards before the demo.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <cstdlib>
#include <chrono>
#include <memory>
#include <thread>

#include "app/hall_boards.hpp"
#include "app/window_game.hpp"
#include "app/window_replays.hpp"
#include "game/game.hpp"
#include "platform/headless/script.hpp"
#include "platform/net/curl_client.hpp"
#include "support/replay_fixture.hpp"
#include "support/stub_hall.hpp"
#include "support/temp_folder.hpp"

namespace sw::app {
namespace {

bool shows(const DrawList& list, const std::string& words) {
    for (const DrawCommand& c : list)
        if (const auto* t = std::get_if<DrawText>(&c.what); t && t->text.find(words) != std::string::npos) return true;
    return false;
}

TEST(HallWindow, ARunIsSentWhilePlayingOnAndItsVerdictShownOnceOnTheTitle) {
    const test::TempFolder save;
    test::StubHall hall;
    // One ship, no credit: the run ends at the first loss, about 22 seconds in.
    save.put("save.ini", "[common]\nlives_setting=1\ncontinue_setting=0\nboard_url=\"" + hall.url() +
                             "\"\nplayer_name=\"ACE\"\n");
    std::string error;
    WindowOptions opt;
    opt.video_driver = std::getenv("DISPLAY") ? "x11" : "dummy";
    opt.save_dir = save.path;
    opt.seed = 1;
    opt.audio = false;
    auto script = std::make_shared<headless::InputScript>();
    ASSERT_TRUE(script->parse("1 tap space\n120 tap space\n180 tap space\n240 tap space\n", &error)) << error;
    opt.script = [script](uint64_t frame, InputState& in) { script->apply(frame, in, 480, 800); };
    opt.http = [] { return std::make_unique<net::CurlClient>(); };
    WindowGame g(opt);
    if (!g.open(&error)) GTEST_SKIP() << "no window to play in: " << error;
    DrawList caption;
    bool told = false, gone = false;
    uint64_t shown_from = 0;
    for (int guard = 0; guard < 4000 && !gone; ++guard) {
        ASSERT_TRUE(g.frame());
        caption.clear();
        g.replays().caption(caption, g.world());
        const bool now = shows(caption, "RUN 1 SENT: VERIFIED#");
        if (now && !told) shown_from = g.steps();
        told = told || now;
        gone = told && !now;
    }
    ASSERT_EQ(hall.posted().size(), 1u) << "the run never reached the hall";
    EXPECT_EQ(hall.posted()[0].name, "ACE");
    EXPECT_TRUE(told) << "the hall's answer was never shown on the title";
    EXPECT_TRUE(gone) << "the hall's answer stays on the title";
    EXPECT_EQ(g.world().room_info().name, std::string("rm_title"));
    for (int i = 0; i < 60; ++i) ASSERT_TRUE(g.frame());
    caption.clear();
    g.replays().caption(caption, g.world());
    EXPECT_FALSE(shows(caption, "RUN 1")) << "shown twice";
    const auto run = g.frame_stats()->whole_run();
    std::printf("[ FIGURES  ] %s, %d frames, the answer shown from step %llu: worst step %.3f ms, "
                "draw %.3f ms, present %.3f ms\n",
                opt.video_driver.c_str(), run.frames, static_cast<unsigned long long>(shown_from),
                run.phase[0].worst_ms, run.phase[1].worst_ms, run.phase[2].worst_ms);
}

// The title of a game that joined a hall, its boards as an earlier start cached them.
struct TitleWithHall : ::testing::Test {
    test::TempFolder dir;
    FolderStorage folder{dir.path};
    test::StubHall hall;
    MemoryStorage storage;
    test::RecordingAudio audio;
    std::unique_ptr<World> live;
    std::unique_ptr<WindowReplays> replays;
    void start(const hall::Boards& cached, const std::string& more = "") {
        storage.files["save.ini"] = "[common]\nboard_url=\"" + hall.url() + "\"\n" + more;
        storage.files[hall::boards_cache] = hall::boards_text(cached);
        live = game::make_world(test::game_sprites(), audio, storage, 5);
        replays = std::make_unique<WindowReplays>(5, storage, &folder, ReplayOptions{});
        std::string error;
        ASSERT_TRUE(replays->attach(*live, test::game_sprites(), audio, true, &error)) << error;
        replays->join_hall(storage, [] { return std::make_unique<net::CurlClient>(); }, false, dir.path);
        game::start_boot(*live);
    }
    // The runs the outbox holds for the hall.
    size_t kept_runs() const {
        size_t n = 0;
        const std::string outbox = dir.path + "/" + hall::outbox_folder;
        if (std::filesystem::exists(outbox))
            for (const auto& e : std::filesystem::directory_iterator(outbox)) n += e.path().extension() == ".swr";
        return n;
    }
    void step() {
        live->input.new_frame();
        replays->step(*live);
    }
};

TEST_F(TitleWithHall, TheHallsBoardsComeBeforeTheDemoAndAnyInputGivesTheTitleBack) {
    // Two boards with runs (the hall of this test serves none: the cache is what shows).
    hall::Boards cached;
    cached.url = hall.url();
    cached.rows[1] = {{1, 5, "ACE", 4200}};
    cached.rows[3] = {{1, 6, "BOB", 900}, {2, 7, "CY", 800}};
    start(cached);
    if (HasFatalFailure()) return;
    WindowReplays& replays = *this->replays;
    std::vector<int> shown;  // the boards in the order they came, each once
    for (int i = 0; i < 60 * 60 && shown.size() < 2; ++i) {
        step();
        const int b = replays.board_shown();
        if (b >= 0 && (shown.empty() || shown.back() != b)) shown.push_back(b);
    }
    EXPECT_EQ(shown, (std::vector<int>{1, 3})) << "the empty boards are skipped, the others come in order";
    EXPECT_EQ(replays.idle_steps(), 30u * 60u + 5u * 60u) << "the second board comes five seconds after the first";
    DrawList words;
    replays.caption(words, replays.shown(*live));
    EXPECT_TRUE(shows(words, "WORLD BEST#CALAVAN"));
    EXPECT_TRUE(shows(words, "BOB"));
    const uint64_t title = session::world_hash(*live);
    InputState::press(live->input.keys[vk::x]);
    replays.step(*live);
    EXPECT_EQ(replays.board_shown(), -1);
    EXPECT_EQ(session::world_hash(*live), title) << "the input that ended the boards reached the title";
    words.clear();
    replays.caption(words, replays.shown(*live));
    EXPECT_FALSE(shows(words, "WORLD BEST"));
}

TEST_F(TitleWithHall, ARowPressedOnABoardIsWatchedAndTheReturnKeyGivesTheTitleBack) {
    // A short run of the pilot's, held by the hall as run 1 and standing first on the normal board.
    test::RecordedSession played(3, "[common]\nlives_setting=1\ncontinue_setting=0\n");
    const test::Pilot pilot = [](uint64_t step, const World&, InputState& in) {
        for (uint64_t at : {1, 120, 180, 240})
            if (step == at) InputState::press(in.keys[vk::space]);
            else if (step == at + 1) InputState::release(in.keys[vk::space]);
    };
    ASSERT_TRUE(played.run(pilot, [&](const World&) { return !played.runs.empty(); }, 5000));
    const std::vector<uint8_t> bytes = replay::encode(played.runs[0]);
    const size_t id = hall.keep(std::string(bytes.begin(), bytes.end()));
    hall::Boards cached;
    cached.url = hall.url();
    cached.rows[1] = {{1, int64_t(id), "ACE", 4200}};
    start(cached);
    if (HasFatalFailure()) return;
    WindowReplays& replays = *this->replays;
    for (int i = 0; i < 60 * 60 && replays.board_shown() < 0; ++i) step();
    ASSERT_EQ(replays.board_shown(), 1);
    // The first row, 284 above the room's bottom: 116 down the view.
    live->input.new_frame();
    live->input.pointer[0].x = 120;
    live->input.pointer[0].y = 117;
    InputState::press(live->input.pointer[0].left);
    replays.step(*live);
    for (int i = 0; i < 500 && !replays.watching(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        step();
    }
    ASSERT_TRUE(replays.watching()) << "the run pressed on the board was never shown";
    // Taken once the run shows: how many steps the download took depends on the machine's load.
    const uint64_t title = session::world_hash(*live);
    for (int i = 0; i < 60; ++i) step();
    EXPECT_EQ(session::world_hash(*live), title) << "the title moved while the hall's run was watched";
    live->input.new_frame();
    InputState::press(live->input.keys[vk::backspace]);
    replays.step(*live);
    EXPECT_FALSE(replays.watching());
    EXPECT_EQ(&replays.shown(*live), live.get());
}

// What the options leave in the live world at a run's end is what the run goes with: the switch
// turned on where the session began with it off, or off where it began on; the name typed.
TEST_F(TitleWithHall, TheNameAndTheSwitchTheOptionsLeaveAreWhatTheNextRunIsSentWith) {
    struct Case {
        const char* name;
        const char* more;
        bool sending;
        size_t posted;
    } cases[] = {{"switched on", "board_sending=0\n", true, 1}, {"switched off", "", false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        storage.files.clear();
        hall::Boards none;
        start(none, std::string("lives_setting=1\ncontinue_setting=0\n") + c.more);
        if (HasFatalFailure()) return;
        game::HallView& view = game::context(*live).hall;
        EXPECT_EQ(view.sending, !c.sending) << "as save.ini began";
        view.sending = c.sending;
        view.name = "ZED";
        const size_t before = hall.posted().size(), runs_before = kept_runs();
        bool ended = false;
        for (uint64_t i = 1; i < 5000 && !ended; ++i) {
            live->input.new_frame();
            for (uint64_t at : {1, 120, 180, 240})
                if (i == at) InputState::press(live->input.keys[vk::space]);
                else if (i == at + 1) InputState::release(live->input.keys[vk::space]);
            replays->step(*live);
            ended = i > 300 && live->room_info().name == std::string_view("rm_title");
        }
        ASSERT_TRUE(ended) << "the run never ended";
        for (int i = 0; i < 2000 && hall.posted().size() < before + c.posted; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            step();
        }
        ASSERT_EQ(hall.posted().size(), before + c.posted);
        if (c.posted) {
            EXPECT_EQ(hall.posted().back().name, "ZED");
        }
        if (!c.sending) {
            EXPECT_EQ(kept_runs(), runs_before) << "a run switched off is not kept for the hall";
        }
    }
}

}  // namespace
}  // namespace sw::app
