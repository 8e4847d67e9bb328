// skywarden-sim: the headless game, for tests, bots, benchmarks and looking at frames.
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/runs.hpp"
#include "app/screenshots.hpp"
#include "app/sim.hpp"
#include "version.hpp"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 1 && args[0] == "--version") {
        std::cout << "skywarden-sim " << sw::game_version << "\n";
        return 0;
    }
    sw::app::SimOptions opt;
    std::string error;
    if (!sw::app::parse_sim_args(args, opt, &error)) {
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
    return sw::app::run_sim(opt, std::cout, std::cerr, sw::app::screenshot_hook(opt.screenshots), fly);
}
