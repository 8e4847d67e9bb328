// skywarden-sim --pilot: the real binary hands the controls to the autopilot, which plays.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/processes.hpp"
#include "support/temp_folder.hpp"

namespace {

// The score in the dump line the sim printed, or -1 without one.
double score_printed(const std::string& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    const std::string s = text.str();
    const size_t at = s.find("\"score\":");
    return at == std::string::npos ? -1 : std::strtod(s.c_str() + at + 8, nullptr);
}

TEST(SimPilot, TheAutopilotPlaysWhereNobodyElseWould) {
    const sw::test::TempFolder dir("pilot");
    const std::string out = dir.file("run.jsonl");
    for (bool pilot : {false, true}) {
        SCOPED_TRACE(pilot ? "with --pilot" : "without");
        std::vector<std::string> args = {SKYWARDEN_SIM, "--room", "rm_stage01", "--frames", "1200", "--dump-at", "1200"};
        if (pilot) args.push_back("--pilot");
        const pid_t p = sw::test::spawn(args, out);
        ASSERT_GT(p, 0);
        ASSERT_EQ(sw::test::wait_exit(p), 0);
        if (pilot) EXPECT_GT(score_printed(out), 0) << "20 seconds of area 1 and nothing shot down";
        else EXPECT_EQ(score_printed(out), 0);
    }
}

}  // namespace
