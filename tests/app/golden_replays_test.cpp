// The golden runs of tests/replays: recorded runs that must go on playing out exactly as they
// did. One that parts from the game names the step; a change that alters a run on purpose
// records them again with scripts/rerecord.sh and says so in its commit.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/replay_shelf.hpp"
#include "support/sim_run.hpp"

namespace sw {
namespace {

namespace fs = std::filesystem;

// The "# expect: key=value ..." facts of an input script.
std::vector<std::pair<std::string, std::string>> expectations(const fs::path& script) {
    std::ifstream in(script);
    std::vector<std::pair<std::string, std::string>> out;
    for (std::string line; std::getline(in, line);) {
        if (!line.starts_with("# expect:")) continue;
        std::istringstream words(line.substr(9));
        for (std::string w; words >> w;)
            if (const size_t eq = w.find('='); eq != std::string::npos) out.emplace_back(w.substr(0, eq), w.substr(eq + 1));
    }
    return out;
}

TEST(GoldenRuns, EveryRecordedRunStillPlaysOutAsRecorded) {
    const fs::path dir = fs::path(SKYWARDEN_SOURCE_DIR) / "tests" / "replays";
    int runs = 0;
    for (const fs::directory_entry& e : fs::directory_iterator(dir)) {
        if (e.path().extension() != ".txt") continue;
        ++runs;
        const fs::path file = fs::path(e.path()).replace_extension(".swr");
        SCOPED_TRACE(file.filename().string());
        replay::Replay r;
        std::string error;
        ASSERT_TRUE(replay::load_file(file.string(), &r, &error)) << error << " (scripts/rerecord.sh makes it)";
        for (const auto& [key, value] : expectations(e.path())) EXPECT_EQ(r.get(key), value) << key;
        const test::SimRun v = test::run_sim({"--replay", file.string(), "--verify"});
        EXPECT_EQ(v.code, 0) << v.out << v.err
                             << "the game no longer plays this run as recorded; if the change means it, run "
                                "scripts/rerecord.sh and say so in the commit";
    }
    EXPECT_GT(runs, 0) << "no golden runs in " << dir;
}

}  // namespace
}  // namespace sw
