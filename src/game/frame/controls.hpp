// The input sets: which keys and buttons count for which action. Every screen reads its
// input through these, so the sets are defined in this one place, on the ground floor. The
// ship's steering, which reads them, is in player/controls.hpp.
#pragma once
#include "engine/input.hpp"

namespace sw::game {

// Space, Z, face buttons 1-4, pointer left or right button; held.
bool fire_held(const InputState& in);
// The fire set plus X, C, V, both shoulders and both triggers.
bool laser_held(const InputState& in);
bool laser_pressed(const InputState& in);
bool laser_released(const InputState& in);
// Pointer device 0 holds a button while device 1 presses one.
bool second_finger_launch(const InputState& in);
// Space, Enter, Z, X, C, V, P, start, face buttons 1-4, shoulders, triggers; pressed.
bool confirm_pressed(const InputState& in);
// Space, Enter, Z, start, face button 1; pressed.
bool boot_skip_pressed(const InputState& in);
// P, start; pressed.
bool pause_pressed(const InputState& in);
// select, Backspace; pressed.
bool return_pressed(const InputState& in);
// Escape, or the pad's options button; pressed. Opens the options on the title and in the
// pause menu, and goes back out of them.
bool options_pressed(const InputState& in);
// Pointer device 0's left button (the mouse, or the first finger); held.
bool pointer_left_held(const InputState& in);

enum class Dir : uint8_t { up, down, left, right };
// d-pad, arrow keys, or W A S D.
bool dir_held(const InputState& in, Dir d);
bool dir_pressed(const InputState& in, Dir d);
// The release of d-pad or arrow left / right (not A or D) levels the ship's banking.
bool dir_released_arrow_or_pad(const InputState& in, Dir d);

// The direction keys held this frame as a numeric-keypad digit: 7 9 1 3 for the diagonals
// (both keys from the same device family), 8 2 4 6, 0 for none.
int gamecontroller(const InputState& in);

}  // namespace sw::game
