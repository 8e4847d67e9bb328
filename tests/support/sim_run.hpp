// The sim run in the test's own process, as its command line would run it.
#pragma once
#include <sstream>
#include <string>
#include <vector>

#include "app/sim.hpp"

namespace sw::test {

struct SimRun {
    int code;
    std::string out, err;
};

inline SimRun run_sim(const std::vector<std::string>& args) {
    app::SimOptions opt;
    std::string error;
    if (!app::parse_sim_args(args, opt, &error)) return {2, "", error};
    std::ostringstream out, err;
    const int code = app::run_sim(opt, out, err);
    return {code, out.str(), err.str()};
}

}  // namespace sw::test
