// The stick and drag steering of the ship.
#include <gtest/gtest.h>

#include <vector>

#include "game/player/controls.hpp"
#include "ship_fixture.hpp"

namespace sw::game {
namespace {

// --- Stick ----------------------------------------------------------------------------------

TEST(Stick, DeadZoneOnTheUncappedLengthAndADirectMove) {
    struct Row {
        float sx, sy;
        double dx, dy, magnitude;
        int image;  // -1: level flight (0 or 1)
    };
    const Row rows[] = {
        {0.2f, 0.1f, 0, 0, 0.2236, -1},     // inside the dead zone: no motion
        {0.3f, 0, 1.2, 0, 0.3, -1},         // 0.3 x speed 4
        {-0.25f, 0, -1.0, 0, 0.25, -1},     // exactly at the dead zone moves
        {1, 1, 4, 4, 1, 3},                 // the corner: 4 px on each axis, magnitude capped
        {-0.5f, -0.5f, -2, -2, 0.7071, 2},  // banks left from x -0.5
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << "stick " << r.sx << ", " << r.sy);
        ShipFixture f;
        player* ship = f.ship_in_play();
        ASSERT_NE(ship, nullptr);
        const double x0 = ship->x, y0 = ship->y;
        f.w.input.pad_connected = true;
        f.w.input.stick_x = r.sx;
        f.w.input.stick_y = r.sy;
        f.frame();
        EXPECT_NEAR(ship->x - x0, r.dx, 1e-5);
        EXPECT_NEAR(ship->y - y0, r.dy, 1e-5);
        EXPECT_NEAR(ship->magnitude, r.magnitude, 1e-4);
        EXPECT_EQ(ship->speed(), 0) << "the stick moves the ship directly, not by a speed";
        if (r.image >= 0)
            EXPECT_EQ(ship->subImage, r.image);
        else
            EXPECT_LE(ship->subImage, 1);
    }
}

// --- Drag -----------------------------------------------------------------------------------

TEST(Drag, KeepsTheFingersOffsetAndANewTouchNeverJumps) {
    ShipFixture f;
    player* ship = f.ship_in_play();
    ASSERT_NE(ship, nullptr);
    const double vt = f.w.view_top();
    const double x0 = ship->x, y0 = ship->y;

    // Touch 30 px left of the ship and 20 below it: the first frame only takes bearings.
    f.pointer_at(x0 - 30, y0 + 20 - vt);
    f.pointer_down();
    f.frame();
    EXPECT_EQ(ship->x, x0);
    EXPECT_EQ(ship->y, y0);
    EXPECT_EQ(ship->step_mouse, 1);
    EXPECT_EQ(ship->xmove, -30);

    f.pointer_at(x0 - 20, y0 + 20 - vt);  // 10 px right
    f.frame();
    EXPECT_EQ(ship->x, x0 + 10);
    EXPECT_EQ(ship->y, y0);
    EXPECT_EQ(ship->dir, 0);
    f.pointer_at(x0 - 20, y0 + 10 - vt);  // and 10 up: heading 45 from the touch point
    f.frame();
    EXPECT_EQ(ship->x - (x0 - 20), 30) << "the ship stays 30 px right of the finger";
    EXPECT_EQ(ship->y, y0 - 10);
    EXPECT_NEAR(ship->dir, 45, 1e-9);

    // Lift, then touch far away: nothing moves on the new touch's first frame.
    f.pointer_up();
    f.frame();
    EXPECT_EQ(ship->step_mouse, 0);
    EXPECT_EQ(ship->dir, 0);
    const double x1 = ship->x, y1 = ship->y;
    f.pointer_at(200, 350);
    f.pointer_down();
    f.frame();
    EXPECT_EQ(ship->x, x1);
    EXPECT_EQ(ship->y, y1);
    f.pointer_at(195, 340);
    f.frame();
    EXPECT_EQ(ship->x, x1 - 5);
    EXPECT_EQ(ship->y, y1 - 10);
}

TEST(Drag, ClampsTheShipButNotTheOffset) {
    ShipFixture f;
    player* ship = f.ship_in_play();
    ASSERT_NE(ship, nullptr);
    const double vt = f.w.view_top(), bottom = f.w.room_bottom();
    const double x0 = ship->x, y0 = ship->y;
    f.pointer_at(x0, y0 - vt);
    f.pointer_down();
    f.frame();
    struct Row {
        double px, py;  // pointer, view coordinates
        double x, y;    // where the ship sits
    };
    const Row rows[] = {
        {-60, y0 - vt, 5, y0},
        {300, y0 - vt, 235, y0},
        {x0, -100, x0, vt + 50},
        {x0, 500, x0, bottom - 40},
        {x0 + 7, y0 - vt - 3, x0 + 7, y0 - 3},  // back inside: the ship returns under the finger at once
    };
    for (const Row& r : rows) {
        f.pointer_at(r.px, r.py);
        f.frame();
        EXPECT_EQ(ship->x, r.x) << "pointer " << r.px << ", " << r.py;
        EXPECT_EQ(ship->y, r.y) << "pointer " << r.px << ", " << r.py;
    }
}

TEST(Drag, BankingSamplesThePointerEveryThirtyFrames) {
    struct Row {
        double travel;
        int image;  // -1: level flight
    };
    for (const Row r : {Row{6, 3}, Row{5, -1}, Row{-5, -1}, Row{-6, 2}}) {
        SCOPED_TRACE(testing::Message() << "travel " << r.travel);
        ShipFixture f;
        player* ship = f.ship_in_play();
        ASSERT_NE(ship, nullptr);
        ASSERT_EQ(ship->step_image, 0);
        f.pointer_at(100, 300);
        f.pointer_down();
        f.frame();
        f.pointer_at(100 + r.travel, 300);
        f.frame();
        if (r.image >= 0)
            EXPECT_EQ(ship->subImage, r.image);
        else
            EXPECT_LE(ship->subImage, 1);
        // The finger stops: the reference x is taken afresh within 30 frames, and the ship
        // levels out while the drag goes on.
        f.frames(30);
        EXPECT_LE(ship->subImage, 1);
        EXPECT_GE(ship->step_image, 0);
        EXPECT_LT(ship->step_image, 30);
    }
}

}  // namespace
}  // namespace sw::game
