// Screenshots of the sim's frames: the listed frames written as 240 x 400 PNG files through the
// window's renderer drawing into memory, and window shots as a window of a given size shows them.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "app/sim.hpp"

namespace sw::app {

// A frame hook that writes the listed frames as PNG files, and the window shots as the window
// would show them. It also serves the game's capture requests as the window does (clearing the
// request, setting has_capture), so a screenshot of a paused frame shows the frozen image.
FrameHook screenshot_hook(const std::vector<std::pair<uint64_t, std::string>>& shots,
                          const std::vector<WindowShot>& window_shots = {}, ScaleMode mode = ScaleMode::integer,
                          int rotation = 0);

}  // namespace sw::app
