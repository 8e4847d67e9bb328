#include "app/session.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>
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

// The recorder and the playback both hash through here, so the two sides cover the same fields in
// the same order. A field added to GameState's list changes the hash, and with it the match
// against replays recorded before.
uint64_t world_hash(const World& w) {
    FieldList globals;
    game::gs(w).fields(globals);
    return replay::state_hash(w, globals);
}

namespace {

// The whole text must be digits: from_chars takes no sign or leading space, and the end check
// refuses "12x", although out already holds 12 by then. Text without a leading digit, or a number
// too large, leaves out as it was, which lets list_replays ignore the result and keep its
// defaults.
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

// The score goes into a replay through this and is later compared with == in score_matches, so the
// text has to read back as exactly the same double.
std::string number(double v) { return Ini::format_number(v); }

const char* difficulty_name(const std::string& mode) {
    if (mode == "1") return "EASY";
    if (mode == "2") return "NORMAL";
    if (mode == "3") return "HARD";
    return "?";
}

// A version's numbers ("1.0.10": 1, 0, 10); none when it is not whole numbers between dots, or
// one of them does not fit in 64 bits.
std::optional<std::vector<uint64_t>> version_numbers(std::string_view text) {
    std::vector<uint64_t> out;
    for (size_t at = 0; at <= text.size();) {
        const size_t dot = std::min(text.find('.', at), text.size());
        uint64_t n = 0;
        const auto [end, ec] = std::from_chars(text.data() + at, text.data() + dot, n);
        if (dot == at || ec != std::errc() || end != text.data() + dot) return std::nullopt;
        out.push_back(n);
        at = dot + 1;
    }
    return out;
}

// Goes by the room name's prefix, so rm_stage_bonus counts as an area too. Outside such rooms
// after_step leaves its area and continue figures alone.
bool in_area(const World& w) {
    const std::string_view room = w.room_info().name;
    return room.starts_with("rm_stage");
}

}  // namespace

// ---- the save file as a run reads it ---------------------------------------------------------------
//
// Each read of save.ini is kept as its outcome ("ok", "missing" or "refused") on a first line, then
// "key=number" for every key the game knows whose number differs from the read before (from
// its default, for the first). Only those numbers: a replay carries no line a player added.

namespace {

constexpr std::string_view read_outcomes[] = {"ok", "missing", "refused"};

std::vector<double> defaults() {
    std::vector<double> out;
    for (const game::SaveKey& k : game::save_keys()) out.push_back(k.fallback);
    return out;
}

// Applies one kept read to the numbers of the one before; false when it is not well formed.
bool apply_read(const std::string& text, std::string& outcome, std::vector<double>& numbers) {
    const auto& keys = game::save_keys();
    size_t at = text.find('\n');
    outcome = text.substr(0, at);
    if (std::find(std::begin(read_outcomes), std::end(read_outcomes), outcome) == std::end(read_outcomes)) return false;
    while (at != std::string::npos && at + 1 < text.size()) {
        const size_t end = text.find('\n', at + 1);
        const std::string line = text.substr(at + 1, end == std::string::npos ? std::string::npos : end - at - 1);
        at = end;
        const size_t eq = line.find('=');
        double v = 0;
        if (eq == std::string::npos || !parse_real(line.substr(eq + 1), v) || !std::isfinite(v)) return false;
        const std::string_view key(line.data(), eq);
        const auto k = std::find_if(keys.begin(), keys.end(), [&](const game::SaveKey& s) { return key == s.key; });
        if (k == keys.end()) return false;
        numbers[size_t(k - keys.begin())] = v;
    }
    return true;
}

}  // namespace

std::vector<replay::TableScores> tables_of(const std::string& save_ini) {
    const Ini ini = Ini::parse(save_ini);
    std::vector<replay::TableScores> out;
    for (const auto& [name, table] : {std::pair{"arcade", game::ScoreTable::arcade}, {"caravan", game::ScoreTable::calavan}}) {
        replay::TableScores t{name, {}};
        for (int r = 1; r <= replay::table_ranks; ++r) {
            const double v = ini.read_real(game::save_section, game::score_key(table, r), 0);
            t.ranks[size_t(r - 1)] = std::isfinite(v) ? v : 0;
        }
        out.push_back(std::move(t));
    }
    return out;
}

// The save file a replay's world reads: each read the recording made, handed back at the step it
// was made. A read where the recording has none means the re-run has parted from it. Writes
// are taken and dropped: a replay never writes save.ini or a table.
class ReadBack final : public Storage {
public:
    explicit ReadBack(const std::vector<replay::Replay::Read>& reads) : reads_(reads), numbers_(defaults()) {}
    uint64_t step = 0;  // the step being made, 0 before the first

    FileRead read(const std::string& name) const override {
        if (name != game::save_file_name) return {};
        if (next_ < reads_.size() && reads_[next_].step == step) {
            apply_read(reads_[next_++].text, outcome_, numbers_);  // well formed: check_replay() saw to it
        } else if (!unexpected_) {
            unexpected_ = step;
        }
        FileRead f;
        if (outcome_ == "refused") {
            f.status = FileRead::Status::refused;
            f.why = "could not be read when the run was played";
        } else if (outcome_ == "ok") {
            Ini ini;
            const auto& keys = game::save_keys();
            for (size_t i = 0; i < keys.size(); ++i) ini.write_real(game::save_section, keys[i].key, numbers_[i]);
            f.status = FileRead::Status::ok;
            f.text = ini.text();
        }
        return f;
    }
    WriteResult update(const std::string&, FileChange) override { return {WriteResult::Status::written, {}}; }

    // The first step, from 1, on which the game read where the recording did not, or did not read
    // where the recording did, up to the step now made; 0 while they agree.
    uint64_t parted_at() const {
        if (unexpected_) return *unexpected_;
        return next_ < reads_.size() && reads_[next_].step <= step ? reads_[next_].step : 0;
    }

private:
    const std::vector<replay::Replay::Read>& reads_;
    mutable size_t next_ = 0;
    mutable std::string outcome_ = "missing";
    mutable std::vector<double> numbers_;
    mutable std::optional<uint64_t> unexpected_;
};

// ---- recording ---------------------------------------------------------------------------------

Recorder::Recorder(uint64_t seed, Storage& storage, std::string date)
    : noted_(storage, *this), last_read_(defaults()), date_(std::move(date)) {
    base_.set("game", "SKY WARDEN");
    base_.set("version", game_version);
    base_.set("seed", std::to_string(seed));
}

FileRead Recorder::NotedReads::read(const std::string& name) const {
    FileRead f = inner_.read(name);
    if (name == game::save_file_name) r_.note_read(f);
    return f;
}

void Recorder::note_read(const FileRead& f) {
    std::string text = f.refused() ? "refused" : f.ok() ? "ok" : "missing";
    const Ini ini = Ini::parse(f.ok() ? f.text : std::string());
    const auto& keys = game::save_keys();
    for (size_t i = 0; i < keys.size(); ++i) {
        const double v = ini.read_real(game::save_section, keys[i].key, keys[i].fallback);
        // A number that is no number (a hand-edited "nan") is read by the game as its default.
        const double kept = std::isfinite(v) ? v : keys[i].fallback;
        const std::string written = number(kept);
        if (written == number(last_read_[i])) continue;
        text += "\n" + std::string(keys[i].key) + "=" + written;
        last_read_[i] = kept;
    }
    reads_.push_back({track_.steps(), std::move(text)});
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
    // The input of this step was pushed before the world began it, so if 99 steps are complete
    // this gives 100.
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
}

void Recorder::run_ended(double score) {
    // The first word of a step counts: the title that follows a game over in the same step has
    // already cleared the score. The playback keeps the same rule.
    if (end_step_ != track_.steps()) {
        end_score_ = score;
        end_step_ = track_.steps();
    }
    // The end is just marked here because the world is still in the middle of its step. after_step
    // builds the replay once the step is complete, so its last hash describes a whole step.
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
    r.reads = reads_;
    r.track = track_.finish();
    return r;
}

replay::Replay Recorder::session(const World& w) const { return make(w); }

// ---- the replays kept with the tables -----------------------------------------------------------

ShelfKeeper::ShelfKeeper(FolderStorage& folder, Storage& writes, std::function<void(const std::string&)> report)
    : folder_(folder), writes_(writes), shelf_(folder.dir()), report_(std::move(report)), worker_([this] { work(); }) {
    queue({});  // whatever a crash or an older version left is put right first
    folder_.after_update = [this](const std::string& name, const std::string& before, const std::string& after) {
        if (name != game::save_file_name) return;
        std::string why;
        if (!shelf_.follow(tables_of(before), tables_of(after), &why)) tell(why);
    };
}

ShelfKeeper::~ShelfKeeper() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    worker_.join();
    // The game has stopped writing; its last writes still follow the files.
    writes_.flush();
    folder_.after_update = nullptr;
}

void ShelfKeeper::tell(const std::string& why) {
    std::lock_guard lock(report_mutex_);
    if (report_) report_(why);
}

void ShelfKeeper::listen(Recorder& r, bool store_runs) {
    if (!store_runs) return;
    r.on_run = [this](const replay::Replay& run, const std::vector<TableEntry>& entries) {
        for (const TableEntry& e : entries) {
            replay::Replay kept = run;
            kept.set("table", e.table);
            kept.set("entry_score", number(e.score));
            queue(replay::encode(kept));
        }
    };
}

void ShelfKeeper::queue(std::vector<uint8_t> bytes) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(bytes));
    }
    wake_.notify_one();
}

bool ShelfKeeper::run(const std::vector<uint8_t>& bytes, std::string* why) {
    // This copy's own entry must be in the file before the shelf is decided from it.
    writes_.flush();
    return folder_.locked(
        [&](std::string* failure) {
            // Unread, the tables cannot say which file is whose: the shelf is left as it is, and
            // the game tells of the file itself.
            const FileRead save = folder_.read(game::save_file_name);
            if (save.refused()) return true;
            const std::vector<replay::TableScores> tables = tables_of(save.text);
            return bytes.empty() ? shelf_.arrange(tables, failure) : shelf_.store(tables, bytes, failure);
        },
        why);
}

void ShelfKeeper::flush() {
    std::unique_lock lock(mutex_);
    // An empty queue is not enough: the last job is taken off before it runs, and busy_ covers
    // that time.
    idle_.wait(lock, [&] { return jobs_.empty() && !busy_; });
}

void ShelfKeeper::work() {
    for (;;) {
        std::unique_lock lock(mutex_);
        wake_.wait(lock, [&] { return stopping_ || !jobs_.empty(); });
        if (jobs_.empty()) return;  // stopping, and every file is written
        const std::vector<uint8_t> job = std::move(jobs_.front());
        jobs_.pop_front();
        busy_ = true;
        lock.unlock();
        std::string why;
        if (!run(job, &why)) tell(why);
        lock.lock();
        busy_ = false;
        const bool idle = jobs_.empty();
        lock.unlock();
        if (idle) idle_.notify_all();
    }
}

// ---- checking and playback -----------------------------------------------------------------------

namespace {

// Every fact a recording writes. The run is shaped by the seed, the length and the version; the
// others describe it. A fact this version does not know may shape the run in the version that
// wrote it, so a file holding one is refused rather than re-run by guesswork.
constexpr std::string_view known_facts[] = {
    "game",  "version", "seed",        "mode",    "run_start",  "steps",  "score",     "difficulty",  "ships",
    "credits", "start_area", "laser_level", "areas", "bonus_area", "continues", "ended", "date", "table", "entry_score"};

bool refuse(std::string* why, const std::string& what) {
    if (why) *why = what;
    return false;
}

bool check_facts(const replay::Replay& r, uint64_t& steps, uint64_t& run_start, std::string* why) {
    for (const auto& [key, value] : r.header)
        if (std::find(std::begin(known_facts), std::end(known_facts), key) == std::end(known_facts))
            return refuse(why, "the replay holds a fact this version does not know ('" + key + "')");
    const std::string version = r.get("version");
    const auto ours = version_numbers(game_version);
    const auto theirs = version_numbers(version);
    if (!theirs) return refuse(why, "the replay's version ('" + version + "') is not a version of the game");
    // A newer game may play differently; an older one is tried, and its hashes tell.
    if (ours && std::lexicographical_compare(ours->begin(), ours->end(), theirs->begin(), theirs->end()))
        return refuse(why, "the replay comes from a newer version of the game (" + version + ")");
    uint64_t seed = 0;
    if (!parse_u64(r.get("seed"), seed) || !parse_u64(r.get("steps"), steps) ||
        !parse_u64(r.get("run_start", "1"), run_start))
        return refuse(why, "the replay is damaged (its seed or length is missing)");
    if (steps == 0 || steps > replay::max_steps)
        return refuse(why, "the replay claims " + std::to_string(steps) + " steps, more than the " +
                               std::to_string(replay::max_steps) + " (six hours) a replay may hold");
    if (run_start == 0 || run_start > steps)
        return refuse(why, "the replay's run starts at step " + std::to_string(run_start) + ", outside its " +
                               std::to_string(steps) + " steps");
    return true;
}

bool check_hashes(const replay::Replay& r, uint64_t steps, std::string* why) {
    // One at every interval of the run and one at its end, no more and no fewer.
    size_t i = 0;
    for (uint64_t due = replay::hash_interval;; due += replay::hash_interval) {
        const uint64_t at = std::min(due, steps);
        if (i >= r.hashes.size() || r.hashes[i].first > at)
            return refuse(why, "the replay has no state hash at step " + std::to_string(at));
        if (r.hashes[i].first < at)
            return refuse(why, "the replay holds a state hash at step " + std::to_string(r.hashes[i].first) +
                                   ", where none is taken");
        ++i;
        if (at == steps) break;
    }
    if (i < r.hashes.size())
        return refuse(why, "the replay holds a state hash at step " + std::to_string(r.hashes[i].first) +
                               ", beyond its run of " + std::to_string(steps) + " steps");
    return true;
}

bool check_reads(const replay::Replay& r, uint64_t steps, std::string* why) {
    uint64_t last = 0;
    std::vector<double> numbers = defaults();
    for (const replay::Replay::Read& read : r.reads) {
        std::string outcome;
        if (read.step < last || read.step > steps || !apply_read(read.text, outcome, numbers))
            return refuse(why, "the replay is damaged (what it read from save.ini at step " +
                                   std::to_string(read.step) + " is not well formed)");
        last = read.step;
    }
    return true;
}

bool check_track(const replay::Replay& r, uint64_t steps, std::string* why) {
    replay::TrackReader track(r.track);
    uint64_t length = 0;
    if (!track.count(steps, &length)) return refuse(why, track.error());
    if (length < steps)
        return refuse(why, "the input track ends at step " + std::to_string(length) + ", before the run's " +
                               std::to_string(steps) + " steps");
    if (length > steps) return refuse(why, "the input track goes on past the run's " + std::to_string(steps) + " steps");
    return true;
}

}  // namespace

bool check_replay(const replay::Replay& r, std::string* why) {
    uint64_t steps = 0, run_start = 0;
    return check_facts(r, steps, run_start, why) && check_hashes(r, steps, why) && check_reads(r, steps, why) &&
           check_track(r, steps, why);
}

Playback::Playback(const replay::Replay& r, const SpriteTable& sprites, AudioOut& audio)
    : r_(r), storage_(std::make_unique<ReadBack>(r.reads)), track_(r.track) {
    if (!check_replay(r, &error_)) return;
    uint64_t seed = 0;
    parse_u64(r.get("seed"), seed);
    parse_u64(r.get("steps"), end_);
    parse_u64(r.get("run_start", "1"), run_start_);
    world_ = game::make_world(sprites, audio, *storage_, seed);
    game::listen_to_runs(*world_, *this);
    game::start_boot(*world_);
}

Playback::~Playback() = default;

void Playback::run_ended(double score) {
    // steps_ goes up after the world's step returns, so the step being made is steps_ + 1; the
    // recorder's count already includes it.
    if (end_step_ == steps_ + 1) return;  // the first word of a step counts, as for the recorder
    end_score_ = score;
    end_step_ = steps_ + 1;  // told during the step being made
}

void Playback::table_entered(std::string_view table, int rank, double score) {
    if (steps_ + 1 < run_start_) return;  // an earlier run of the session
    for (TableEntry& e : entries_)
        if (e.table == table && e.rank >= rank) ++e.rank;
    std::erase_if(entries_, [](const TableEntry& e) { return e.rank > replay::table_ranks; });
    entries_.push_back({std::string(table), rank, score});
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
    storage_->step = steps_ + 1;
    world_->step();
    ++steps_;
    if (const uint64_t at = storage_->parted_at(); at != 0) {
        difference_ = "the game read save.ini at step " + std::to_string(at) + " unlike the recording";
        return Result::desync;
    }
    const auto& hashes = r_.hashes;
    if (next_hash_ < hashes.size() && hashes[next_hash_].first == steps_) {
        if (hashes[next_hash_++].second != world_hash(*world_)) {
            difference_ = "the state of the world differs from the recording";
            return Result::desync;
        }
        ++hashes_compared_;
    }
    return finished() ? Result::finished : Result::stepped;
}

double Playback::score() const { return end_step_ == steps_ ? end_score_ : game::gs(*world_).score; }

bool Playback::score_matches() const {
    // The comparison is exact, with no tolerance, because a re-run is meant to repeat the same
    // arithmetic. A missing or unreadable score counts as no match.
    double expected = 0;
    return parse_real(r_.get("score"), expected) && expected == score();
}

// ---- verifying and listing -----------------------------------------------------------------------

Verdict verify_replay(const replay::Replay& r, const SpriteTable& sprites) {
    Verdict v;
    // The game never reads a sound's state, so the re-run needs no mixer.
    SilentAudio audio;
    Playback p(r, sprites, audio);
    if (!p.error().empty()) {
        v.reason = p.error();
        return v;
    }
    auto tell = [&](Verdict::Outcome outcome, std::string reason) {
        v.outcome = outcome;
        v.reason = std::move(reason);
        v.steps = p.steps();
        v.hashes = p.hashes_compared();
        v.score = p.score();
        v.entries = p.entries();
        return v;
    };
    for (;;) {
        switch (p.step()) {
            case Playback::Result::stepped: continue;
            case Playback::Result::desync:
                return tell(Verdict::Outcome::differs, "desync at step " + std::to_string(p.steps()) + ": " + p.difference());
            case Playback::Result::damaged:
                return tell(Verdict::Outcome::refused, p.error() + " (step " + std::to_string(p.steps() + 1) + ")");
            case Playback::Result::finished: break;
        }
        break;
    }
    if (!p.score_matches())
        return tell(Verdict::Outcome::differs, "desync at step " + std::to_string(p.steps()) + ": the run scored " +
                                                   number(p.score()) + ", the recording " + r.get("score"));
    return tell(Verdict::Outcome::ok, {});
}

Verdict verify_replay(std::span<const uint8_t> bytes, const SpriteTable& sprites) {
    replay::Replay r;
    Verdict v;
    if (!replay::decode(bytes, &r, &v.reason)) return v;
    return verify_replay(r, sprites);
}

int verify(const std::string& file, std::ostream& out, std::ostream& err) {
    replay::Replay r;
    std::string error;
    if (!replay::load_file(file, &r, &error)) {
        err << error << "\n";
        return 2;
    }
    const SpriteTable sprites(art::build_art());
    const Verdict v = verify_replay(r, sprites);
    if (v.outcome == Verdict::Outcome::refused) {
        err << file << ": " << v.reason << "\n";
        return 2;
    }
    if (r.get("version") != game_version)
        err << file << ": recorded by version " << r.get("version") << ", verified by " << game_version << "\n";
    if (v.outcome == Verdict::Outcome::differs) {
        out << v.reason << "\n";
        return 3;
    }
    out << "verified: " << v.steps << " steps, " << v.hashes << " state hashes compared, score " << number(v.score)
        << "\n";
    return 0;
}

std::string clock_text(uint64_t steps) {
    // Both divisions round down. At 60 steps a second, 11100 steps are 185 seconds, shown as 3:05.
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
    const FileRead save = FolderStorage(save_dir).read(game::save_file_name);
    const std::vector<replay::Shelf::Entry> entries = shelf.list(tables_of(save.ok() ? save.text : std::string()));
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
