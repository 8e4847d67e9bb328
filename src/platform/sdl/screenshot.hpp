// Screenshots of headless frames through the real renderer (SDL's software renderer, so the
// picture is the same on every machine).
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/headless/sim.hpp"

namespace sw::sdl {

// A frame hook that writes the listed frames as PNG files.
headless::FrameHook screenshot_hook(const std::vector<std::pair<uint64_t, std::string>>& shots);

}  // namespace sw::sdl
