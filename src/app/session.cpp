#include "app/session.hpp"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <ctime>
#include <ostream>

#include "art/art.hpp"
#include "engine/ini.hpp"
#include "engine/reflect.hpp"
#include "engine/replay_shelf.hpp"
#include "game/frame/game_state.hpp"
#include "game/frame/save_file.hpp"
#include "game/game.hpp"
#include "version.hpp"

namespace sw::session {

uint64_t world_hash(const World& w) {
    FieldList globals;
    game::gs(w).fields(globals);
    return replay::state_hash(w, globals);
}

namespace {

bool parse_u64(const std::string& s, uint64_t& out) {
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size() && !s.empty();
}

bool parse_real(const std::string& s, double& out) {
#if defined(__cpp_lib_to_chars)
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size() && !s.empty();
#else
    // The browser build's standard library reads no doubles with from_chars.
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    return !s.empty() && end == s.c_str() + s.size();
#endif
}

std::string number(double v) { return Ini::format_number(v); }

const char* difficulty_name(const std::string& mode) {
    if (mode == "1") return "EASY";
    if (mode == "2") return "NORMAL";
    if (mode == "3") return "HARD";
    return "?";
}

// "1.0.10" is newer than "1.0.9": the versions compared number by number.
bool newer_version(const std::string& v, std::string_view than) {
    std::vector<uint64_t> a, b;
    auto numbers = [](std::string_view text, std::vector<uint64_t>& out) {
        for (size_t at = 0; at <= text.size();) {
            const size_t dot = std::min(text.find('.', at), text.size());
            uint64_t n = 0;
            std::from_chars(text.data() + at, text.data() + dot, n);
            out.push_back(n);
            at = dot + 1;
        }
    };
    numbers(v, a);
    numbers(than, b);
    return std::lexicographical_compare(b.begin(), b.end(), a.begin(), a.end());
}

bool in_area(const World& w) {
    const std::string_view room = w.room_info().name;
    return room.starts_with("rm_stage");
}

}  // namespace

// ---- the save file a session starts from -------------------------------------------------------

void note_save(const Storage& storage, replay::Replay& r) {
    const FileRead f = storage.read(game::save_file_name);
    if (f.refused()) {
        r.set("save", "refused");
        return;
    }
    r.set("save", f.ok() ? "ok" : "missing");
    const Ini ini = Ini::parse(f.text);
    for (const game::SaveKey& k : game::save_keys())
        r.set(std::string("save.") + k.key, number(ini.read_real(game::save_section, k.key, k.fallback)));
}

void restore_save(const replay::Replay& r, MemoryStorage& out) {
    const std::string how = r.get("save", "missing");
    if (how == "refused") {
        out.refused[game::save_file_name] = "could not be read when the run was played";
        return;
    }
    if (how != "ok") return;
    // Only the keys the game reads: every one reads back as the number the session read.
    Ini ini;
    for (const game::SaveKey& k : game::save_keys()) {
        double v = k.fallback;
        parse_real(r.get(std::string("save.") + k.key), v);
        ini.write_real(game::save_section, k.key, v);
    }
    out.files[game::save_file_name] = ini.text();
}

// ---- recording ---------------------------------------------------------------------------------

Recorder::Recorder(uint64_t seed, const Storage& storage, std::string date) : date_(std::move(date)) {
    base_.set("game", "SKY WARDEN");
    base_.set("version", game_version);
    base_.set("seed", std::to_string(seed));
    note_save(storage, base_);
}

void Recorder::after_step(const World& w) {
    const uint64_t step = track_.steps();
    if (step % replay::hash_interval == 0) hashes_.emplace_back(step, world_hash(w));
    if (in_run_ && in_area(w)) {
        const game::GameState& g = game::gs(w);
        // The first area entered tells the start area and the laser level the logo's taps gave.
        if (start_area_ == 0) {
            start_area_ = g.stage_cnt;
            start_laser_ = g.laser_level;
        }
        areas_ = std::max(areas_, g.stage_cnt);
        continues_ = std::max(continues_, g.continue_setting - g.continue_cnt);
        bonus_area_ = bonus_area_ || w.room_info().name == std::string_view("rm_stage_bonus");
    }
    if (!ending_) return;
    const replay::Replay r = make(w);
    const std::vector<TableEntry> entries = std::move(entries_);
    in_run_ = ending_ = false;
    entries_.clear();
    if (on_run) on_run(r, entries);
    if (on_replay) on_replay(r);
}

void Recorder::run_started(std::string_view mode) {
    in_run_ = true;
    ending_ = false;
    run_start_ = track_.steps();  // the step being made now
    mode_ = mode;
    start_area_ = start_laser_ = areas_ = continues_ = 0;
    bonus_area_ = false;
    entries_.clear();
}

void Recorder::table_entered(std::string_view table, int rank, double score) {
    // Entries this run made earlier move down with the rest of the table.
    for (TableEntry& e : entries_)
        if (e.table == table && e.rank >= rank) ++e.rank;
    std::erase_if(entries_, [](const TableEntry& e) { return e.rank > replay::table_ranks; });
    const TableEntry entry{std::string(table), rank, score};
    if (in_run_) entries_.push_back(entry);
    if (on_entry) on_entry(entry);
}

void Recorder::run_ended(double score) {
    // The first word of a step counts: the title that follows a game over in the same step has
    // already cleared the score. The playback keeps the same rule.
    if (end_step_ != track_.steps()) {
        end_score_ = score;
        end_step_ = track_.steps();
    }
    if (in_run_) ending_ = true;
}

replay::Replay Recorder::make(const World& w) const {
    const game::GameState& g = game::gs(w);
    const uint64_t end = track_.steps();
    replay::Replay r = base_;
    r.set("mode", mode_.empty() ? "session" : mode_);
    r.set("run_start", std::to_string(std::max<uint64_t>(run_start_, 1)));
    r.set("steps", std::to_string(end));
    r.set("score", number(end_step_ == end ? end_score_ : g.score));
    r.set("difficulty", std::to_string(g.mode));
    r.set("ships", std::to_string(g.lives_setting));
    r.set("credits", std::to_string(g.continue_setting));
    r.set("start_area", std::to_string(start_area_));
    r.set("laser_level", std::to_string(start_laser_));
    r.set("areas", std::to_string(areas_));
    r.set("bonus_area", bonus_area_ ? "1" : "0");
    r.set("continues", std::to_string(continues_));
    r.set("ended", in_run_ && !ending_ ? "0" : "1");  // 0: the recording stopped in the middle of the run
    r.set("date", date_);
    r.hashes = hashes_;
    if (r.hashes.empty() || r.hashes.back().first != end) r.hashes.emplace_back(end, world_hash(w));
    r.track = track_.finish();
    return r;
}

replay::Replay Recorder::session(const World& w) const { return make(w); }

// ---- the replays kept with the tables -----------------------------------------------------------

ShelfKeeper::ShelfKeeper(std::string save_dir, std::function<void(const std::string&)> report)
    : shelf_(std::move(save_dir)), report_(std::move(report)), worker_([this] { work(); }) {}

ShelfKeeper::~ShelfKeeper() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    worker_.join();
}

void ShelfKeeper::listen(Recorder& r, bool store_runs) {
    r.on_entry = [this](const TableEntry& e) {
        queue([this, e](std::string* why) { return shelf_.make_room(e.table, e.rank, why); });
    };
    if (!store_runs) return;
    r.on_run = [this](const replay::Replay& run, const std::vector<TableEntry>& entries) {
        for (const TableEntry& e : entries) {
            replay::Replay kept = run;
            kept.set("table", e.table);
            kept.set("entry_score", number(e.score));
            queue([this, e, bytes = replay::encode(kept)](std::string* why) {
                return shelf_.store(e.table, e.rank, bytes, why);
            });
        }
    };
}

void ShelfKeeper::queue(std::function<bool(std::string*)> job) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
}

void ShelfKeeper::flush() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [&] { return jobs_.empty() && !busy_; });
}

void ShelfKeeper::work() {
    for (;;) {
        std::unique_lock lock(mutex_);
        wake_.wait(lock, [&] { return stopping_ || !jobs_.empty(); });
        if (jobs_.empty()) return;  // stopping, and every file is written
        const std::function<bool(std::string*)> job = std::move(jobs_.front());
        jobs_.pop_front();
        busy_ = true;
        lock.unlock();
        std::string why;
        if (!job(&why) && report_) report_(why);
        lock.lock();
        busy_ = false;
        const bool idle = jobs_.empty();
        lock.unlock();
        if (idle) idle_.notify_all();
    }
}

// ---- playback ----------------------------------------------------------------------------------

Playback::Playback(const replay::Replay& r, const SpriteTable& sprites, AudioOut& audio)
    : r_(r), track_(r.track) {
    uint64_t seed = 0;
    if (!parse_u64(r.get("seed"), seed) || !parse_u64(r.get("steps"), end_) ||
        !parse_u64(r.get("run_start", "1"), run_start_)) {
        error_ = "the replay is damaged (its seed or length is missing)";
        return;
    }
    // A newer game may play differently; an older one is tried, and its hashes tell.
    if (newer_version(r.get("version"), game_version)) {
        error_ = "the replay comes from a newer version of the game (" + r.get("version") + ")";
        return;
    }
    restore_save(r, storage_);
    world_ = game::make_world(sprites, audio, storage_, seed);
    game::listen_to_runs(*world_, *this);
    game::start_boot(*world_);
}

void Playback::run_ended(double score) {
    if (end_step_ == steps_ + 1) return;  // the first word of a step counts, as for the recorder
    end_score_ = score;
    end_step_ = steps_ + 1;  // told during the step being made
}

Playback::Result Playback::step() {
    if (!world_) return Result::damaged;
    if (finished()) return Result::finished;
    InputState in;
    if (!track_.next(in)) {
        error_ = track_.error().empty() ? "the input track ends before the run does" : track_.error();
        return Result::damaged;
    }
    world_->input = in;
    world_->step();
    ++steps_;
    const auto& hashes = r_.hashes;
    while (next_hash_ < hashes.size() && hashes[next_hash_].first < steps_) ++next_hash_;
    if (next_hash_ < hashes.size() && hashes[next_hash_].first == steps_) {
        if (hashes[next_hash_++].second != world_hash(*world_)) return Result::desync;
    }
    return finished() ? Result::finished : Result::stepped;
}

double Playback::score() const { return end_step_ == steps_ ? end_score_ : game::gs(*world_).score; }

bool Playback::score_matches() const {
    double expected = 0;
    return parse_real(r_.get("score"), expected) && expected == score();
}

// ---- verifying and listing -----------------------------------------------------------------------

int verify(const std::string& file, std::ostream& out, std::ostream& err) {
    replay::Replay r;
    std::string error;
    if (!replay::load_file(file, &r, &error)) {
        err << error << "\n";
        return 2;
    }
    const SpriteTable sprites(art::build_art());
    // The game never reads a sound's state, so the re-run needs no mixer.
    SilentAudio audio;
    Playback p(r, sprites, audio);
    if (!p.error().empty()) {
        err << file << ": " << p.error() << "\n";
        return 2;
    }
    if (r.get("version") != game_version)
        err << file << ": recorded by version " << r.get("version") << ", verified by " << game_version << "\n";
    for (;;) {
        const Playback::Result res = p.step();
        if (res == Playback::Result::desync) {
            out << "desync at step " << p.steps() << ": the state of the world differs from the recording\n";
            return 3;
        }
        if (res == Playback::Result::damaged) {
            err << file << ": " << p.error() << " (step " << p.steps() + 1 << ")\n";
            return 2;
        }
        if (res == Playback::Result::finished) break;
    }
    if (!p.score_matches()) {
        out << "desync at step " << p.steps() << ": the run scored " << number(p.score()) << ", the recording "
            << r.get("score") << "\n";
        return 3;
    }
    out << "verified: " << p.steps() << " steps, " << r.hashes.size() << " state hashes, score " << r.get("score")
        << "\n";
    return 0;
}

std::string clock_text(uint64_t steps) {
    const uint64_t seconds = steps / uint64_t(game::fps);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%llu:%02llu", (unsigned long long)(seconds / 60), (unsigned long long)(seconds % 60));
    return buf;
}

std::string now_text() {
    // SOURCE_DATE_EPOCH, the reproducible builds' convention, pins the date: the golden runs
    // recorded again from the same input come out byte for byte the same.
    std::time_t t = std::time(nullptr);
    if (const char* pinned = std::getenv("SOURCE_DATE_EPOCH")) {
        uint64_t v = 0;
        if (parse_u64(pinned, v)) t = std::time_t(v);
    }
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M", &tm);
    return buf;
}

void list_replays(const std::string& save_dir, std::ostream& out) {
    const replay::Shelf shelf(save_dir);
    const std::vector<replay::Shelf::Entry> entries = shelf.list();
    if (entries.empty()) {
        out << "no replays stored in " << shelf.dir() << "\n";
        return;
    }
    for (const replay::Shelf::Entry& e : entries) {
        char head[32];
        std::snprintf(head, sizeof head, "%-7s %2d  ", e.table.c_str(), e.rank);
        out << head;
        if (!e.error.empty()) {
            out << e.error << "\n";
            continue;
        }
        const replay::Replay& r = e.replay;
        uint64_t steps = 0, start = 1;
        parse_u64(r.get("steps"), steps);
        parse_u64(r.get("run_start"), start);
        const std::string areas = r.get("start_area") == r.get("areas")
                                      ? r.get("areas")
                                      : r.get("start_area") + "-" + r.get("areas");
        char line[160];
        // The score the table holds for this entry; a run that continued may have ended on another.
        const std::string score = r.get("entry_score", r.get("score"));
        std::snprintf(line, sizeof line, "score %10s  %-6s  areas %-5s  %7s  %s", score.c_str(),
                      difficulty_name(r.get("difficulty")), e.table == "caravan" ? "-" : areas.c_str(),
                      clock_text(steps >= start ? steps - start + 1 : 0).c_str(), r.get("date").c_str());
        out << line << "\n";
    }
}

}  // namespace sw::session
