// The ground maps under the areas that scroll one: everything an area's map sets on the ground
// (tanks, emplacements, crates, grazing herds, the installation) is made over ground, and the
// ground moves with the scroll, so what is made on it stays on it.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>

#include "art/art.hpp"
#include "game/bosses/battleship.hpp"
#include "game/bosses/ground_boss.hpp"
#include "game/enemies/ground.hpp"
#include "game/game.hpp"
#include "game/stages/stage_controllers.hpp"
#include "support/game_fixture.hpp"

namespace sw::game {
namespace {

// Matches by prefix, so a longer name that begins with one of these, such as "tank2", counts as
// well.
bool on_the_ground(std::string_view kind) {
    for (std::string_view k : {"tank", "sensha", "houdai", "itemblock", "ushi", "zanac_boss"})
        if (kind.starts_with(k)) return true;
    return false;
}

TEST(GroundMaps, EverythingAMapSetsOnTheGroundIsMadeOverGround) {
    static const ArtSet art = art::build_art();
    struct Case {
        const char* room;
        const char* map;
    };
    for (const Case c : {Case{"rm_stage02", "ground_stage02"}, Case{"rm_stage04", "ground_stage04"},
                         Case{"rm_stage05", "ground_stage05"}, Case{"rm_stage_bonus", "ground_stage_bonus"}}) {
        SCOPED_TRACE(c.room);
        const TileMap* map = nullptr;
        for (const TileMap& m : art.tile_maps)
            if (m.name == c.map) map = &m;
        ASSERT_NE(map, nullptr);
        const Image ground = map->picture();
        // The entries' map_y is used below as a row of this picture without any offset, so the
        // picture has to span the full room height.
        ASSERT_EQ(ground.height, 8000) << "the whole room";
        test::GameFixture f;
        std::string error;
        ASSERT_TRUE(start_in_room(f.w, c.room, &error, [](World& w) { gs(w).mode = 2; })) << error;
        const stage_controller* area = nullptr;
        if (const stage02* a = f.w.first<stage02>()) area = a;
        if (const stage04* a = f.w.first<stage04>()) area = a;
        if (const stage05* a = f.w.first<stage05>()) area = a;
        if (const stage_bonus* a = f.w.first<stage_bonus>()) area = a;
        ASSERT_NE(area, nullptr);
        // Counts the entries tested, so that a table with no matching kind fails instead of
        // passing with nothing checked.
        int checked = 0;
        for (const StageEntry& e : area->entries) {
            const std::string& kind = f.w.kinds().info(e.kind).name;
            if (!on_the_ground(kind)) continue;
            ++checked;
            // The shift leaves the pixel's top byte: 0xFF204060 gives 255 and passes, 0x00204060
            // gives 0 and fails. Only the one pixel at the entry's own position is tested, not the
            // unit's whole extent.
            EXPECT_GT(ground.at(int(e.x), int(e.map_y)) >> 24, 0u) << kind << " at " << e.x << ", " << e.map_y;
        }
        EXPECT_GT(checked, 0);
    }
}

TEST(GroundMaps, AUnitMadeOnTheMapRidesItsGroundWithoutSliding) {
    test::GameFixture f;
    f.enter("rm_stage05");
    f.g().lives = 99;
    f.steps(3);
    // The Ref tests false once the gun is gone, which ends the loop before a dead object is read.
    const Ref<houdai> gun(&f.w.create<houdai>(24, f.w.view_top()));
    const double start = gun->y - f.w.scene.ground.offset_y;
    int rode = 0;
    for (; rode < 300 && gun; ++rode) {
        // Compared with the start and not the previous frame, so small slips add up: 0.01 px a
        // frame would fail after about 101 frames.
        ASSERT_NEAR(gun->y - f.w.scene.ground.offset_y, start, 1.01) << "frame " << rode;
        f.steps(1);
    }
    EXPECT_EQ(rode, 300) << "it rode the ground the whole way";
}

// The carrier of the area 5 boss sets its tanks down at x 144, over the dock basin, and they
// drive off its stern down the map: every step they take is on plating, none on the water.
TEST(GroundMaps, TheCarriersTanksDriveOnPlatingNotOnTheDockWater) {
    static const ArtSet art = art::build_art();
    const TileMap* map = nullptr;
    for (const TileMap& m : art.tile_maps)
        if (m.name == "ground_stage05") map = &m;
    ASSERT_NE(map, nullptr);
    const Image ground = map->picture();
    // The colony's plating: rim, floor, grain and marks, as the roads and piers are painted.
    const std::set<uint32_t> plating = {0x141E1C, 0x2A3834, 0x32423D, 0x44584F};
    test::GameFixture f;
    std::string error;
    ASSERT_TRUE(start_in_room(f.w, "rm_stage05", &error, [](World& w) {
        gs(w).mode = 2;
        gs(w).lives = 99;
    })) << error;
    for (int guard = 0; !f.w.exists<daisen2>(); ++guard) {
        ASSERT_LT(guard, 5000) << "the battleships never came";
        f.steps(1);
    }
    // Past the scroll stop (3200 frames into the fight), so the tanks also drive on still ground.
    int samples = 0, wet = 0, first_wet_y = -1;
    for (int i = 0; i < 4000; ++i) {
        f.steps(1);
        if (i % 10 != 0) continue;
        f.w.each<sensha06>([&](sensha06& tank) {
            if (tank.x != 144 || tank.damage == 9 || tank.y >= f.w.room_bottom()) return;
            const int my = int(tank.y - f.w.scene.ground.offset_y);
            ++samples;
            if (plating.contains(ground.at(144, my) & 0xFFFFFF)) return;
            if (wet++ == 0) first_wet_y = my;
        });
    }
    EXPECT_GT(samples, 100) << "the carrier launched its tanks";
    EXPECT_EQ(wet, 0) << "tanks on the water, the first at map y " << first_wet_y;
}

}  // namespace
}  // namespace sw::game
