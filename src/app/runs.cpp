#include "app/runs.hpp"

#include <cmath>
#include <cstdlib>
#include <map>

#include "engine/replay.hpp"
#include "engine/rng.hpp"
#include "engine/storage.hpp"
#include "game/caravan/caravan.hpp"
#include "game/enemies/enemy.hpp"
#include "game/frame/game_state.hpp"
#include "game/frame/room_ids.hpp"
#include "game/game.hpp"
#include "game/stages/gameover.hpp"
#include "sound/mixer.hpp"

namespace sw::app {

void PilotDriver::before_step(World& w) {
    // The list is a member so its storage is reused from frame to frame; it is emptied first so
    // that the pilot does not see older pictures.
    list_.clear();
    w.draw(list_);  // what the screen shows now: the last frame's picture
    pilot_.look(list_, w.scene.view_x, w.scene.view_y);
    pilot_.act(w.input);
}

std::vector<std::string> soak_rooms() {
    return {"rm_stage01", "rm_stage02", "rm_stage_bonus", "rm_stage03", "rm_stage04",
            "rm_stage05", "rm_stage06", "rm_stage07",     "rm_calavan"};
}

namespace {

// A keyboard, pad or pointer tap a restless player might add: any key the game reads, pointer
// taps anywhere, the stick pushed about. Each is let go on the next frame. Pause keys and return
// keys are left out so the run is not thrown back to the title or frozen for good.
class Noise {
public:
    explicit Noise(uint64_t seed) : r_(seed) {}
    // Call it after the pilot has acted, with the same InputState each time: down_ keeps pointers
    // into it from one frame to the next. Last frame's events are undone before the chance is
    // tried, so they end even when nothing new is added.
    void frame(InputState& in, double chance) {
        for (ButtonState* b : down_) InputState::release(*b);
        down_.clear();
        // The stick is centred only if the noise moved it, which leaves the pilot's own steering
        // alone on other frames.
        if (stick_) in.stick_x = in.stick_y = 0, stick_ = false;
        if (r_.range_real(0, 1) >= chance) return;
        static constexpr int keys[] = {vk::space, vk::z, vk::x, vk::c, vk::v, vk::left, vk::right,
                                       vk::up,    vk::down, vk::a, vk::d, vk::w, vk::s};
        switch (r_.range_int(0, 3)) {
            case 0: tap(in.keys[size_t(keys[r_.range_int(0, int(std::size(keys)) - 1)])]); break;
            case 1: {
                PointerState& p = in.pointer[size_t(r_.range_int(0, 1))];
                p.x = float(r_.range_real(0, 240));
                p.y = float(r_.range_real(0, 400));
                tap(p.left);
                break;
            }
            case 2:
                in.pad_connected = true;
                in.stick_x = float(r_.range_real(-1, 1));
                in.stick_y = float(r_.range_real(-1, 1));
                stick_ = true;
                break;
            default: tap(in.pad[size_t(r_.range_int(0, int(Pad::rt)))]); break;
        }
    }

private:
    void tap(ButtonState& b) {
        // A button held already is not noted in down_, so the next frame's release does not cut
        // the pilot's hold short.
        if (b.held) return;  // the pilot holds it already
        InputState::press(b);
        down_.push_back(&b);
    }
    Rng r_;
    std::vector<ButtonState*> down_;
    bool stick_ = false;
};

// Enemies alive last frame: their hit points and the size of the last blow, to tell what
// finished each one (a homing laser takes 5 at once, a shot or the rear guard 1).
struct Alive {
    double hp = 0, last_blow = 0;
    int damage = 0;
};

bool hurtable(int damage) {
    return damage == game::damage_state::active || damage == game::damage_state::armoured;
}

// What a run shows, watched frame by frame into its report.
class RunWatch {
public:
    RunWatch(RunReport& rep, World& w, int lives)
        : rep_(rep), start_room_(w.room()), caravan_(start_room_ == game::room::calavan), lives_before_(lives) {}

    // After each step: false once the run has left its room.
    bool frame(World& w, uint64_t f) {
        check_entities(w, f);
        const game::GameState& g = game::gs(w);
        if (g.lives < lives_before_) {
            rep_.ships_lost += lives_before_ - g.lives;
            rep_.losses.push_back(f);
        }
        lives_before_ = g.lives;
        if (w.room() == start_room_) watch_play(w);
        if (g.lives <= 0 && !rep_.game_over && (w.exists<game::gameover>() || w.exists<game::gameover_calavan>()))
            rep_.game_over = true;
        if (w.room() == start_room_) return true;
        rep_.end_room = w.room_info().name;
        const bool back = w.room() == game::room::title || w.room() == game::room::boost;
        if (caravan_) rep_.cleared = w.room() == game::room::calavan_result && !rep_.game_over;
        else rep_.cleared = !back && !rep_.game_over;
        if (rep_.cleared) rep_.clear_frame = f;
        return false;
    }

    // The run's end: where it stood when the budget ran out, the means, the final state.
    void close(World& w) {
        if (rep_.end_room.empty()) {
            rep_.end_room = w.room_info().name;
            rep_.budget = !rep_.game_over;
        }
        rep_.bullets_mean = play_frames_ ? double(bullets_sum_) / double(play_frames_) : 0;
        FieldList globals;
        game::gs(w).fields(globals);
        rep_.hash = replay::state_hash(w, globals);
    }

private:
    // Checks every frame: finite motion, a bounded population.
    void check_entities(World& w, uint64_t f) {
        int count = 0;
        w.each_entity([&](const Entity& e) {
            ++count;
            if (rep_.fault.empty() && !(std::isfinite(e.x) && std::isfinite(e.y) && std::isfinite(e.hspeed()) &&
                                        std::isfinite(e.vspeed()) && std::isfinite(e.speed())))
                rep_.fault = "frame " + std::to_string(f) + ": " + std::string(w.kind_name(e)) + " is at (" +
                             std::to_string(e.x) + ", " + std::to_string(e.y) + ")";
        });
        if (f == 1) rep_.entities_first = count;
        rep_.entities_last = count;
        rep_.entities_most = std::max(rep_.entities_most, count);
    }

    // In the area: the enemies and bullets in view, and what finished each enemy.
    void watch_play(World& w) {
        int bullets = 0, enemies = 0;
        seen_.clear();
        w.each(Selector::of_group(group_enemy), [&](Entity& e) {
            const auto* m = dynamic_cast<const game::enemy*>(&e);
            if (!m) return;
            const bool in_view = e.y > w.view_top() && e.y < w.room_bottom() && e.x > 0 && e.x < 240;
            if (w.in_group(e, group_bullet)) {
                bullets += in_view;
                return;
            }
            if (hurtable(m->damage)) enemies += in_view;
            Alive a{m->hp, 0, m->damage};
            if (auto it = alive_.find(e.id()); it != alive_.end()) {
                const Alive& was = it->second;
                a.last_blow = m->hp < was.hp ? was.hp - m->hp : was.last_blow;
                if (hurtable(was.damage) && m->damage == game::damage_state::wreck) count_kill(a);
                alive_.erase(it);
            }
            seen_[e.id()] = a;
        });
        // Gone without a wreck: destroyed if its hit points were spent.
        for (const auto& [id, was] : alive_)
            if (hurtable(was.damage) && was.hp <= 0) count_kill(was);
        alive_.swap(seen_);
        ++play_frames_;
        bullets_sum_ += uint64_t(bullets);
        rep_.bullets_most = std::max(rep_.bullets_most, bullets);
        quiet_ = (bullets == 0 && enemies == 0) ? quiet_ + 1 : 0;
        rep_.quiet_longest = std::max(rep_.quiet_longest, quiet_);
    }

    void count_kill(const Alive& a) { ++(a.last_blow >= 5 ? rep_.kills_laser : rep_.kills_shot); }

    RunReport& rep_;
    const int start_room_;
    const bool caravan_;
    int lives_before_;
    std::map<uint32_t, Alive> alive_, seen_;
    uint64_t bullets_sum_ = 0, quiet_ = 0, play_frames_ = 0;
};

}  // namespace

RunReport play_run(const RunSetup& setup, const SpriteTable& sprites) {
    RunReport rep;
    MemoryStorage storage;
    sound::Mixer mixer;
    std::unique_ptr<World> world = game::make_world(sprites, mixer, storage, setup.seed);
    World& w = *world;
    std::string error;
    const bool started = game::start_in_room(w, setup.room, &error, [&](World& wd) {
        game::GameState& g = game::gs(wd);
        g.mode = setup.mode;
        g.lives = g.lives_setting = setup.lives;
        g.continue_cnt = g.continue_setting = setup.continues;
    });
    if (!started) {
        rep.fault = error;
        return rep;
    }
    RunWatch watch(rep, w, setup.lives);
    PilotDriver driver(sprites, setup.seed);
    Noise noise(setup.seed ^ 0x5EED);
    std::vector<float> audio(800 * 2);
    for (uint64_t f = 1; f <= setup.frames; ++f) {
        w.input.new_frame();
        driver.before_step(w);
        if (setup.noise > 0) noise.frame(w.input, setup.noise);
        w.step();
        mixer.mix(audio.data(), 800);
        rep.frames = f;
        if (!watch.frame(w, f)) break;
    }
    watch.close(w);
    return rep;
}

}  // namespace sw::app
