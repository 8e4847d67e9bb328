/*
 * Turns one frame's InputState into the game's actions and directions. Each action is a set of
 * keys, pad buttons and sometimes pointer buttons, and holds as soon as one member of the set
 * matches. The helpers take the set and the state to test separately, so the held, pressed and
 * released forms of an action share one list. Nothing is kept between calls.
 */
#include "game/frame/controls.hpp"

#include <initializer_list>

namespace sw::game {

namespace {

using Member = bool (*)(const ButtonState&);
// Passed as Member, these choose which flag of a button a set is tested for.
constexpr bool is_held(const ButtonState& b) { return b.held; }
constexpr bool is_pressed(const ButtonState& b) { return b.pressed; }
constexpr bool is_released(const ButtonState& b) { return b.released; }

bool any_key(const InputState& in, std::initializer_list<int> keys, Member m) {
    for (int k : keys)
        if (m(in.key(k))) return true;
    return false;
}

bool any_pad(const InputState& in, std::initializer_list<Pad> buttons, Member m) {
    for (Pad b : buttons)
        if (m(in.button(b))) return true;
    return false;
}

// The device indexes the pointer array directly with no range check, so pass only a slot that
// exists.
bool pointer_any(const InputState& in, int device, Member m) {
    const PointerState& p = in.pointer[size_t(device)];
    return m(p.left) || m(p.right);
}

constexpr std::initializer_list<Pad> faces = {Pad::face1, Pad::face2, Pad::face3, Pad::face4};
constexpr std::initializer_list<Pad> shoulders_faces = {Pad::face1, Pad::face2, Pad::face3, Pad::face4,
                                                        Pad::lb,    Pad::lt,    Pad::rb,    Pad::rt};

bool fire_set(const InputState& in, Member m) {
    return any_key(in, {vk::space, vk::z}, m) || any_pad(in, faces, m) || pointer_any(in, 0, m);
}

// Contains all of fire_set, so holding Space makes both fire_held and laser_held true.
bool laser_set(const InputState& in, Member m) {
    return any_key(in, {vk::space, vk::z, vk::x, vk::c, vk::v}, m) || any_pad(in, shoulders_faces, m) ||
           pointer_any(in, 0, m);
}

struct DirKeys {
    Pad pad;
    int arrow;
    int letter;
};
constexpr DirKeys dir_keys(Dir d) {
    switch (d) {
        case Dir::up: return {Pad::up, vk::up, vk::w};
        case Dir::down: return {Pad::down, vk::down, vk::s};
        case Dir::left: return {Pad::left, vk::left, vk::a};
        case Dir::right: return {Pad::right, vk::right, vk::d};
    }
    // Reached only by a value outside the enumerators, which then reads as up.
    return {Pad::up, vk::up, vk::w};
}

}  // namespace

bool fire_held(const InputState& in) { return fire_set(in, is_held); }
bool laser_held(const InputState& in) { return laser_set(in, is_held); }
bool laser_pressed(const InputState& in) { return laser_set(in, is_pressed); }
// True when one member is released, even if another is still held: letting go of X while Space
// stays down counts.
bool laser_released(const InputState& in) { return laser_set(in, is_released); }

// The first device must be held and the second newly pressed, so one pointer alone cannot launch.
bool second_finger_launch(const InputState& in) {
    return pointer_any(in, 0, is_held) && pointer_any(in, 1, is_pressed);
}

// Enter confirms as Space does, in the menus and on the boot banner.
bool confirm_pressed(const InputState& in) {
    return any_key(in, {vk::space, vk::enter, vk::z, vk::x, vk::c, vk::v, vk::p}, is_pressed) ||
           any_pad(in, shoulders_faces, is_pressed) || in.button(Pad::start).pressed;
}

bool boot_skip_pressed(const InputState& in) {
    return any_key(in, {vk::space, vk::enter, vk::z}, is_pressed) || in.button(Pad::start).pressed ||
           in.button(Pad::face1).pressed;
}

// P and start are in the confirm set too, so one press satisfies both tests in the same frame.
bool pause_pressed(const InputState& in) { return in.key(vk::p).pressed || in.button(Pad::start).pressed; }

bool return_pressed(const InputState& in) {
    return in.key(vk::backspace).pressed || in.button(Pad::select).pressed;
}

bool options_pressed(const InputState& in) {
    return in.key(vk::escape).pressed || in.button(Pad::options).pressed;
}

bool pointer_left_held(const InputState& in) { return in.pointer[0].left.held; }

// One source is enough, and the three are not compared with each other.
bool dir_held(const InputState& in, Dir d) {
    const DirKeys k = dir_keys(d);
    return in.button(k.pad).held || in.key(k.arrow).held || in.key(k.letter).held;
}

bool dir_pressed(const InputState& in, Dir d) {
    const DirKeys k = dir_keys(d);
    return in.button(k.pad).pressed || in.key(k.arrow).pressed || in.key(k.letter).pressed;
}

bool dir_released_arrow_or_pad(const InputState& in, Dir d) {
    const DirKeys k = dir_keys(d);
    return in.button(k.pad).released || in.key(k.arrow).released;
}

int gamecontroller(const InputState& in) {
    // A diagonal needs both of its keys from one family: pad with pad, arrow with arrow,
    // letter with letter.
    auto pair = [&](Dir a, Dir b) {
        const DirKeys ka = dir_keys(a), kb = dir_keys(b);
        return (in.button(ka.pad).held && in.button(kb.pad).held) || (in.key(ka.arrow).held && in.key(kb.arrow).held) ||
               (in.key(ka.letter).held && in.key(kb.letter).held);
    };
    // Diagonals come first because their keys also pass the single tests below: up and left arrows
    // would otherwise give 8 instead of 7.
    if (pair(Dir::up, Dir::left)) return 7;
    if (pair(Dir::up, Dir::right)) return 9;
    if (pair(Dir::down, Dir::left)) return 1;
    if (pair(Dir::down, Dir::right)) return 3;
    // Reached when no pair matched, so the order decides: arrow up with letter A gives 8, and left
    // with right gives 4.
    if (dir_held(in, Dir::up)) return 8;
    if (dir_held(in, Dir::down)) return 2;
    if (dir_held(in, Dir::left)) return 4;
    if (dir_held(in, Dir::right)) return 6;
    return 0;
}

}  // namespace sw::game
