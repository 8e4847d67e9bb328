// SKY WARDEN: the game in a window. With --pilot the autopilot plays it, for demos and for
// watching its judgement; the keyboard, pad and pointer still work alongside.
#include <SDL.h>

#include <iostream>
#include <memory>
#include <string>

#include "app/runs.hpp"
#include "app/window_game.hpp"
#include "version.hpp"

namespace {
const char* const usage = R"(usage: skywarden [options]
  --pilot     the autopilot plays, from the boot screen on; keyboard, pad and pointer still work
  --version   print the version and exit
  --help      this text
)";
}  // namespace

int main(int argc, char** argv) {
    sw::app::WindowOptions options;
    std::unique_ptr<sw::app::PilotDriver> pilot;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--version") {
            std::cout << "skywarden " << sw::game_version << "\n";
            return 0;
        }
        if (a == "--help" || a == "-h") {
            std::cout << usage;
            return 0;
        }
        if (a == "--pilot") {
            options.before_step = [&pilot](sw::World& w) {
                if (!pilot) pilot = std::make_unique<sw::app::PilotDriver>(w.sprites(), w.frame() + 1);
                pilot->before_step(w);
            };
        } else {
            std::cerr << "skywarden: unknown argument '" << a << "'\n" << usage;
            return 2;
        }
    }
    int code = 0;
    {
        sw::app::WindowGame game(options);
        std::string error;
        if (!game.open(&error)) {
            std::cerr << "skywarden: " << error << "\n";
            SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "SKY WARDEN", error.c_str(), nullptr);
            code = 1;
        } else {
            game.run();
        }
    }
    SDL_Quit();
    return code;
}
