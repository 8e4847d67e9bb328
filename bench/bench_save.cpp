// save.ini and the frame. The area clear saves the progress on the frame it is made: the worst
// frame of a clear (the clear's own frame and the second after it) with the write made on the
// game thread (0) and handed to the background writer (1), on a real folder under /tmp. And the
// boot, from an empty folder (0) and from a save.ini of 1 MiB (1): the boot's read, and the
// boot's read with the title's read and write, as a player starting the game waits for them.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>

#include "art/art.hpp"
#include "engine/audio.hpp"
#include "engine/storage.hpp"
#include "engine/write_behind.hpp"
#include "game/frame/game_state.hpp"
#include "game/game.hpp"
#include "game/stages/area_clear.hpp"

namespace {

using namespace sw;
using namespace sw::game;
using Clock = std::chrono::steady_clock;

const SpriteTable& sprites() {
    static const SpriteTable table(art::build_art());
    return table;
}

struct Folder {
    std::string path;
    Folder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "skywarden-bench-XXXXXX").string();
        // Never fall back on a shared folder: the destructor removes whatever this names.
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a folder from " + pattern);
        path = pattern;
    }
    ~Folder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

// A save file as a player has it after some play: the settings, progress and both tables.
std::string played_save() {
    std::string text = "[common]\nmode=2\nlives_setting=3\ncontinue_setting=3\nstage_clear=0\nscreen=1\n";
    for (const char* t : {"hi_score_arcade", "hi_score_calavan"})
        for (int r = 1; r <= 10; ++r)
            text += std::string(t) + (r > 1 ? std::to_string(r) : "") + "=" + std::to_string(100000 - r * 5000) + "\n";
    return text;
}

double micros(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

void BM_AreaClearWorstFrame(benchmark::State& state) {
    const bool behind = state.range(0) == 1;
    double worst = 0, clear_frame = 0, typical = 0;
    int runs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Folder folder;
        std::ofstream(folder.path + "/save.ini") << played_save();
        FolderStorage disk(folder.path);
        auto writer = std::make_unique<WriteBehind>(disk, nullptr);
        Storage& storage = behind ? static_cast<Storage&>(*writer) : disk;
        SilentAudio audio;
        std::unique_ptr<World> world = make_world(sprites(), audio, storage, 1);
        World& w = *world;
        start_in_room(w, "rm_stage01", nullptr);
        for (int i = 0; i < 130; ++i) w.step();
        state.ResumeTiming();
        // The clear is made within a frame of play, as a boss's or area's last act.
        double frame_worst = 0, frame_sum = 0;
        for (int f = 0; f < 120; ++f) {
            const auto t0 = Clock::now();
            if (f == 0) w.create<next_clear>(60, w.view_top() + 100);
            w.step();
            const double us = micros(Clock::now() - t0);
            if (f == 0) clear_frame = std::max(clear_frame, us);
            frame_worst = std::max(frame_worst, us);
            frame_sum += us;
        }
        state.PauseTiming();
        writer.reset();  // quitting waits for the write
        worst = std::max(worst, frame_worst);
        typical += frame_sum / 120;
        ++runs;
        state.ResumeTiming();
    }
    state.counters["worst_frame_us"] = worst;
    state.counters["clear_frame_us"] = clear_frame;
    state.counters["mean_frame_us"] = typical / std::max(1, runs);
}
BENCHMARK(BM_AreaClearWorstFrame)->Arg(0)->Arg(1)->Iterations(30)->Unit(benchmark::kMillisecond);

void BM_Boot(benchmark::State& state) {
    const bool large = state.range(0) == 1;
    Folder folder;
    std::string text = played_save();
    if (large) {
        // Keys of no meaning up to just under the 1 MiB a save.ini may have.
        std::string junk;
        for (int i = 0; text.size() + junk.size() < (size_t(1) << 20) - 64; ++i)
            junk += "junk" + std::to_string(i) + "=" + std::string(32, 'j') + "\n";
        text.insert(text.find('\n') + 1, junk);
    }
    const std::string path = folder.path + "/save.ini";
    double boot_read = 0, to_title = 0;
    int runs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::ofstream(path, std::ios::trunc) << text;
        FolderStorage disk(folder.path);
        WriteBehind writer(disk, nullptr);
        SilentAudio audio;
        std::unique_ptr<World> world = make_world(sprites(), audio, writer, 1);
        state.ResumeTiming();
        const auto t0 = Clock::now();
        start_boot(*world);
        const auto t1 = Clock::now();
        world->goto_room(1);  // the title: its read of the tables and its write of the settings
        world->step();
        const auto t2 = Clock::now();
        state.PauseTiming();
        writer.flush();
        boot_read += micros(t1 - t0);
        to_title += micros(t2 - t1);
        ++runs;
        state.ResumeTiming();
    }
    state.counters["boot_read_us"] = boot_read / runs;
    state.counters["title_start_us"] = to_title / runs;
    state.counters["file_bytes"] = double(text.size());
}
BENCHMARK(BM_Boot)->Arg(0)->Arg(1)->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
