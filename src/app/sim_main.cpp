// skywarden-sim: the headless game, for tests, bots, benchmarks and looking at frames.
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/runs.hpp"
#include "app/screenshots.hpp"
#include "app/sim.hpp"
#include "engine/storage.hpp"
#include "game/frame/save_file.hpp"
#include "version.hpp"

namespace {

// The window's scale mode and turn are no GameState fields: `--set scale_mode=` and
// `--set rotation=` are taken here, and what is still unset comes from save.ini.
bool take_window_settings(sw::app::SimOptions& opt, std::string* error) {
    std::erase_if(opt.sets, [&](const auto& kv) {
        const auto& [k, v] = kv;
        if (k == "scale_mode") {
            if (v != "0" && v != "1") *error = "--set scale_mode takes 0 (integer) or 1 (fit)";
            else opt.scale_mode = sw::scale_mode_of(v == "1" ? 1 : 0);
            return true;
        }
        if (k == "rotation") {
            int r = 0;
            if (!sw::parse_rotation(v, r)) *error = "--set rotation takes 0, 90 or 270";
            else opt.rotation = r;
            return true;
        }
        return false;
    });
    if (!error->empty()) return false;
    if (!opt.save_dir.empty() && (!opt.scale_mode || !opt.rotation)) {
        sw::FolderStorage storage(opt.save_dir);
        const sw::game::SaveFile save(storage, sw::game::SaveFile::Voice::quiet);
        if (!opt.scale_mode) opt.scale_mode = sw::scale_mode_of(save.read("scale_mode"));
        if (!opt.rotation) opt.rotation = sw::rotation_of(save.read("rotation"));
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 1 && args[0] == "--version") {
        std::cout << "skywarden-sim " << sw::game_version << "\n";
        return 0;
    }
    sw::app::SimOptions opt;
    std::string error;
    if (!sw::app::parse_sim_args(args, opt, &error) || !take_window_settings(opt, &error)) {
        std::cerr << "skywarden-sim: " << error << "\n";
        return 2;
    }
    // The pilot is made on the first frame, from the world's own sprite table.
    std::unique_ptr<sw::app::PilotDriver> pilot;
    sw::app::StepHook fly;
    if (opt.pilot)
        fly = [&](sw::World& w) {
            if (!pilot) pilot = std::make_unique<sw::app::PilotDriver>(w.sprites(), opt.seed);
            pilot->before_step(w);
        };
    return sw::app::run_sim(opt, std::cout, std::cerr,
                            sw::app::screenshot_hook(opt.screenshots, opt.window_shots,
                                                     opt.scale_mode.value_or(sw::ScaleMode::integer),
                                                     opt.rotation.value_or(0)),
                            fly);
}
