// save.ini on a real disk through the game's own writes: the title's settings, a game over's
// top ten and an area clear's progress. Files edited by hand keep everything; files that cannot
// be read are never written over; the frame never waits for the disk.
#include "game/frame/save_file.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/ini.hpp"
#include "engine/write_behind.hpp"
#include "game/frame/room_ids.hpp"
#include "game/stages/area_clear.hpp"
#include "game/stages/gameover.hpp"
#include "support/game_fixture.hpp"
#include "support/gated_storage.hpp"
#include "support/temp_folder.hpp"

namespace sw::game {
namespace {

namespace fs = std::filesystem;

// The game on a save folder on disk: it boots, the title starts (and writes its settings), and
// a run's score is entered into the arcade table as the game over enters it.
struct DiskGame {
    test::TempFolder folder;
    FolderStorage disk{folder.path};
    test::RecordingAudio audio;
    std::unique_ptr<World> world = make_world(test::game_sprites(), audio, disk, 1);
    World& w = *world;
    GameState& g() { return gs(w); }
    void boot_to_title() {
        start_boot(w);
        for (int i = 0; i < 121; ++i) w.step();
    }
    void enter_score(double score) {
        g().score = score;
        wrhite_arcade_score(w);
    }
};

// One hand-made file, saved as different editors save it, with `junk` keys in its section.
// `after_game` gives it as the title's write and an entry of 8500 leave it: the new rank in its
// line, the comment kept, the keys the file lacked after the last of its section.
std::string hand_made(const std::string& eol, bool bom, const std::string& junk, bool after_game) {
    std::vector<std::string> lines = {
        "; my settings, do not lose",
        "[common]",
        junk,
        "mode=3",
        "lives_setting=5 ; five ships",
        "stage_clear=4",
        "my_key=hello",
        "hi_score_arcade=9000",
        after_game ? "hi_score_arcade2=8500 ; best" : "hi_score_arcade2=8000 ; best",
    };
    if (junk.empty()) lines.erase(lines.begin() + 2);
    if (after_game) {
        lines.push_back("screen=\"1\"");
        lines.push_back("continue_setting=\"3\"");
        lines.push_back("hi_score_arcade3=\"8000\"");
        for (int r = 4; r <= 10; ++r) lines.push_back("hi_score_arcade" + std::to_string(r) + "=\"0\"");
    }
    for (const char* l : {"", "[mods]", "fast=1"}) lines.push_back(l);
    std::string text = bom ? "\xEF\xBB\xBF" : "";
    for (const std::string& l : lines) text += l + eol;
    return text;
}

TEST(SaveOnDisk, HandEditedFilesKeepEverythingThroughTheGamesWrites) {
    std::string junk;  // 20,000 keys of no meaning: just under the 1 MiB a save.ini may have
    for (int i = 0; i < 20000; ++i) junk += (i ? "\n" : "") + ("junk" + std::to_string(i) + "=" + std::string(40, 'j'));
    struct Case {
        const char* what;
        std::string eol;
        bool bom;
        std::string junk;
    } cases[] = {
        {"LF", "\n", false, ""},
        {"CRLF with a byte-order mark", "\r\n", true, ""},
        {"CR only", "\r", false, ""},
        {"CR only with a byte-order mark", "\r", true, ""},
        {"among 20,000 keys of junk", "\n", false, junk},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DiskGame game;
        game.folder.put("save.ini", hand_made(c.eol, c.bom, c.junk, false));
        game.boot_to_title();
        ASSERT_EQ(game.w.room(), room::title);
        EXPECT_EQ(game.g().mode, 3);
        EXPECT_EQ(game.g().lives, 5) << "lives_setting read past its comment";
        EXPECT_EQ(game.g().stage_clear, 4);
        EXPECT_EQ(game.g().hi_score, 9000);
        game.enter_score(8500);
        EXPECT_EQ(game.folder.get("save.ini"), hand_made(c.eol, c.bom, c.junk, true));
    }
}

// What cannot be read is not the game's to overwrite: it boots on the defaults, reaches the
// title, plays, says so once, and leaves the file, the folder or the link exactly as they were.
TEST(SaveOnDisk, AFileThatCannotBeReadIsNeverWrittenOverAndTheGamePlaysOn) {
    struct Case {
        const char* what;
        std::function<void(const test::TempFolder&)> make;
    } cases[] = {
        {"a folder", [](const test::TempFolder& t) { fs::create_directory(t.file("save.ini")); }},
        {"a pipe no one writes", [](const test::TempFolder& t) { ::mkfifo(t.file("save.ini").c_str(), 0644); }},
        {"/dev/zero behind a link",
         [](const test::TempFolder& t) { fs::create_symlink("/dev/zero", t.file("save.ini")); }},
        {"an I/O error", [](const test::TempFolder& t) { fs::create_symlink("/proc/self/mem", t.file("save.ini")); }},
        {"50 MB",
         [](const test::TempFolder& t) {
             fs::resize_file((t.put("save.ini", "[common]\n"), t.file("save.ini")), 50'000'000);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DiskGame game;
        c.make(game.folder);
        struct stat before {};
        ASSERT_EQ(::lstat(game.folder.file("save.ini").c_str(), &before), 0);
        testing::internal::CaptureStderr();
        game.boot_to_title();
        game.enter_score(5000);
        game.w.goto_room(room::title);
        game.w.step();
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(game.w.room(), room::title);
        EXPECT_EQ(game.g().mode, 1);
        EXPECT_EQ(game.g().lives, 3);
        EXPECT_TRUE(context(game.w).save->saving_off());
        EXPECT_NE(said.find("without saving"), std::string::npos) << said;
        EXPECT_EQ(said.find('\n'), said.size() - 1) << "said once: " << said;
        struct stat after {};
        ASSERT_EQ(::lstat(game.folder.file("save.ini").c_str(), &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_size, before.st_size);
        EXPECT_EQ(after.st_mtime, before.st_mtime);
    }
}

TEST(SaveOnDisk, AFileUnreadableAtBootIsNotWrittenWhenItReadsAgainLater) {
    test::GameFixture f;
    f.storage.refused[save_file_name] = "cannot be read: Input/output error";
    f.storage.files[save_file_name] = "[common]\nmode=3\nhi_score_arcade=9000\n";
    testing::internal::CaptureStderr();
    start_boot(f.w);
    f.storage.refused.clear();  // the disk recovers
    f.steps(121);
    context(f.w).save->update_table(ScoreTable::arcade, [](const Ranks& r) { return arcade_table_with(r, 5); });
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(f.w.room(), room::title);
    EXPECT_EQ(f.storage.writes, 0) << "the defaults the game booted on would have replaced the player's";
}

TEST(SaveOnDisk, APlantedTemporaryLinkLeavesItsTargetAlone) {
    DiskGame game;
    game.folder.put("victim", "precious");
    fs::create_symlink(game.folder.file("victim"), game.folder.file("save.ini.tmp"));
    game.boot_to_title();
    game.enter_score(700);
    EXPECT_EQ(game.folder.get("victim"), "precious");
    EXPECT_EQ(Ini::parse(game.folder.get("save.ini")).read_real(save_section, "hi_score_arcade", -1), 700);
}

TEST(SaveOnDisk, TheTitleStartingAgainWritesNothingNew) {
    test::GameFixture f;
    start_boot(f.w);
    f.steps(121);
    const int writes = f.storage.writes;
    ASSERT_EQ(writes, 1);
    f.w.goto_room(room::title);
    f.steps(2);
    EXPECT_EQ(f.storage.writes, writes) << "the same four settings again: skipped";
}

// The area clear saves the progress while the tally runs: the write waits for the disk on the
// worker, the frames go on, and what the game reads meanwhile already holds the new progress.
TEST(SaveOnDisk, TheAreaClearsWriteNeverHoldsUpAFrame) {
    test::GatedStorage disk;
    test::RecordingAudio audio;
    {
        WriteBehind writer(disk, {});
        std::unique_ptr<World> world = make_world(test::game_sprites(), audio, writer, 1);
        World& w = *world;
        std::string error;
        ASSERT_TRUE(start_in_room(w, "rm_stage01", &error));
        for (int i = 0; i < 130; ++i) w.step();
        w.create<next_clear>(60, w.view_top() + 100);
        for (int i = 0; i < 30; ++i) w.step();
        EXPECT_FALSE(disk.files.files.contains(save_file_name)) << "the disk was reached before it was let through";
        EXPECT_EQ(context(w).save->read("stage_clear"), 1);
        disk.let_through();
        writer.flush();
        EXPECT_EQ(Ini::parse(disk.files.files[save_file_name]).read_real(save_section, "stage_clear", -1), 1);
    }
    ASSERT_FALSE(disk.writers.empty());
    for (const auto& id : disk.writers) EXPECT_NE(id, std::this_thread::get_id()) << "written on the frame";
}

}  // namespace
}  // namespace sw::game
