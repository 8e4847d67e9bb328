// skywarden-sim: the headless game, for tests, bots, benchmarks and looking at frames.
#include <iostream>
#include <string>
#include <vector>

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
    return sw::app::run_sim(opt, std::cout, std::cerr, sw::app::screenshot_hook(opt.screenshots));
}
