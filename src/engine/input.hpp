// One frame of input from every device at once, as the platform layer reports it.
// Held, pressed and released are exact per frame: a press and a release that both arrive
// within one frame read as pressed and released (and not held).
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

namespace sw {

using std::size_t;

// Virtual-key codes of the keys the game reads.
namespace vk {
constexpr int backspace = 8, space = 32, left = 37, up = 38, right = 39, down = 40;
constexpr int a = 65, c = 67, d = 68, p = 80, s = 83, v = 86, w = 87, x = 88, z = 90;
// Enter confirms like Space; Escape opens and closes the options. F11 is the window's.
constexpr int enter = 13, escape = 27, f11 = 122;
constexpr int tab = 9;  // held while a replay is watched: fast-forward
}  // namespace vk

// Gamepad slot 0 in the standard layout: face buttons 1 to 4 are A, B, X, Y.
enum class Pad : uint8_t {
    face1, face2, face3, face4,
    lb, rb, lt, rt,
    select, start,
    up, down, left, right,
    // The pad's own way into the options (its guide button or a press of the right stick): its
    // select button is a return key already.
    options,
    count
};

struct ButtonState {
    bool held = false;
    bool pressed = false;
    bool released = false;
};

struct PointerState {
    // Position in view pixels (0..240, 0..400), already mapped through the window's letterbox.
    float x = 0, y = 0;
    ButtonState left, right;
};

struct InputState {
    std::array<ButtonState, 256> keys{};
    std::array<ButtonState, size_t(Pad::count)> pad{};
    bool pad_connected = false;
    float stick_x = 0, stick_y = 0;  // left stick, -1..1, negative left or up
    std::array<PointerState, 2> pointer{};  // device 0: mouse or first finger; 1: second finger

    const ButtonState& key(int code) const { return keys[size_t(code) & 0xFF]; }
    const ButtonState& button(Pad b) const { return pad[size_t(b)]; }

    // Clears pressed and released, keeping what is held: call at the start of each frame
    // before feeding that frame's events.
    void new_frame() {
        auto clear = [](ButtonState& b) { b.pressed = b.released = false; };
        for (auto& k : keys) clear(k);
        for (auto& b : pad) clear(b);
        for (auto& p : pointer) {
            clear(p.left);
            clear(p.right);
        }
    }
    static void press(ButtonState& b) {
        if (!b.held) b.pressed = true;
        b.held = true;
    }
    static void release(ButtonState& b) {
        if (b.held) b.released = true;
        b.held = false;
    }
};

}  // namespace sw
