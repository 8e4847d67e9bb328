// The window sends its runs to a hall of fame and shows the hall's answer on the title, once,
// while its frames keep their pace: on the X display when there is one (xvfb-run -a), else on
// SDL's dummy driver. The frame times during the send are written out as a figure.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "app/window_game.hpp"
#include "platform/headless/script.hpp"
#include "platform/net/curl_client.hpp"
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

}  // namespace
}  // namespace sw::app
