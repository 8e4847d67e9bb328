// The hall's re-run of a whole arcade run (the golden full_arcade_pilot.swr: areas 1 to 7 and
// the ending), on one core, as a board's worker makes it: the art drawn once beforehand.
#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>

#include "app/board_verify.hpp"

namespace {

std::vector<uint8_t> golden(const char* name) {
    std::ifstream in(std::string(SKYWARDEN_SOURCE_DIR) + "/tests/replays/" + name, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void BM_VerifyWholeArcadeRun(benchmark::State& state) {
    const sw::board::Verifier verify = sw::session::board_verifier();
    const std::vector<uint8_t> bytes = golden("full_arcade_pilot.swr");
    uint64_t steps = 0;
    for (auto _ : state) {
        const sw::board::Verdict v = verify(bytes);
        if (!v.verified) state.SkipWithError(v.reason.c_str());
        steps = v.steps;
        benchmark::DoNotOptimize(v.score);
    }
    state.counters["run_steps"] = double(steps);
}
BENCHMARK(BM_VerifyWholeArcadeRun)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
