/*
 * Turns SDL events into queued input operations and plays them into the game's InputState one step
 * at a time. handle() translates each event as it arrives: scancodes and pad buttons go through
 * the binding tables, and mouse and finger positions through the view box. The queue holds the
 * results in order of arrival until apply() carries them out and empties it. Trigger and finger
 * flags are updated at once in handle(), ahead of the queue, because they decide what the next
 * event means. One controller is open at a time, and its instance id filters out events from the
 * others.
 */
#include "platform/sdl/input.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <numeric>

namespace sw::sdl {

namespace {

// The US keyboard's code of each place the game reads.
struct Place {
    SDL_Scancode sc;
    int code;
};
// Places outside the letter, digit and keypad digit runs that place_code() works out by
// arithmetic. Both Enter keys share a code, so code to place is not one to one.
constexpr Place places[] = {
    {SDL_SCANCODE_BACKSPACE, vk::backspace}, {SDL_SCANCODE_TAB, vk::tab},       {SDL_SCANCODE_RETURN, vk::enter},
    {SDL_SCANCODE_KP_ENTER, vk::enter},      {SDL_SCANCODE_ESCAPE, vk::escape}, {SDL_SCANCODE_SPACE, vk::space},
    {SDL_SCANCODE_LEFT, vk::left},           {SDL_SCANCODE_UP, vk::up},         {SDL_SCANCODE_RIGHT, vk::right},
    {SDL_SCANCODE_DOWN, vk::down},           {SDL_SCANCODE_F11, vk::f11},       {SDL_SCANCODE_LSHIFT, 160},
    {SDL_SCANCODE_RSHIFT, 161},              {SDL_SCANCODE_LCTRL, 162},         {SDL_SCANCODE_RCTRL, 163},
    {SDL_SCANCODE_LALT, 164},                {SDL_SCANCODE_RALT, 165},          {SDL_SCANCODE_SEMICOLON, 186},
    {SDL_SCANCODE_EQUALS, 187},              {SDL_SCANCODE_COMMA, 188},         {SDL_SCANCODE_MINUS, 189},
    {SDL_SCANCODE_PERIOD, 190},              {SDL_SCANCODE_SLASH, 191},         {SDL_SCANCODE_GRAVE, 192},
    {SDL_SCANCODE_LEFTBRACKET, 219},         {SDL_SCANCODE_BACKSLASH, 220},     {SDL_SCANCODE_RIGHTBRACKET, 221},
    {SDL_SCANCODE_APOSTROPHE, 222},          {SDL_SCANCODE_NONUSBACKSLASH, 226},
};

}  // namespace

// The runs rely on SDL numbering A to Z and 1 to 9 without gaps: W is 22 after A, so it gives 65 +
// 22 = 87. SDL puts 0 after 9, not before 1, so both zeros need a line of their own.
int place_code(SDL_Scancode key) {
    if (key >= SDL_SCANCODE_A && key <= SDL_SCANCODE_Z) return int(key - SDL_SCANCODE_A) + 'A';
    if (key >= SDL_SCANCODE_1 && key <= SDL_SCANCODE_9) return int(key - SDL_SCANCODE_1) + '1';
    if (key == SDL_SCANCODE_0) return '0';
    if (key >= SDL_SCANCODE_KP_1 && key <= SDL_SCANCODE_KP_9) return int(key - SDL_SCANCODE_KP_1) + 97;
    if (key == SDL_SCANCODE_KP_0) return 96;
    for (const Place& p : places)
        if (p.sc == key) return p.code;
    return -1;
}

// Searches place_code() backwards, lowest scancode first, so the two directions can't disagree. A
// code of -1 ends as SDL_SCANCODE_UNKNOWN too, since scancode 0 is that value and has no code.
SDL_Scancode place_of(int code) {
    // The main Enter is the place of its code; the keypad's gives it too.
    for (int sc = 0; sc < SDL_NUM_SCANCODES; ++sc)
        if (place_code(SDL_Scancode(sc)) == code) return SDL_Scancode(sc);
    return SDL_SCANCODE_UNKNOWN;
}

std::string key_name_at(int code) {
    const SDL_Scancode sc = place_of(code);
    // Going through the keycode brings in the player's current layout; the scancode alone would
    // only name the US key.
    const char* name = sc == SDL_SCANCODE_UNKNOWN ? "" : SDL_GetKeyName(SDL_GetKeyFromScancode(sc));
    std::string out;
    // The menu font has capitals, digits and punctuation: a letter it lacks shows as '?'.
    for (const char* c = name; *c; ++c) {
        const auto u = static_cast<unsigned char>(*c);
        if (u >= 0x80) {
            // SDL's names are UTF-8. The lead byte of a longer character adds the '?' and its
            // continuation bytes add nothing, so a two-byte letter shows as one '?', not two.
            if ((u & 0xC0) != 0x80) out += '?';
            continue;
        }
        out += char(std::toupper(u));
    }
    return out.empty() ? "?" : out;
}

namespace {

// Gives the button's own slot before any binding. The -1 for a button without a slot passes
// through pad_code() and is dropped in pad_button().
int pad_of(Uint8 button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A: return int(Pad::face1);
        case SDL_CONTROLLER_BUTTON_B: return int(Pad::face2);
        case SDL_CONTROLLER_BUTTON_X: return int(Pad::face3);
        case SDL_CONTROLLER_BUTTON_Y: return int(Pad::face4);
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return int(Pad::lb);
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return int(Pad::rb);
        case SDL_CONTROLLER_BUTTON_BACK: return int(Pad::select);
        case SDL_CONTROLLER_BUTTON_START: return int(Pad::start);
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return int(Pad::up);
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return int(Pad::down);
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return int(Pad::left);
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return int(Pad::right);
        case SDL_CONTROLLER_BUTTON_GUIDE:
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return int(Pad::options);
        default: return -1;
    }
}

// The negative side reaches one further than the positive: -32768 / 32767 is just below -1, which
// the clamp brings back to -1.
float stick_value(Sint16 v) { return std::clamp(float(v) / 32767.0f, -1.0f, 1.0f); }

}  // namespace

InputDevices::InputDevices() {
    // The tables must be filled before use: with no bindings, every place and slot gives its own
    // code.
    bind({}, {});
    // No joystick has the instance id -1, so none is passed over.
    open_any_pad(-1);
}

// Both tables start again from the plain places, so bindings from an earlier call don't linger. A
// key held across the call is released under its new code, as with set_unbound().
void InputDevices::bind(std::span<const Binding> keys, std::span<const Binding> pad) {
    for (int sc = 0; sc < SDL_NUM_SCANCODES; ++sc) keys_[size_t(sc)] = int16_t(place_code(SDL_Scancode(sc)));
    std::iota(pads_.begin(), pads_.end(), int8_t(0));
    // Each binding swaps two entries: the place asked for and the one that gave the code.
    for (const Binding& b : keys) {
        const SDL_Scancode to = place_of(b.place);
        if (to == SDL_SCANCODE_UNKNOWN) continue;
        for (int sc = 0; sc < SDL_NUM_SCANCODES; ++sc)
            if (keys_[size_t(sc)] == b.code) {
                std::swap(keys_[size_t(sc)], keys_[size_t(to)]);
                break;
            }
    }
    for (const Binding& b : pad) {
        if (b.place < 0 || b.place >= int(Pad::count) || b.code < 0 || b.code >= int(Pad::count)) continue;
        // The search can't miss: pads_ starts as every slot once and is only ever swapped, and
        // b.code was checked to be in range.
        const auto from = std::find(pads_.begin(), pads_.end(), int8_t(b.code));
        std::swap(*from, pads_[size_t(b.place)]);
    }
}

int InputDevices::key_code(SDL_Scancode sc) const {
    if (sc < 0 || sc >= SDL_NUM_SCANCODES) return -1;
    return unbound_ ? place_code(sc) : keys_[size_t(sc)];
}

int InputDevices::pad_code(int slot) const {
    if (slot < 0) return -1;
    return unbound_ ? slot : pads_[size_t(slot)];
}

InputDevices::~InputDevices() {
    if (pad_) SDL_GameControllerClose(pad_);
}

void InputDevices::open_pad(int device_index) {
    // SDL also announces controllers that were connected at the start, so one opened by the
    // constructor comes here again and is ignored.
    if (pad_ || !SDL_IsGameController(device_index)) return;
    pad_ = SDL_GameControllerOpen(device_index);
    if (!pad_) return;
    pad_id_ = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad_));
    trigger_held_[0] = trigger_held_[1] = false;
    // The 1 marks a pad as connected. apply() also releases all pad buttons and centres the stick
    // on this event, so a new pad starts from rest.
    queue_.push_back({Op::pad_state, 0, false, 1, 0});
}

void InputDevices::close_pad() {
    if (!pad_) return;
    SDL_GameControllerClose(pad_);
    pad_ = nullptr;
    pad_id_ = -1;
    trigger_held_[0] = trigger_held_[1] = false;
    queue_.push_back({Op::pad_state, 0, false, 0, 0});
}

void InputDevices::open_any_pad(SDL_JoystickID except) {
    const int n = SDL_NumJoysticks();
    // A controller that fails to open leaves pad_ null, and the loop tries the next.
    for (int i = 0; i < n && !pad_; ++i)
        if (SDL_JoystickGetDeviceInstanceID(i) != except) open_pad(i);
}

void InputDevices::pad_button(int button, bool down) {
    const int code = pad_code(button);
    if (code >= 0) queue_.push_back({down ? Op::pad_down : Op::pad_up, code});
}

// SDL reports every small movement, but only crossing the threshold counts. Values 10000, 17000,
// 20000, 16384 queue one press at 17000 and one release at 16384, since the threshold itself is
// not past it.
void InputDevices::trigger(bool left, int value) {
    bool& held = trigger_held_[left ? 0 : 1];
    const bool now = value > trigger_threshold;
    if (now == held) return;
    held = now;
    pad_button(int(left ? Pad::lt : Pad::rt), now);
}

void InputDevices::pointer(int device, double window_x, double window_y) {
    double vx = 0, vy = 0;
    // Mapped with the box in force when the event arrives; a later set_view_box() doesn't move
    // positions already queued.
    box_.to_view(window_x, window_y, vx, vy);
    queue_.push_back({Op::move, device, false, float(vx), float(vy)});
}

// A finger lands on the nearest whole window pixel, as the mouse does: no play hangs on less, and
// a replay keeps a drag's positions as whole pixels over the window's scale, in a few bits a step.
void InputDevices::finger_at(int slot, float x, float y) {
    // SDL gives finger positions as fractions of the window: 0.26 across a width of 240 is 62.4,
    // which becomes 62.
    pointer(slot, std::round(double(x) * window_w_), std::round(double(y) * window_h_));
}

int InputDevices::finger_slot(SDL_FingerID id) const {
    // A lifted finger's id stays in fingers_, so only the used flag tells whether the slot is
    // taken.
    for (int i = 0; i < 2; ++i)
        if (finger_used_[i] && fingers_[i] == id) return i;
    return -1;
}

bool InputDevices::handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // A held key's repeats are taken but not queued, so only the first key-down is a
            // press.
            if (e.key.repeat) return true;
            const int k = key_code(e.key.keysym.scancode);
            if (k >= 0) queue_.push_back({e.type == SDL_KEYDOWN ? Op::key_down : Op::key_up, k});
            return true;
        }
        case SDL_CONTROLLERDEVICEADDED:
            // For an added device SDL's `which` is a device index; in the other controller events
            // it is an instance id.
            open_pad(e.cdevice.which);
            return true;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (pad_ && e.cdevice.which == pad_id_) {
                // Closing comes first because open_pad() does nothing while a pad is open. The
                // queue then holds the disconnection before any new connection, so apply() ends
                // with the replacement connected.
                close_pad();
                open_any_pad(e.cdevice.which);
            }
            return true;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (pad_ && e.cbutton.which == pad_id_) pad_button(pad_of(e.cbutton.button), e.type == SDL_CONTROLLERBUTTONDOWN);
            return true;
        case SDL_CONTROLLERAXISMOTION:
            if (!pad_ || e.caxis.which != pad_id_) return true;
            switch (e.caxis.axis) {
                case SDL_CONTROLLER_AXIS_LEFTX: queue_.push_back({Op::stick_x, 0, false, stick_value(e.caxis.value)}); break;
                case SDL_CONTROLLER_AXIS_LEFTY: queue_.push_back({Op::stick_y, 0, false, stick_value(e.caxis.value)}); break;
                case SDL_CONTROLLER_AXIS_TRIGGERLEFT: trigger(true, e.caxis.value); break;
                case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: trigger(false, e.caxis.value); break;
                default: break;
            }
            return true;
        // Touches also arrive as mouse events marked SDL_TOUCH_MOUSEID; the finger events
        // already count, so those copies are dropped.
        case SDL_MOUSEMOTION:
            if (e.motion.which != SDL_TOUCH_MOUSEID) pointer(0, e.motion.x, e.motion.y);
            return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID) return true;
            if (e.button.button != SDL_BUTTON_LEFT && e.button.button != SDL_BUTTON_RIGHT) return true;
            // The position is queued ahead of the button, so the press or release happens where
            // the pointer is now. The mouse shares device 0 with the first finger.
            pointer(0, e.button.x, e.button.y);
            queue_.push_back({e.type == SDL_MOUSEBUTTONDOWN ? Op::down : Op::up, 0, e.button.button == SDL_BUTTON_RIGHT});
            return true;
        case SDL_FINGERDOWN: {
            int slot = finger_slot(e.tfinger.fingerId);
            if (slot < 0) slot = !finger_used_[0] ? 0 : !finger_used_[1] ? 1 : -1;
            if (slot < 0) return true;  // a third finger plays no part
            finger_used_[slot] = true;
            fingers_[slot] = e.tfinger.fingerId;
            finger_at(slot, e.tfinger.x, e.tfinger.y);
            queue_.push_back({Op::down, slot});
            return true;
        }
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const int slot = finger_slot(e.tfinger.fingerId);
            if (slot < 0) return true;
            finger_at(slot, e.tfinger.x, e.tfinger.y);
            if (e.type == SDL_FINGERUP) {
                queue_.push_back({Op::up, slot});
                // The slot is free for a new finger at once, even before apply(); queue order
                // keeps the old finger's release ahead of the new one's press.
                finger_used_[slot] = false;
            }
            return true;
        }
        default: return false;
    }
}

// The releases wait for the next apply(), after events already queued, while the flags clear now.
// A finger still down is ignored until it lands again, and a trigger still past the threshold
// counts as a new press at its next movement.
void InputDevices::release_all() {
    queue_.push_back({Op::clear});
    finger_used_[0] = finger_used_[1] = false;
    trigger_held_[0] = trigger_held_[1] = false;
}

void InputDevices::apply(InputState& in) {
    in.new_frame();
    for (const Event& e : queue_) {
        switch (e.op) {
            // The mask keeps the index below 256.
            case Op::key_down: InputState::press(in.keys[size_t(e.index) & 0xFF]); break;
            case Op::key_up: InputState::release(in.keys[size_t(e.index) & 0xFF]); break;
            case Op::pad_down: InputState::press(in.pad[size_t(e.index)]); break;
            case Op::pad_up: InputState::release(in.pad[size_t(e.index)]); break;
            case Op::pad_state:
                // A pad that goes lets go of everything it held.
                for (ButtonState& b : in.pad) InputState::release(b);
                in.stick_x = in.stick_y = 0;
                in.pad_connected = e.a != 0;
                break;
            case Op::stick_x: in.stick_x = e.a; break;
            case Op::stick_y: in.stick_y = e.a; break;
            case Op::move:
                in.pointer[size_t(e.index)].x = e.a;
                in.pointer[size_t(e.index)].y = e.b;
                break;
            case Op::down:
            case Op::up: {
                PointerState& p = in.pointer[size_t(e.index)];
                // Fingers leave `right` false, so a touch acts as the left button.
                ButtonState& b = e.right ? p.right : p.left;
                e.op == Op::down ? InputState::press(b) : InputState::release(b);
                break;
            }
            case Op::clear:
                for (ButtonState& b : in.keys) InputState::release(b);
                for (ButtonState& b : in.pad) InputState::release(b);
                for (PointerState& p : in.pointer) {
                    InputState::release(p.left);
                    InputState::release(p.right);
                }
                break;
        }
    }
    // Each event counts in one step only: a second step before new events arrive sees just
    // new_frame().
    queue_.clear();
}

}  // namespace sw::sdl
