// The whole game soaked with the autopilot: every area on every difficulty and the caravan,
// a few seeds each, checked frame by frame (finite positions and speeds, a bounded population)
// and at the end (the run finished or ended in a game over within its budget, the same final
// state when played again). scripts/soak.sh runs the same for hours under the sanitizers.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "app/runs.hpp"
#include "support/game_fixture.hpp"

namespace sw {
namespace {

// Six minutes of play: the slowest clear seen (area 1 on HARD, its boss fading between two
// stations) takes under four, and a game over with its screen under one more.
constexpr uint64_t budget = 21600;
// The busiest screens hold about a hundred entities: ten times that is a leak.
constexpr int most_entities = 1000;

struct SoakCase {
    std::string room;
    int mode;
};

std::vector<SoakCase> cases() {
    std::vector<SoakCase> out;
    for (const std::string& room : app::soak_rooms())
        for (int mode : {1, 2, 3})
            if (room != "rm_calavan" || mode == 2) out.push_back({room, mode});
    return out;
}

void PrintTo(const SoakCase& c, std::ostream* os) { *os << c.room << " on difficulty " << c.mode; }

class Soak : public ::testing::TestWithParam<SoakCase> {};

TEST_P(Soak, PlaysThroughWithoutAFault) {
    const SoakCase& c = GetParam();
    for (uint64_t seed : {1, 2}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        app::RunSetup s;
        s.room = c.room;
        s.mode = c.mode;
        s.seed = seed;
        s.frames = budget;
        const app::RunReport r = app::play_run(s, test::game_sprites());
        EXPECT_EQ(r.fault, "");
        EXPECT_LE(r.entities_most, most_entities);
        EXPECT_FALSE(r.budget) << "still in " << r.end_room << " after " << r.frames << " frames";
        EXPECT_TRUE(r.cleared || r.game_over) << "ended in " << r.end_room;
        // Played again, the run ends in the same state: nothing hangs on the wall clock,
        // addresses or the order of a container. Once per area is enough to show it.
        if (seed == 1) {
            EXPECT_EQ(app::play_run(s, test::game_sprites()).hash, r.hash);
        }
    }
}

std::string case_name(const ::testing::TestParamInfo<SoakCase>& info) {
    static const char* const difficulty[] = {"", "EASY", "NORMAL", "HARD"};
    return info.param.room.substr(3) + "_" + difficulty[info.param.mode];
}

INSTANTIATE_TEST_SUITE_P(EveryArea, Soak, ::testing::ValuesIn(cases()), case_name);

}  // namespace
}  // namespace sw
