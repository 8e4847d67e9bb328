// SKY WARDEN: the game in a window.
#include <SDL.h>

#include <iostream>
#include <string>
#include <vector>

#include "app/window_args.hpp"

int main(int argc, char** argv) {
    sw::app::WindowArgs args;
    std::string error;
    if (!sw::app::parse_window_args(std::vector<std::string>(argv + 1, argv + argc), args, &error) ||
        !sw::app::load_window_script(args, &error)) {
        std::cerr << "skywarden: " << error << "\n";
        return 2;
    }
    if (args.help) {
        std::cout << sw::app::window_usage();
        return 0;
    }
    if (args.version) {
        std::cout << sw::app::window_version();
        return 0;
    }
    int code = 0;
    {
        sw::sdl::WindowGame game(args.window);
        if (!game.open(&error)) {
            std::cerr << "skywarden: " << error << "\n";
            if (game.bad_argument()) {
                code = 2;
            } else {
                SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "SKY WARDEN", error.c_str(), nullptr);
                code = 1;
            }
        } else {
            game.run();
        }
    }
    SDL_Quit();
    return code;
}
