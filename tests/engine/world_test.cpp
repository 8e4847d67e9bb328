// The engine semantics the game relies on: the frame cycle, creation, removal and Refs,
// kind-wide access, rooms and survivors, freezing, paths, collisions and the random stream.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/path.hpp"
#include "engine/world.hpp"

namespace sw {
namespace {

std::vector<std::string>* journal = nullptr;

void note(const std::string& s) {
    if (journal) journal->push_back(s);
}

class probe : public Entity {
public:
    int settings = 0;  // a field a creator overrides
    int seen_settings_at_first_step = -1;
    double y_at_first_step = -1;
    std::string tag = "p";
    void on_create(World&) override {
        settings = 7;
        note(tag + ":create");
    }
    void on_begin_step(World&) override { note(tag + ":begin"); }
    void on_alarm(World&, int n) override { note(tag + ":alarm" + std::to_string(n)); }
    void on_step(World&) override {
        if (step++ == 0) {
            seen_settings_at_first_step = settings;
            y_at_first_step = y;
        }
        note(tag + ":step");
    }
    void on_end_step(World&) override { note(tag + ":end"); }
    void on_destroy(World&) override { note(tag + ":destroy"); }
};

class spawner : public Entity {
public:
    Ref<probe> child;
    void on_step(World& w) override {
        if (++step == 1) {
            probe& p = w.create<probe>(x, y);
            p.settings = 42;
            p.set_vspeed(3);
            child = &p;
        }
    }
};

class survivor : public Entity {};
class controller : public Entity {
public:
    void on_create(World&) override { note("controller:create"); }
};
class wall : public Entity {};
class clicker : public Entity {
public:
    std::string seen;
    void on_pointer(World&, const PointerEvent& e) override {
        seen += e.action == PointerAction::pressed ? "p" : e.action == PointerAction::held ? "h" : "r";
    }
};

const KindRegistry& test_kinds() {
    static const KindRegistry r = [] {
        KindRegistry k;
        k.add<probe>("probe", group_enemy);
        k.add<spawner>("spawner");
        k.add<survivor>("survivor", group_none, Survives::room_change);
        k.add<controller>("controller");
        k.add<wall>("wall", group_enemy | group_bullet);
        k.add<clicker>("clicker");
        return k;
    }();
    return r;
}

SpriteTable test_sprites() {
    SpriteTable t;
    t.add({"box16", 16, 16, 1, 8, 8, CollisionShape::box(-8, -8, 7, 7)});
    t.add({"rod", 40, 4, 1, 20, 2, CollisionShape::rotbox(-20, -2, 19, 1)});
    t.add({"ball", 10, 10, 1, 5, 5, CollisionShape::circle(0, 0, 5)});
    t.add({"plate", 20, 10, 2, 10, 0, CollisionShape::none()});
    return t;
}

struct Fixture : ::testing::Test {
    SpriteTable sprites = test_sprites();
    SilentAudio audio;
    std::vector<std::string> log;
    World w{test_kinds(),
            {{"rm_a", kind_of<controller>(), 8000}, {"rm_b", kind_of<controller>(), 8000}},
            sprites,
            audio,
            1};
    void SetUp() override { journal = &log; }
    void TearDown() override { journal = nullptr; }
};

TEST_F(Fixture, FrameCycleRunsPhasesInOrderAndNewEntitiesStartNextFrame) {
    probe& a = w.create<probe>(0, 0);
    a.alarm[2] = 1;
    log.clear();
    w.step();
    EXPECT_EQ(log, (std::vector<std::string>{"p:begin", "p:alarm2", "p:step", "p:end"}));
}

TEST_F(Fixture, CreatorSettingsWinAndNewEntityIsMovedOnceBeforeItsFirstStep) {
    spawner& s = w.create<spawner>(10, 100);
    w.step();  // the spawner makes the probe during its step; the probe is moved once
    probe* p = s.child.get();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->step, 0) << "no step in the frame of its creation";
    EXPECT_DOUBLE_EQ(p->y, 103);
    w.step();
    EXPECT_EQ(p->seen_settings_at_first_step, 42);
    EXPECT_DOUBLE_EQ(p->y_at_first_step, 103);
}

TEST_F(Fixture, RemovalIsVisibleAtOnceAndRefsReadNone) {
    probe& a = w.create<probe>(0, 0);
    probe& b = w.create<probe>(0, 0);
    Ref<probe> ra = &a;
    log.clear();
    w.remove(a);
    EXPECT_EQ(log, std::vector<std::string>{"p:destroy"});
    EXPECT_FALSE(ra);
    EXPECT_EQ(w.count<probe>(), 1);
    EXPECT_EQ(w.first<probe>(), &b);
    w.remove(a);  // twice is harmless
    w.step();     // swept
    probe& c = w.create<probe>(0, 0);  // may reuse the slot: the old Ref must not see it
    EXPECT_FALSE(ra);
    EXPECT_TRUE(Ref<probe>(&c));
}

TEST_F(Fixture, KindWideReadsTakeTheFirstAndWritesSetEvery) {
    probe& a = w.create<probe>(0, 0);
    probe& b = w.create<probe>(0, 0);
    a.settings = 1;
    b.settings = 2;
    EXPECT_EQ(w.first<probe>()->settings, 1);
    w.set_all(&probe::settings, 9);
    EXPECT_EQ(a.settings, 9);
    EXPECT_EQ(b.settings, 9);
    w.create<wall>(0, 0);
    EXPECT_EQ(w.count(Selector::of_group(group_enemy)), 3);
    EXPECT_EQ(w.count(Selector::of_group(group_bullet)), 1);
}

TEST_F(Fixture, IterationIsSafeWhileRemovingAndCreating) {
    for (int i = 0; i < 5; ++i) w.create<probe>(i, 0);
    int visited = 0;
    w.each<probe>([&](probe& p) {
        ++visited;
        w.remove(p);
        w.create<probe>(0, 0);  // not visited in this walk
    });
    EXPECT_EQ(visited, 5);
    EXPECT_EQ(w.count<probe>(), 5);
}

TEST_F(Fixture, RoomChangeKeepsOnlySurvivorsAndStartsTheController) {
    w.start(0);
    survivor& s = w.create<survivor>(1, 2);
    Ref<survivor> rs = &s;
    Ref<probe> rp = &w.create<probe>(0, 0);
    probe& companion = w.create<probe>(0, 0);
    companion.persistent = true;  // a companion of a survivor goes along
    Ref<probe> rc = &companion;
    log.clear();
    w.goto_room(1);
    EXPECT_EQ(w.room(), 0) << "the change waits for the end of the frame";
    w.step();
    EXPECT_EQ(w.room(), 1);
    EXPECT_TRUE(rs);
    EXPECT_TRUE(rc);
    EXPECT_FALSE(rp);
    EXPECT_EQ(w.count<controller>(), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "p:destroy"), 0) << "a room change runs no destroy events";
}

TEST_F(Fixture, FreezingKeepsStateAndHidesFromQueries) {
    probe& keep = w.create<probe>(0, 0);
    probe& frozen = w.create<probe>(0, 0);
    frozen.set_hspeed(2);
    Ref<probe> rf = &frozen;
    w.step();
    const int steps = frozen.step;
    const double x = frozen.x;
    w.deactivate_all_except(&keep);
    for (int i = 0; i < 5; ++i) w.step();
    EXPECT_EQ(w.count<probe>(), 1);
    EXPECT_FALSE(rf);
    w.reactivate_all();
    ASSERT_TRUE(rf);
    EXPECT_EQ(frozen.step, steps);
    EXPECT_DOUBLE_EQ(frozen.x, x);
    EXPECT_DOUBLE_EQ(frozen.hspeed(), 2);
}

TEST_F(Fixture, SpeedDirectionAndGravityFollowTheGameConvention) {
    probe& p = w.create<probe>(0, 0);
    p.motion_set(90, 2);  // straight up
    EXPECT_NEAR(p.hspeed(), 0, 1e-12);
    EXPECT_NEAR(p.vspeed(), -2, 1e-12);
    p.set_hspeed(2);
    EXPECT_NEAR(p.direction(), 45, 1e-9);
    probe& g = w.create<probe>(0, 0);
    g.gravity = 0.5;  // pulls down (270)
    w.step();
    w.step();
    EXPECT_NEAR(g.vspeed(), 1.0, 1e-12);
    EXPECT_NEAR(g.y, 1.5, 1e-12);
}

TEST_F(Fixture, PathsStartRelativeAndStopAtTheLastPoint) {
    const Path path("line", {{0, 0}, {30, 0}, {30, 30}});
    probe& p = w.create<probe>(100, 200);
    p.path_start(path, 10);
    w.step();
    EXPECT_NEAR(p.x, 110, 1e-9);
    w.step();
    w.step();
    w.step();
    EXPECT_NEAR(p.x, 130, 1e-9);
    EXPECT_NEAR(p.y, 210, 1e-9);
    p.path_speed = 0;  // halted
    w.step();
    EXPECT_NEAR(p.y, 210, 1e-9);
    p.path_speed = -10;  // reversed
    w.step();
    EXPECT_NEAR(p.y, 200, 1e-9);
    p.path_speed = 100;
    w.step();
    EXPECT_EQ(p.path(), nullptr);
    EXPECT_NEAR(p.x, 130, 1e-9);
    EXPECT_NEAR(p.y, 230, 1e-9);
}

TEST_F(Fixture, CollisionShapesAndRotation) {
    const int box = sprites.find("box16"), rod = sprites.find("rod"), ball = sprites.find("ball");
    probe& a = w.create<probe>(100, 100);
    probe& b = w.create<probe>(0, 0);
    a.spname = rod;  // 40 long, 4 thick, lying along x
    b.spname = ball;
    struct Case {
        double bx, by, angle;
        bool hit;
    } cases[] = {
        {118, 100, 0, true},    // on the rod's end
        {100, 118, 0, false},   // below the lying rod
        {100, 118, 90, true},   // the rod turned upright reaches it
        {100, 82, 90, true},
        {118, 100, 90, false},  // and no longer reaches sideways
        {113, 87, 45, true},    // on the diagonal the rod turned 45 degrees counter-clockwise
        {113, 113, 45, false},
    };
    for (const Case& c : cases) {
        b.x = c.bx;
        b.y = c.by;
        a.image_angle = c.angle;
        EXPECT_EQ(w.overlaps(a, b), c.hit) << "ball at " << c.bx << "," << c.by << " rod at " << c.angle;
    }
    b.spname = box;  // a plain box ignores the image angle
    b.image_angle = 45;
    b.x = 100 + 20 + 8;  // just past the rod's end
    a.image_angle = 0;
    b.y = 100;
    EXPECT_FALSE(w.overlaps(a, b));
    b.x -= 1;
    EXPECT_TRUE(w.overlaps(a, b));
}

// The collision pass keeps each slot's placed shape from frame to frame; an entity that takes
// over the slot of a turned one must be placed lying as it lies, not turned like its predecessor.
TEST_F(Fixture, AShapeInAReusedSlotKeepsNothingOfTheEntityBefore) {
    const int rod = sprites.find("rod"), box = sprites.find("box16");
    int hits = 0;
    w.on_collision(Selector::of<probe>(), Selector::of<wall>(), [&](World&, Entity&, Entity&) { ++hits; });
    wall& target = w.create<wall>(118, 100);  // beside the end of a lying rod
    target.spname = box;
    probe& upright = w.create<probe>(100, 100);
    upright.spname = rod;
    upright.image_angle = 90;
    w.step();
    ASSERT_EQ(hits, 0) << "an upright rod does not reach sideways";
    w.remove(upright);
    w.step();  // the slot is freed
    for (int i = 0; i < 4; ++i) {
        probe& lying = w.create<probe>(100, 100);
        lying.spname = rod;
        hits = 0;
        w.step();
        EXPECT_EQ(hits, 1) << "a lying rod reaches the target, whichever slot it took";
        w.remove(lying);
        w.step();
    }
}

TEST_F(Fixture, CollisionEventsRunAfterMotionBetweenKindsAndGroups) {
    const int box = sprites.find("box16");
    probe& mover = w.create<probe>(0, 0);
    wall& target = w.create<wall>(30, 0);
    mover.spname = target.spname = box;
    mover.set_hspeed(15);
    std::vector<double> hits;
    w.on_collision(Selector::of<probe>(), Selector::of_group(group_bullet),
                   [&](World&, Entity& self, Entity&) { hits.push_back(self.x); });
    w.step();  // at 15: 16-wide boxes at 15 and 30 overlap
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_DOUBLE_EQ(hits[0], 15);
}

// A slot's placed shape is cached from frame to frame; a box that takes over the slot of a
// removed ball must collide as a box (a ship once died to a beam 21 pixels away this way).
TEST_F(Fixture, AReusedSlotCollidesWithItsOwnShape) {
    const int box = sprites.find("box16"), ball = sprites.find("ball");
    probe& p = w.create<probe>(114, 0);
    p.spname = box;
    wall& old = w.create<wall>(0, 0);
    old.spname = ball;
    int hits = 0;
    w.on_collision(Selector::of<probe>(), Selector::of_group(group_bullet), [&](World&, Entity&, Entity&) { ++hits; });
    w.step();
    w.remove(old);
    w.step();  // the ball's slot is free again
    wall& now = w.create<wall>(100, 0);
    now.spname = box;
    hits = 0;
    w.step();  // boxes 16 wide at 100 and 114 overlap by two pixels; a ball of radius 5 would not
    EXPECT_EQ(hits, 1);
}

TEST_F(Fixture, PointerEventsReachTheEntityUnderThePointer) {
    const int box = sprites.find("box16");
    clicker& under = w.create<clicker>(50, 7650);
    clicker& away = w.create<clicker>(150, 7650);
    under.spname = away.spname = box;
    w.step();
    w.input.pointer[0].x = 52;
    w.input.pointer[0].y = 52;  // view y 52 is room y 7652
    InputState::press(w.input.pointer[0].left);
    w.step();
    w.input.new_frame();
    w.step();
    InputState::release(w.input.pointer[0].left);
    w.step();
    EXPECT_EQ(under.seen, "phhr");
    EXPECT_EQ(away.seen, "");
}

TEST_F(Fixture, PointerHitsAPictureWithoutCollisionShapeOnItsRectangle) {
    clicker& plate = w.create<clicker>(100, 7650);  // covers x 90..109, y 7650..7659
    plate.spname = sprites.find("plate");
    EXPECT_TRUE(w.pointer_over(plate, 90, 7650));
    EXPECT_TRUE(w.pointer_over(plate, 109.5, 7659.5));
    EXPECT_FALSE(w.pointer_over(plate, 110, 7655));
    EXPECT_FALSE(w.pointer_over(plate, 100, 7649));
    EXPECT_FALSE(w.contains_point(plate, 100, 7655));  // still collides with nothing
    w.step();
    w.input.pointer[0].x = 95;
    w.input.pointer[0].y = 55;
    InputState::press(w.input.pointer[0].left);
    w.step();
    EXPECT_EQ(plate.seen, "ph");
}

TEST_F(Fixture, TheStateRecordIsReadOnlyAsTheTypeItWasGivenAs) {
    EXPECT_THROW(w.state<int>(), std::logic_error) << "a world with no record handed out garbage";
    w.own_state(std::make_shared<int>(7));
    EXPECT_EQ(w.state<int>(), 7);
    EXPECT_THROW(w.state<long>(), std::logic_error) << "an int record was read as a long";
}

TEST(Rng, SameSeedSameStreamAndRangesAreClosed) {
    Rng a(7), b(7), c(8);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        const uint64_t x = a.next();
        EXPECT_EQ(x, b.next());
        differs |= x != c.next();
    }
    EXPECT_TRUE(differs);
    bool lo = false, hi = false;
    for (int i = 0; i < 2000; ++i) {
        const int64_t v = a.range_int(2, 5);
        ASSERT_GE(v, 2);
        ASSERT_LE(v, 5);
        lo |= v == 2;
        hi |= v == 5;
        const double r = a.range_real(-2, 2);
        ASSERT_GE(r, -2);
        ASSERT_LT(r, 2);
    }
    EXPECT_TRUE(lo && hi);
}

}  // namespace
}  // namespace sw
