// The window's command line: what each word sets, and a clear message for every bad one.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "app/sim.hpp"
#include "app/window_args.hpp"
#include "app/window_replays.hpp"
#include "support/temp_folder.hpp"

namespace sw::app {
namespace {

// Hands word lists straight to parse_window_args and reads back the WindowArgs it fills, so no
// window is opened. The first test takes accepted words and the second refused ones. The third
// goes round the parser: it sets input_file by hand and calls load_window_script, which turns a
// text file into the callable window.script. Both functions answer with a bool and put the reason
// for a refusal in the error string.
TEST(WindowArgs, EveryWordSetsItsOption) {
    WindowArgs a;
    std::string error;
    ASSERT_TRUE(parse_window_args({"--fullscreen", "--scale-mode", "fit", "--tate", "270", "--renderer", "software",
                                   "--save-dir", "/tmp/x", "--room", "rm_stage01", "--frames", "1200"},
                                  a, &error))
        << error;
    EXPECT_EQ(a.window.fullscreen, true);
    EXPECT_EQ(a.window.scale_mode, ScaleMode::fit);
    EXPECT_EQ(a.window.rotation, 270);
    EXPECT_EQ(a.window.renderer, sdl::RendererPref::software);
    EXPECT_EQ(a.window.save_dir, "/tmp/x");
    EXPECT_EQ(a.window.room, "rm_stage01");
    EXPECT_EQ(a.window.frames, 1200u);
    // Nothing given: save.ini decides, windowed, played until closed.
    WindowArgs none;
    ASSERT_TRUE(parse_window_args({}, none, &error));
    // These must hold no value at all, which is not the same as false or 0: --windowed below
    // stores a real false.
    EXPECT_FALSE(none.window.scale_mode || none.window.rotation || none.window.renderer || none.window.fullscreen);
    EXPECT_EQ(none.window.frames, 0u);
    WindowArgs later;
    ASSERT_TRUE(parse_window_args({"--fullscreen", "--windowed", "--help", "--version"}, later, &error));
    EXPECT_EQ(later.window.fullscreen, false);  // the last word wins
    EXPECT_TRUE(later.help && later.version);
    EXPECT_NE(window_usage().find("--tate"), std::string::npos);
}

// A player who asks either program where the settings, the top tens and their replays are
// gets the folder's name, not only "the game's own folder".
TEST(WindowArgs, BothHelpTextsNameTheSaveFolderAndTheReplays) {
    const std::pair<const char*, std::string> helps[] = {
        {"skywarden", window_usage() + replay_usage()},
        {"skywarden-sim", sim_usage()},
    };
    for (const auto& [program, help] : helps) {
        SCOPED_TRACE(program);
        for (const char* word : {"save.ini", "replays/", "$XDG_DATA_HOME/Osprel/SkyWarden/",
                                 "~/.local/share/Osprel/SkyWarden/", "--save-dir"})
            EXPECT_NE(help.find(word), std::string::npos) << "--help does not mention " << word;
    }
}

TEST(WindowArgs, BadArgumentsAreRefusedWithAReason) {
    // Unknown words, words whose value is missing at the end of the line, and values out of range.
    // A frame count of 0 is refused here although 0 is what the field holds when nothing is given.
    const std::vector<std::vector<std::string>> bad = {
        {"--bogus"},      {"--tate"},          {"--tate", "180"},      {"--scale-mode", "stretch"},
        {"--renderer"},   {"--renderer", "vulkan"}, {"--frames", "0"}, {"--frames", "-5"},
        {"--frames", "x"}, {"--frames"},       {"--room"},             {"--save-dir", ""},
        {"--input"},      {"-fullscreen"},
    };
    for (const auto& args : bad) {
        // Fresh for each row, so a message left by an earlier row can't pass for this one's.
        WindowArgs a;
        std::string error;
        EXPECT_FALSE(parse_window_args(args, a, &error)) << args[0];
        EXPECT_FALSE(error.empty()) << args[0];
    }
}

TEST(WindowArgs, TheInputScriptIsCheckedBeforeTheWindowOpens) {
    const test::TempFolder folder("window-args");
    const std::string& dir = folder.path;
    std::ofstream(dir + "/good.txt") << "1 down z\n5 up z\n";
    std::ofstream(dir + "/bad.txt") << "1 down z\n2 jump\n";
    WindowArgs a;
    std::string error;
    a.input_file = dir + "/good.txt";
    ASSERT_TRUE(load_window_script(a, &error)) << error;
    ASSERT_TRUE(a.window.script);
    InputState in;
    a.window.script(1, in);
    EXPECT_TRUE(in.keys['Z'].held);
    a.input_file = dir + "/bad.txt";
    EXPECT_FALSE(load_window_script(a, &error));
    EXPECT_NE(error.find("line 2"), std::string::npos) << error;
    // The sim's own checks: a missing file, a pipe nobody writes to, a device read for ever.
    ::mkfifo((dir + "/pipe").c_str(), 0600);
    for (const std::string& refused : {dir + "/missing.txt", dir + "/pipe", std::string("/dev/zero")}) {
        a.input_file = refused;
        EXPECT_FALSE(load_window_script(a, &error)) << refused;
        EXPECT_NE(error.find("input file"), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace sw::app
