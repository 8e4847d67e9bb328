// Cost of mixing one 60 Hz frame (800 stereo samples at 48 kHz). The audio device asks for this
// much every 16.7 ms; the budget we hold ourselves to is well under 1 ms.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "sound/mixer.hpp"

namespace {

constexpr int kFrame = 800;

// Warms the mixer for a second so every voice is past its attack and the tracks are in full
// swing, as they are in play.
void warm(sw::sound::Mixer& m) {
    std::vector<float> buf(2 * kFrame);
    for (int i = 0; i < 60; ++i) m.mix(buf.data(), kFrame);
}

void run(benchmark::State& state, sw::sound::Mixer& m) {
    warm(m);
    std::vector<float> buf(2 * kFrame);
    for (auto _ : state) {
        m.mix(buf.data(), kFrame);
        benchmark::DoNotOptimize(buf.data());
        benchmark::ClobberMemory();
    }
    state.counters["voices"] = m.voices_in_use();
    state.SetItemsProcessed(state.iterations() * kFrame);
}

// The busy case: two tracks (an area track fading under the boss track) and fourteen effects.
void BM_MixFrame16Voices(benchmark::State& state) {
    sw::sound::Mixer m;
    m.play("snd_music_stage06", 1000, true);
    m.play("snd_music_boss", 1000, true);
    const char* fx[] = {"snd_shot",    "snd_laser",   "snd_select",  "snd_destroy", "snd_bom",
                        "snd_collision", "snd_warning", "snd_jet",   "snd_missile", "snd_ring",
                        "snd_1up",     "snd_coin",    "snd_item",    "snd_dead"};
    for (const char* f : fx) m.play(f, 10, true);
    run(state, m);
}
BENCHMARK(BM_MixFrame16Voices);

// One track alone: the cost of the synthesiser itself.
void BM_MixFrameOneTrack(benchmark::State& state) {
    sw::sound::Mixer m;
    m.play(state.range(0) ? "snd_music_stage05" : "snd_music_ending", 1000, true);
    run(state, m);
}
BENCHMARK(BM_MixFrameOneTrack)->Arg(0)->Arg(1);

// Thirty-two effects: every voice busy with buffer playback.
void BM_MixFrame32Effects(benchmark::State& state) {
    sw::sound::Mixer m;
    for (int i = 0; i < sw::sound::Mixer::kVoices; ++i) m.play(i % 2 ? "snd_destroy" : "snd_warning", 10, true);
    run(state, m);
}
BENCHMARK(BM_MixFrame32Effects);

}  // namespace

BENCHMARK_MAIN();
