// The frame-time overlay's figures: for each display frame the time spent stepping the game,
// drawing the frame and presenting it; each second the frames shown and the mean and worst of
// every phase over that second.
#pragma once
#include <algorithm>
#include <cstdint>
#include <cctype>
#include <cstdio>
#include <string>
#include <vector>

namespace sw::sdl {

class FrameStats {
public:
    enum Phase { step, draw, present, phases };
    struct Figure {
        double mean_ms = 0, worst_ms = 0;
    };
    struct Second {
        int frames = 0;
        Figure phase[phases];
    };

    explicit FrameStats(uint64_t frequency) : frequency_(frequency ? frequency : 1) {}

    // One display frame's phases, in clock ticks, ending at `now`.
    void add(uint64_t now, uint64_t step_ticks, uint64_t draw_ticks, uint64_t present_ticks) {
        if (!started_) {
            start_ = now;
            started_ = true;
        }
        const uint64_t t[phases] = {step_ticks, draw_ticks, present_ticks};
        for (int p = 0; p < phases; ++p) {
            sum_[p] += t[p];
            worst_[p] = std::max(worst_[p], t[p]);
            run_sum_[p] += t[p];
            run_worst_[p] = std::max(run_worst_[p], t[p]);
        }
        ++frames_;
        ++run_frames_;
        if (now - start_ >= frequency_) {
            last_.frames = frames_;
            for (int p = 0; p < phases; ++p) {
                last_.phase[p].mean_ms = ms(sum_[p]) / frames_;
                last_.phase[p].worst_ms = ms(worst_[p]);
                sum_[p] = worst_[p] = 0;
            }
            frames_ = 0;
            start_ = now;
        }
    }
    // The last whole second (all zero until one has passed).
    const Second& last_second() const { return last_; }
    // Every frame since the start: `frames` counts them all.
    Second whole_run() const {
        Second r;
        r.frames = int(run_frames_);
        for (int p = 0; p < phases; ++p) {
            r.phase[p].mean_ms = run_frames_ ? ms(run_sum_[p]) / double(run_frames_) : 0;
            r.phase[p].worst_ms = ms(run_worst_[p]);
        }
        return r;
    }

    // The overlay's lines: frames per second, the three phases, the renderer.
    std::vector<std::string> lines(const std::string& renderer) const {
        static const char* const names[phases] = {"STEP", "DRAW", "PRESENT"};
        std::vector<std::string> out;
        out.push_back(std::to_string(last_.frames) + " FPS");
        for (int p = 0; p < phases; ++p) {
            char buf[64];
            std::snprintf(buf, sizeof buf, "%s %.2f MAX %.2f MS", names[p], last_.phase[p].mean_ms,
                          last_.phase[p].worst_ms);
            out.emplace_back(buf);
        }
        std::string r = renderer;
        std::transform(r.begin(), r.end(), r.begin(), [](unsigned char c) { return char(std::toupper(c)); });
        out.push_back(r);
        return out;
    }

private:
    double ms(uint64_t ticks) const { return double(ticks) * 1000.0 / double(frequency_); }
    uint64_t frequency_;
    uint64_t start_ = 0;
    bool started_ = false;
    int frames_ = 0;
    uint64_t sum_[phases] = {}, worst_[phases] = {};
    uint64_t run_frames_ = 0, run_sum_[phases] = {}, run_worst_[phases] = {};
    Second last_;
};

}  // namespace sw::sdl
