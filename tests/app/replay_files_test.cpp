// The replays kept with the top tens: the files move down as the entries do, the one pushed out
// goes, a damaged folder never costs a table its score, and the sim refuses a file that is not
// a replay, or names the step where a changed one parts from the game.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>

#include "app/session.hpp"
#include "engine/ini.hpp"
#include "engine/replay_shelf.hpp"
#include "support/sim_run.hpp"
#include "support/temp_folder.hpp"

namespace sw {
namespace {

namespace fs = std::filesystem;

// The shelf of one table as "rank:contents" for each file there, best first.
std::string layout(const replay::Shelf& shelf) {
    std::string out;
    for (int rank = 1; rank <= replay::table_ranks; ++rank) {
        std::ifstream in(shelf.path("arcade", rank), std::ios::binary);
        if (!in) continue;
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        out += (out.empty() ? "" : " ") + std::to_string(rank) + ":" + text;
    }
    return out;
}

TEST(ReplayShelf, FilesMoveDownWithTheEntriesAndThePushedOutOneGoes) {
    struct Case {
        std::vector<int> ranks_with_files;  // each holds "r<rank>"
        int entered;
        std::string after;
    };
    const Case cases[] = {
        {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 1, "2:r1 3:r2 4:r3 5:r4 6:r5 7:r6 8:r7 9:r8 10:r9"},
        {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 5, "1:r1 2:r2 3:r3 4:r4 6:r5 7:r6 8:r7 9:r8 10:r9"},
        {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 10, "1:r1 2:r2 3:r3 4:r4 5:r5 6:r6 7:r7 8:r8 9:r9"},
        // Entries without a replay (a run of another copy, a file lost) leave gaps that move too.
        {{2, 4, 10}, 3, "2:r2 5:r4"},
        {{}, 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entered);
        const test::TempFolder dir;
        replay::Shelf shelf(dir.path);
        fs::create_directories(shelf.dir());
        for (int r : c.ranks_with_files) std::ofstream(shelf.path("arcade", r)) << "r" << r;
        std::ofstream(shelf.path("caravan", 1)) << "other table";
        std::string why;
        ASSERT_TRUE(shelf.make_room("arcade", c.entered, &why)) << why;
        EXPECT_EQ(layout(shelf), c.after);
        EXPECT_TRUE(fs::exists(shelf.path("caravan", 1))) << "the other table's replays stay";
    }
}

// A game over from the boot with one ship: the run enters the arcade table with its score.
constexpr const char* short_run =
    "1 tap space\n120 tap space\n180 tap space\n240 tap space\n380 down space\n";
constexpr uint64_t short_run_frames = 1700;

struct ShortRun {
    test::TempFolder dir;
    test::SimRun result;
    double table_top() const {
        return Ini::parse(dir.get("save.ini")).read_real("common", "hi_score_arcade", 0);
    }
    void play() {
        dir.put("input.txt", short_run);
        if (!fs::exists(dir.file("save.ini"))) dir.put("save.ini", "[common]\nlives_setting=1\ncontinue_setting=1\n");
        result = test::run_sim({"--save-dir", dir.path, "--input", dir.file("input.txt"), "--frames",
                                std::to_string(short_run_frames)});
    }
};

TEST(ReplayShelf, TheRunsReplayIsKeptAtItsRankAndVerifies) {
    ShortRun run;
    run.play();
    ASSERT_EQ(run.result.code, 0) << run.result.err;
    ASSERT_GT(run.table_top(), 0) << "the short run entered no table";
    const test::SimRun verified = test::run_sim({"--replay", run.dir.file("replays/arcade-01.swr"), "--verify"});
    EXPECT_EQ(verified.code, 0) << verified.out << verified.err;
    // A second run from the same start enters above the first (ties go above): the first one's
    // replay moves down to rank 2 with its entry.
    const std::string first = run.dir.get("replays/arcade-01.swr");
    run.play();
    ASSERT_EQ(run.result.code, 0) << run.result.err;
    EXPECT_EQ(run.dir.get("replays/arcade-02.swr"), first);
    replay::Replay second;
    std::string error;
    ASSERT_TRUE(replay::load_file(run.dir.file("replays/arcade-01.swr"), &second, &error)) << error;
    EXPECT_EQ(std::stod(second.get("entry_score")), run.table_top());
    // The list tells each entry with the score the table holds for it.
    std::ostringstream list;
    session::list_replays(run.dir.path, list);
    const std::string top = Ini::format_number(run.table_top());
    EXPECT_NE(list.str().find("arcade   1  score " + std::string(10 - top.size(), ' ') + top + "  NORMAL  areas 1"),
              std::string::npos)
        << list.str();
    EXPECT_NE(list.str().find("arcade   2  score"), std::string::npos) << list.str();
}

TEST(ReplayShelf, ARunStartedInARoomMovesTheFilesButKeepsNoReplay) {
    // It could not be re-run from the program's start, but its entry still pushes the others down.
    ShortRun earlier;
    earlier.play();
    const std::string first = earlier.dir.get("replays/arcade-01.swr");
    ASSERT_FALSE(first.empty());
    earlier.dir.put("room.txt", "100 down space\n");
    const test::SimRun r = test::run_sim({"--save-dir", earlier.dir.path, "--room", "rm_stage01", "--input",
                                          earlier.dir.file("room.txt"), "--frames", "1500", "--set", "lives=1"});
    ASSERT_EQ(r.code, 0) << r.err;
    const Ini ini = Ini::parse(earlier.dir.get("save.ini"));
    ASSERT_GE(ini.read_real("common", "hi_score_arcade", 0), ini.read_real("common", "hi_score_arcade2", 0));
    ASSERT_GT(ini.read_real("common", "hi_score_arcade2", 0), 0) << "the room's run entered no table";
    EXPECT_FALSE(fs::exists(earlier.dir.file("replays/arcade-01.swr")));
    EXPECT_EQ(earlier.dir.get("replays/arcade-02.swr"), first);
}

TEST(ReplayShelf, ADamagedFolderNeverCostsTheTableItsScore) {
    struct Case {
        const char* name;
        void (*damage)(const test::TempFolder&);
        bool replay_kept;
    };
    const Case cases[] = {
        {"replays is a file", [](const test::TempFolder& d) { d.put("replays", "not a folder"); }, false},
        // A folder where a file should be moves down with its rank like a file.
        {"the rank's file is a folder",
         [](const test::TempFolder& d) { fs::create_directories(d.file("replays/arcade-01.swr/inside")); }, true},
        {"files that are no replays",
         [](const test::TempFolder& d) {
             fs::create_directories(d.file("replays"));
             d.put("replays/arcade-01.swr", "garbage");
             d.put("replays/arcade-10.swr", "");
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShortRun run;
        c.damage(run.dir);
        run.play();
        EXPECT_EQ(run.result.code, 0) << run.result.err;
        EXPECT_GT(run.table_top(), 0) << "the score was lost with its replay";
        replay::Replay kept;
        std::string error;
        EXPECT_EQ(replay::load_file(run.dir.file("replays/arcade-01.swr"), &kept, &error), c.replay_kept) << error;
        if (!c.replay_kept) {
            EXPECT_NE(run.result.err.find("cannot keep a replay"), std::string::npos) << run.result.err;
        }
        // The list names what it cannot read and goes on.
        std::ostringstream list;
        session::list_replays(run.dir.path, list);
        if (c.replay_kept) {
            EXPECT_NE(list.str().find("not a SKY WARDEN replay"), std::string::npos) << list.str();
        }
    }
}

TEST(ReplayVerify, AFileThatIsNoPlayableReplayIsRefusedWithOneMessage) {
    const test::TempFolder dir;
    ShortRun run;
    run.play();
    const std::string good = run.dir.get("replays/arcade-01.swr");
    ASSERT_FALSE(good.empty());
    std::string flipped = good;
    flipped[flipped.size() / 2] ^= 0x10;
    std::string newer = good;
    newer[8] = 99;  // the format number
    replay::Replay later;
    std::string error;
    ASSERT_TRUE(replay::decode(std::vector<uint8_t>(good.begin(), good.end()), &later, &error)) << error;
    later.set("version", "99.0.0");
    const std::vector<uint8_t> later_bytes = replay::encode(later);
    struct Case {
        const char* name;
        std::string bytes;
        const char* said;
    };
    const Case cases[] = {
        {"a text file", "[common]\nmode=2\n", "not a SKY WARDEN replay"},
        {"one byte changed", flipped, "damaged"},
        {"a newer format", newer, "newer version"},
        {"a newer game", std::string(later_bytes.begin(), later_bytes.end()), "newer version of the game (99.0.0)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dir.put("file.swr", c.bytes);
        const test::SimRun r = test::run_sim({"--replay", dir.file("file.swr"), "--verify"});
        EXPECT_EQ(r.code, 2);
        EXPECT_NE(r.err.find(c.said), std::string::npos) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
    EXPECT_EQ(test::run_sim({"--replay", dir.file("missing.swr"), "--verify"}).code, 2);
    EXPECT_EQ(test::run_sim({"--record", dir.file("x.swr"), "--room", "rm_stage01"}).code, 2);
    EXPECT_EQ(test::run_sim({"--replay", dir.file("file.swr")}).code, 2) << "the sim only verifies";
}

TEST(ReplayVerify, AChangedTrackExitsThreeNamingTheStep) {
    ShortRun run;
    run.play();
    replay::Replay r;
    std::string error;
    ASSERT_TRUE(replay::load_file(run.dir.file("replays/arcade-01.swr"), &r, &error)) << error;
    // No fire at all from the start of play: the re-run parts at the first hash in play.
    replay::TrackWriter without_fire;
    replay::TrackReader track(r.track);
    InputState in;
    for (uint64_t step = 1; track.next(in); ++step) {
        if (step >= 380) in.keys[vk::space] = {};
        without_fire.push(in);
    }
    r.track = without_fire.finish();
    const std::vector<uint8_t> bytes = replay::encode(r);
    run.dir.put("changed.swr", std::string(bytes.begin(), bytes.end()));
    const test::SimRun v = test::run_sim({"--replay", run.dir.file("changed.swr"), "--verify"});
    EXPECT_EQ(v.code, 3);
    EXPECT_NE(v.out.find("desync at step 600"), std::string::npos) << v.out << v.err;
}

}  // namespace
}  // namespace sw
