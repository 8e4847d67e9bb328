#include "platform/sdl/screenshot.hpp"

namespace sw::sdl {

headless::FrameHook screenshot_hook(const std::vector<std::pair<uint64_t, std::string>>& shots) {
    if (shots.empty()) return {};
    return [](uint64_t, const World&, const DrawList&, std::string* error) {
        *error = "--screenshot: the renderer is not built yet";
        return false;
    };
}

}  // namespace sw::sdl
