// Several copies of the game on one save folder, as real processes writing at once: every score
// each of them entered is in the tables, in order, and nothing else in the file is lost.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <vector>

#include "engine/ini.hpp"
#include "engine/storage.hpp"
#include "game/frame/save_file.hpp"
#include "support/processes.hpp"
#include "support/temp_folder.hpp"

namespace sw::game {
namespace {

TEST(SaveCopies, CopiesWritingAtOnceKeepEveryEntryOfEveryRun) {
    struct Case {
        int copies, scores_each;
    } cases[] = {{2, 5}, {4, 2}};
    constexpr int rounds = 8;  // copies racing each other anew each round
    const std::string hand_made = "; kept by hand\n[common]\nmy_key=7\nhi_score_arcade=1 ; my first\n[mods]\nfast=1\n";
    for (const Case& c : cases) {
        for (int round = 0; round < rounds; ++round) {
            SCOPED_TRACE(std::to_string(c.copies) + " copies, round " + std::to_string(round));
            test::TempFolder t;
            t.put("save.ini", hand_made);
            const std::string go = t.file("go");
            std::vector<pid_t> pids;
            for (int id = 0; id < c.copies; ++id)
                pids.push_back(
                    test::spawn({SAVE_WRITER, t.path, std::to_string(id), std::to_string(c.scores_each), go}));
            t.put("go", "");
            for (pid_t p : pids) {
                ASSERT_GT(p, 0);
                EXPECT_EQ(test::wait_exit(p), 0) << "a copy's write failed";
            }
            // Every entry of every copy, best first; the hand-made 1 is the lowest of them.
            std::vector<double> arcade = {1}, calavan;
            for (int id = 0; id < c.copies; ++id)
                for (int i = 0; i < c.scores_each; ++i) {
                    arcade.push_back(1000.0 * (id + 1) + i + 1);
                    calavan.push_back(1000.0 * (id + 1) + i + 1.5);
                }
            for (auto* list : {&arcade, &calavan}) {
                std::sort(list->begin(), list->end(), std::greater<>());
                list->resize(10, 0);
            }
            FolderStorage disk(t.path);
            SaveFile save(disk);
            const Ranks got_arcade = save.read_table(ScoreTable::arcade),
                        got_calavan = save.read_table(ScoreTable::calavan);
            EXPECT_EQ(std::vector<double>(got_arcade.begin(), got_arcade.end()), arcade);
            EXPECT_EQ(std::vector<double>(got_calavan.begin(), got_calavan.end()), calavan);
            EXPECT_EQ(save.read("stage_clear"), c.copies - 1) << "the best progress of them all";
            const std::string text = t.get("save.ini");
            for (const char* line : {"; kept by hand\n", "my_key=7\n", " ; my first\n", "[mods]\nfast=1\n"})
                EXPECT_NE(text.find(line), std::string::npos) << line << " lost from\n" << text;
            for (const auto& e : std::filesystem::directory_iterator(t.path))
                EXPECT_FALSE(e.path().filename().string().starts_with("save.ini.tmp")) << "left behind: " << e.path();
        }
    }
}

}  // namespace
}  // namespace sw::game
