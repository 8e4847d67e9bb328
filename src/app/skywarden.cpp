// SKY WARDEN: the game in a window. With --pilot the autopilot plays it, for demos and for
// watching its judgement; the keyboard, pad and pointer still work alongside.
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/runs.hpp"
#include "app/window_args.hpp"
#include "app/hall.hpp"
#include "app/hall_boards.hpp"
#include "engine/storage.hpp"
#include "platform/net/curl_client.hpp"

namespace {

// The folder of save.ini and the replays: --save-dir's, else the game's own ("" when none).
std::string game_folder(const std::string& save_dir) {
    if (!save_dir.empty()) return save_dir;
    char* pref = SDL_GetPrefPath("Osprel", "SkyWarden");
    if (!pref) return {};
    std::string dir = pref;
    SDL_free(pref);
    return dir;
}

// --replays and --watch: the folder's and the hall's replays listed, or a hall's run fetched
// to watch. -1 to go on into the window (with the run to watch), else the exit status.
int look_at_replays(sw::app::ReplayOptions& replays, const std::string& save_dir, std::string& error) {
    const std::string folder = game_folder(save_dir);
    const sw::FolderStorage save(folder);
    const sw::hall::Settings hall = sw::hall::settings_for(save, replays.board, replays.name, &error);
    sw::net::CurlClient client;
    if (replays.list) {
        const int code = sw::app::list_stored_replays(folder);
        return hall.on() ? std::max(code, sw::hall::list_boards(client, hall.url, std::cout, std::cerr)) : code;
    }
    if (!hall.on()) {
        std::cerr << "skywarden: --watch needs a hall: --board URL, or board_url in save.ini\n";
        return 2;
    }
    if (!sw::hall::download_run(client, hall.url, replays.watch_id, &replays.watch_bytes, &error)) {
        std::cerr << "skywarden: --watch " << replays.watch_id << ": " << error << "\n";
        return 1;
    }
    replays.watch_label = "run " + replays.watch_id + " of " + hall.url;
    return -1;
}

// A run of so many frames is a benchmark: what it measured.
void report_frames(const sw::app::WindowGame& game) {
    const auto run = game.frame_stats()->whole_run();
    std::printf("renderer %s, %s%s; first frame %.1f ms after start\n", game.renderer_name().c_str(),
                game.vsync_paced() ? "paced by vsync" : "paced by the own clock", game.vsync() ? ", vsync on" : "",
                game.first_frame_ms());
    const char* names[] = {"step", "draw", "present"};
    for (int p = 0; p < 3; ++p)
        std::printf("%s: mean %.3f ms, worst %.3f ms over %d frames\n", names[p], run.phase[p].mean_ms,
                    run.phase[p].worst_ms, run.frames);
}

// The game in its window until it closes: the exit status.
int play(const sw::app::WindowArgs& args, std::string& error) {
    sw::app::WindowGame game(args.window);
    if (game.open(&error)) {
        game.run();
        if (args.window.frames) report_frames(game);
        return 0;
    }
    std::cerr << "skywarden: " << error << "\n";
    if (game.bad_argument()) return 2;
    if (game.no_display()) return 1;  // nowhere to show a message box either
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "SKY WARDEN", error.c_str(), nullptr);
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    sw::app::WindowArgs args;
    std::string error;
    std::vector<std::string> words(argv + 1, argv + argc);
    if (!sw::app::take_replay_options(words, args.window.replays, &error) ||
        !sw::app::parse_window_args(words, args, &error) || !sw::app::load_window_script(args, &error)) {
        std::cerr << "skywarden: " << error << "\n";
        return 2;
    }
    if (args.help) {
        std::cout << sw::app::window_usage() << sw::app::replay_usage();
        return 0;
    }
    if (args.version) {
        std::cout << sw::app::window_version();
        return 0;
    }
    args.window.http = [] { return std::make_unique<sw::net::CurlClient>(); };
    sw::app::ReplayOptions& replays = args.window.replays;
    if (replays.list || !replays.watch_id.empty())
        if (const int code = look_at_replays(replays, args.window.save_dir, error); code >= 0) return code;
    std::unique_ptr<sw::app::PilotDriver> pilot;
    if (args.pilot)
        args.window.before_step = [&pilot](sw::World& w) {
            if (!pilot) pilot = std::make_unique<sw::app::PilotDriver>(w.sprites(), w.frame() + 1);
            pilot->before_step(w);
        };
    const int code = play(args, error);
    SDL_Quit();
    return code;
}
