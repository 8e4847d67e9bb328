// The wave managers: when they spawn, what they pay, when they leave; and the area tables that
// feed them.
//
// Most cases swap the member kind for the plain `enemy` target: it stands still and changes
// nothing by itself, so a test decides which members are wrecks (damage 9) and which fly off
// (removed), and watches only the manager's own rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "enemy_sandbox.hpp"
#include "game/enemies/paths.hpp"
#include "game/enemies/special.hpp"
#include "game/enemies/waves.hpp"
#include "game/hud/messages.hpp"
#include "game/kinds.hpp"
#include "game/player/lockon.hpp"
#include "game/stages/stage_controllers.hpp"
#include "support/game_fixture.hpp"

namespace sw::game {
namespace {

struct WaveSandbox : EnemySandbox {
    WaveSandbox() { g().scroll_speed = 2; }

    std::vector<enemy*> members(KindId kind = kind_of<enemy>()) {
        std::vector<enemy*> out;
        w.each(Selector{kind, group_none}, [&](Entity& e) { out.push_back(dynamic_cast<enemy*>(&e)); });
        return out;
    }
    bool good_shown() {
        bool shown = false;
        w.each<word_message>([&](word_message& m) { shown |= m.word == "GOOD! +500"; });
        return shown;
    }
};

// A stream made at the view top: its marker at once, then a member every 10 frames from its
// 30th frame, five in all, each sent off with the table's heading and speed.
TEST(WaveManagers, StreamMarksAtOnceThenSpawnsFiveTenFramesApart) {
    WaveSandbox s;
    auto& m = s.make<enemyMgr10>(120, s.top());
    m.obj = "enemy";
    std::vector<int> spawn_frames;
    for (int f = 1; f <= 90; ++f) {
        const size_t before = s.members().size();
        s.frame();
        if (f == 1) {
            ASSERT_EQ(s.w.count<target_marker>(), 1);
            EXPECT_EQ(s.w.first<target_marker>()->x, 32);
        }
        if (s.members().size() > before) spawn_frames.push_back(f);
        if (f == 69 || f == 70) {
            EXPECT_EQ(m.status, f == 69 ? 1 : 2) << "watching from the fifth member on";
        }
    }
    EXPECT_EQ(spawn_frames, (std::vector<int>{30, 40, 50, 60, 70}));
    for (const enemy* e : s.members()) {
        EXPECT_EQ(e->x, 32);
        EXPECT_DOUBLE_EQ(e->direction(), 270);
        EXPECT_DOUBLE_EQ(e->speed(), 3);
    }
}

// The carry rule: members gone by the end of one frame count with the wrecks of the next.
TEST(WaveManagers, StreamPaysWhenItsLastMembersAreShotNotWhenTheyFlyOff) {
    struct Case {
        const char* what;
        std::vector<int> fly_off_first;  // removed one frame before the rest are wrecked
        std::vector<int> wrecked_last;
        std::vector<int> fly_off_last;   // removed on the same frame as those wrecks
        double pay;
    } cases[] = {
        {"four flew off, the last shot", {0, 1, 2, 3}, {4}, {}, 500},
        {"all five shot on one frame", {}, {0, 1, 2, 3, 4}, {}, 500},
        {"four shot, the last flew off", {}, {0, 1, 2, 3}, {4}, 0},
        {"the last flew off after four shot", {}, {0, 1, 2, 3}, {}, 0},  // and the fifth flies off below
    };
    for (const Case& c : cases) {
        WaveSandbox s;
        s.make<enemyMgr10>(120, s.top()).obj = "enemy";
        s.frames(70);
        std::vector<enemy*> m = s.members();
        ASSERT_EQ(m.size(), 5u) << c.what;
        for (int i : c.fly_off_first) s.w.remove(*m[size_t(i)]);
        s.frame();
        for (int i : c.wrecked_last) m[size_t(i)]->damage = damage_state::wreck;
        for (int i : c.fly_off_last) s.w.remove(*m[size_t(i)]);
        s.frame();
        if (c.fly_off_last.empty() && c.pay == 0) {
            s.w.remove(*m[4]);
            s.frame();
        }
        EXPECT_EQ(s.g().score, c.pay) << c.what;
        EXPECT_EQ(s.good_shown(), c.pay > 0) << c.what;
        EXPECT_FALSE(s.w.exists<enemyMgr10>()) << c.what;
        EXPECT_TRUE(s.members().empty()) << c.what << ": wrecks are taken away";
        s.frames(5);
        EXPECT_EQ(s.g().score, c.pay) << c.what << ": paid once";
    }
}

// A formation lives `sec` seconds from its creation and leaves its live members flying; one
// that reaches the view top after its time still spawns, then goes on its first watching frame.
TEST(WaveManagers, FormationEndsByLifetimeAndLeavesItsMembers) {
    {
        WaveSandbox s;
        auto& m = s.make<enemyMgr21>(120, s.top());
        m.obj = "enemy";
        s.frames(30);
        ASSERT_EQ(s.members().size(), 5u);
        EXPECT_EQ(s.members()[0]->x, 40);
        EXPECT_EQ(s.members()[0]->y, s.top() + 32 + 3);  // made, then moved once down at speed 3
        s.frames(149);
        EXPECT_TRUE(s.w.exists<enemyMgr21>());
        s.frame();  // step 180: 3 seconds
        EXPECT_FALSE(s.w.exists<enemyMgr21>());
        EXPECT_EQ(s.members().size(), 5u);
    }
    {
        WaveSandbox s;
        s.make<enemyMgr21>(120, s.top() - 400).obj = "enemy";  // 200 frames to the view top
        s.frames(229);
        EXPECT_TRUE(s.members().empty());
        s.frame();
        EXPECT_EQ(s.members().size(), 5u);
        EXPECT_FALSE(s.w.exists<enemyMgr21>());
    }
}

TEST(WaveManagers, FormationBonusNeedsEveryMemberSeenAsAWreck) {
    WaveSandbox s;
    auto& m = s.make<enemyMgr27>(120, s.top());
    m.obj = "enemy";
    s.frames(30);
    std::vector<enemy*> blocks = s.members();
    ASSERT_EQ(blocks.size(), 3u);
    blocks[0]->damage = blocks[1]->damage = damage_state::wreck;  // two shot on one frame count together
    s.frame();
    EXPECT_EQ(m.count, 2);
    EXPECT_EQ(s.members().size(), 1u);
    EXPECT_EQ(s.g().score, 0);
    blocks[2]->damage = damage_state::wreck;
    s.frame();
    EXPECT_EQ(s.g().score, 500);
    EXPECT_TRUE(s.good_shown());
    EXPECT_FALSE(s.w.exists<enemyMgr27>());
}

TEST(WaveManagers, LungerLineTakesItsMembersAlongOrGivesUpAboveTheView) {
    {
        WaveSandbox s;
        s.make<enemyMgr18>(120, s.top()).obj = "enemy";
        s.frames(299);
        EXPECT_EQ(s.members().size(), 5u);
        s.frame();
        EXPECT_FALSE(s.w.exists<enemyMgr18>());
        EXPECT_TRUE(s.members().empty());
    }
    {
        WaveSandbox s;
        s.make<enemyMgr18>(120, s.top() - 1000).obj = "enemy";
        s.frames(300);
        EXPECT_TRUE(s.w.exists<enemyMgr18>());
        s.frame();
        EXPECT_FALSE(s.w.exists<enemyMgr18>());
        s.frames(400);
        EXPECT_TRUE(s.members().empty());
    }
}

// Six missiles from the bottom edge, alternately left and right and further out each time;
// at scroll speed 2 the battery reaches the room bottom before the sixth.
TEST(WaveManagers, MissileBatteryLaunchPoints) {
    WaveSandbox s;
    s.g().scroll_speed = 1;
    s.make<enemyMgr17>(120, s.top()).obj = "enemy";
    std::vector<std::pair<int, double>> launches;
    for (int f = 1; f <= 260; ++f) {
        const size_t before = s.members().size();
        s.frame();
        if (s.members().size() > before) {
            const enemy* e = s.members().back();
            launches.push_back({f, e->x});
            EXPECT_EQ(e->y, s.bottom());
            EXPECT_GE(e->direction(), 80);
            EXPECT_LE(e->direction(), 100);
        }
    }
    const std::vector<std::pair<int, double>> expected = {{44, 88},  {89, 152},  {104, 56},
                                                          {149, 184}, {164, 24}, {209, 216}};
    EXPECT_EQ(launches, expected);
    EXPECT_EQ(s.audio.count("snd_missile"), 6);

    WaveSandbox fast;
    fast.make<enemyMgr17>(120, fast.top()).obj = "enemy";
    fast.frames(200);
    EXPECT_TRUE(fast.w.exists<enemyMgr17>());
    fast.frames(1);
    EXPECT_FALSE(fast.w.exists<enemyMgr17>());
    fast.frames(20);
    EXPECT_EQ(fast.members().size(), 5u);
}

// A composite starts its two streams beside itself at once (and two more at 3 seconds on
// HARD), and leaves after 5 seconds whatever they do.
TEST(WaveManagers, CompositeStartsTwoStreamsAndLeavesAfterFiveSeconds) {
    for (int mode : {2, 3}) {
        WaveSandbox s;
        s.g().mode = mode;
        s.make<enemyMgr01>(120, s.top());
        std::set<uint32_t> left, right;
        for (int f = 1; f <= 300; ++f) {
            s.frame();
            s.w.each<enemyMgr06>([&](enemyMgr06& m) { left.insert(m.id()); });
            s.w.each<enemyMgr07>([&](enemyMgr07& m) { right.insert(m.id()); });
            if (f == 1) {
                ASSERT_EQ(s.w.count<enemyMgr06>(), 1);
                EXPECT_EQ(s.w.first<enemyMgr06>()->x, 48);
                EXPECT_EQ(s.w.first<enemyMgr07>()->x, 192);
            }
        }
        EXPECT_TRUE(s.w.exists<enemyMgr01>());
        s.frame();
        EXPECT_FALSE(s.w.exists<enemyMgr01>()) << mode;
        EXPECT_EQ(left.size(), mode == 3 ? 2u : 1u);
        EXPECT_EQ(right.size(), mode == 3 ? 2u : 1u);
    }
}

// All ten segments shot: they stop, burst one by one every 5 frames, and "EXCELLENT!" closes.
// The managers keep and steer their members as enemies, so a kind one of them were given
// that were not one would be read as one.
TEST(WaveManagers, EveryKindTheyMakeIsAnEnemy) {
    const KindRegistry& k = kinds();
    std::vector<std::string> made;
    for (const StreamRow& r : stream_rows()) made.emplace_back(r.obj);
    for (const FormationRow& r : formation_rows()) made.emplace_back(r.obj);
    WaveSandbox s;
    made.push_back(s.make<hebiMgr01>(120, s.top()).obj);
    made.push_back(s.make<hebiMgr02>(120, s.top()).obj);
    for (const std::string& name : made) {
        const KindId id = k.find(name);
        ASSERT_NE(id, 0) << name << " is a registered kind";
        EXPECT_NE(k.info(id).groups & group_enemy, 0u) << name << " is in the enemy group";
        const std::unique_ptr<Entity> e = k.info(id).make();
        EXPECT_NE(dynamic_cast<enemy*>(e.get()), nullptr) << name << " is an enemy";
    }
}

TEST(WaveManagers, SnakeFinaleWhenAllTenAreKilled) {
    WaveSandbox s;
    auto& m = s.make<hebiMgr01>(120, s.top());
    m.obj = "enemy";
    s.frames(30 + 63);
    ASSERT_EQ(s.members().size(), 10u);
    EXPECT_EQ(m.status, snake_manager::watching);
    for (enemy* e : s.members()) e->status = hebi::killed;
    s.frame();
    EXPECT_EQ(m.status, snake_manager::finale);
    for (const enemy* e : s.members()) EXPECT_EQ(e->status, hebi::stopped);
    s.frames(5 * 9);
    EXPECT_TRUE(s.w.exists<hebiMgr01>());
    s.frames(5);
    EXPECT_FALSE(s.w.exists<hebiMgr01>());
    for (const enemy* e : s.members()) EXPECT_EQ(e->status, hebi::burst);
    bool excellent = false;
    s.w.each<word_message>([&](word_message& w) { excellent |= w.word == "EXCELLENT!"; });
    EXPECT_TRUE(excellent);
}

TEST(WaveManagers, RockGeneratorFirstRockAndOutsideStop) {
    WaveSandbox s;
    auto& r = s.make<iwaMgr>(0, 0);  // EASY: 120 to 150 frames between rocks
    const KindId iwa = s.w.kinds().find("iwa");
    int first = 0;
    for (int f = 1; f <= 200 && first == 0; ++f) {
        s.frame();
        if (s.w.count(Selector{iwa, group_none}) > 0) first = f;
    }
    EXPECT_GE(first, 120);
    EXPECT_LE(first, 150);
    r.order_stop();
    s.frame();
    EXPECT_FALSE(s.w.exists<iwaMgr>());
}

// Every path a manager hands out exists, and runs its member out past the side bound of its
// kind (36 for the fighters, 50 for the snake segments), so no member is left parked on screen.
TEST(WaveManagers, EveryPathNamedByAManagerLeadsOffTheField) {
    auto check = [](const char* who, const char* index, ViewPoint at, double bound) {
        const Path* p = wave_path(index);
        ASSERT_NE(p, nullptr) << who;
        EXPECT_EQ(p->at(0).x, 0) << who << ": started where the member is";
        const double end_x = at.x + p->at(1).x;
        EXPECT_TRUE(end_x <= -bound || end_x >= World::field_width + bound) << who << " ends at x " << end_x;
    };
    int with_path = 0;
    for (const StreamRow& r : stream_rows())
        if (*r.path) {
            check(r.name, r.path, r.at, 36);
            ++with_path;
        }
    EXPECT_EQ(with_path, 2);
    for (const SnakeRow& r : snake_rows()) check(r.name, r.path, r.at, 50);
    EXPECT_EQ(wave_path(""), nullptr);
}

// --- Area tables ------------------------------------------------------------------------------

TEST(AreaTables, RowsPickTheirKindByDifficultyAndReportUnknownKindsOnce) {
    EnemySandbox s;
    std::vector<std::string> reports;
    s.w.set_name_report([&](const std::string& line) { reports.push_back(line); });
    const KindRegistry& k = s.w.kinds();
    const std::vector<QueueRow> rows = {
        {"enemyMgr08"}, {"no_such_kind"}, {"enemyMgr09", "enemyMgr02"}, {"enemyMgr17", nullptr, true}};
    auto names = [&](const std::vector<StageEntry>& entries) {
        std::vector<std::string> out;
        for (const StageEntry& e : entries) out.push_back(k.info(e.kind).name);
        return out;
    };
    using V = std::vector<std::string>;
    EXPECT_EQ(names(queue_entries(s.w, rows, 1)), (V{"enemyMgr08", "enemyMgr09"}));
    EXPECT_EQ(names(queue_entries(s.w, rows, 2)), (V{"enemyMgr08", "enemyMgr09", "enemyMgr17"}));
    EXPECT_EQ(names(queue_entries(s.w, rows, 3)), (V{"enemyMgr08", "enemyMgr02", "enemyMgr17"}));
    const std::vector<PlacementRow> map = {{"no_such_kind", 10, 7000}, {"enemyMgr30", 120, 7128}};
    const std::vector<StageEntry> placed = placement_entries(s.w, map, 2);
    EXPECT_EQ(reports, (V{"skywarden: no kind named 'no_such_kind'"})) << "one report, however often it is asked";
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_EQ(placed[0].kind, kind_of<enemyMgr30>());
    EXPECT_EQ(placed[0].map_y, 7128);
}

TEST(AreaTables, AreaOneOnEasyLacksTheMissileBattery) {
    std::vector<KindId> lists[4];
    for (int mode : {1, 2, 3}) {
        test::GameFixture f;
        std::string error;
        ASSERT_TRUE(start_in_room(f.w, "rm_stage01", &error, [&](World& w) { gs(w).mode = mode; })) << error;
        for (const StageEntry& e : f.w.first<stage01>()->entries) lists[mode].push_back(e.kind);
    }
    EXPECT_EQ(lists[1].size() + 1, lists[2].size());
    EXPECT_EQ(std::count(lists[1].begin(), lists[1].end(), kind_of<enemyMgr17>()), 0);
    EXPECT_EQ(std::count(lists[2].begin(), lists[2].end(), kind_of<enemyMgr17>()), 1);
    EXPECT_EQ(lists[3].size(), lists[2].size());
    EXPECT_EQ(lists[3][1], kind_of<enemyMgr02>());
    EXPECT_EQ(lists[2][1], kind_of<enemyMgr09>());
}

TEST(AreaTables, AreaFourFirstWaveOnStep236) {
    test::GameFixture f;
    f.enter("rm_stage04");
    f.steps(235);
    EXPECT_FALSE(f.w.exists<enemyMgr30>());
    f.steps(1);
    ASSERT_TRUE(f.w.exists<enemyMgr30>());
    EXPECT_EQ(f.w.first<enemyMgr30>()->x, 120);
}

}  // namespace
}  // namespace sw::game
