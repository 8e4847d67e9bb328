// The boot, the settings file and what a damaged or unwritable save folder does to them.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>

#include "engine/ini.hpp"
#include "game/frame/room_ids.hpp"
#include "game/frame/save_file.hpp"
#include "game/player/ship.hpp"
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
    EXPECT_EQ(ship->status, 0);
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
        {"[common]\nmode=99\nstage_clear=-5\nlives_setting=-2\n", 3, -2, 0},  // table indices kept in range
        {"[common]\nmode=0\nstage_clear=12\nlives_setting=1e300\n", 1, 2147483647, 7},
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
        // Rewriting keeps only known keys and loses none of the known values.
        ASSERT_TRUE(save.write({{"screen", 1}}));
        const Ini again = Ini::parse(storage.files[save_file_name]);
        EXPECT_EQ(again.read_real(save_section, "screen", 0), 1);
        GameState g2;
        save.load_settings(g2);
        EXPECT_EQ(g2.mode, g.mode) << c.text;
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

TEST(FolderStorage, WritesAreWholeEvenWhenTheWriterIsKilled) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("skywarden-kill-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string old_table(200000, 'a'), new_table(200000, 'b');
    FolderStorage storage(dir.string());
    ASSERT_TRUE(storage.write("save.ini", old_table));
    for (int round = 0; round < 20; ++round) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            FolderStorage s(dir.string());
            for (;;) {
                s.write("save.ini", new_table);
                s.write("save.ini", old_table);
            }
        }
        ::usleep(useconds_t(200 + round * 150));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        const auto text = storage.read("save.ini");
        ASSERT_TRUE(text.has_value());
        EXPECT_TRUE(*text == old_table || *text == new_table) << "round " << round << ": a half-written file";
    }
    fs::remove_all(dir);
}

TEST(FolderStorage, AMissingFolderFailsCleanly) {
    FolderStorage storage("/nonexistent/skywarden/folder");
    EXPECT_FALSE(storage.read("save.ini").has_value());
    EXPECT_FALSE(storage.write("save.ini", "x"));
}

}  // namespace
}  // namespace sw::game
