// The window's replays: the session recorded from its first step and each run kept with the
// table it enters; a replay watched (`skywarden --replay FILE`: Tab held plays it 4x, P or Space
// pauses); and the attract demo, the best arcade replay played in a world of its own when the
// title is left untouched for 30 seconds, until any input gives the title back as it was.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/hall.hpp"
#include "app/hall_boards.hpp"
#include "app/session.hpp"
#include "engine/draw.hpp"

namespace sw::app {

struct ReplayOptions {
    std::string watch;   // --replay FILE
    std::string record;  // --record FILE: the whole session's replay, written when the window closes
    bool list = false;   // --replays
    std::string board;   // --board URL: the hall of fame runs go to (else save.ini's board_url)
    std::string name;    // --name NAME: the name they go under (else save.ini's player_name)
    std::string watch_id;  // --watch ID: a run of the hall to download and watch
    // The run downloaded for --watch, and what to call it in messages.
    std::string watch_bytes, watch_label;
};

// Takes the replay options out of `args`, leaving the others; false with a message for a bad one.
bool take_replay_options(std::vector<std::string>& args, ReplayOptions& out, std::string* error);
// Their lines for --help.
std::string replay_usage();

// An audio device that can be shut: what a replay plays while it is stepped unseen is not heard.
class GatedAudio final : public AudioOut {
public:
    explicit GatedAudio(AudioOut& inner) : inner_(inner) {}
    bool open = true;
    SoundHandle play(std::string_view asset, int priority, bool loop) override {
        return open ? inner_.play(asset, priority, loop) : SoundHandle{};
    }
    void stop(SoundHandle h) override { inner_.stop(h); }
    void pause(SoundHandle h) override { inner_.pause(h); }
    void resume(SoundHandle h) override { inner_.resume(h); }
    void fade_out(SoundHandle h, int ms) override { inner_.fade_out(h, ms); }
    SoundState state(SoundHandle h) const override { return inner_.state(h); }
    float gain(SoundHandle h) const override { return inner_.gain(h); }
    std::string asset(SoundHandle h) const override { return inner_.asset(h); }

private:
    AudioOut& inner_;
};

class WindowReplays {
public:
    // Before the live world is made and booted. `storage`: what the game writes save.ini
    // through; `folder`: the folder it writes, or none when there is nowhere to keep replays.
    WindowReplays(uint64_t seed, Storage& storage, FolderStorage* folder, ReplayOptions options);
    ~WindowReplays();
    // The storage to make the live world with: its reads of save.ini go into its replays.
    Storage& storage() { return recorder_.storage(); }

    // After the live world is made: listens to its runs, and opens the replay to watch, if any.
    // `from_boot` false (a session started in a room): the tables' files still move with the
    // entries, but no run is kept, since none could be re-run from the program's start.
    bool attach(World& live, const SpriteTable& sprites, AudioOut& audio, bool from_boot, std::string* error);
    // Joins the hall of fame the settings name, if any: every run from now on is sent to it.
    // `make_client` is asked for the HTTP client only then; `write_behind`: the outbox's files
    // are written on a worker (a page without threads writes them at once).
    // The title's attract cycle then also shows the hall's boards, before the demo.
    // `folder`: where the outbox goes (the save folder; a page's, which keeps no other replays).
    // The live world's options show the hall; the name and the switch they change are what a
    // run is sent with at its end. With the sending off nothing is made until it is switched on.
    void join_hall(Storage& save, const std::function<std::unique_ptr<http::Client>()>& make_client,
                   bool write_behind, const std::string& folder);
    // One step of the window; `live.input` holds what the devices say now.
    void step(World& live);
    // The world to draw, and the words drawn over it.
    World& shown(World& live);
    void caption(DrawList& out, const World& shown) const;
    // The window is closing: the session's replay goes to --record's file.
    void finish(const World& live);

    bool watching() const { return watch_ != nullptr; }
    bool paused() const { return paused_; }
    bool demo_playing() const { return demo_ != nullptr && !demo_->seeking; }
    // The replay watched is still being stepped unseen up to its run's start.
    bool seeking() const { return watch_ && watch_->seeking; }
    // The hall's board the title shows now (an index of hall::board_names), or -1.
    int board_shown() const { return board_; }
    // Steps the title has been left untouched.
    uint64_t idle_steps() const { return idle_; }

private:
    struct Shown {
        std::string file;
        replay::Replay replay;
        std::unique_ptr<SilentAudio> silence;
        std::unique_ptr<GatedAudio> audio;
        std::unique_ptr<session::Playback> playback;
        std::string trouble;  // why it stopped early
        bool seeking = true;  // up to the run's start, a slice a frame, unseen and unheard
    };
    std::unique_ptr<Shown> open_replay(const std::string& file, AudioOut* audio, std::string* error) const;
    // One frame's slice of the way to the run's start; false when the replay parts from the game
    // on the way (then `trouble` says so).
    static bool seek(Shown& s);
    // A replay loaded into `s`, made ready to show from its run's start.
    std::unique_ptr<Shown> start_replay(std::unique_ptr<Shown> s, const std::string& file, AudioOut* audio,
                                        std::string* error) const;
    void step_watch(const InputState& in);
    void step_demo(World& live);
    void step_live(World& live);
    void step_notice();
    bool step_boards(const World& live, const InputState& in);
    // A run of the hall pressed on its board: downloaded, then watched until it ends.
    void watch_run(int64_t id);
    bool start_boards();
    bool start_demo();
    // The run that just ended, to the hall, if the options let it go: the link is made then.
    void send_run(const replay::Replay& run);
    bool open_hall();

    ReplayOptions opt_;
    std::string save_dir_;
    session::Recorder recorder_;
    std::optional<session::ShelfKeeper> shelf_;
    const SpriteTable* sprites_ = nullptr;
    std::unique_ptr<Shown> watch_, demo_;
    std::set<std::string> failed_demos_;  // replays whose way to their run parted from the game
    bool paused_ = false, fast_ = false;
    uint64_t idle_ = 0;
    InputState last_input_{};
    hall::Link hall_;
    World* live_ = nullptr;
    hall::Settings joined_;  // as the session joined: its address, and the name and switch it began with
    std::function<std::unique_ptr<http::Client>()> make_client_;
    bool write_behind_ = false;
    std::string hall_folder_;
    Storage* save_ = nullptr;
    std::unique_ptr<hall::BoardWatch> boards_;
    AudioOut* audio_ = nullptr;
    bool from_title_ = false;
    bool from_boot_ = false;  // the session began at the boot: its runs can be re-run, and sent  // the run watched was chosen on the title: it gives the title back
    int board_ = -1;           // the board on show in the attract cycle
    uint64_t board_steps_ = 0;  // how long it has been
    uint64_t title_steps_ = 0;   // steps the live title has been on show
    uint64_t notice_steps_ = 0;  // steps the hall's last answer has been on show
};

// `skywarden --replays`: the stored replays of the game's folder, one a line.
int list_stored_replays(const std::string& save_dir);

}  // namespace sw::app
