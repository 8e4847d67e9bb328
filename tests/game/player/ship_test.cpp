// The ship: fly-in, keys, what hurts it, its destruction and respawn, extra ships, pickups and
// the parked ship of the boot and title.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "game/enemies/enemy.hpp"
#include "game/frame/companions.hpp"
#include "game/frame/room_ids.hpp"
#include "game/player/lockon.hpp"
#include "game/player/shots.hpp"
#include "game/stages/gameover.hpp"
#include "ship_fixture.hpp"

namespace sw::game {
namespace {

TEST(FlyIn, RisesSeventySevenFramesThenSettlesAndArmsAfterOneSecondOfPlay) {
    ShipFixture f;
    f.enter_quiet_area();
    f.frame();  // the manager's first step brings the ship in
    player* ship = f.ship();
    ASSERT_NE(ship, nullptr);
    EXPECT_EQ(ship->x, 120);
    EXPECT_EQ(ship->y, f.w.room_bottom() + 32);
    EXPECT_TRUE(ship->ins_s);
    EXPECT_TRUE(ship->ins_c);

    // Counts frames in which the ship moved and was still rising afterwards, so the frame that
    // switches to settling is not among the 77.
    int rise_frames = 0;
    while (ship->status == player::rising && rise_frames < 200) {
        const double y = ship->y;
        f.frame();
        // The status is tested again because the last pass of the loop may already have left the
        // rising state, and the picture and the long_ object belong to rising only.
        if (ship->status == player::rising) {
            EXPECT_EQ(ship->subImage, 4);
            EXPECT_TRUE(f.w.exists<long_>());
        }
        if (ship->y != y && ship->status == player::rising) ++rise_frames;
    }
    EXPECT_EQ(rise_frames, 77);
    EXPECT_EQ(ship->status, player::settling);
    EXPECT_FALSE(f.w.exists<long_>());
    EXPECT_NEAR(ship->y, f.w.view_top() + 200 + 2, 2) << "switches within 2 px of view top + 200";

    int settle = 0;
    // The ship rises past its place and settles back down by about 40 px, from view top + 200 to
    // view top + 240.
    while (ship->status == player::settling && settle < 100) {
        f.frame();
        ++settle;
    }
    ASSERT_EQ(ship->status, player::in_play);
    EXPECT_NEAR(ship->y, f.w.view_top() + 240, 2);
    // The rear guard and the sight are there once play begins, while the ship itself still cannot
    // be hit.
    EXPECT_EQ(f.w.count<backshot>(), 1);
    const lockon* sight = f.w.first<lockon>();
    ASSERT_NE(sight, nullptr);
    EXPECT_DOUBLE_EQ(sight->radian, 1.5 * std::numbers::pi);
    EXPECT_EQ(ship->damage, damage_state::inactive);

    // Invulnerable until one second into play (the first play frame counts as 1), with an
    // active enemy sitting on it throughout.
    ASSERT_EQ(ship->step_move, 1);
    enemy& foe = f.w.create<enemy>(ship->x, ship->y);
    foe.hp = foe.hps = 1e9;  // never dies of the rear guard
    // Covers play frames 2 to fps - 1. Frame number fps makes the ship vulnerable and takes the
    // hit in the same frame.
    for (int frame = 2; frame < fps; ++frame) {
        f.frame();
        EXPECT_EQ(ship->hp, 1) << "play frame " << frame;
        EXPECT_EQ(ship->damage, damage_state::inactive);
    }
    f.frame();
    EXPECT_EQ(ship->damage, damage_state::active);
    EXPECT_EQ(ship->hp, 0) << "hit on the first frame it can be";
    // Losing the last hit point does not remove the ship at once, that happens in the following
    // frame.
    f.frame();
    EXPECT_FALSE(f.w.exists<player>());
}

TEST(Hits, OnlyAnActiveMemberOfTheEnemyGroupHurts) {
    ShipFixture f;
    player* ship = f.ship_in_play();
    ASSERT_NE(ship, nullptr);
    enemy& foe = f.w.create<enemy>(ship->x, ship->y);
    foe.hp = foe.hps = 1e9;
    // Entering, armoured, not engaged, wrecked: harmless. Active: one hit point.
    for (const auto& [state, hp_after] : {std::pair{0, 1}, std::pair{2, 1}, std::pair{8, 1}, std::pair{9, 1},
                                         std::pair{1, 0}}) {
        // Hit points are restored for each state so one case can't affect the next. The active
        // state stands last in the list because it leaves 0 hit points, and another frame would
        // destroy the ship.
        ship->hp = 1;
        foe.damage = state;
        // The enemy is put back on the ship before each frame, so a harmless result can't come
        // from a mere miss.
        foe.x = ship->x;
        foe.y = ship->y;
        f.frame();
        EXPECT_EQ(ship->hp, hp_after) << "enemy damage state " << state;
    }
}

TEST(Keys, OppositeKeysAndDiagonals) {
    struct Row {
        std::vector<int> keys;
        double hspeed, vspeed;
        int image;  // -1: level flight
    };
    // Splitting the speed over both axes gives about 2.83 px each, and the combined move is still
    // 4 px.
    const double d = 4 / std::numbers::sqrt2;
    const Row rows[] = {
        {{vk::left, vk::right}, 4, 0, 3},  // right wins and banks right
        {{vk::up, vk::down}, 0, 4, -1},    // down wins
        {{vk::up, vk::right}, d, -d, 3},   // 4 px a frame on the diagonal too
        {{vk::a, vk::w}, -d, -d, 2},
        {{}, 0, 0, -1},
    };
    for (const Row& r : rows) {
        ShipFixture f;
        player* ship = f.ship_in_play();
        ASSERT_NE(ship, nullptr);
        SCOPED_TRACE(testing::Message() << "keys " << r.keys.size() << " first " << (r.keys.empty() ? 0 : r.keys[0]));
        for (int k : r.keys) f.press(k);
        // The position is read before the frame, so the difference shows the movement of that one
        // frame.
        const double x0 = ship->x, y0 = ship->y;
        f.frame();
        EXPECT_NEAR(ship->hspeed(), r.hspeed, 1e-9);
        EXPECT_NEAR(ship->vspeed(), r.vspeed, 1e-9);
        EXPECT_NEAR(ship->x - x0, r.hspeed, 1e-9) << "the runtime moves it in the same frame";
        EXPECT_NEAR(ship->y - y0, r.vspeed, 1e-9);
        // Images 3 and 2 are the banks to the right and left. Level flight may show 0 or 1, so
        // only the upper limit is checked there.
        if (r.image >= 0)
            EXPECT_EQ(ship->subImage, r.image);
        else
            EXPECT_LE(ship->subImage, 1);
    }
}

TEST(Keys, ReleasingArrowLeftLevelsEvenWhileAStillHolds) {
    ShipFixture f;
    player* ship = f.ship_in_play();
    ASSERT_NE(ship, nullptr);
    f.press(vk::a);
    f.press(vk::left);
    f.frame();
    EXPECT_EQ(ship->subImage, 2);
    // The release sets the level picture for that one frame, although A keeps the ship moving. The
    // next frame has no release in it and banks left again.
    f.release(vk::left);
    f.frame();
    EXPECT_EQ(ship->subImage, 0);
    EXPECT_LT(ship->hspeed(), 0) << "still moving left on A";
    f.frame();
    EXPECT_EQ(ship->subImage, 2);
}

TEST(Keys, AKeyHeldAgainstAnEdgeIsPutBackByTheNextClamp) {
    ShipFixture f;
    player* ship = f.ship_in_play();
    ASSERT_NE(ship, nullptr);
    f.press(vk::left);
    // At 4 px a frame, 60 frames cover 240 px, enough to reach the left edge and stay pressed
    // against it.
    f.frames(60);
    EXPECT_EQ(ship->x, 1) << "clamped to 5 in the step, then moved 4 by the runtime";
    f.release(vk::left);
    // With no key down the clamp to 5 is not followed by a move, so the ship rests on the limit
    // itself.
    f.frame();
    EXPECT_EQ(ship->x, 5);
    f.press(vk::up);
    // The ship starts about 240 px below the view top and needs some 190 px to the limit, which
    // 400 px of travel more than cover.
    f.frames(100);
    f.release(vk::up);
    f.frame();
    EXPECT_EQ(ship->y, f.w.view_top() + 50);
}

TEST(Destruction, RemovesTheShipItsCompanionsAndEveryLock) {
    ShipFixture f;
    player* ship = f.ship_in_play();
    ASSERT_NE(ship, nullptr);
    f.g().laser_level = 8;
    // The count and the fully locked enemy are set by hand, without a sight placing them, to show
    // that the loss resets both the counter and the enemy's own fields.
    f.g().lock_cnt = 3;
    enemy& locked = f.w.create<enemy>(60, 7700);
    locked.locks = 3;
    locked.lock = 0;
    locked.lockflg = 1;
    // Position and lives are saved first, because the ship no longer exists after the next frame.
    const double x = ship->x, y = ship->y;
    const int lives = f.g().lives;
    ship->hp = 0;
    f.frame();
    EXPECT_FALSE(f.w.exists<player>());
    EXPECT_EQ(f.g().lives, lives - 1);
    for (auto count : {f.w.count<circle>(), f.w.count<backshot>(), f.w.count<lockon>(), f.w.count<shadow>()})
        EXPECT_EQ(count, 0);
    EXPECT_EQ(f.w.count<shake>(), 1);
    const dead* wreck = f.w.first<dead>();
    ASSERT_NE(wreck, nullptr);
    EXPECT_EQ(wreck->x, x);
    EXPECT_EQ(wreck->y, y);
    EXPECT_EQ(f.audio.count("snd_dead"), 1);
    EXPECT_EQ(f.g().laser_level, 5);
    EXPECT_EQ(f.g().shot_level, 2);
    EXPECT_EQ(f.g().lock_cnt, 0);
    // The lock field is refilled to the enemy's own locks, 3 here, and not just raised by one.
    EXPECT_EQ(locked.lock, 3);
    EXPECT_EQ(locked.lockflg, 0);
    // The wreck shows its three pictures and is gone on its 40th frame.
    f.frames(19);
    EXPECT_EQ(wreck->subImage, 0);
    f.frame();
    EXPECT_EQ(wreck->subImage, 1);
    f.frames(10);
    EXPECT_EQ(wreck->subImage, 2);
    f.frames(9);
    EXPECT_TRUE(f.w.exists<dead>());
    f.frame();
    EXPECT_FALSE(f.w.exists<dead>());
}

TEST(Destruction, ThreeShipsThenGameOver) {
    ShipFixture f;
    player* ship = f.ship_in_play();
    ASSERT_NE(ship, nullptr);
    ASSERT_EQ(f.g().lives, 3);
    for (int loss = 1; loss <= 3; ++loss) {
        SCOPED_TRACE(testing::Message() << "loss " << loss);
        // Fetched anew on each pass, since the pointer from the pass before belongs to a ship that
        // was destroyed.
        ship = f.ship();
        ASSERT_NE(ship, nullptr);
        // Another x for each loss, 30, 60 and 90, proves that the next ship comes in where the
        // last one was lost.
        ship->x = 30.0 * loss;  // lost at this x
        f.g().cristal = 4;
        ship->hp = 0;
        f.frame();
        ASSERT_FALSE(f.w.exists<player>());
        EXPECT_EQ(f.g().lives, 3 - loss);
        // The third loss brings lives to 0, so no respawn is due. The 120 frames that follow are
        // longer than the one second a respawn takes.
        if (loss == 3) {
            f.frame();
            EXPECT_TRUE(f.w.exists<gameover>());
            f.frames(120);
            EXPECT_FALSE(f.w.exists<player>()) << "nothing respawns after the game over";
            break;
        }
        // One frame short of a second there is still no ship, and the next frame brings it.
        f.frames(fps - 1);
        EXPECT_FALSE(f.w.exists<player>());
        f.frame();  // one second after the loss
        ship = f.ship();
        ASSERT_NE(ship, nullptr);
        EXPECT_EQ(ship->x, 30.0 * loss);
        EXPECT_EQ(ship->y, f.w.room_bottom() + 32);
        EXPECT_EQ(ship->status, player::rising);
        EXPECT_EQ(f.g().cristal, 0);
        // Runs until the new ship is in play and can be hit, so the next loss starts from the same
        // state as the first.
        for (int i = 0; i < 400 && !(ship->status == player::in_play && ship->damage == damage_state::active); ++i) f.frame();
    }
}

TEST(Extend, TwoStepsCrossedAtOnceGiveOneShipPerFrame) {
    ShipFixture f;
    player* ship = f.ship_in_play();
    ASSERT_NE(ship, nullptr);
    ASSERT_EQ(ship->extend, 20000);
    const int lives = f.g().lives;
    // 45000 passes both 20000 and 40000 at once, but a frame pays out only one ship.
    f.g().score = 45000;
    f.frame();
    EXPECT_EQ(f.g().lives, lives + 1);
    // one_up numbers the next step to reach: 2 x 20000 = 40000 is already passed and pays in the
    // next frame, 3 x 20000 = 60000 is not.
    EXPECT_EQ(f.g().one_up, 2);
    const auto* jingle = f.audio.voice(f.g().sound_alert);
    ASSERT_NE(jingle, nullptr);
    EXPECT_EQ(jingle->asset, "snd_1up");
    EXPECT_EQ(jingle->priority, 500);
    f.frame();
    EXPECT_EQ(f.g().lives, lives + 2);
    EXPECT_EQ(f.g().one_up, 3);
    f.frames(5);
    EXPECT_EQ(f.g().lives, lives + 2) << "60000 not reached";
    EXPECT_EQ(f.audio.count("snd_1up"), 2);
}

TEST(Extend, StepByDifficulty) {
    for (const auto& [mode, step] : {std::pair{1, 20000}, std::pair{2, 30000}, std::pair{3, 40000}}) {
        test::GameFixture f;
        // The mode has to be set before the ship is created, because the step is read from the new
        // ship without running a frame.
        f.g().mode = mode;
        EXPECT_EQ(f.w.create<player>(120, 8000).extend, step) << "mode " << mode;
    }
}

TEST(Pickups, LaserItemAndCrystal) {
    ShipFixture f;
    player* ship = f.ship_in_play();
    ASSERT_NE(ship, nullptr);
    f.g().laser_level = 5;
    // The pickup raises the level, plays the sound and sets item_flg. The flash appears only in
    // the next frame, when the flag is cleared again.
    pick_up_laser_item(f.w, *ship);
    EXPECT_EQ(f.g().laser_level, 6);
    EXPECT_EQ(ship->item_flg, 1);
    EXPECT_EQ(f.audio.count("snd_item"), 1);
    f.frame();
    EXPECT_EQ(ship->item_flg, 0);
    const powerup* flash = f.w.first<powerup>();
    ASSERT_NE(flash, nullptr);
    EXPECT_EQ(flash->subImage, 4);
    // The flash follows the ship, shows image 1 from its 30th frame and is gone on its 50th.
    f.press(vk::right);
    f.frames(29);
    EXPECT_EQ(flash->subImage, 4);
    f.frame();
    EXPECT_EQ(flash->subImage, 1);
    EXPECT_EQ(flash->x, ship->x - ship->hspeed()) << "on the ship as it stood at its step";
    // 30 frames have passed since the flash was first seen, so these 19 reach its 49th and the one
    // after them its 50th.
    f.frames(19);
    EXPECT_TRUE(f.w.exists<powerup>());
    f.frame();
    EXPECT_FALSE(f.w.exists<powerup>());

    // At the top level: the flash and the sound still, and 1000 points without the combo.
    f.g().laser_level = 12;
    // Starting from 500 shows that the 1000 points are added to the score, giving 1500.
    f.g().score = 500;
    pick_up_laser_item(f.w, *ship);
    EXPECT_EQ(f.g().laser_level, 12);
    EXPECT_EQ(f.g().score, 1500);
    EXPECT_EQ(ship->item_flg, 1);
    EXPECT_EQ(f.audio.count("snd_item"), 2);

    const int cristal = f.g().cristal;
    pick_up_crystal(f.w);
    EXPECT_EQ(f.g().cristal, cristal + 1);
    EXPECT_EQ(f.audio.count("snd_coin"), 1);
}

TEST(ParkedShip, TheBootParksItAndTheTitleFliesItAway) {
    ShipFixture f;
    start_boot(f.w);
    // The key is down before the step, and that single step leads from the boot to the title with
    // the parked ship in it.
    InputState::press(f.w.input.keys[vk::space]);
    f.w.step();
    ASSERT_EQ(f.w.room(), room::title);
    player* ship = f.ship();
    ASSERT_NE(ship, nullptr);
    EXPECT_EQ(ship->status, player::held);
    EXPECT_EQ(ship->subImage, 4);
    // The parked ship waits 24 px below the room, not the 32 px from which a new ship flies in.
    EXPECT_EQ(ship->y, f.w.room_bottom() + 24);
    EXPECT_TRUE(f.w.exists<long_>());
    // The title pushes it up at 5 px a frame; a held ship never stops itself or takes input.
    f.press(vk::down);
    f.press(vk::space);
    // Down and Space stay pressed throughout: Down must not slow the climb and Space must not
    // fire.
    for (int i = 0; i < 20; ++i) {
        const double y = ship->y;
        f.frame();
        ASSERT_TRUE(f.w.exists<player>());
        EXPECT_EQ(ship->y, y - 5);
        EXPECT_EQ(ship->x, 120);
        EXPECT_EQ(ship->subImage, 4);
    }
    EXPECT_EQ(f.w.count<shot>(), 0);
    EXPECT_TRUE(ship->ins_s) << "a fresh shadow in the new room";
    // With the 20 frames above this makes 140, or 700 px at 5 px a frame, which takes the ship out
    // of the room's view and ends it.
    f.frames(120);
    EXPECT_FALSE(f.w.exists<player>());
    // The companions are counted one frame later, which gives them time to go after the ship has
    // gone.
    f.frame();
    EXPECT_EQ(f.w.count<long_>() + f.w.count<circle>() + f.w.count<shadow>(), 0);
}

}  // namespace
}  // namespace sw::game
