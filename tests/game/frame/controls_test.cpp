// The input sets and the direction code: which button counts for which action.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/frame/controls.hpp"

namespace sw::game {
namespace {

// One button of any device, put into the pressed-and-held state.
struct Button {
    const char* name;
    enum Device { key, pad, pointer0_left, pointer0_right, pointer1_left } device;
    // The pointer rows leave this out and keep 0, since press() reads it for keys and pad buttons
    // only.
    int code = 0;
};

// The device picks the array and the code is the index into it, so a key needs a vk code and a pad
// button a Pad value. The pointer cases name their button outright and ignore the code.
void press(InputState& in, const Button& b) {
    switch (b.device) {
        case Button::key: InputState::press(in.keys[size_t(b.code)]); break;
        case Button::pad: InputState::press(in.pad[size_t(b.code)]); break;
        case Button::pointer0_left: InputState::press(in.pointer[0].left); break;
        case Button::pointer0_right: InputState::press(in.pointer[0].right); break;
        case Button::pointer1_left: InputState::press(in.pointer[1].left); break;
    }
}

// Turns the enum into the plain int that Button::code holds and that indexes InputState::pad.
constexpr int pad(Pad p) { return int(p); }

// Every row is checked against all the sets, so a button that slips into a set it should not be in
// fails just like one that is missing from its own.
TEST(InputSets, EachButtonBelongsToExactlyItsSets) {
    struct Row {
        Button b;
        // The rows fill these in this order with 1 or 0. The laser column stands for both
        // laser_held and laser_pressed, which agree on the frame of the press.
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
        // A fresh state for each row: with a button left over from the row before, a set could
        // answer true for the wrong reason.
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
    // No new_frame() follows, because the release is seen in the same frame in which the button
    // goes up.
    InputState::release(in.keys[vk::x]);
    EXPECT_TRUE(laser_released(in));
    EXPECT_FALSE(laser_held(in));

    InputState touch;
    InputState::press(touch.pointer[0].left);
    // The first finger is now held and no longer newly pressed, which is how it stands when the
    // second one lands.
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
    // Turns the three presses into held buttons, so that the releases below come in a later frame
    // than the presses.
    rel.new_frame();
    InputState::release(rel.keys[vk::a]);
    // The left arrow is still down here, so A is the one release that could count, and it must
    // not.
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
        // Laid out like a number pad: 7 8 9 along the top, 4 and 6 at the sides, 1 2 3 along the
        // bottom, and 0 when nothing is held.
        int code;
    };
    // Mixed devices fall back to one straight direction: down with D gives 2, not 3. Opposites do
    // not cancel out: A with the right arrow gives 4, so left goes before right. Up, down and left
    // hold both the 7 and the 1 pair, and 7 is the answer.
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
        // Collects the held buttons for the failure message; it stays empty for the row that holds
        // none.
        std::string names;
        for (const B& b : r.held) {
            press(in, b);
            names += std::string(b.name) + " ";
        }
        EXPECT_EQ(gamecontroller(in), r.code) << names;
    }
}

}  // namespace
}  // namespace sw::game
