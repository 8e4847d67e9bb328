// Input devices into InputState: exact held/pressed/released per game step, the keyboard map,
// gamepad buttons, triggers and hot-plugging (SDL's virtual joysticks), mouse and two fingers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sdl/input.hpp"

namespace sw::sdl {
namespace {

// A key event as SDL sends it: by its place, with what the US layout prints there.
SDL_Event key(Uint32 type, SDL_Scancode sc, SDL_Keycode sym = SDLK_UNKNOWN) {
    // The repeat field is left at zero, so this is a first press; the test of repeats sets it to 1
    // itself.
    SDL_Event e{};
    e.type = type;
    e.key.keysym.scancode = sc;
    // Most tests leave the symbol at SDLK_UNKNOWN, so they pass only when the key is found by its
    // scancode.
    e.key.keysym.sym = sym;
    return e;
}

// Held is the state at the end of a step, while pressed and released are what happened during it.
// So all eight combinations are not equal: false, true, true is a tap that began and ended inside
// one step.
struct Expect {
    bool held, pressed, released;
};

void expect_button(const ButtonState& b, Expect x, const std::string& what) {
    // The checks below fail at the same lines for every caller, so the trace is what tells which
    // case went wrong.
    SCOPED_TRACE(what);
    EXPECT_EQ(b.held, x.held);
    EXPECT_EQ(b.pressed, x.pressed);
    EXPECT_EQ(b.released, x.released);
}

TEST(Keyboard, ReadsKeysByTheirPlaceAsTheUsKeyboardCodesThem) {
    // Letters and digits carry their ASCII codes (A is 65), both enter keys share one code, and a
    // key the game has no code for, such as F1, gives -1.
    const std::pair<SDL_Scancode, int> map[] = {
        {SDL_SCANCODE_A, 65},           {SDL_SCANCODE_Z, 90},           {SDL_SCANCODE_P, vk::p},
        {SDL_SCANCODE_SPACE, vk::space}, {SDL_SCANCODE_BACKSPACE, vk::backspace}, {SDL_SCANCODE_LEFT, vk::left},
        {SDL_SCANCODE_UP, vk::up},      {SDL_SCANCODE_RIGHT, vk::right}, {SDL_SCANCODE_DOWN, vk::down},
        {SDL_SCANCODE_RETURN, vk::enter}, {SDL_SCANCODE_KP_ENTER, vk::enter}, {SDL_SCANCODE_ESCAPE, vk::escape},
        {SDL_SCANCODE_1, '1'},          {SDL_SCANCODE_0, '0'},          {SDL_SCANCODE_F1, -1},
    };
    for (const auto& [sc, code] : map) EXPECT_EQ(place_code(sc), code) << SDL_GetScancodeName(sc);
    EXPECT_EQ(place_of(vk::w), SDL_SCANCODE_W);
    // The way back has its own answer for a code without a key: SDL_SCANCODE_UNKNOWN.
    EXPECT_EQ(place_of(12345), SDL_SCANCODE_UNKNOWN);
}

TEST(Keyboard, AnAzertyKeyboardsZAtThePlaceOfWStillMovesUp) {
    // On AZERTY the key left of E prints Z and sends SDLK_z: the game hears the place of W.
    InputDevices dev;
    InputState in;
    // Place and symbol disagree on purpose. A lookup by symbol would press vk::z, which the second
    // check below rules out.
    dev.handle(key(SDL_KEYDOWN, SDL_SCANCODE_W, SDLK_z));
    dev.apply(in);
    EXPECT_TRUE(in.key(vk::w).pressed);
    EXPECT_FALSE(in.key(vk::z).held);
}

TEST(Keyboard, ABindingSwapsTheJobsOfTwoKeysAndUnboundShowsThePlaces) {
    // In each binding the first code is the job the game asks for and the second is the place that
    // now does it. Pressed is the physical key sent, expect the code the game must see.
    struct Case {
        const char* name;
        std::vector<Binding> keys;
        SDL_Scancode pressed;
        int expect;
    };
    // One pair already swaps both keys: with Z's job on K, K reads as Z and Z reads as K. Naming
    // both halves, W to Z and Z to W, must end in that same swap and not undo it. The code 9999
    // belongs to no place, so that binding changes nothing and Z stays Z.
    const Case cases[] = {
        {"fire moved to K: K fires", {{vk::z, 'K'}}, SDL_SCANCODE_K, vk::z},
        {"fire moved to K: Z does K's old job", {{vk::z, 'K'}}, SDL_SCANCODE_Z, 'K'},
        {"up moved to C: W launches as C did", {{vk::w, 'C'}}, SDL_SCANCODE_W, vk::c},
        {"up and fire swapped", {{vk::w, 'Z'}, {vk::z, 'W'}}, SDL_SCANCODE_W, vk::z},
        {"up and fire swapped, the other way", {{vk::w, 'Z'}, {vk::z, 'W'}}, SDL_SCANCODE_Z, vk::w},
        {"a place no key has binds nothing", {{vk::z, 9999}}, SDL_SCANCODE_Z, vk::z},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InputDevices dev;
        dev.bind(c.keys, {});
        InputState in;
        dev.handle(key(SDL_KEYDOWN, c.pressed));
        dev.apply(in);
        EXPECT_TRUE(in.key(c.expect).pressed);
        // Waiting for a key to bind, the game sees each key's own place.
        dev.set_unbound(true);
        // The key is still down from the first half, so it is let go before it goes down again.
        // Both events land in one step, and pressed must still show. For the first case the code
        // expected now is K, where bound it was vk::z.
        dev.handle(key(SDL_KEYUP, c.pressed));
        dev.handle(key(SDL_KEYDOWN, c.pressed));
        dev.apply(in);
        EXPECT_TRUE(in.key(place_code(c.pressed)).pressed);
    }
}

// Each inner list of events is followed by one apply, which stands for one game step. An empty
// list is a step in which nothing arrived, so the edges of the step before must have cleared.
TEST(Keyboard, HeldPressedAndReleasedAreExactPerStep) {
    struct Case {
        const char* name;
        std::vector<std::vector<Uint32>> steps;  // key events of Z before each step
        std::vector<Expect> expect;              // Z after each step
    };
    // In the third case the key is down at the end of step 1, then goes up and down before step 2.
    // The second step must show all three flags: held because it ended down, pressed and released
    // because both happened in between. Comparing only the end states of the two steps would miss
    // it.
    const Case cases[] = {
        {"press and release between two steps",
         {{SDL_KEYDOWN, SDL_KEYUP}, {}},
         {{false, true, true}, {false, false, false}}},
        {"held over steps",
         {{SDL_KEYDOWN}, {}, {}, {SDL_KEYUP}, {}},
         {{true, true, false}, {true, false, false}, {true, false, false}, {false, false, true}, {false, false, false}}},
        {"let go and pressed again between two steps",
         {{SDL_KEYDOWN}, {SDL_KEYUP, SDL_KEYDOWN}},
         {{true, true, false}, {true, true, true}}},
        {"a key-up with nothing held", {{SDL_KEYUP}}, {{false, false, false}}},
    };
    for (const Case& c : cases) {
        // Devices and state are new for each case, so a key left down by one cannot show up as
        // held in the next.
        InputDevices dev;
        InputState in;
        for (size_t s = 0; s < c.steps.size(); ++s) {
            // The return value is checked too: handle must answer true for each of these key
            // events, even the key-up with nothing held.
            for (Uint32 type : c.steps[s]) EXPECT_TRUE(dev.handle(key(type, SDL_SCANCODE_Z)));
            dev.apply(in);
            expect_button(in.key(vk::z), c.expect[s], std::string(c.name) + ", step " + std::to_string(s + 1));
        }
    }
}

TEST(Keyboard, EventsGoToTheFirstOfSeveralStepsAndRepeatsAreIgnored) {
    InputDevices dev;
    InputState in;
    dev.handle(key(SDL_KEYDOWN, SDL_SCANCODE_SPACE));
    SDL_Event repeat = key(SDL_KEYDOWN, SDL_SCANCODE_SPACE);
    repeat.key.repeat = 1;
    dev.handle(repeat);
    dev.apply(in);  // two steps due in one display frame
    expect_button(in.key(vk::space), {true, true, false}, "first step");
    // No event came in since the last apply, so the key stays held but the press is not reported a
    // second time.
    dev.apply(in);
    expect_button(in.key(vk::space), {true, false, false}, "second step");
    // The state changes only at the next apply, where it reads like an ordinary key-up: held goes
    // false and released is set for that step.
    dev.release_all();  // the window lost focus
    dev.apply(in);
    expect_button(in.key(vk::space), {false, false, true}, "after losing focus");
}

TEST(Pointer, MouseButtonsAndTwoFingers) {
    InputDevices dev;
    // The view is 240 by 400, so this window holds it at exactly 2x without bars and window
    // positions simply halve. The window size is passed as well because fingers arrive as
    // fractions of the window, not of the view.
    dev.set_view_box(Letterbox::fit(480, 800), 480, 800);
    InputState in;
    // Mouse positions are in window pixels. The which field tells a real mouse, 0 here, from SDL's
    // copy of a touch, SDL_TOUCH_MOUSEID.
    auto button = [](Uint32 type, Uint8 b, Uint32 which, int x, int y) {
        SDL_Event e{};
        e.type = type;
        e.button.button = b;
        e.button.which = which;
        e.button.x = x;
        e.button.y = y;
        return e;
    };
    // Finger positions run from 0 to 1 across the window: x 0.5 is window pixel 240 of 480, which
    // is view pixel 120.
    auto finger = [](Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    };

    dev.handle(button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 0, 100, 200));
    dev.apply(in);
    expect_button(in.pointer[0].right, {true, true, false}, "mouse right");
    expect_button(in.pointer[0].left, {false, false, false}, "mouse left");
    EXPECT_FLOAT_EQ(in.pointer[0].x, 50);
    EXPECT_FLOAT_EQ(in.pointer[0].y, 100);
    // No apply follows at once, so this release is taken in by the same step as the first finger
    // below.
    dev.handle(button(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 0, 100, 200));

    // The first finger is device 0, the second device 1, both as the left button; SDL's mouse
    // copy of a touch is not counted twice.
    dev.handle(finger(SDL_FINGERDOWN, 11, 0.5f, 0.5f));
    // The copy sits at 0,0, away from the finger, so if it moved the pointer the position checks
    // below would fail.
    dev.handle(button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID, 0, 0));
    dev.apply(in);
    expect_button(in.pointer[0].left, {true, true, false}, "first finger");
    EXPECT_FLOAT_EQ(in.pointer[0].x, 120);
    EXPECT_FLOAT_EQ(in.pointer[0].y, 200);

    // By the same sum, 0.25 of 480 halves to 60 and 0.75 of 800 halves to 300.
    dev.handle(finger(SDL_FINGERDOWN, 12, 0.25f, 0.75f));
    dev.handle(finger(SDL_FINGERDOWN, 13, 0.9f, 0.9f));  // a third finger plays no part
    dev.apply(in);
    expect_button(in.pointer[0].left, {true, false, false}, "first finger still down");
    expect_button(in.pointer[1].left, {true, true, false}, "second finger");
    EXPECT_FLOAT_EQ(in.pointer[1].x, 60);
    EXPECT_FLOAT_EQ(in.pointer[1].y, 300);

    // The first lifts: the second stays device 1, and a new finger takes device 0.
    dev.handle(finger(SDL_FINGERUP, 11, 0.5f, 0.5f));
    // This motion comes after finger 11 has gone. It must still reach device 1, so fingers are
    // matched by their id and do not move up when an earlier one lifts.
    dev.handle(finger(SDL_FINGERMOTION, 12, 0.5f, 0.75f));
    dev.apply(in);
    expect_button(in.pointer[0].left, {false, false, true}, "first finger up");
    EXPECT_FLOAT_EQ(in.pointer[1].x, 120);
    dev.handle(finger(SDL_FINGERMOTION, 12, 0.30001f, 0.75f));  // 144.005 window pixels: on 144
    dev.apply(in);
    // The comparison is exact on purpose. Halving 144.0048 would give 72.0024, so the position has
    // to be brought onto the whole window pixel before it is scaled.
    EXPECT_EQ(in.pointer[1].x, 72.0f);
    dev.handle(finger(SDL_FINGERDOWN, 14, 0.0f, 0.0f));
    dev.apply(in);
    expect_button(in.pointer[0].left, {true, true, false}, "new finger on device 0");
    expect_button(in.pointer[1].left, {true, false, false}, "second finger");
}

// Gamepads: SDL's virtual joysticks stand in for real pads, so plugging and unplugging go
// through SDL's own device events.
class Gamepad : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running without SDL's controller support.
    void SetUp() override {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS), 0) << SDL_GetError();
    }
    void TearDown() override {
        // Handles are closed before their devices are detached and before the subsystem shuts
        // down, as they belong to it.
        for (SDL_Joystick* j : joysticks_) SDL_JoystickClose(j);
        // The count runs down because detaching a device shifts the indices after it. This also
        // clears pads that a test left plugged in or that a failed check left behind.
        for (int i = SDL_NumJoysticks() - 1; i >= 0; --i)
            if (SDL_JoystickIsVirtual(i)) SDL_JoystickDetachVirtual(i);
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS);
    }
    // Plugs in a pad; returns its joystick (kept open so the test can move its controls).
    SDL_Joystick* plug() {
        // The pad has every controller axis and button and no hats, so its d-pad is made of plain
        // buttons. The result is a device index, which is good only until devices come or go.
        const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                    SDL_CONTROLLER_BUTTON_MAX, 0);
        EXPECT_GE(index, 0) << SDL_GetError();
        SDL_Joystick* j = SDL_JoystickOpen(index);
        EXPECT_NE(j, nullptr) << SDL_GetError();
        joysticks_.push_back(j);
        return j;
    }
    // Handle and device are separate things in SDL: closing the one does not unplug the other, so
    // both are done here.
    void unplug(SDL_Joystick* j) {
        // The id is read while the handle is still open. It stays the same for as long as the pad
        // is plugged in, unlike the index, and finds the device again below.
        const SDL_JoystickID id = SDL_JoystickInstanceID(j);
        // Taken off the list so that TearDown does not close the same handle a second time.
        std::erase(joysticks_, j);
        SDL_JoystickClose(j);
        for (int i = 0; i < SDL_NumJoysticks(); ++i)
            if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
    }
    // What the display loop does between two steps.
    void pump(InputDevices& dev) {
        SDL_Event e;
        // A button set on a virtual joystick becomes an event only when SDL next updates its
        // joysticks, which this call does.
        SDL_PumpEvents();
        while (SDL_PollEvent(&e)) dev.handle(e);
    }
    // Open handles owned by the fixture: plug adds them, and unplug or TearDown closes them.
    std::vector<SDL_Joystick*> joysticks_;
};

TEST_F(Gamepad, HotPlugTakesTheFirstPadAndHandsOverWhenItGoes) {
    InputDevices dev;
    InputState in;
    dev.apply(in);
    EXPECT_FALSE(in.pad_connected);

    SDL_Joystick* first = plug();
    pump(dev);
    dev.apply(in);
    ASSERT_TRUE(dev.pad_open());
    EXPECT_TRUE(in.pad_connected);
    EXPECT_EQ(dev.pad_instance(), SDL_JoystickInstanceID(first));

    SDL_Joystick* second = plug();  // a second pad waits its turn
    pump(dev);
    EXPECT_EQ(dev.pad_instance(), SDL_JoystickInstanceID(first));

    SDL_JoystickSetVirtualButton(first, SDL_CONTROLLER_BUTTON_A, 1);
    // This B stays down while the second pad waits, and is still down when that pad takes over.
    SDL_JoystickSetVirtualButton(second, SDL_CONTROLLER_BUTTON_B, 1);  // not slot 0: ignored
    pump(dev);
    dev.apply(in);
    expect_button(in.button(Pad::face1), {true, true, false}, "A on the first pad");
    expect_button(in.button(Pad::face2), {false, false, false}, "B on the waiting pad");

    unplug(first);  // held A is let go, the second pad takes over at once
    pump(dev);
    // A single apply covers the whole handover: the old pad's held button is released, and
    // pad_connected does not drop in between.
    dev.apply(in);
    expect_button(in.button(Pad::face1), {false, false, true}, "A after unplugging");
    EXPECT_TRUE(in.pad_connected);
    EXPECT_EQ(dev.pad_instance(), SDL_JoystickInstanceID(second));

    // B is let go before start is pressed, so start is the only button down on this pad when it is
    // pulled out below.
    SDL_JoystickSetVirtualButton(second, SDL_CONTROLLER_BUTTON_B, 0);
    SDL_JoystickSetVirtualButton(second, SDL_CONTROLLER_BUTTON_START, 1);
    pump(dev);
    dev.apply(in);
    expect_button(in.button(Pad::start), {true, true, false}, "start on the second pad");

    // Start is still held here, so losing the last pad must also release it, not just clear
    // pad_connected.
    unplug(second);
    pump(dev);
    dev.apply(in);
    EXPECT_FALSE(dev.pad_open());
    EXPECT_FALSE(in.pad_connected);
    expect_button(in.button(Pad::start), {false, false, true}, "start after the last pad went");
}

TEST_F(Gamepad, ABindingSwapsTheJobsOfTwoButtonsAndTheGuideOpensTheOptions) {
    InputDevices dev;
    InputState in;
    SDL_Joystick* pad = plug();
    pump(dev);
    ASSERT_TRUE(dev.pad_open());
    // As with keys, the job comes first and the button that does it second.
    const Binding pause_on_y[] = {{int(Pad::start), int(Pad::face4)}};
    dev.bind({}, pause_on_y);
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_Y, 1);
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_START, 1);
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_GUIDE, 1);
    pump(dev);
    dev.apply(in);
    expect_button(in.button(Pad::start), {true, true, false}, "Y pauses");
    expect_button(in.button(Pad::face4), {true, true, false}, "start does Y's old job");
    expect_button(in.button(Pad::options), {true, true, false}, "the guide button");
}

TEST_F(Gamepad, ButtonsTriggersAndStick) {
    InputDevices dev;
    InputState in;
    SDL_Joystick* pad = plug();
    pump(dev);
    ASSERT_TRUE(dev.pad_open());

    const std::pair<SDL_GameControllerButton, Pad> buttons[] = {
        {SDL_CONTROLLER_BUTTON_A, Pad::face1},           {SDL_CONTROLLER_BUTTON_B, Pad::face2},
        {SDL_CONTROLLER_BUTTON_X, Pad::face3},           {SDL_CONTROLLER_BUTTON_Y, Pad::face4},
        {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, Pad::lb},   {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, Pad::rb},
        {SDL_CONTROLLER_BUTTON_BACK, Pad::select},       {SDL_CONTROLLER_BUTTON_START, Pad::start},
        {SDL_CONTROLLER_BUTTON_DPAD_UP, Pad::up},        {SDL_CONTROLLER_BUTTON_DPAD_DOWN, Pad::down},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, Pad::left},    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, Pad::right},
    };
    for (const auto& [b, p] : buttons) {
        const std::string name = SDL_GameControllerGetStringForButton(b);
        // Down and up again between two steps: pressed and released in the one step.
        SDL_JoystickSetVirtualButton(pad, b, 1);
        // Each change needs a pump of its own. Without this one SDL would see only the final
        // value, up, and send no event for the tap.
        pump(dev);
        SDL_JoystickSetVirtualButton(pad, b, 0);
        pump(dev);
        dev.apply(in);
        expect_button(in.button(p), {false, true, true}, name);
    }

    // Triggers are buttons past half their travel. Synthetic axis events give exact values.
    auto axis = [&](SDL_GameControllerAxis a, Sint16 v) {
        SDL_Event e{};
        e.type = SDL_CONTROLLERAXISMOTION;
        e.caxis.which = dev.pad_instance();
        e.caxis.axis = Uint8(a);
        e.caxis.value = v;
        dev.handle(e);
    };
    struct TriggerCase {
        Sint16 value;
        Expect lt;
    };
    // The rows are successive steps on one trigger, so each depends on the row before. Travel runs
    // to 32767, with half near 16384: 16000 is still up and 16500 presses. Going on to 32767 and
    // back to 16500 gives no new edge, and 10000 releases it once.
    const TriggerCase travel[] = {
        {16000, {false, false, false}},  // just short of half
        {16500, {true, true, false}},
        {32767, {true, false, false}},
        {16500, {true, false, false}},
        {10000, {false, false, true}},
        {0, {false, false, false}},
    };
    for (const TriggerCase& c : travel) {
        axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, c.value);
        dev.apply(in);
        expect_button(in.button(Pad::lt), c.lt, "left trigger at " + std::to_string(c.value));
    }
    axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 20000);
    dev.apply(in);
    expect_button(in.button(Pad::rt), {true, true, false}, "right trigger");

    axis(SDL_CONTROLLER_AXIS_LEFTX, -32768);
    axis(SDL_CONTROLLER_AXIS_LEFTY, 16384);
    dev.apply(in);
    // The stick's range is lopsided, -32768 to 32767. Dividing by 32767 alone would give about
    // -1.00003, which this check rejects, so full left must come out as -1.
    EXPECT_FLOAT_EQ(in.stick_x, -1);
    // The tolerance takes in either divisor: 16384 is 0.5 of 32768 and about 0.500015 of 32767.
    EXPECT_NEAR(in.stick_y, 0.5, 1e-3);
    // Another pad's events never reach slot 0.
    SDL_Event other{};
    other.type = SDL_CONTROLLERBUTTONDOWN;
    // An id that is not the open pad's. A was let go in the loop above, so held could only come
    // from this event.
    other.cbutton.which = dev.pad_instance() + 100;
    other.cbutton.button = SDL_CONTROLLER_BUTTON_A;
    dev.handle(other);
    dev.apply(in);
    EXPECT_FALSE(in.button(Pad::face1).held);
}

}  // namespace
}  // namespace sw::sdl
