// The replays kept with the top tens: each file goes to the rank its entry holds, ties included,
// and the one pushed out goes; copies on one folder, and copies killed, leave every entry with its
// own replay; a damaged folder never costs a table its score; and the sim refuses a file that is
// not a whole, bounded replay, or names the step where a changed one parts from the game.
#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <thread>

#include "app/session.hpp"
#include "engine/ini.hpp"
#include "engine/replay_shelf.hpp"
#include "support/crafted_track.hpp"
#include "support/game_fixture.hpp"
#include "support/processes.hpp"
#include "support/sim_run.hpp"
#include "support/temp_folder.hpp"

namespace sw {
namespace {

namespace fs = std::filesystem;

// A file of the shelf: a replay that names itself `table`'s entry of `score`; its date tells it
// from the others in the layouts below.
std::string entry_file(const std::string& table, double score, const std::string& tag, uint32_t format = 0) {
    replay::Replay r;
    r.set("table", table);
    r.set("entry_score", Ini::format_number(score));
    r.set("date", tag);
    std::vector<uint8_t> bytes = replay::encode(r);
    if (format) bytes[8] = uint8_t(format);  // an older version's file: only its header is read
    return std::string(bytes.begin(), bytes.end());
}

// The arcade shelf as "rank:tag" for each ranked file there, best first; files under names of
// their own count as "?:tag".
std::string layout(const test::TempFolder& dir) {
    std::map<std::string, std::string> found;
    for (const auto& f : fs::directory_iterator(dir.file("replays"))) {
        const std::string name = f.path().filename().string();
        if (!name.starts_with("arcade-")) continue;
        replay::Replay r;
        const std::string text = dir.get("replays/" + name);
        const bool read = replay::peek_header(std::vector<uint8_t>(text.begin(), text.end()), &r);
        const std::string rank = name.size() == std::string("arcade-01.swr").size() ? name.substr(7, 2) : "?";
        found[rank + name] = (rank == "?" ? "?" : std::to_string(std::stoi(rank))) + ":" + (read ? r.get("date") : "junk");
    }
    std::string out;
    for (const auto& [key, text] : found) out += (out.empty() ? "" : " ") + text;
    return out;
}

replay::TableScores arcade(std::vector<double> scores) {
    replay::TableScores t{"arcade", {}};
    std::copy(scores.begin(), scores.end(), t.ranks.begin());
    return t;
}

TEST(ReplayShelf, EveryFileGoesToTheRankItsEntryHoldsAndTheRestGo) {
    struct File {
        std::string name;  // in replays/
        double score;
        std::string tag;
        uint32_t format = 0;
    };
    struct Case {
        const char* name;
        std::vector<File> files;
        std::vector<double> table;  // as save.ini holds it now
        std::string after;
        std::vector<double> before = {};  // the table before the write that made it, when known
    };
    const std::string own = "arcade-00000000000000aa.swr";  // a run's file before it is filed
    const Case cases[] = {
        {"a new entry pushes the others down and the last one out",
         {{"arcade-01.swr", 100, "r1"}, {"arcade-02.swr", 90, "r2"}, {"arcade-03.swr", 80, "r3"}, {own, 95, "new"}},
         {100, 95, 90},
         "1:r1 2:new 3:r2"},
        // The write that entered it is known: the entries it pushed down take their files along.
        {"a new score equal to stored ones goes above them",
         {{"arcade-01.swr", 50, "a"}, {"arcade-02.swr", 50, "b"}},
         {50, 50, 50},
         "2:a 3:b",
         {50, 50}},
        {"a file whose entry was pushed down where another's equals it",
         {{"arcade-01.swr", 80, "a"}, {"arcade-02.swr", 50, "b"}, {"arcade-03.swr", 50, "c"}},
         {80, 60, 50, 50, 50, 30},
         "1:a 4:b 5:c",
         {80, 50, 50, 30}},
        // Not the game's rule (a table edited by hand): each file stays where its score still is.
        {"a table the game did not make",
         {{"arcade-01.swr", 80, "a"}, {"arcade-02.swr", 50, "b"}},
         {50, 80},
         "1:b 2:a",
         {80, 50}},
        // Another copy entered 1650 while this one's 55 was at rank 1 in its own view.
        {"a file at a rank another copy's entry took",
         {{"arcade-01.swr", 55, "ours"}, {own, 1650, "theirs"}},
         {1650, 55},
         "1:theirs 2:ours"},
        // Junk, or a file no entry of this game's names, is moved aside as "unfiled-...".
        {"files no entry holds go: the entry pushed out, and junk aside",
         {{"arcade-01.swr", 0, "junk"}, {"arcade-02.swr", 30, "out"}, {"arcade-03.swr", 100, "kept"}},
         {100},
         "1:kept"},
        {"an older version's files go to their entries too",
         {{"arcade-01.swr", 60, "old", 2}, {"arcade-02.swr", 70, "older", 1}},
         {70, 60},
         "1:older 2:old"},
        {"a kill between the moves left files aside",
         {{"arcade-0000000000000001.swr", 3, "c"}, {"arcade-0000000000000002.swr", 1, "a"}, {"arcade-02.swr", 2, "b"}},
         {3, 2, 1},
         "1:c 2:b 3:a"},
        {"an entry without a replay leaves its rank empty", {{"arcade-01.swr", 10, "ten"}}, {20, 10}, "2:ten"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const test::TempFolder dir;
        replay::Shelf shelf(dir.path);
        fs::create_directories(shelf.dir());
        for (const File& f : c.files)
            dir.put("replays/" + f.name, f.tag == "junk" ? "junk" : entry_file("arcade", f.score, f.tag, f.format));
        dir.put("replays/caravan-01.swr", entry_file("caravan", 7, "other table"));
        dir.put("replays/arcade-03.swr.tmp.Ab12Cd", "a killed writer's");
        std::string why;
        const std::vector<replay::TableScores> tables = {arcade(c.table), {"caravan", {7}}};
        if (c.before.empty()) {
            ASSERT_TRUE(shelf.arrange(tables, &why)) << why;
        } else {
            ASSERT_TRUE(shelf.follow({arcade(c.before), {"caravan", {7}}}, tables, &why)) << why;
        }
        EXPECT_EQ(layout(dir), c.after);
        EXPECT_TRUE(fs::exists(shelf.path("caravan", 1))) << "the other table's replays stay";
        EXPECT_FALSE(fs::exists(dir.file("replays/arcade-03.swr.tmp.Ab12Cd"))) << "a stale temporary was kept";
        for (const File& f : c.files) {
            if (f.tag == "junk") {
                EXPECT_EQ(dir.get("replays/unfiled-" + f.name), "junk") << "junk was not kept aside";
            }
        }
        // Arranged twice, nothing moves.
        ASSERT_TRUE(shelf.arrange(tables, &why)) << why;
        EXPECT_EQ(layout(dir), c.after);
    }
}

TEST(ReplayShelf, AReplayIsStoredOnlyForAnEntryTheTableStillHolds) {
    const test::TempFolder dir;
    replay::Shelf shelf(dir.path);
    auto store = [&](double score, const std::string& tag, std::vector<double> table) {
        const std::string text = entry_file("arcade", score, tag);
        std::string why;
        EXPECT_TRUE(shelf.store({arcade(table)}, std::vector<uint8_t>(text.begin(), text.end()), &why)) << why;
    };
    store(40, "forty", {40});
    EXPECT_EQ(layout(dir), "1:forty");
    // Pushed out by ten better scores of other copies before its run ended: nothing is kept.
    store(30, "thirty", {99, 98, 97, 96, 95, 94, 93, 92, 91, 90});
    EXPECT_EQ(layout(dir), "");
    // One run that entered one score twice keeps a file for each entry.
    store(20, "twice", {20, 20});
    store(20, "twice", {20, 20});
    EXPECT_EQ(layout(dir), "1:twice 2:twice");
    store(20, "third", {20, 20});
    EXPECT_EQ(layout(dir), "1:twice 2:twice") << "a third file for two entries";
    // A run's new file takes the rank its entry left free above an equal one.
    std::string why;
    ASSERT_TRUE(shelf.follow({arcade({20, 20})}, {arcade({20, 20, 20})}, &why)) << why;
    store(20, "new", {20, 20, 20});
    EXPECT_EQ(layout(dir), "1:new 2:twice 3:twice");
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

// Every rank of `dir`'s arcade table against the shelf: "" when each rank that has a replay has
// the one of its own entry, and it verifies; else what is wrong. `files` gets how many there are.
std::string shelf_disagreement(const test::TempFolder& dir, size_t* files) {
    const std::vector<replay::TableScores> tables = session::tables_of(dir.get("save.ini"));
    const std::vector<replay::Shelf::Entry> shelf = replay::Shelf(dir.path).list(tables);
    *files = shelf.size();
    std::string wrong;
    for (const replay::Shelf::Entry& e : shelf) {
        const std::string at = e.table + " " + std::to_string(e.rank) + ": ";
        if (e.file != replay::Shelf(dir.path).path(e.table, e.rank)) wrong += at + "kept as " + e.file + "\n";
        const double score = tables[e.table == "arcade" ? 0 : 1].ranks[size_t(e.rank - 1)];
        if (e.replay.get("entry_score") != Ini::format_number(score)) wrong += at + "the replay of another entry\n";
        const session::Verdict v = session::verify_replay(e.replay, test::game_sprites());
        if (v.outcome != session::Verdict::Outcome::ok) wrong += at + v.reason + "\n";
    }
    for (const auto& f : fs::directory_iterator(dir.file("replays")))
        if (f.path().filename().string().find(".tmp.") != std::string::npos) wrong += "left " + f.path().string() + "\n";
    return wrong;
}

// Copies of the game on one folder, all at once, each entering the table: every entry ends with
// its own run's replay at its rank. A copy killed at any moment costs at most its own replay.
TEST(ReplayShelf, CopiesOnOneFolderLeaveEveryEntryWithItsOwnReplay) {
    ShortRun shared;
    shared.dir.put("input.txt", short_run);
    shared.dir.put("save.ini", "[common]\nlives_setting=1\ncontinue_setting=1\n");
    auto copy = [&](int seed) {
        return test::spawn({SKYWARDEN_SIM, "--save-dir", shared.dir.path, "--input", shared.dir.file("input.txt"),
                            "--frames", std::to_string(short_run_frames), "--seed", std::to_string(seed)});
    };
    constexpr int copies = 4, rounds = 2;
    for (int round = 0; round < rounds; ++round) {
        std::vector<pid_t> running;
        for (int c = 0; c < copies; ++c) running.push_back(copy(1 + c % 2));
        for (pid_t p : running) EXPECT_EQ(test::wait_exit(p), 0);
    }
    size_t files = 0;
    EXPECT_EQ(shelf_disagreement(shared.dir, &files), "");
    EXPECT_EQ(files, size_t(copies * rounds)) << "an entry lost its replay";

    // Killed at moments spread over a run: the next copy to start puts the shelf right.
    for (int ms : {150, 220, 300}) {
        const pid_t victim = copy(3);
        const pid_t other = copy(2);
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        ::kill(victim, SIGKILL);
        test::wait_exit(victim);
        EXPECT_EQ(test::wait_exit(other), 0);
    }
    EXPECT_EQ(test::wait_exit(copy(4)), 0);
    EXPECT_EQ(shelf_disagreement(shared.dir, &files), "");
}

TEST(ReplayShelf, ADamagedFolderNeverCostsTheTableItsScore) {
    struct Case {
        const char* name;
        void (*damage)(const test::TempFolder&);
        bool listed;           // the run's replay is listed at its rank
        const char* file;      // where it is kept, when it is
    };
    const Case cases[] = {
        {"replays is a file", [](const test::TempFolder& d) { d.put("replays", "not a folder"); }, false, ""},
        // A folder where the rank's file should be: the replay stays under its own name, still
        // found for its entry.
        {"the rank's file is a folder",
         [](const test::TempFolder& d) { fs::create_directories(d.file("replays/arcade-01.swr/inside")); }, true, ""},
        // Files that are nobody's entry go, and the run's replay takes its rank.
        {"files that are no replays",
         [](const test::TempFolder& d) {
             fs::create_directories(d.file("replays"));
             d.put("replays/arcade-01.swr", "garbage");
             d.put("replays/arcade-10.swr", "");
         },
         true, "replays/arcade-01.swr"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShortRun run;
        c.damage(run.dir);
        run.play();
        EXPECT_EQ(run.result.code, 0) << run.result.err;
        EXPECT_GT(run.table_top(), 0) << "the score was lost with its replay";
        if (!c.listed) {
            EXPECT_NE(run.result.err.find("cannot keep a replay"), std::string::npos) << run.result.err;
        }
        std::ostringstream list;
        session::list_replays(run.dir.path, list);
        EXPECT_EQ(list.str().find("arcade   1  score") != std::string::npos, c.listed) << list.str();
        EXPECT_EQ(list.str().find("not a SKY WARDEN replay"), std::string::npos) << list.str();
        if (*c.file) {
            replay::Replay kept;
            std::string error;
            EXPECT_TRUE(replay::load_file(run.dir.file(c.file), &kept, &error)) << error;
            EXPECT_FALSE(fs::exists(run.dir.file("replays/arcade-10.swr")));
        }
    }
}

TEST(ReplayVerify, AFileThatIsNoPlayableReplayIsRefusedWithOneMessage) {
    const test::TempFolder dir;
    ShortRun run;
    run.play();
    const std::string good = run.dir.get("replays/arcade-01.swr");
    ASSERT_FALSE(good.empty());
    replay::Replay base;
    std::string error;
    ASSERT_TRUE(replay::decode(std::vector<uint8_t>(good.begin(), good.end()), &base, &error)) << error;
    const uint64_t steps = std::stoull(base.get("steps"));
    auto changed = [&](const std::function<void(replay::Replay&)>& change) {
        replay::Replay r = base;
        change(r);
        const std::vector<uint8_t> bytes = replay::encode(r);  // the checksum made good
        return std::string(bytes.begin(), bytes.end());
    };
    std::string flipped = good;
    flipped[flipped.size() / 2] ^= 0x10;
    std::string newer = good;
    newer[8] = 99;  // the format number
    const uint64_t huge = uint64_t(1) << 40;
    struct Case {
        const char* name;
        std::string bytes;
        const char* said;
    };
    const Case cases[] = {
        {"a text file", "[common]\nmode=2\n", "not a SKY WARDEN replay"},
        {"one byte changed", flipped, "damaged"},
        {"a newer format", newer, "newer version"},
        {"a newer game", changed([](replay::Replay& r) { r.set("version", "99.0.0"); }),
         "newer version of the game (99.0.0)"},
        {"a version that overflows", changed([](replay::Replay& r) { r.set("version", "99999999999999999999.0.0"); }),
         "is not a version of the game"},
        {"a fact this version does not know", changed([](replay::Replay& r) { r.set("gravity", "2"); }),
         "does not know ('gravity')"},
        {"no state hashes", changed([](replay::Replay& r) { r.hashes.clear(); }), "no state hash at step 600"},
        {"hashes at steps the run never reaches",
         changed([](replay::Replay& r) {
             for (auto& h : r.hashes) h.first = UINT64_MAX;
         }),
         "no state hash at step 600"},
        {"a hash beyond the run",
         changed([&](replay::Replay& r) { r.hashes.emplace_back(steps + replay::hash_interval, 1); }), "beyond its run"},
        {"2^40 idle steps",
         changed([&](replay::Replay& r) {
             r.set("steps", std::to_string(huge));
             r.set("run_start", std::to_string(huge));
             r.hashes = {{huge, 0}};
             r.track = test::idle_track(huge);
         }),
         "more than the 1296000 (six hours)"},
        {"a track that skips past the run", changed([&](replay::Replay& r) { r.track = test::idle_track(huge); }),
         "goes on past the run's"},
        {"a track that ends early", changed([](replay::Replay& r) { r.track = test::idle_track(100); }),
         "the input track ends at step 100"},
        {"a run that starts past its end",
         changed([&](replay::Replay& r) { r.set("run_start", std::to_string(steps + 1)); }), "outside its"},
        {"a read of save.ini not well formed",
         changed([](replay::Replay& r) { r.reads.at(0).text += "\nnot_a_key=1"; }), "not well formed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dir.put("file.swr", c.bytes);
        const test::SimRun r = test::run_sim({"--replay", dir.file("file.swr"), "--verify"});
        EXPECT_EQ(r.code, 2);
        EXPECT_NE(r.err.find(c.said), std::string::npos) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_EQ(r.out, "") << "a refused file reported a comparison";
    }
    EXPECT_EQ(test::run_sim({"--replay", dir.file("missing.swr"), "--verify"}).code, 2);
    EXPECT_EQ(test::run_sim({"--record", dir.file("x.swr"), "--room", "rm_stage01"}).code, 2);
    EXPECT_EQ(test::run_sim({"--replay", dir.file("file.swr")}).code, 2) << "the sim only verifies";
}

TEST(ReplayVerify, TheVerdictTellsWhatWasComparedAndTheRunsEntries) {
    ShortRun run;
    run.play();
    const std::string file = run.dir.get("replays/arcade-01.swr");
    const std::vector<uint8_t> bytes(file.begin(), file.end());
    replay::Replay r;
    std::string error;
    ASSERT_TRUE(replay::decode(bytes, &r, &error)) << error;
    const session::Verdict v = session::verify_replay(bytes, test::game_sprites());
    EXPECT_EQ(v.outcome, session::Verdict::Outcome::ok) << v.reason;
    EXPECT_EQ(v.steps, std::stoull(r.get("steps")));
    EXPECT_EQ(v.hashes, r.hashes.size()) << "a hash went uncompared";
    EXPECT_EQ(Ini::format_number(v.score), r.get("score"));
    ASSERT_EQ(v.entries.size(), 1u);
    EXPECT_EQ(v.entries[0].table, "arcade");
    EXPECT_EQ(Ini::format_number(v.entries[0].score), r.get("entry_score"));
    const test::SimRun said = test::run_sim({"--replay", run.dir.file("replays/arcade-01.swr"), "--verify"});
    EXPECT_EQ(said.out, "verified: " + r.get("steps") + " steps, " + std::to_string(r.hashes.size()) +
                            " state hashes compared, score " + r.get("score") + "\n");

    // One hash changed: the re-run differs there, and says how far it had come.
    r.hashes[1].second ^= 1;
    const session::Verdict d = session::verify_replay(r, test::game_sprites());
    EXPECT_EQ(d.outcome, session::Verdict::Outcome::differs);
    EXPECT_EQ(d.steps, r.hashes[1].first);
    EXPECT_EQ(d.hashes, 1u);
    EXPECT_NE(d.reason.find("desync at step " + std::to_string(r.hashes[1].first)), std::string::npos) << d.reason;
    EXPECT_EQ(session::verify_replay(std::vector<uint8_t>{1, 2, 3}, test::game_sprites()).outcome,
              session::Verdict::Outcome::refused);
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
