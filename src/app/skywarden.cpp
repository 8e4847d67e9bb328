// SKY WARDEN: the game in a window.
#include <SDL.h>

#include <iostream>
#include <string>

#include "app/window_game.hpp"
#include "version.hpp"

int main(int argc, char** argv) {
    if (argc == 2 && std::string(argv[1]) == "--version") {
        std::cout << "skywarden " << sw::game_version << "\n";
        return 0;
    }
    int code = 0;
    {
        sw::app::WindowGame game;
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
