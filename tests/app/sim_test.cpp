// The sim's command line: bad arguments get a clear message and status 2; the same arguments
// always give the same output.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/sim.hpp"
#include "support/processes.hpp"
#include "support/sim_run.hpp"
#include "support/temp_folder.hpp"

namespace sw::app {
namespace {

using test::SimRun;
// Takes the arguments as strings, so their parsing is tested along with the run; the run_sim of
// sw::app takes ready SimOptions instead.
SimRun run(const std::vector<std::string>& args) { return test::run_sim(args); }

TEST(Sim, BadArgumentsAreRefusedWithAReason) {
    const std::vector<std::vector<std::string>> bad = {
        {"--frames"},
        {"--frames", "-3"},
        {"--frames", "ten"},
        {"--dump-at", "0"},
        {"--dump-at", "5,x"},
        {"--dump-every", "0"},
        {"--set", "mode"},
        {"--spawn", "enemy:1"},
        {"--spawn", "enemy:a:b"},
        {"--screenshot", "12"},
        {"--render-audio", "snd_shot:0:x.wav"},
        {"--render-audio", "snd_shot:5000:x.wav"},
        {"--input", "/tmp"},
        {"--dump-fields", "player"},
        {"--bogus"},
        {"--room", "rm_nowhere", "--frames", "1"},
        {"--room", "rm_stage01", "--set", "nosuchfield=1", "--frames", "1"},
        {"--room", "rm_stage01", "--set", "mode=fast", "--frames", "1"},
        {"--set", "music_volume=150", "--frames", "1"},
        {"--set", "effects_volume=5.5", "--frames", "1"},
        {"--set", "pause_on_focus_loss=2", "--frames", "1"},
        {"--set", "key_fire=27", "--frames", "1"},
        {"--set", "pad_pause=8", "--frames", "1"},
        {"--spawn", "no_such_kind:1:2", "--frames", "1"},
        {"--input", "/nonexistent/input.txt"},
        {"--input", "/dev/zero"},
        {"--window-shot", "5:800:x.png"},
        {"--window-shot", "0:800x480:x.png"},
        {"--window-shot", "5:800x480:"},
        {"--window-shot", "5:0x480:x.png"},
        {"--window-shot", "5:9000x480:x.png"},
        {"--tate", "180"},
        {"--scale-mode", "stretch"},
    };
    for (const auto& args : bad) {
        const SimRun r = run(args);
        EXPECT_EQ(r.code, 2) << args[0] << (args.size() > 1 ? " " + args[1] : "");
        EXPECT_FALSE(r.err.empty()) << args[0];
    }
}

TEST(Sim, ABadInputLineNamesItsLine) {
    // Each would once have run: a pointer at 1e39 froze the ship on a NaN position, a frame
    // too large to hold was clamped to the largest one.
    const char* bad[] = {
        "12 jump space", "12 pointer 0 1e39 10",           "12 pointer 0 10 -70000",
        "12 stick 5 0",  "99999999999999999999 tap space", "12 hold space 99999999999999999999",
    };
    const test::TempFolder dir("sim-input");
    const std::string path = dir.file("bad_input.txt");
    for (const char* line : bad) {
        SCOPED_TRACE(line);
        std::ofstream(path) << "# fly\n10 down space\n" << line << "\n";
        const SimRun r = run({"--input", path, "--frames", "5"});
        EXPECT_EQ(r.code, 2);
        EXPECT_NE(r.err.find("line 3"), std::string::npos) << r.err;
    }
    std::ofstream(path) << "10 pointer 0 -300 1100\n11 stick -1 1\n";
    EXPECT_EQ(run({"--input", path, "--frames", "12"}).code, 0) << "a pointer off the window, a stick at its stops";
}

// Copies of the sim entering their scores into one save folder at once, as players running
// several windows would: every score is in the table, best first.
TEST(Sim, CopiesOnOneSaveFolderEachKeepTheirScore) {
    const test::TempFolder folder("sim-copies");
    const std::string& dir = folder.path;
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        std::filesystem::remove(dir + "/save.ini");
        std::vector<pid_t> copies;
        for (int i = 1; i <= 4; ++i)
            copies.push_back(test::spawn({SKYWARDEN_SIM, "--room", "rm_stage01", "--set",
                                          "score=" + std::to_string(i * 1000 + round), "--spawn", "gameover:0:0",
                                          "--frames", "2", "--save-dir", dir}));
        for (pid_t p : copies) {
            ASSERT_GT(p, 0);
            EXPECT_EQ(test::wait_exit(p), 0);
        }
        std::ifstream in(dir + "/save.ini");
        std::stringstream text;
        text << in.rdbuf();
        for (int rank = 1; rank <= 4; ++rank) {
            const std::string key = rank == 1 ? "hi_score_arcade=" : "hi_score_arcade" + std::to_string(rank) + "=";
            const std::string line = key + "\"" + std::to_string((5 - rank) * 1000 + round) + "\"\n";
            EXPECT_NE(text.str().find(line), std::string::npos) << line << "missing from\n" << text.str();
        }
    }
}

TEST(Sim, SameArgumentsSameOutput) {
    const std::vector<std::string> args = {"--room", "rm_stage01", "--frames", "200", "--dump-every", "50", "--seed", "9"};
    const SimRun a = run(args), b = run(args);
    EXPECT_EQ(a.code, 0) << a.err;
    EXPECT_EQ(a.out, b.out);
    // One line each for frames 50, 100, 150 and 200. Without this count, two empty outputs would
    // pass as equal.
    EXPECT_EQ(std::count(a.out.begin(), a.out.end(), '\n'), 4);
}

// The run's own mix, 800 stereo frames a game frame, as a 16-bit WAV; a file that cannot be
// written is a failure with its reason, not a crash.
TEST(Sim, RecordAudioKeepsTheRunsMix) {
    const test::TempFolder dir("sim-audio");
    const std::string file = dir.file("record.wav");
    const SimRun r = run({"--room", "rm_stage01", "--frames", "90", "--record-audio", file});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.err.find("before the limiter"), std::string::npos);
    EXPECT_EQ(std::filesystem::file_size(file), 44u + 90u * 800u * 4u);

    const SimRun bad = run({"--room", "rm_stage01", "--frames", "2", "--record-audio", "/nonexistent/dir/x.wav"});
    EXPECT_EQ(bad.code, 1);
    EXPECT_NE(bad.err.find("--record-audio"), std::string::npos);
}

// The title's music at 30 % against 100 %, effects off in both so the music is heard alone: the
// mix is 20 log10(0.3) = 10.46 dB down.
TEST(Sim, AMusicVolumeOfThirtyPercentMixesTenAndAHalfDecibelsLower) {
    auto level_db = [](const std::string& volume) {
        const std::filesystem::path file =
            std::filesystem::temp_directory_path() / ("sw_sim_volume_" + volume + "_" + std::to_string(::getpid()) + ".wav");
        const SimRun r = run({"--frames", "600", "--set", "effects_volume=0", "--set", "music_volume=" + volume,
                              "--record-audio", file.string()});
        EXPECT_EQ(r.code, 0) << r.err;
        std::ifstream in(file, std::ios::binary);
        in.seekg(44);
        double sum = 0;
        size_t n = 0;
        for (int16_t s = 0; in.read(reinterpret_cast<char*>(&s), 2); ++n) sum += double(s) * s;
        std::filesystem::remove(file);
        return 10 * std::log10(sum / double(n));
    };
    EXPECT_NEAR(level_db("30") - level_db("100"), -10.46, 0.05);
}

// The options change only what the window and the mixer do, and their screen is played from
// the recorded input like any other: a session that uses them re-runs as recorded.
TEST(Sim, ASessionThatChangesTheOptionsVerifies) {
    test::TempFolder dir;
    std::string script = "1 tap space\n150 tap escape\n160 tap left\n";  // music 90 %
    for (int i = 0; i < 9; ++i) script += std::to_string(170 + 4 * i) + " tap down\n";
    script += "210 tap space\n220 tap down\n224 tap down\n228 tap down\n232 tap down\n";  // KEYS, FIRE
    script += "240 tap enter\n250 tap k\n260 tap escape\n270 tap escape\n";          // K fires; back
    script += "300 tap space\n360 tap space\n420 tap space\n600 hold k 60\n";         // into area 1
    dir.put("in.txt", script);
    const SimRun rec = run({"--input", dir.file("in.txt"), "--frames", "700", "--save-dir", dir.path, "--record",
                            dir.file("run.swr"), "--dump-at", "700"});
    ASSERT_EQ(rec.code, 0) << rec.err;
    EXPECT_NE(rec.out.find("\"room\":\"rm_stage01\""), std::string::npos);
    const std::string saved = dir.get("save.ini");
    EXPECT_NE(saved.find("music_volume=\"90\""), std::string::npos) << saved;
    EXPECT_NE(saved.find("key_fire=\"75\""), std::string::npos) << saved;
    const SimRun verify = run({"--replay", dir.file("run.swr"), "--verify"});
    EXPECT_EQ(verify.code, 0) << verify.out << verify.err;
}

TEST(Sim, BootLeavesForTheTitleOnFrame120) {
    // Two dumps on neighbouring frames pin the change of room to one step: 119 must still show the
    // boot room and 120 already the title.
    const SimRun r = run({"--frames", "121", "--dump-at", "119,120"});
    ASSERT_EQ(r.code, 0) << r.err;
    std::istringstream lines(r.out);
    std::string first, second;
    std::getline(lines, first);
    std::getline(lines, second);
    EXPECT_NE(first.find("\"room\":\"rm_boost\""), std::string::npos);
    EXPECT_NE(first.find("OSPREL GAMES PRESENTS"), std::string::npos);
    EXPECT_NE(second.find("\"room\":\"rm_title\""), std::string::npos);
}

TEST(Sim, SetOverridesGameStateBeforeTheRoomStarts) {
    const SimRun r = run({"--room", "rm_stage03", "--set", "mode=3", "--set", "score=1234.5", "--frames", "1",
                       "--dump-at", "1"});
    ASSERT_EQ(r.code, 0) << r.err;
    // The dump is of the very first frame, so the values were in place when the room started.
    // stage_time is not set on the command line: the run itself arrives at 130 for this room with
    // mode 3.
    EXPECT_NE(r.out.find("\"mode\":3"), std::string::npos);
    EXPECT_NE(r.out.find("\"score\":1234.5"), std::string::npos);
    EXPECT_NE(r.out.find("\"stage_time\":130"), std::string::npos);
}

TEST(Sim, WindowShotsTakeTheTurnFromSaveIniOrTheCommandLine) {
    const test::TempFolder folder("sim-tate");
    const std::string& dir = folder.path;
    std::filesystem::create_directories(dir + "/kept");
    std::filesystem::create_directories(dir + "/none");
    std::ofstream(dir + "/kept/save.ini") << "[common]\nrotation=\"90\"\nscale_mode=\"1\"\n";
    auto shoot = [&](const std::string& save, const std::string& name, std::vector<std::string> extra) {
        std::vector<std::string> args = {SKYWARDEN_SIM, "--frames", "1", "--save-dir", dir + "/" + save,
                                         "--window-shot", "1:1920x1080:" + dir + "/" + name};
        args.insert(args.end(), extra.begin(), extra.end());
        return test::wait_exit(test::spawn(args));
    };
    auto bytes = [&](const std::string& name) {
        std::ifstream in(dir + "/" + name, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    };
    ASSERT_EQ(shoot("kept", "kept.png", {}), 0);
    ASSERT_EQ(shoot("none", "asked.png", {"--tate", "90", "--scale-mode", "fit"}), 0);
    ASSERT_EQ(shoot("kept", "other.png", {"--set", "rotation=270"}), 0);
    ASSERT_EQ(shoot("none", "upright.png", {}), 0);
    // save.ini's turn and fit are the command line's; either one overrides it.
    EXPECT_FALSE(bytes("kept.png").empty());
    EXPECT_EQ(bytes("kept.png"), bytes("asked.png"));
    EXPECT_NE(bytes("kept.png"), bytes("other.png"));
    EXPECT_NE(bytes("kept.png"), bytes("upright.png"));
    EXPECT_EQ(shoot("kept", "bad.png", {"--set", "rotation=45"}), 2);
    EXPECT_EQ(shoot("kept", "bad.png", {"--set", "scale_mode=2"}), 2);
}

// Each thing that went wrong with the run's files is told once, as it happened: save.ini that
// cannot be read is told by the game alone, though the sim read it first for its window shots,
// and a write that failed again and again is one line that says how often.
TEST(Sim, EachFailureOfTheSaveFolderIsToldOnceAndTruly) {
    const test::TempFolder dir("sim-failures");
    std::filesystem::create_directories(dir.file("refused/save.ini"));
    const std::vector<std::string> shot = {SKYWARDEN_SIM, "--frames", "1", "--save-dir", dir.file("refused"),
                                           "--window-shot", "1:480x800:" + dir.file("shot.png")};
    ASSERT_EQ(test::wait_exit(test::spawn(shot, "/dev/null", dir.file("refused.err"))), 0);
    const std::string refused = dir.get("refused.err");
    EXPECT_NE(refused.find("save.ini is not a regular file (a folder)"), std::string::npos) << refused;
    EXPECT_EQ(refused.find("save.ini"), refused.rfind("save.ini")) << refused;

    // A folder where the lock file goes: no write to the folder can be made.
    std::filesystem::create_directories(dir.file("locked/.lock"));
    std::ofstream(dir.file("locked/save.ini")) << "[common]\nlives_setting=1\ncontinue_setting=1\n";
    std::ofstream(dir.file("input.txt")) << "1 tap space\n120 tap space\n180 tap space\n240 tap space\n380 down space\n";
    const SimRun r = run({"--save-dir", dir.file("locked"), "--input", dir.file("input.txt"), "--frames", "1700"});
    EXPECT_EQ(r.code, 0);
    EXPECT_NE(r.err.find("cannot write save.ini"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("cannot write save.ini"), r.err.rfind("cannot write save.ini")) << r.err;
    EXPECT_NE(r.err.find("times in the run"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace sw::app
