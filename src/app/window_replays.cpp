#include "app/window_replays.hpp"

#include <cmath>
#include <iostream>

#include "game/frame/game_state.hpp"
#include "game/frame/save_file.hpp"
#include "game/frontend/options.hpp"
#include "game/game.hpp"
#include "game/hud/text.hpp"

namespace sw::app {

namespace {

// 30 seconds untouched on the title start the demo.
constexpr uint64_t demo_after_steps = 30 * uint64_t(game::fps);
// Tab held: this many replay steps to a window step.
constexpr int fast_forward = 4;
// Steps a frame on the way to a replay's run: four seconds of play, a few milliseconds of the
// processor, so the window keeps answering while a long session before the run is stepped.
constexpr uint64_t seek_slice = 240;
// The stick counts as touched beyond this tilt; less is a pad resting off centre.
constexpr float stick_touch = 0.25f;

// A replay that failed as a demo, told from another run's later filed under the same name.
std::string demo_key(const std::string& file, const replay::Replay& r) {
    return file + "|" + r.get("date") + "|" + r.get("entry_score") + "|" + r.get("steps");
}

// A release counts too, so the step on which a key is let go still reads as activity.
bool pressed_or_held(const ButtonState& b) { return b.held || b.pressed || b.released; }

// Anything a player does: a key, a pad button, the stick, a pointer moved or pressed.
bool touched(const InputState& in, const InputState& before) {
    for (const ButtonState& k : in.keys)
        if (pressed_or_held(k)) return true;
    for (const ButtonState& b : in.pad)
        if (pressed_or_held(b)) return true;
    if (std::abs(in.stick_x) > stick_touch || std::abs(in.stick_y) > stick_touch) return true;
    // A pointer has no "moved" flag, so its position is compared with the same slot one step
    // earlier; a pointer lying still anywhere is not a touch.
    for (size_t i = 0; i < in.pointer.size(); ++i) {
        const PointerState &p = in.pointer[i], &q = before.pointer[i];
        if (pressed_or_held(p.left) || pressed_or_held(p.right) || p.x != q.x || p.y != q.y) return true;
    }
    return false;
}

}  // namespace

bool take_replay_options(std::vector<std::string>& args, ReplayOptions& out, std::string* error) {
    std::vector<std::string> rest;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& v, const char* what) {
            if (i + 1 >= args.size() || args[i + 1].empty()) {
                if (error) *error = a + " needs " + what;
                return false;
            }
            v = args[++i];
            return true;
        };
        if (a == "--replay") {
            if (!value(out.watch, "a replay file")) return false;
        } else if (a == "--record") {
            if (!value(out.record, "a file to write the session's replay to")) return false;
        } else if (a == "--replays") {
            out.list = true;
        } else if (a == "--watch") {
            if (!value(out.watch_id, "the id of a run on the hall")) return false;
            if (out.watch_id.size() > 15 || out.watch_id.find_first_not_of("0123456789") != std::string::npos ||
                out.watch_id.front() == '0') {
                if (error) *error = "--watch takes the id of a run on the hall, a whole number from 1";
                return false;
            }
        } else if (a == "--board") {
            std::string why;
            if (!value(out.board, "the hall's address")) return false;
            if (!hall::check_url(out.board, &out.board, &why)) {
                if (error) *error = "--board: " + why;
                return false;
            }
        } else if (a == "--name") {
            std::string why;
            if (!value(out.name, "the player's name") || !hall::check_name(out.name, &why)) {
                if (error && !why.empty()) *error = "--name: " + why;
                return false;
            }
        } else {
            rest.push_back(a);
        }
    }
    if (!out.watch_id.empty() && (!out.watch.empty() || !out.record.empty())) {
        if (error) *error = "--watch shows a run of the hall; it goes with neither --replay nor --record";
        return false;
    }
    if (!out.watch.empty() && !out.record.empty()) {
        if (error) *error = "--replay shows a replay; it records nothing, so --record does not go with it";
        return false;
    }
    args = std::move(rest);
    return true;
}

std::string replay_usage() {
    return R"(  --replay FILE          watch a replay: Tab held plays it at 4x, P or Space pauses
  --replays              list the replays kept with the top tens, then exit; with a hall
                           (--board, else save.ini's), the top ten of each of its boards too
  --record FILE          also write the whole session's replay to FILE when the window closes
  --watch ID             download run ID from the hall (--board, else save.ini's) and watch it
                           as --replay does
  --board URL            send every run to this hall of fame (skywarden-board) as it ends
                           (default: save.ini's board_url; none: nothing is sent)
  --name NAME            the player's name runs are sent under, 1 to 16 characters
                           (default: save.ini's player_name, else PLAYER)
)";
}

WindowReplays::WindowReplays(uint64_t seed, Storage& storage, FolderStorage* folder, ReplayOptions options)
    : opt_(std::move(options)), save_dir_(folder ? folder->dir() : std::string()),
      recorder_(seed, storage, session::now_text()) {
    if (!folder) return;
    shelf_.emplace(*folder, storage, [said = false](const std::string& why) mutable {
        if (std::exchange(said, true)) return;
        std::cerr << "skywarden: cannot keep a replay (" << why << "); the tables are kept all the same\n";
    });
    shelf_->listen(recorder_);
}

WindowReplays::~WindowReplays() = default;

std::unique_ptr<WindowReplays::Shown> WindowReplays::open_replay(const std::string& file, AudioOut* audio,
                                                                 std::string* error) const {
    auto s = std::make_unique<Shown>();
    s->file = file;
    if (!replay::load_file(file, &s->replay, error)) return nullptr;
    return start_replay(std::move(s), file, audio, error);
}

std::unique_ptr<WindowReplays::Shown> WindowReplays::start_replay(std::unique_ptr<Shown> s, const std::string& file,
                                                                  AudioOut* audio, std::string* error) const {
    s->silence = std::make_unique<SilentAudio>();
    s->audio = std::make_unique<GatedAudio>(audio ? *audio : *s->silence);
    s->playback = std::make_unique<session::Playback>(s->replay, *sprites_, *s->audio);
    if (!s->playback->error().empty()) {
        if (error) *error = file + ": " + s->playback->error();
        return nullptr;
    }
    // The session before the run is stepped unseen and unheard, up to the title's choice.
    s->audio->open = false;
    return s;
}

bool WindowReplays::seek(Shown& s) {
    session::Playback& p = *s.playback;
    for (uint64_t i = 0; i < seek_slice && p.steps() + 1 < p.run_start(); ++i)
        if (p.step() != session::Playback::Result::stepped) {
            s.trouble = "THE REPLAY PARTS#FROM THE GAME#BEFORE ITS RUN";
            return false;
        }
    if (p.steps() + 1 >= p.run_start()) {
        s.seeking = false;
        s.audio->open = true;
    }
    return true;
}

bool WindowReplays::attach(World& live, const SpriteTable& sprites, AudioOut& audio, bool from_boot,
                           std::string* error) {
    sprites_ = &sprites;
    audio_ = &audio;
    live_ = &live;
    from_boot_ = from_boot;
    game::listen_to_runs(live, recorder_);
    if (!from_boot) {
        recorder_.on_run = nullptr;
        if (!opt_.record.empty()) {
            if (error) *error = "--record records from the program's start: it does not go with --room";
            return false;
        }
    }
    if (!opt_.watch_bytes.empty()) {
        // A run downloaded from a hall (--watch ID): decoded from memory, never kept as a file.
        auto s = std::make_unique<Shown>();
        const auto* b = reinterpret_cast<const uint8_t*>(opt_.watch_bytes.data());
        std::string why;
        if (!replay::decode({b, opt_.watch_bytes.size()}, &s->replay, &why)) {
            if (error) *error = opt_.watch_label + ": " + why;
            return false;
        }
        watch_ = start_replay(std::move(s), opt_.watch_label, &audio, error);
        return watch_ != nullptr;
    }
    if (opt_.watch.empty()) return true;
    watch_ = open_replay(opt_.watch, &audio, error);
    return watch_ != nullptr;
}

void WindowReplays::join_hall(Storage& save, const std::function<std::unique_ptr<http::Client>()>& make_client,
                              bool write_behind, const std::string& folder) {
    std::string why;
    joined_ = hall::settings_for(save, opt_.board, opt_.name, &why);
    if (!why.empty()) std::cerr << "skywarden: " << why << "\n";
    if (live_) game::context(*live_).hall = hall::view_of(joined_);
    // No runs are kept from a session started in a room, so none are sent either.
    if (!joined_.on() || folder.empty() || !make_client || !from_boot_) return;
    make_client_ = make_client;
    write_behind_ = write_behind;
    hall_folder_ = folder;
    save_ = &save;
    recorder_.on_replay = [this](const replay::Replay& r) { send_run(r); };
    if (joined_.sends()) open_hall();
}

bool WindowReplays::open_hall() {
    if (hall_.sender) return true;
    std::string why;
    if (!hall::open_link(hall_, joined_, hall_folder_, make_client_(), write_behind_, &why)) {
        std::cerr << "skywarden: " << why << "; no run is sent to the hall\n";
        recorder_.on_replay = nullptr;
        return false;
    }
    boards_ = std::make_unique<hall::BoardWatch>(joined_.url, *save_, *hall_.client);
    return true;
}

void WindowReplays::send_run(const replay::Replay& run) {
    const hall::Settings now = live_ ? hall::with_view(joined_, game::context(*live_).hall) : joined_;
    // Switched off: the run is not kept for the hall at all.
    if (!now.sends() || !open_hall()) return;
    hall_.sender->follow(now);
    hall_.sender->post(run);
}

void WindowReplays::step(World& live) {
    if (hall_.sender) {
        // Switched off in the options, the runs waiting stay in the outbox.
        hall_.sender->follow(hall::with_view(joined_, game::context(live).hall));
        hall_.sender->poll(hall::Link::now());
    }
    if (boards_) boards_->poll(hall::Link::now());
    const InputState in = live.input;
    if (step_boards(live, in)) {
        // The input that took the boards away is not the title's, as for the demo.
    } else if (watch_) {
        step_watch(in);
        // A run chosen on the title gives it back: the return key at once, any input at its end.
        if (from_title_ && (in.key(vk::backspace).pressed || (!watch_->trouble.empty() && touched(in, last_input_)))) {
            watch_.reset();
            from_title_ = paused_ = false;
            idle_ = 0;
        }
    } else if (demo_) {
        step_demo(live);
    } else {
        step_live(live);
    }
    last_input_ = in;
}

void WindowReplays::step_live(World& live) {
    recorder_.before_step(live.input);
    live.step();
    recorder_.after_step(live);
    // The options open over the title are the player's business, however long they take.
    const bool on_title = live.room_info().name == std::string_view("rm_title") && !game::options_open(live);
    idle_ = on_title && !touched(live.input, last_input_) ? idle_ + 1 : 0;
    title_steps_ = on_title ? title_steps_ + 1 : 0;
    step_notice();
    // With a hall, the cycle shows its boards first, then the demo.
    if (idle_ > 0 && idle_ % demo_after_steps == 0 && !demo_ && !start_boards()) start_demo();
}

void WindowReplays::step_demo(World& live) {
    // Any input gives the title back as it was; that input is not the title's. While the demo
    // seeks its run, the title plays on and is what the window shows.
    const InputState in = live.input;
    bool done = touched(in, last_input_);
    if (!done && demo_->seeking) {
        step_live(live);
        if (!seek(*demo_)) failed_demos_.insert(demo_key(demo_->file, demo_->replay));
        done = !demo_->trouble.empty();
    } else if (!done) {
        done = demo_->playback->step() != session::Playback::Result::stepped;
    }
    if (done) {
        demo_.reset();
        idle_ = 0;
    }
}

// Each board of the hall that has runs is shown this long.
constexpr uint64_t board_steps = 5 * uint64_t(game::fps);

bool WindowReplays::start_boards() {
    if (!boards_ || !boards_->boards().any()) return false;
    board_ = -1;
    board_steps_ = board_steps;
    return true;
}

bool WindowReplays::step_boards(const World& live, const InputState& in) {
    if (!boards_ || board_steps_ == 0) return false;
    if (board_ >= 0 && in.pointer[0].left.pressed) {
        const int rank = hall::row_at(live, in.pointer[0].x, live.view_top() + in.pointer[0].y);
        for (const hall::BoardRow& r : boards_->boards().rows[size_t(board_)])
            if (r.rank == rank) watch_run(r.id);
    }
    if (touched(in, last_input_)) {
        board_ = -1;
        board_steps_ = idle_ = 0;
        return true;
    }
    if (++board_steps_ < board_steps) return false;
    board_steps_ = 1;
    const auto& rows = boards_->boards().rows;
    do ++board_;
    while (board_ < int(rows.size()) && rows[size_t(board_)].empty());
    if (board_ >= int(rows.size())) {
        board_ = -1;
        board_steps_ = 0;
        start_demo();
    }
    return false;
}

// The hall's answers are shown on the title one at a time, once each, once its menu is up.
constexpr uint64_t notice_after_steps = 90, notice_steps = 6 * uint64_t(game::fps);

void WindowReplays::step_notice() {
    if (!hall_.sender || !hall_.sender->notice() || title_steps_ < notice_after_steps) {
        notice_steps_ = 0;
        return;
    }
    if (++notice_steps_ < notice_steps) return;
    hall_.sender->shown();
    notice_steps_ = 0;
}

void WindowReplays::watch_run(int64_t id) {
    http::Request r;
    r.url = hall_.sender->settings().url + "/runs/" + std::to_string(id) + ".swr";
    hall_.client->start(std::move(r), [this, id](http::Response got) {
        // Chosen while the title was untouched: anything done since then wins.
        if (watch_ || demo_ || got.status != 200 || got.body.empty() || got.body.size() > hall::max_run_bytes) return;
        auto s = std::make_unique<Shown>();
        const auto* b = reinterpret_cast<const uint8_t*>(got.body.data());
        std::string why;
        if (!replay::decode({b, got.body.size()}, &s->replay, &why)) return;
        watch_ = start_replay(std::move(s), "run " + std::to_string(id), audio_, &why);
        from_title_ = watch_ != nullptr;
    });
}

bool WindowReplays::start_demo() {
    if (save_dir_.empty()) return false;
    const replay::Shelf shelf(save_dir_);
    const FileRead save = FolderStorage(save_dir_).read(game::save_file_name);
    // The best arcade run whose replay can be played; one refused or known to part from the
    // game is passed over.
    for (const replay::Shelf::Entry& e : shelf.list(session::tables_of(save.ok() ? save.text : std::string()))) {
        if (e.table != "arcade" || !e.error.empty() || failed_demos_.count(demo_key(e.file, e.replay))) continue;
        std::string error;
        demo_ = open_replay(e.file, nullptr, &error);
        if (demo_) return true;
    }
    return false;
}

void WindowReplays::step_watch(const InputState& in) {
    if (in.key(vk::p).pressed || in.key(vk::space).pressed) paused_ = !paused_;
    fast_ = in.key(vk::tab).held;
    if (!watch_->trouble.empty()) return;
    if (watch_->seeking) {
        seek(*watch_);
        return;
    }
    if (paused_) return;
    for (int i = 0; i < (fast_ ? fast_forward : 1); ++i) {
        switch (watch_->playback->step()) {
            case session::Playback::Result::stepped: continue;
            case session::Playback::Result::finished: watch_->trouble = "END OF REPLAY"; break;
            case session::Playback::Result::desync:
                watch_->trouble = "THE REPLAY PARTS#FROM THE GAME AT#STEP " + std::to_string(watch_->playback->steps());
                break;
            case session::Playback::Result::damaged: watch_->trouble = "THE REPLAY IS DAMAGED"; break;
        }
        break;
    }
}

World& WindowReplays::shown(World& live) {
    if (watch_) return watch_->playback->world();
    if (demo_ && !demo_->seeking) return demo_->playback->world();
    return live;
}

void WindowReplays::caption(DrawList& out, const World& w) const {
    // Under the score lines and above a boss's health bar, clear of where the ship flies.
    const double y = w.view_top() + 34;
    if (demo_ && !demo_->seeking) {
        // Blinks: half a second on, half off.
        if ((w.frame() / 30) % 2 == 0) game::text(w, out, 120, y, "DEMO PLAY", colors::white, Align::center);
        return;
    }
    if (!watch_) {
        if (board_ >= 0) return hall::draw_board(w, out, size_t(board_), boards_->boards().rows[size_t(board_)]);
        if (notice_steps_ > 0 && hall_.sender && hall_.sender->notice()) {
            const hall::Answer& a = *hall_.sender->notice();
            // Between the menu's buttons and the footer.
            game::text(w, out, 120, w.view_top() + 248, hall::notice_text(a),
                       a.status == "verified" ? colors::cyan : colors::yellow, Align::center);
        }
        return;
    }
    std::string words = paused_ ? "PAUSED" : fast_ ? "REPLAY  X4" : "REPLAY";
    if (watch_->seeking) {
        const session::Playback& p = *watch_->playback;
        words = "SEEKING THE RUN " + std::to_string(p.steps() * 100 / std::max<uint64_t>(p.run_start(), 1)) + "%";
    }
    if (!watch_->trouble.empty()) words = watch_->trouble;
    game::text(w, out, 120, y, words, colors::white, Align::center);
}

void WindowReplays::finish(const World& live) {
    if (opt_.record.empty() || watch_) return;
    const std::vector<uint8_t> bytes = replay::encode(recorder_.session(live));
    std::string why;
    // The view is given its length explicitly, so zero bytes in the encoded replay don't cut it
    // short.
    if (!replace_file(opt_.record, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), &why))
        std::cerr << "skywarden: --record: " << why << "\n";
}

// Returns 1 when there is no folder and 0 otherwise.
int list_stored_replays(const std::string& save_dir) {
    if (save_dir.empty()) {
        std::cerr << "skywarden: the game has no folder of its own, so no replays are kept\n";
        return 1;
    }
    session::list_replays(save_dir, std::cout);
    return 0;
}

}  // namespace sw::app
