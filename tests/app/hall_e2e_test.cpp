// The game and the real hall of fame, end to end on 127.0.0.1: skywarden-board in a process of
// its own, the sim playing runs that go to it. A run is verified with the score of the local
// table; with the hall down it waits in the outbox and goes out on the next start; a run the
// hall's re-run does not bear out is rejected, and its reason is kept and told.
#include <gtest/gtest.h>
#include <httplib.h>

#include <filesystem>
#include <sstream>
#include <nlohmann/json.hpp>

#include "app/hall.hpp"
#include "app/hall_boards.hpp"
#include "app/window_replays.hpp"
#include "game/frame/game_state.hpp"
#include "game/game.hpp"
#include "platform/net/curl_client.hpp"
#include "engine/ini.hpp"
#include "engine/replay_shelf.hpp"
#include "engine/storage.hpp"
#include "support/board_process.hpp"
#include "support/replay_fixture.hpp"
#include "support/sim_run.hpp"
#include "support/temp_folder.hpp"

namespace sw {
namespace {

struct RealHall : ::testing::Test {
    test::TempFolder save, data;
    std::unique_ptr<test::BoardProcess> board = start();
    std::unique_ptr<test::BoardProcess> start() { return std::make_unique<test::BoardProcess>(SKYWARDEN_BOARD, data.path); }
    void SetUp() override {
        ASSERT_FALSE(board->url().empty()) << board->log();
        // One ship, no credit: the run ends at its first loss, fire held from the start of area 1.
        save.put("save.ini", "[common]\nlives_setting=1\ncontinue_setting=0\n");
        save.put("input.txt", "1 tap space\n120 tap space\n180 tap space\n240 tap space\n380 down space\n");
    }
    test::SimRun play(const std::string& url, const std::string& frames = "3000") {
        return test::run_sim({"--save-dir", save.path, "--input", save.file("input.txt"), "--frames", frames,
                              "--board", url, "--name", "ace"});
    }
    nlohmann::json get(const std::string& url, const std::string& path) {
        httplib::Client c(url);
        const auto r = c.Get(path);
        if (!r || r->status != 200) return {};
        return nlohmann::json::parse(r->body, nullptr, false);
    }
    double local_best() {
        return Ini::parse(save.get("save.ini")).read_real("common", "hi_score_arcade", -1);
    }
    size_t waiting() {
        size_t n = 0;
        for (const auto& e : std::filesystem::directory_iterator(save.file(hall::outbox_folder)))
            n += e.path().extension() == ".swr";
        return n;
    }
};

TEST_F(RealHall, ARunIsVerifiedWithTheScoreOfTheLocalTable) {
    const test::SimRun r = play(board->url());
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.err.find("hall: RUN 1 SENT: VERIFIED"), std::string::npos) << r.err << board->log();
    const nlohmann::json run = get(board->url(), "/api/runs/1");
    ASSERT_TRUE(run.is_object()) << board->log();
    EXPECT_EQ(run["status"], "verified");
    EXPECT_EQ(run["name"], "ACE");
    EXPECT_GT(local_best(), 0);
    EXPECT_EQ(run["score"].get<double>(), local_best());
    const nlohmann::json table = get(board->url(), "/api/boards/" + run["board"].get<std::string>());
    ASSERT_TRUE(table.is_object());
    ASSERT_EQ(table["runs"].size(), 1u);
    EXPECT_EQ(table["runs"][0]["id"], 1);
    EXPECT_EQ(waiting(), 0u);
}

// The options over the title before the run: HALL, then NAME typed (Z, E, D after what
// save.ini held) or SENDING switched off; then the run as the other tests play it.
std::string options_then_run(bool name) {
    std::string s = "1 tap space\n150 tap escape\n160 tap up\n165 tap up\n170 tap space\n";
    s += name ? "180 tap down\n185 tap space\n190 tap z\n195 tap e\n200 tap d\n205 tap enter\n" : "185 tap space\n";
    return s + "210 tap escape\n220 tap escape\n270 tap space\n330 tap space\n390 tap space\n530 down space\n";
}

TEST_F(RealHall, ANameTypedInTheOptionsIsSavedSentWithTheRunAndTheRunStillVerifies) {
    // A name the hall would not take as it stands: shown and sent as what it can be.
    save.put("save.ini", "[common]\nlives_setting=1\ncontinue_setting=0\nplayer_name=\"a\\\\b#\"\n");
    save.put("input.txt", options_then_run(true));
    const test::SimRun r = test::run_sim({"--save-dir", save.path, "--input", save.file("input.txt"), "--frames",
                                          "3200", "--board", board->url()});
    ASSERT_EQ(r.code, 0) << r.err;
    // The hall re-ran the whole session, the options and the typing with it, without the
    // address or the keyboard this program had: the same state throughout.
    EXPECT_NE(r.err.find("hall: RUN 1 SENT: VERIFIED"), std::string::npos) << r.err << board->log();
    EXPECT_EQ(get(board->url(), "/api/runs/1")["name"], "ABZED");
    EXPECT_EQ(Ini::parse(save.get("save.ini")).read_text("common", "player_name"), "ABZED") << "for the next start";
    std::string why;
    EXPECT_EQ(hall::settings_for(FolderStorage(save.path), board->url(), "", &why).sent_name(), "ABZED");
}

TEST_F(RealHall, WithTheSendingSwitchedOffARunIsNotPutInTheOutboxNorSent) {
    save.put("input.txt", options_then_run(false));
    const test::SimRun r = test::run_sim({"--save-dir", save.path, "--input", save.file("input.txt"), "--frames",
                                          "3200", "--board", board->url(), "--name", "ace"});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(Ini::parse(save.get("save.ini")).read_real("common", "board_sending", -1), 0);
    EXPECT_GT(local_best(), 0) << "the run was played to its end";
    // Switched on at the start, the outbox was made then; the run is not in it.
    ASSERT_TRUE(std::filesystem::exists(save.file(hall::outbox_folder)));
    EXPECT_EQ(waiting(), 0u) << "nothing kept for the hall";
    EXPECT_FALSE(get(board->url(), "/api/runs/1").is_object()) << "nothing sent";
    // The next start keeps it off, the address with it.
    const hall::Settings next = hall::settings_for(FolderStorage(save.path), board->url(), "", nullptr);
    EXPECT_TRUE(next.on());
    EXPECT_FALSE(next.sends());
}

TEST_F(RealHall, WithTheHallDownARunWaitsAndGoesOutOnTheNextStart) {
    const std::string url = board->url();
    board->stop();
    test::SimRun r = play(url);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.err.find("1 run waits in the outbox"), std::string::npos) << r.err;
    EXPECT_EQ(waiting(), 1u);
    // The next start, with the hall up again (on a port of its own) and a run too short to end.
    board = start();
    ASSERT_FALSE(board->url().empty()) << board->log();
    r = play(board->url(), "10");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.err.find("hall: RUN 1 SENT: VERIFIED"), std::string::npos) << r.err << board->log();
    EXPECT_EQ(waiting(), 0u);
    EXPECT_EQ(get(board->url(), "/api/runs/1")["score"].get<double>(), local_best());
}

TEST_F(RealHall, ARunTheReRunDoesNotBearOutIsRejectedAndItsReasonTold) {
    // A run played without a hall, its replay then made to claim a world it never reached.
    test::SimRun r = test::run_sim({"--save-dir", save.path, "--input", save.file("input.txt"), "--frames", "3000"});
    ASSERT_EQ(r.code, 0) << r.err;
    replay::Replay run;
    std::string why;
    ASSERT_TRUE(replay::load_file(replay::Shelf(save.path).path("arcade", 1), &run, &why)) << why;
    ASSERT_FALSE(run.hashes.empty());
    run.hashes.front().second ^= 1;
    const std::vector<uint8_t> forged = replay::encode(run);
    const std::string bytes(forged.begin(), forged.end());
    std::filesystem::create_directories(save.file(hall::outbox_folder));
    save.put(std::string(hall::outbox_folder) + "/" + hall::stem_of(bytes) + ".swr", bytes);
    r = play(board->url(), "10");
    ASSERT_EQ(r.code, 0) << r.err;
    const size_t at = r.err.find("hall: RUN 1 SENT: REJECTED ");
    ASSERT_NE(at, std::string::npos) << r.err << board->log();
    const nlohmann::json judged = get(board->url(), "/api/runs/1");
    ASSERT_TRUE(judged.is_object());
    EXPECT_EQ(judged["status"], "rejected");
    ASSERT_TRUE(judged["reason"].is_string());
    // The hall's own words, as the game's font draws them.
    const std::string reason = hall::clean_words(judged["reason"].get<std::string>(), hall::max_reason_chars);
    EXPECT_FALSE(reason.empty());
    EXPECT_NE(r.err.find(reason.substr(0, 20)), std::string::npos) << r.err;
    EXPECT_EQ(waiting(), 0u);
}

TEST_F(RealHall, TheHallsRunsAreListedAndAnyOneIsWatchedToItsEnd) {
    test::SimRun r = play(board->url());
    ASSERT_EQ(r.code, 0) << r.err;
    net::CurlClient client;
    std::ostringstream out, err;
    EXPECT_EQ(hall::list_boards(client, board->url(), out, err), 0) << err.str();
    EXPECT_NE(out.str().find("   1  ACE               score "), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("watch: --watch 1\n"), std::string::npos) << out.str();

    app::ReplayOptions opt;
    std::string why;
    ASSERT_TRUE(hall::download_run(client, board->url(), "1", &opt.watch_bytes, &why)) << why;
    EXPECT_FALSE(hall::download_run(client, board->url(), "2", &opt.watch_label, &why));
    EXPECT_NE(why.find("no verified run 2"), std::string::npos) << why;
    opt.watch_label = "run 1";
    MemoryStorage storage;
    test::RecordingAudio audio;
    std::unique_ptr<World> live = game::make_world(test::game_sprites(), audio, storage, 3);
    app::WindowReplays viewer(3, storage, nullptr, opt);
    ASSERT_TRUE(viewer.attach(*live, test::game_sprites(), audio, true, &why)) << why;
    ASSERT_TRUE(viewer.watching());
    bool ended = false;
    for (int i = 0; i < 5000 && !ended; ++i) {
        live->input.new_frame();
        viewer.step(*live);
        DrawList words;
        viewer.caption(words, viewer.shown(*live));
        for (const DrawCommand& c : words)
            if (const auto* t = std::get_if<DrawText>(&c.what); t && t->text == "END OF REPLAY") ended = true;
    }
    EXPECT_TRUE(ended) << "the hall's run did not play to its end as it was played";
    EXPECT_EQ(game::gs(viewer.shown(*live)).hi_score, local_best());
}

}  // namespace
}  // namespace sw
