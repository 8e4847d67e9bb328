// SKY WARDEN. Until the window is built, this runs the game headless from the boot.
#include <iostream>
#include <string>
#include <vector>

#include "platform/headless/sim.hpp"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    sw::headless::SimOptions opt;
    std::string error;
    if (!sw::headless::parse_sim_args(args, opt, &error)) {
        std::cerr << "skywarden: " << error << "\n";
        return 2;
    }
    opt.dump_every = opt.dump_every ? opt.dump_every : 60;
    return sw::headless::run_sim(opt, std::cout, std::cerr);
}
