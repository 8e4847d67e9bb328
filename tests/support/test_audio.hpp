// An AudioOut for tests: remembers every sound started and what was done to it. Sounds never
// end by themselves.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/audio.hpp"

namespace sw::test {

// Handles count up from 1, and a voice keeps its entry after it stops, so a test can still ask
// about sounds that are over.
class RecordingAudio final : public AudioOut {
public:
    struct Voice {
        std::string asset;
        int priority = 0;
        bool loop = false;
        SoundState state = SoundState::Playing;
        float gain = 1;
        // -1 until a fade is asked for.
        int fade_ms = -1;
        float pan = 0;
    };

    SoundHandle play(std::string_view asset, int priority, bool loop) override { return play_at(asset, priority, loop, 0); }
    SoundHandle play_at(std::string_view asset, int priority, bool loop, float pan) override {
        const SoundHandle h{next_++};
        // Sets the first three fields and leaves the others at their defaults; pan follows on its
        // own.
        voices_[h.id] = {std::string(asset), priority, loop};
        voices_[h.id].pan = pan;
        started.push_back(std::string(asset));
        return h;
    }
    void stop(SoundHandle h) override {
        if (Voice* v = find(h)) v->state = SoundState::Stopped;
    }
    void pause(SoundHandle h) override {
        // Pause acts only on a playing voice and resume only on a paused one, so neither can bring
        // back a stopped sound.
        if (Voice* v = find(h); v && v->state == SoundState::Playing) v->state = SoundState::Paused;
    }
    void resume(SoundHandle h) override {
        if (Voice* v = find(h); v && v->state == SoundState::Paused) v->state = SoundState::Playing;
    }
    void fade_out(SoundHandle h, int ms) override {
        // Only notes the request: state and gain stay as they were, however long the fade.
        if (Voice* v = find(h)) v->fade_ms = ms;
    }
    SoundState state(SoundHandle h) const override {
        if (h.empty()) return SoundState::Empty;
        const auto it = voices_.find(h.id);
        // A handle that is not empty but was never given out counts as stopped.
        return it == voices_.end() ? SoundState::Stopped : it->second.state;
    }
    float gain(SoundHandle h) const override {
        const auto it = voices_.find(h.id);
        return it == voices_.end() ? 0.f : it->second.gain;
    }
    std::string asset(SoundHandle h) const override {
        const auto it = voices_.find(h.id);
        return it == voices_.end() ? std::string() : it->second.asset;
    }
    // The pointer stays valid through later plays, since a map does not move its entries.
    const Voice* voice(SoundHandle h) const {
        const auto it = voices_.find(h.id);
        return it == voices_.end() ? nullptr : &it->second;
    }
    // Counts starts, including sounds since stopped; playing() leaves out stopped and paused ones.
    int count(const std::string& asset) const {
        int n = 0;
        for (const std::string& s : started) n += s == asset;
        return n;
    }
    // The priority the last start of `asset` asked for; -1 when it never started.
    int priority_of(const std::string& asset) const {
        // The map runs in order of id, which is order of starting, so the last match is the latest
        // start.
        int p = -1;
        for (const auto& [id, v] : voices_)
            if (v.asset == asset) p = v.priority;
        return p;
    }
    int playing(const std::string& asset) const {
        int n = 0;
        for (const auto& [id, v] : voices_) n += v.asset == asset && v.state == SoundState::Playing;
        return n;
    }

    std::vector<std::string> started;

private:
    Voice* find(SoundHandle h) {
        const auto it = voices_.find(h.id);
        return it == voices_.end() ? nullptr : &it->second;
    }
    std::map<uint32_t, Voice> voices_;
    uint32_t next_ = 1;
};

}  // namespace sw::test
