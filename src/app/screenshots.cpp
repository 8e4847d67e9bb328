#include "app/screenshots.hpp"

#include <SDL.h>

#include <map>
#include <memory>

#include "art/art.hpp"
#include "platform/sdl/screenshot.hpp"

namespace sw::app {

FrameHook screenshot_hook(const std::vector<std::pair<uint64_t, std::string>>& shots,
                          const std::vector<WindowShot>& window_shots, ScaleMode mode, int rotation) {
    if (shots.empty() && window_shots.empty()) return {};
    struct State {
        std::multimap<uint64_t, std::string> shots;
        std::multimap<uint64_t, WindowShot> window_shots;
        ScaleMode mode;
        int rotation;
        std::unique_ptr<sdl::OffscreenRenderer> out;  // made on first use: the art is drawn once
    };
    auto st = std::make_shared<State>();
    for (const auto& s : shots) st->shots.emplace(s.first, s.second);
    for (const auto& s : window_shots) st->window_shots.emplace(s.frame, s);
    st->mode = mode;
    st->rotation = rotation;
    return [st](uint64_t frame, const World& w, const DrawList& list, std::string* error) {
        const auto [from, to] = st->shots.equal_range(frame);
        const auto [wfrom, wto] = st->window_shots.equal_range(frame);
        // Frames between shots are drawn only when the game captures one for later.
        if (from == to && wfrom == wto && !w.scene.capture_requested) return true;
        if (!st->out) {
            st->out = std::make_unique<sdl::OffscreenRenderer>(art::build_art());
            if (!st->out->ok()) {
                *error = "--screenshot: " + st->out->error();
                return false;
            }
        }
        // The hook stands in for the window's renderer, so it answers the capture request as the
        // window does; the world itself is not const in the sim, only this view of it.
        const Image img = st->out->render(const_cast<Scene&>(w.scene), list);
        if (img.pixels.empty()) {
            *error = std::string("--screenshot: cannot read the frame: ") + SDL_GetError();
            return false;
        }
        for (auto it = from; it != to; ++it)
            if (!write_png(it->second, img)) {
                *error = "--screenshot: cannot write '" + it->second + "'";
                return false;
            }
        for (auto it = wfrom; it != wto; ++it) {
            const WindowShot& shot = it->second;
            std::string why;
            const Image pic = sdl::window_picture(img, shot.w, shot.h, st->mode, st->rotation, &why);
            if (pic.pixels.empty()) {
                *error = "--window-shot: " + why;
                return false;
            }
            if (!write_png(shot.file, pic)) {
                *error = "--window-shot: cannot write '" + shot.file + "'";
                return false;
            }
        }
        return true;
    };
}

}  // namespace sw::app
