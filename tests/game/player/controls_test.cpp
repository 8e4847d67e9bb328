// The input sets, the direction code, and the stick and drag steering of the ship.
#include <gtest/gtest.h>

#include <vector>

#include "game/player/controls.hpp"
#include "ship_fixture.hpp"

namespace sw::game {
namespace {

// One button of any device, put into the pressed-and-held state.
struct Button {
    const char* name;
    enum Device { key, pad, pointer0_left, pointer0_right, pointer1_left } device;
    int code = 0;
};

void press(InputState& in, const Button& b) {
    switch (b.device) {
        case Button::key: InputState::press(in.keys[size_t(b.code)]); break;
        case Button::pad: InputState::press(in.pad[size_t(b.code)]); break;
        case Button::pointer0_left: InputState::press(in.pointer[0].left); break;
        case Button::pointer0_right: InputState::press(in.pointer[0].right); break;
        case Button::pointer1_left: InputState::press(in.pointer[1].left); break;
    }
}

constexpr int pad(Pad p) { return int(p); }

TEST(InputSets, EachButtonBelongsToExactlyItsSets) {
    struct Row {
        Button b;
        bool fire, laser, confirm, boot_skip, pause, ret;
    };
    const Row rows[] = {
        {{"space", Button::key, vk::space}, 1, 1, 1, 1, 0, 0},
        {{"z", Button::key, vk::z}, 1, 1, 1, 1, 0, 0},
        {{"x", Button::key, vk::x}, 0, 1, 1, 0, 0, 0},
        {{"c", Button::key, vk::c}, 0, 1, 1, 0, 0, 0},
        {{"v", Button::key, vk::v}, 0, 1, 1, 0, 0, 0},
        {{"p", Button::key, vk::p}, 0, 0, 1, 0, 1, 0},
        {{"backspace", Button::key, vk::backspace}, 0, 0, 0, 0, 0, 1},
        {{"a", Button::key, vk::a}, 0, 0, 0, 0, 0, 0},
        {{"arrow up", Button::key, vk::up}, 0, 0, 0, 0, 0, 0},
        {{"face1", Button::pad, pad(Pad::face1)}, 1, 1, 1, 1, 0, 0},
        {{"face2", Button::pad, pad(Pad::face2)}, 1, 1, 1, 0, 0, 0},
        {{"face4", Button::pad, pad(Pad::face4)}, 1, 1, 1, 0, 0, 0},
        {{"left shoulder", Button::pad, pad(Pad::lb)}, 0, 1, 1, 0, 0, 0},
        {{"right trigger", Button::pad, pad(Pad::rt)}, 0, 1, 1, 0, 0, 0},
        {{"start", Button::pad, pad(Pad::start)}, 0, 0, 1, 1, 1, 0},
        {{"select", Button::pad, pad(Pad::select)}, 0, 0, 0, 0, 0, 1},
        {{"d-pad up", Button::pad, pad(Pad::up)}, 0, 0, 0, 0, 0, 0},
        {{"mouse left", Button::pointer0_left}, 1, 1, 0, 0, 0, 0},
        {{"mouse right", Button::pointer0_right}, 1, 1, 0, 0, 0, 0},
        {{"second finger alone", Button::pointer1_left}, 0, 0, 0, 0, 0, 0},
    };
    for (const Row& r : rows) {
        InputState in;
        press(in, r.b);
        SCOPED_TRACE(r.b.name);
        EXPECT_EQ(fire_held(in), r.fire);
        EXPECT_EQ(laser_held(in), r.laser);
        EXPECT_EQ(laser_pressed(in), r.laser);
        EXPECT_EQ(confirm_pressed(in), r.confirm);
        EXPECT_EQ(boot_skip_pressed(in), r.boot_skip);
        EXPECT_EQ(pause_pressed(in), r.pause);
        EXPECT_EQ(return_pressed(in), r.ret);
    }
}

TEST(InputSets, ReadingModesAndTheSecondFinger) {
    InputState in;
    InputState::press(in.keys[vk::x]);
    in.new_frame();  // held on, no longer pressed
    EXPECT_TRUE(laser_held(in));
    EXPECT_FALSE(laser_pressed(in));
    EXPECT_FALSE(confirm_pressed(in)) << "confirm reads presses only";
    InputState::release(in.keys[vk::x]);
    EXPECT_TRUE(laser_released(in));
    EXPECT_FALSE(laser_held(in));

    InputState touch;
    InputState::press(touch.pointer[0].left);
    touch.new_frame();
    EXPECT_FALSE(second_finger_launch(touch));
    InputState::press(touch.pointer[1].left);
    EXPECT_TRUE(second_finger_launch(touch));
    InputState second_only;
    InputState::press(second_only.pointer[1].left);
    EXPECT_FALSE(second_finger_launch(second_only));

    // Only the arrow and d-pad releases level the banking, never A or D.
    InputState rel;
    InputState::press(rel.keys[vk::a]);
    InputState::press(rel.keys[vk::left]);
    InputState::press(rel.pad[pad(Pad::right)]);
    rel.new_frame();
    InputState::release(rel.keys[vk::a]);
    EXPECT_FALSE(dir_released_arrow_or_pad(rel, Dir::left));
    InputState::release(rel.keys[vk::left]);
    InputState::release(rel.pad[pad(Pad::right)]);
    EXPECT_TRUE(dir_released_arrow_or_pad(rel, Dir::left));
    EXPECT_TRUE(dir_released_arrow_or_pad(rel, Dir::right));
}

TEST(Gamecontroller, DiagonalsNeedBothKeysFromOneDevice) {
    using B = Button;
    const B up{"up", B::key, vk::up}, down{"down", B::key, vk::down}, left{"left", B::key, vk::left},
        right{"right", B::key, vk::right};
    const B w{"w", B::key, vk::w}, a{"a", B::key, vk::a}, s{"s", B::key, vk::s}, d{"d", B::key, vk::d};
    const B pu{"pad up", B::pad, pad(Pad::up)}, pl{"pad left", B::pad, pad(Pad::left)},
        pd{"pad down", B::pad, pad(Pad::down)}, pr{"pad right", B::pad, pad(Pad::right)};
    struct Row {
        std::vector<B> held;
        int code;
    };
    const Row rows[] = {
        {{}, 0},
        {{up, left}, 7},
        {{w, a}, 7},
        {{pu, pl}, 7},
        {{up, a}, 8},  // arrow with letter: no diagonal, up wins
        {{w, left}, 8},
        {{pu, left}, 8},
        {{up, right}, 9},
        {{pd, pl}, 1},
        {{s, d}, 3},
        {{down, d}, 2},
        {{a, right}, 4},
        {{d}, 6},
        {{up, down, left}, 7},  // the first row that holds wins
        {{pu, pr, pd}, 9},
    };
    for (const Row& r : rows) {
        InputState in;
        std::string names;
        for (const B& b : r.held) {
            press(in, b);
            names += std::string(b.name) + " ";
        }
        EXPECT_EQ(gamecontroller(in), r.code) << names;
    }
}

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
        f.next_frame();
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
    f.next_frame();
    EXPECT_EQ(ship->x, x0);
    EXPECT_EQ(ship->y, y0);
    EXPECT_EQ(ship->step_mouse, 1);
    EXPECT_EQ(ship->xmove, -30);

    f.pointer_at(x0 - 20, y0 + 20 - vt);  // 10 px right
    f.next_frame();
    EXPECT_EQ(ship->x, x0 + 10);
    EXPECT_EQ(ship->y, y0);
    EXPECT_EQ(ship->dir, 0);
    f.pointer_at(x0 - 20, y0 + 10 - vt);  // and 10 up: heading 45 from the touch point
    f.next_frame();
    EXPECT_EQ(ship->x - (x0 - 20), 30) << "the ship stays 30 px right of the finger";
    EXPECT_EQ(ship->y, y0 - 10);
    EXPECT_NEAR(ship->dir, 45, 1e-9);

    // Lift, then touch far away: nothing moves on the new touch's first frame.
    f.pointer_up();
    f.next_frame();
    EXPECT_EQ(ship->step_mouse, 0);
    EXPECT_EQ(ship->dir, 0);
    const double x1 = ship->x, y1 = ship->y;
    f.pointer_at(200, 350);
    f.pointer_down();
    f.next_frame();
    EXPECT_EQ(ship->x, x1);
    EXPECT_EQ(ship->y, y1);
    f.pointer_at(195, 340);
    f.next_frame();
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
    f.next_frame();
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
        f.next_frame();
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
        f.next_frame();
        f.pointer_at(100 + r.travel, 300);
        f.next_frame();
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
