// Every input device at once, turned into the game's InputState: keyboard, gamepad slot 0
// (SDL_GameController, hot-plugged), mouse, and two touch fingers.
//
// SDL events arrive whenever the display loop polls; the game steps at its own fixed rate.
// Events are queued as they come and applied at the start of the next game step, in order, so a
// press and a release that both come between two steps read as pressed and released in that
// one step.
#pragma once
#include <SDL.h>

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/input.hpp"
#include "engine/letterbox.hpp"

namespace sw::sdl {

// Keys are read by their place on the keyboard (the scancode), so the game's keys stay under
// the same fingers on any layout: each place gives the code of the key at that place on a US
// keyboard (the place of W gives 87 on an AZERTY keyboard, where it prints Z). -1 for a key the
// game doesn't know.
int place_code(SDL_Scancode key);
// The place of a code, or SDL_SCANCODE_UNKNOWN.
SDL_Scancode place_of(int code);
// What the player's own keyboard prints on the key at a place, in capitals ("?" when unknown).
std::string key_name_at(int code);

// Which key or pad button gives each of the game's codes. A binding gives `code` to the key at
// `place`, and the key that gave it takes that key's old code: the jobs of two keys swap, so
// none is lost. Later bindings swap on from there.
struct Binding {
    int code;
    int place;
};

// Triggers count as pressed past half their travel (SDL reports 0..32767).
constexpr int trigger_threshold = 16384;

class InputDevices {
public:
    // Opens the first game controller already connected, if any.
    InputDevices();
    ~InputDevices();
    InputDevices(const InputDevices&) = delete;
    InputDevices& operator=(const InputDevices&) = delete;

    // Where the view sits in the window (window coordinates, as SDL reports the mouse), for
    // mapping pointer positions into view pixels.
    void set_view_box(const Letterbox& box, int window_w, int window_h) {
        box_ = box;
        window_w_ = window_w;
        window_h_ = window_h;
    }

    // Takes the events that concern input (keys, pad, mouse, touch, device changes); false for
    // anything else.
    bool handle(const SDL_Event& e);
    // Releases everything held (the window lost focus: its key-ups will never come).
    void release_all();
    // The keys' and the pad buttons' jobs: the places as they are, then each binding in turn.
    void bind(std::span<const Binding> keys, std::span<const Binding> pad);
    // While set, every key and button gives the code of its own place, whatever is bound (the
    // options screen waiting for a key to bind sees the key itself). Call release_all() with
    // it: a key held across the change would be let go under another code.
    void set_unbound(bool unbound) { unbound_ = unbound; }

    // One game step's input: new_frame(), then every event queued since the last step.
    void apply(InputState& in);

    // The open controller's instance id, or -1.
    SDL_JoystickID pad_instance() const { return pad_id_; }
    bool pad_open() const { return pad_ != nullptr; }

private:
    enum class Op : uint8_t { key_down, key_up, pad_down, pad_up, pad_state, stick_x, stick_y, move, down, up, clear };
    struct Event {
        Op op;
        int index = 0;  // key code, pad button, pointer device
        bool right = false;
        float a = 0, b = 0;
    };

    void open_pad(int device_index);
    void close_pad();
    void open_any_pad(SDL_JoystickID except);
    void pad_button(int button, bool down);
    void trigger(bool left, int value);
    void pointer(int device, double window_x, double window_y);
    void finger_at(int slot, float x, float y);
    int finger_slot(SDL_FingerID id) const;

    int key_code(SDL_Scancode sc) const;
    int pad_code(int slot) const;

    std::vector<Event> queue_;
    std::array<int16_t, SDL_NUM_SCANCODES> keys_{};  // the code each place gives while bound
    std::array<int8_t, size_t(Pad::count)> pads_{};  // the slot each button's own slot gives
    bool unbound_ = false;
    SDL_GameController* pad_ = nullptr;
    SDL_JoystickID pad_id_ = -1;
    bool trigger_held_[2] = {false, false};
    // The fingers on pointer devices 0 and 1 (0 when free).
    SDL_FingerID fingers_[2] = {0, 0};
    bool finger_used_[2] = {false, false};
    Letterbox box_ = Letterbox::fit(240, 400);
    int window_w_ = 240, window_h_ = 400;
};

}  // namespace sw::sdl
