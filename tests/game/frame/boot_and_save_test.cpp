// The boot, the settings file and what a damaged or unwritable save folder does to them.
#include <gtest/gtest.h>

#include <string>

#include "engine/ini.hpp"
#include "game/caravan/caravan.hpp"
#include "game/frame/room_ids.hpp"
#include "game/frame/save_file.hpp"
#include "game/player/ship.hpp"
#include "game/stages/gameover.hpp"
#include "support/game_fixture.hpp"

namespace sw::game {
namespace {

using test::GameFixture;

Ini saved(const MemoryStorage& s) { return Ini::parse(s.files.at(save_file_name)); }

TEST(Boot, FirstStartWithoutSaveFileUsesDefaultsAndLeavesOnFrame120) {
    GameFixture f;
    start_boot(f.w);
    EXPECT_EQ(f.g().mode, 1);
    EXPECT_EQ(f.g().lives_setting, 3);
    EXPECT_EQ(f.g().continue_setting, 3);
    EXPECT_EQ(f.g().continue_cnt, 3);
    EXPECT_EQ(f.g().stage_clear, 0);
    EXPECT_EQ(f.g().screen, 1);
    EXPECT_TRUE(f.storage.files.empty()) << "the boot writes nothing";
    f.steps(119);
    EXPECT_EQ(f.w.room(), room::boost);
    f.w.step();
    EXPECT_EQ(f.w.room(), room::title);
    // The parked ship came along, below the view.
    const player* ship = f.w.first<player>();
    ASSERT_NE(ship, nullptr);
    EXPECT_EQ(ship->status, player::held);
    EXPECT_EQ(ship->subImage, 4);
    EXPECT_TRUE(f.w.exists<long_>());
    // Once the title has started, the file holds exactly the four settings it writes.
    const Ini ini = saved(f.storage);
    EXPECT_EQ(ini.read_real(save_section, "screen", -1), 1);
    EXPECT_EQ(ini.read_real(save_section, "mode", -1), 1);
    EXPECT_EQ(ini.read_real(save_section, "lives_setting", -1), 3);
    EXPECT_EQ(ini.read_real(save_section, "continue_setting", -1), 3);
    EXPECT_FALSE(ini.has(save_section, "stage_clear"));
    EXPECT_EQ(f.storage.files.at(save_file_name),
              "[common]\nscreen=\"1\"\nmode=\"1\"\nlives_setting=\"3\"\ncontinue_setting=\"3\"\n");
}

TEST(Boot, SkipKeyOnTheFirstFrameLeavesAtOnce) {
    GameFixture f;
    start_boot(f.w);
    InputState::press(f.w.input.keys[vk::space]);
    f.w.step();
    EXPECT_EQ(f.w.room(), room::title);
}

TEST(Boot, SettingsFromAHandWrittenFileCarryIntoTheRun) {
    GameFixture f;
    f.storage.files[save_file_name] = "[common]\nscreen=0\nlives_setting=5\nmode=3\nhi_score_arcade=12345\n";
    start_boot(f.w);
    EXPECT_EQ(f.g().lives_setting, 5);
    EXPECT_EQ(f.g().mode, 3);
    f.steps(121);
    ASSERT_EQ(f.w.room(), room::title);
    EXPECT_EQ(f.g().lives, 5);
    EXPECT_EQ(f.g().hi_score, 12345);
    const Ini ini = saved(f.storage);
    EXPECT_EQ(ini.read_real(save_section, "screen", -1), 1) << "screen 0 is rewritten as 1";
    EXPECT_EQ(ini.read_real(save_section, "lives_setting", -1), 5);
    EXPECT_EQ(ini.read_real(save_section, "hi_score_arcade", -1), 12345) << "other known keys are kept";
}

TEST(SaveFile, DamagedFilesReadWhatParsesAndNeverCrash) {
    struct Case {
        const char* text;
        int mode, lives, stage_clear;
    } cases[] = {
        {"", 1, 3, 0},
        {"garbage \x01\x02 without any section\nmode=3\n", 1, 3, 0},  // no [common]: defaults
        {"[common]\nmode=2\nmode=3\n", 2, 3, 0},                       // duplicate: the first wins
        {"[COMMON]\nMODE = 3\nlives_setting = \"7\"\n", 3, 7, 0},      // case and quotes
        {"[common]\nmode=abc\nlives_setting=\nstage_clear=4x\n", 1, 3, 0},
        {"[common]\nmode=99\nstage_clear=-5\nlives_setting=-2\n", 3, 1, 0},  // kept in range
        {"[common]\nmode=0\nstage_clear=12\nlives_setting=1e300\n", 1, 99, 7},
        {"[common\nmode=3\n[common]\n=4\nmode\nmode=2", 2, 3, 0},
    };
    for (const Case& c : cases) {
        MemoryStorage storage;
        storage.files[save_file_name] = c.text;
        SaveFile save(storage);
        GameState g;
        save.load_settings(g);
        EXPECT_EQ(g.mode, c.mode) << c.text;
        EXPECT_EQ(g.lives_setting, c.lives) << c.text;
        EXPECT_EQ(g.stage_clear, c.stage_clear) << c.text;
        // Rewriting changes the one key and nothing that was read.
        ASSERT_TRUE(save.write({{"screen", 1}}));
        const Ini again = Ini::parse(storage.files[save_file_name]);
        EXPECT_EQ(again.read_real(save_section, "screen", 0), 1);
        GameState g2;
        save.load_settings(g2);
        EXPECT_EQ(g2.mode, g.mode) << c.text;
        EXPECT_EQ(g2.lives_setting, g.lives_setting) << c.text;
    }
}

// Counts from a hand-edited file come into the range the game plays with: at least one ship a
// credit, and never so many that a loss or an extra ship overflows.
TEST(SaveFile, CountsAndSizesAreKeptPlayable) {
    struct Case {
        const char* text;
        int lives, credits, width, height;
    } cases[] = {
        {"lives_setting=5\ncontinue_setting=0\n", 5, 0, 480, 800},
        {"lives_setting=0\ncontinue_setting=-1\n", 1, 0, 480, 800},
        {"lives_setting=-7\ncontinue_setting=-2147483648\n", 1, 0, 480, 800},
        {"lives_setting=2147483647\ncontinue_setting=2147483647\n", 99, 99, 480, 800},
        {"lives_setting=-1e300\ncontinue_setting=1e300\n", 1, 99, 480, 800},
        {"window_width=0\nwindow_height=-5\n", 3, 3, 240, 400},
        {"window_width=1e12\nwindow_height=2147483647\n", 3, 3, 8192, 8192},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        test::GameFixture f;
        f.storage.files[save_file_name] = std::string("[common]\n") + c.text;
        start_boot(f.w);
        f.steps(121);
        EXPECT_EQ(f.g().lives_setting, c.lives);
        EXPECT_EQ(f.g().lives, c.lives);
        EXPECT_EQ(f.g().continue_setting, c.credits);
        EXPECT_EQ(f.g().window_width, c.width);
        EXPECT_EQ(f.g().window_height, c.height);
    }
}

// However few ships a run was left with, losing the last one ends it: in the arcade and the
// caravan, the game over comes and the run does not wait for a ship that never comes.
TEST(PlayManager, ARunEndsWhenTheShipsAreZeroOrFewer) {
    for (const char* room : {"rm_stage01", "rm_calavan"})
        for (int lives : {0, -1, -2147483647}) {
            SCOPED_TRACE(std::string(room) + " with " + std::to_string(lives) + " ships");
            GameFixture f;
            f.enter(room);
            f.steps(90);
            player* ship = f.w.first<player>();
            ASSERT_NE(ship, nullptr);
            f.w.remove(*ship);  // the last ship lost, and the count it left
            f.g().lives = lives;
            f.steps(3 * fps);
            EXPECT_TRUE(f.w.exists<gameover>() || f.w.exists<gameover_calavan>());
            EXPECT_FALSE(f.w.exists<player>());
        }
}

TEST(SaveFile, TablesAreReadAndWrittenWhole) {
    MemoryStorage storage;
    SaveFile save(storage);
    std::array<double, 10> ranks{};
    for (int i = 0; i < 10; ++i) ranks[size_t(i)] = 1000.5 * (10 - i);
    ASSERT_TRUE(save.write_table(ScoreTable::calavan, ranks));
    EXPECT_EQ(save.read_table(ScoreTable::calavan), ranks);
    EXPECT_EQ(save.read_table(ScoreTable::arcade), (std::array<double, 10>{}));
    EXPECT_EQ(score_key(ScoreTable::arcade, 1), "hi_score_arcade");
    EXPECT_EQ(score_key(ScoreTable::arcade, 10), "hi_score_arcade10");
}

TEST(SaveFile, AnUnwritableFolderPlaysOnAndSaysSoOnce) {
    GameFixture f;
    f.storage.fail_writes = true;
    start_boot(f.w);
    testing::internal::CaptureStderr();
    f.steps(200);
    f.w.goto_room(room::title);
    f.steps(2);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(f.w.room(), room::title);
    EXPECT_NE(said.find("without saving"), std::string::npos);
    EXPECT_EQ(said.find("without saving"), said.rfind("without saving")) << "said once";
}

}  // namespace
}  // namespace sw::game
