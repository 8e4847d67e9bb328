#include "app/board_verify.hpp"

#include <algorithm>
#include <memory>
#include <optional>

#include "app/session.hpp"
#include "art/art.hpp"
#include "engine/ini.hpp"
#include "engine/replay.hpp"
#include "game/frame/game_state.hpp"
#include "game/game.hpp"
#include "game/stages/gameover.hpp"
#include "version.hpp"

namespace sw::session {
namespace {

// Watches the re-run's own run events, beside the playback that listens to them too: the run
// as the re-run plays it, the header's claims aside. The same rules as the recorder's.
//
// The score that counts is the one the game's top ten records: the score at each game over
// (when the game-over screen appears; ships still flying may add to the score shown after it,
// which the table never sees), at the ending, and at the caravan's results. A continue starts
// the score again from 0, so a run's best is the highest of them.
class RunWatch final : public RunEvents {
public:
    RunWatch(RunEvents& playback, const Playback& p, World& w) : inner_(playback), p_(p), w_(w) {}

    void run_started(std::string_view mode) override {
        inner_.run_started(mode);
        in_run_ = true;
        ended_ = false;
        mode_ = mode;
        start_ = step_now();
        areas_ = 0;
        best_.reset();
    }
    void table_entered(std::string_view table, int rank, double score) override {
        inner_.table_entered(table, rank, score);
        if (!in_run_) return;
        offer(score);
        entered_at_ = step_now();
    }
    void run_ended(double score) override {
        inner_.run_ended(score);
        // The first word of a step counts: a title that follows in the same step has cleared the score.
        if (!in_run_) return;
        in_run_ = false;
        ended_ = true;
        end_ = step_now();
        difficulty_ = game::gs(w_).mode;
        const std::string_view room = w_.room_info().name;
        if (room == "rm_ending" || room == "rm_calavan_result") offer(score);
    }
    // After every step: the highest area, counted as the recorder counts it, and the score of a
    // game over whose entry did not make this save file's own table.
    void stepped() {
        const game::GameState& g = game::gs(w_);
        if ((in_run_ || (ended_ && end_ == p_.steps())) && std::string_view(w_.room_info().name).starts_with("rm_stage"))
            areas_ = std::max(areas_, g.stage_cnt);
        const bool over = w_.first<game::gameover>() != nullptr;
        if (over && !game_over_ && in_run_ && entered_at_ != p_.steps()) offer(g.score);
        game_over_ = over;
    }

    bool started() const { return !mode_.empty(); }
    bool ended() const { return ended_; }
    const std::string& mode() const { return mode_; }
    uint64_t start() const { return start_; }
    uint64_t end() const { return end_; }
    int areas() const { return areas_; }
    int difficulty() const { return difficulty_; }
    const std::optional<double>& score() const { return best_; }

private:
    uint64_t step_now() const { return p_.steps() + 1; }  // told during the step being made
    void offer(double score) { best_ = std::max(best_.value_or(score), score); }
    RunEvents& inner_;
    const Playback& p_;
    World& w_;
    bool in_run_ = false, ended_ = false, game_over_ = false;
    std::string mode_;
    uint64_t start_ = 0, end_ = 0, entered_at_ = 0;
    int areas_ = 0, difficulty_ = 0;
    std::optional<double> best_;
};

std::string shown(std::string_view text) {  // a header value inside a reason: short, printable
    std::string out;
    for (const char c : text.substr(0, 24)) out += c >= ' ' && c < 127 ? c : '?';
    return out;
}

board::Verdict rejected(std::string reason) { return board::rejection(std::move(reason)); }

// A state hash every interval and at the end: a file that leaves some out would go unchecked there.
std::string missing_hash(const replay::Replay& r, uint64_t steps) {
    size_t at = 0;
    for (uint64_t due = replay::hash_interval; due <= steps; due += replay::hash_interval) {
        while (at < r.hashes.size() && r.hashes[at].first < due) ++at;
        if (at == r.hashes.size() || r.hashes[at].first != due)
            return "the replay has no state hash for step " + std::to_string(due);
    }
    if (r.hashes.empty() || r.hashes.back().first != steps) return "the replay has no state hash for its last step";
    return {};
}

// What the header says against what the re-run did; empty when they agree.
std::string disagreement(const replay::Replay& r, const RunWatch& run) {
    const std::pair<const char*, std::string> facts[] = {
        {"mode", run.mode()},
        {"difficulty", std::to_string(run.difficulty())},
        {"areas", std::to_string(run.areas())},
        {"run_start", std::to_string(run.start())},
    };
    for (const auto& [key, played] : facts)
        if (r.get(key) != played)
            return std::string("the replay's header says ") + key + "=" + shown(r.get(key)) + ", the re-run played " +
                   key + "=" + played;
    return {};
}

std::string board_of(const RunWatch& run) {
    if (run.mode() == "caravan") return "caravan";
    static constexpr const char* by_difficulty[] = {"arcade-easy", "arcade-normal", "arcade-hard"};
    const int d = std::clamp(run.difficulty(), 1, 3);
    return by_difficulty[d - 1];
}

// Everything a replay must be before it is worth a re-run; empty when it is.
std::string refusal(const replay::Replay& r, uint64_t& steps) {
    if (r.get("version") != game_version)
        return "the replay comes from version " + shown(r.get("version")) + " of the game; this hall verifies version " +
               game_version;
    const std::string s = r.get("steps");
    if (s.empty() || s.size() > 19 || !std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return "the replay is damaged (its length is missing)";
    steps = std::stoull(s);
    if (steps > board_step_cap) return "the run is longer than the two hours of play this hall re-runs";
    if (r.get("ended") != "1") return "the recording stops before its run ends";
    return missing_hash(r, steps);
}

board::Verdict verify(std::span<const uint8_t> bytes, const SpriteTable& sprites) {
    replay::Replay r;
    std::string error;
    if (!replay::decode(bytes, &r, &error)) return rejected(error);
    uint64_t steps = 0;
    if (std::string why = refusal(r, steps); !why.empty()) return rejected(why);
    SilentAudio audio;  // the game never reads a sound's state
    Playback p(r, sprites, audio);
    if (!p.error().empty()) return rejected(p.error());
    RunWatch run(game::run_events(p.world()), p, p.world());
    game::listen_to_runs(p.world(), run);
    for (;;) {
        const Playback::Result res = p.step();
        if (res == Playback::Result::desync)
            return rejected("the state of the world differs from the recording at step " + std::to_string(p.steps()));
        if (res == Playback::Result::damaged)
            return rejected(p.error() + " (step " + std::to_string(p.steps() + 1) + ")");
        run.stepped();
        if (res == Playback::Result::finished) break;
    }
    if (!run.started()) return rejected("the replay holds no run: it never leaves the title");
    if (!run.ended()) return rejected("the run does not end within its replay");
    if (std::string why = disagreement(r, run); !why.empty()) return rejected(why);
    if (!run.score()) return rejected("the run was left before its game over, its ending or the caravan's time-up");
    // The score the file claims is never read: the run is ranked with the one the re-run ended on.
    return {.verified = true,
            .board = board_of(run),
            .score = *run.score(),
            .areas = run.mode() == "caravan" ? 0 : run.areas(),
            .steps = run.end() - run.start() + 1,
            .reason = {}};
}

}  // namespace

board::Verifier board_verifier() {
    auto sprites = std::make_shared<const SpriteTable>(art::build_art());
    return [sprites](std::span<const uint8_t> bytes) { return verify(bytes, *sprites); };
}

board::NameRule board_names() { return {art::menu_font_characters()}; }

}  // namespace sw::session
