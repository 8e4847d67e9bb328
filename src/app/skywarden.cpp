// SKY WARDEN: the game in a window.
#include <SDL.h>

#include <iostream>
#include <string>
#include <vector>

#include "app/window_game.hpp"
#include "version.hpp"

namespace {

// The game's own folder, where save.ini and the replays live ("" when there is none).
std::string game_folder() {
    char* pref = SDL_GetPrefPath("Osprel", "SkyWarden");
    if (!pref) return {};
    std::string dir = pref;
    SDL_free(pref);
    return dir;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 1 && args[0] == "--version") {
        std::cout << "skywarden " << sw::game_version << "\n";
        return 0;
    }
    sw::app::WindowOptions opt;
    std::string error;
    if (!sw::app::take_replay_options(args, opt.replays, &error)) {
        std::cerr << "skywarden: " << error << "\n";
        return 2;
    }
    if (!args.empty()) {
        std::cerr << "skywarden: unknown argument '" << args[0] << "'\n";
        return 2;
    }
    if (opt.replays.list) return sw::app::list_stored_replays(game_folder());
    int code = 0;
    {
        sw::app::WindowGame game(opt);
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
