#include "app/sim.hpp"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <optional>
#include <fstream>
#include <ostream>
#include <sstream>

#include "app/arg_words.hpp"
#include "app/hall.hpp"
#include "app/session.hpp"
#include "art/art.hpp"
#include "engine/assets.hpp"
#include "engine/storage.hpp"
#include "engine/write_behind.hpp"
#include "game/frame/game_state.hpp"
#include "game/game.hpp"
#include "platform/headless/json.hpp"
#include "platform/headless/script.hpp"
#include "platform/net/curl_client.hpp"
#include "sound/mixer.hpp"
#include "sound/render.hpp"

namespace sw::app {

using headless::InputScript;
using headless::Json;

std::string sim_usage() {
    return R"(usage: skywarden-sim [options]
Runs SKY WARDEN headless and prints one JSON object per line for each dumped frame.
It keeps save.ini and replays/ (the top tens' runs) in a fresh temporary folder, gone after
the run, unless --save-dir names one: the game's own is $XDG_DATA_HOME/Osprel/SkyWarden/,
which is ~/.local/share/Osprel/SkyWarden/ when XDG_DATA_HOME is not set.

  --room NAME            start in room NAME (e.g. rm_stage01) as a new arcade run, instead of rm_boost
  --set FIELD=VALUE      override a GameState field before the room starts, or set an option
                         by its save.ini key (music_volume=30, key_fire=75; repeatable)
  --frames N             frames to run (default 600)
  --seed S               random seed (default 1)
  --save-dir DIR         folder holding save.ini and replays/ (default: a fresh temporary folder)
  --input FILE           scripted input: lines "FRAME COMMAND ARGS", '#' comments
                           down KEY | up KEY | tap KEY | hold KEY N | stick X Y (-1..1)
                           pointer DEV X Y (window pixels, -65536..65536)
                           pointer_down DEV left|right | pointer_up DEV left|right
  --dump-at N[,N...]     dump these frames (1 is the first stepped frame)
  --dump-every K         dump every K-th frame
  --dump-fields K.F,...  add field F of kind K to the entities' dumps
  --pilot                the autopilot plays, on top of any scripted input
  --spawn KIND:X:Y       create an entity of KIND at (X, Y) before the first frame (repeatable)
  --screenshot N:FILE    write frame N as a PNG (repeatable)
  --window-shot N:WxH:FILE   write frame N as a W x H window shows it (repeatable)
  --scale-mode integer|fit   the window shots' scale mode (default: save.ini's, else integer;
                           also --set scale_mode=0|1)
  --tate 0|90|270        the window shots' turn, clockwise (default: save.ini's, else 0;
                           also --set rotation=0|90|270)
  --export-art DIR       write every sprite sheet and font as PNG, then exit
  --render-audio NAME:SECONDS:FILE.wav   render one effect or track for 0 < SECONDS <= 3600
                         (repeatable), then exit
  --export-audio DIR     render every effect and track as WAV, then exit
  --record-audio FILE    write what the run played (its whole mix) as a WAV
  --record FILE          write the replay of this run (from the program's start: not with
                         --room, --set or --spawn)
  --replay FILE --verify re-run a replay headless: exit 0 when every state hash, every read
                         of save.ini and the final score match, 3 naming the first step that
                         differs, 2 for a file it refuses (see the README's Replays)
  --board URL            send the run to this hall of fame (skywarden-board) as it ends, and
                           wait at most 10 s for the hall's verdict before exiting
                           (default: save.ini's board_url; none: nothing is sent)
  --name NAME            the player's name the run is sent under (default: save.ini's
                           player_name, else PLAYER); 1 to 16 characters
  --timing               end with a JSON line: the run's speed as a multiple of real time
                           and its mean and worst frame (step and draw) in ms
  --help                 this text
  --version              the version, then exit
)";
}

namespace {

bool parse_u64(const std::string& s, uint64_t& out) {
    if (s.empty() || s[0] == '-') return false;
    char* end = nullptr;
    errno = 0;
    const unsigned long long v = std::strtoull(s.c_str(), &end, 10);
    if (errno != 0 || !end || *end != '\0') return false;
    out = v;
    return true;
}

bool parse_double(const std::string& s, double& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    return end && *end == '\0' && std::isfinite(out);
}

std::vector<std::string> split(const std::string& s, char sep) {
    std::vector<std::string> parts;
    std::string cur;
    for (char c : s) {
        if (c == sep) {
            parts.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    parts.push_back(cur);
    return parts;
}

}  // namespace

namespace {

// The replay options: 1 taken, 0 not a replay option, -1 a bad one (with *error).
int parse_replay_arg(const std::vector<std::string>& args, size_t& i, SimOptions& o, std::string* error) {
    const std::string& a = args[i];
    auto value = [&](std::string& v) {
        if (i + 1 >= args.size() || args[i + 1].empty()) return false;
        v = args[++i];
        return true;
    };
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return -1;
    };
    if (a == "--record") return value(o.record_file) ? 1 : fail("--record needs a file");
    if (a == "--replay") return value(o.replay_file) ? 1 : fail("--replay needs a file");
    if (a == "--verify") return o.verify = true, 1;
    return 0;
}

// The replay options that cannot go together with the others.
bool check_replay_args(const SimOptions& o, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    if (o.verify && o.replay_file.empty()) return fail("--verify needs --replay FILE");
    if (!o.replay_file.empty() && !o.verify)
        return fail("--replay in the sim verifies a replay: add --verify (skywarden --replay FILE shows it)");
    if (!o.replay_file.empty() && !o.record_file.empty()) return fail("--replay and --record do not go together");
    if (!o.record_file.empty() && (!o.room.empty() || !o.sets.empty() || !o.spawns.empty()))
        return fail("--record records from the program's start: it does not go with --room, --set or --spawn");
    return true;
}

// The sim's own words, a family to a function: 1 taken, 0 not one of the family's, -1 a bad one
// (with the reason kept by `in`).
int bad_word(const ArgWords& in, const std::string& why) {
    in.fail(why);
    return -1;
}

// What the run is: its start, its length, its seed, and where it is sent.
int parse_run_word(ArgWords& in, SimOptions& o) {
    const std::string& a = in.args[in.i];
    std::string v;
    if (a == "--board") {
        std::string why;
        if (!in.next(v) || !hall::check_url(v, &o.board_url, &why))
            return bad_word(in, "--board: " + (why.empty() ? "needs the hall's address" : why));
    } else if (a == "--name") {
        std::string why;
        if (!in.next(v) || !hall::check_name(v, &why)) return bad_word(in, "--name: " + why);
        o.player_name = v;
    } else if (a == "--set") {
        if (!in.next(v)) return bad_word(in, "--set needs FIELD=VALUE");
        const size_t eq = v.find('=');
        if (eq == std::string::npos || eq == 0) return bad_word(in, "--set needs FIELD=VALUE, got '" + v + "'");
        o.sets.emplace_back(v.substr(0, eq), v.substr(eq + 1));
    } else if (a == "--frames") {
        if (!in.next(v) || !parse_u64(v, o.frames)) return bad_word(in, "--frames needs a whole number of frames");
    } else if (a == "--seed") {
        if (!in.next(v) || !parse_u64(v, o.seed)) return bad_word(in, "--seed needs a whole number");
    } else if (a == "--spawn") {
        if (!in.next(v)) return bad_word(in, "--spawn needs KIND:X:Y");
        const auto p = split(v, ':');
        SimOptions::Spawn s;
        if (p.size() != 3 || p[0].empty() || !parse_double(p[1], s.x) || !parse_double(p[2], s.y))
            return bad_word(in, "--spawn takes KIND:X:Y, got '" + v + "'");
        s.kind = p[0];
        o.spawns.push_back(s);
    } else {
        return 0;
    }
    return 1;
}

// --window-shot N:WxH:FILE.png, the value already read.
int parse_window_shot(const ArgWords& in, const std::string& v, SimOptions& o) {
    const auto p = split(v, ':');
    WindowShot shot;
    uint64_t f = 0, w = 0, h = 0;
    const auto x = p.size() >= 3 ? p[1].find('x') : std::string::npos;
    // A file name may hold colons of its own: everything after the size is the name.
    if (p.size() < 3 || !parse_u64(p[0], f) || f == 0 || x == std::string::npos ||
        !parse_u64(p[1].substr(0, x), w) || !parse_u64(p[1].substr(x + 1), h) || w == 0 || h == 0 || w > 8192 ||
        h > 8192 || v.size() == p[0].size() + p[1].size() + 2)
        return bad_word(in, "--window-shot takes N:WxH:FILE.png with N from 1 and sizes from 1 to 8192, got '" + v + "'");
    shot.frame = f;
    shot.w = int(w);
    shot.h = int(h);
    shot.file = v.substr(p[0].size() + p[1].size() + 2);
    o.window_shots.push_back(shot);
    return 1;
}

// What the run tells of its frames: dumps, pictures, its speed.
int parse_frame_word(ArgWords& in, SimOptions& o) {
    const std::string& a = in.args[in.i];
    std::string v;
    if (a == "--dump-at") {
        if (!in.next(v)) return bad_word(in, "--dump-at needs N[,N...]");
        for (const std::string& n : split(v, ',')) {
            uint64_t f = 0;
            if (!parse_u64(n, f) || f == 0) return bad_word(in, "--dump-at takes frame numbers from 1, got '" + n + "'");
            o.dump_at.insert(f);
        }
    } else if (a == "--dump-every") {
        if (!in.next(v) || !parse_u64(v, o.dump_every) || o.dump_every == 0)
            return bad_word(in, "--dump-every needs a whole number from 1");
    } else if (a == "--dump-fields") {
        if (!in.next(v)) return bad_word(in, "--dump-fields needs KIND.FIELD[,KIND.FIELD...]");
        for (const std::string& kf : split(v, ',')) {
            const size_t dot = kf.find('.');
            if (dot == std::string::npos || dot == 0 || dot + 1 == kf.size())
                return bad_word(in, "--dump-fields takes KIND.FIELD, got '" + kf + "'");
            o.dump_fields.emplace_back(kf.substr(0, dot), kf.substr(dot + 1));
        }
    } else if (a == "--screenshot") {
        if (!in.next(v)) return bad_word(in, "--screenshot needs N:FILE.png");
        const size_t colon = v.find(':');
        uint64_t f = 0;
        if (colon == std::string::npos || !parse_u64(v.substr(0, colon), f) || f == 0 || colon + 1 == v.size())
            return bad_word(in, "--screenshot takes N:FILE.png with N from 1, got '" + v + "'");
        o.screenshots.emplace_back(f, v.substr(colon + 1));
    } else if (a == "--window-shot") {
        if (!in.next(v)) return bad_word(in, "--window-shot needs N:WxH:FILE.png");
        return parse_window_shot(in, v, o);
    } else if (a == "--timing") {
        o.timing = true;
    } else {
        return 0;
    }
    return 1;
}

// The asset tools' words, and the run's own mix.
int parse_audio_art_word(ArgWords& in, SimOptions& o) {
    const std::string& a = in.args[in.i];
    std::string v;
    if (a == "--export-art") {
        if (!in.next(v) || v.empty()) return bad_word(in, "--export-art needs a folder");
        o.export_art_dir = v;
    } else if (a == "--render-audio") {
        if (!in.next(v)) return bad_word(in, "--render-audio needs NAME:SECONDS:FILE.wav");
        const size_t c1 = v.find(':');
        const size_t c2 = c1 == std::string::npos ? c1 : v.find(':', c1 + 1);
        SimOptions::AudioRender r;
        if (c2 == std::string::npos || c1 == 0 || !parse_double(v.substr(c1 + 1, c2 - c1 - 1), r.seconds) ||
            r.seconds <= 0 || r.seconds > 3600 || c2 + 1 == v.size())
            return bad_word(in, "--render-audio takes NAME:SECONDS:FILE.wav with SECONDS above 0 and at most 3600, got '" +
                                    v + "'");
        r.name = v.substr(0, c1);
        r.file = v.substr(c2 + 1);
        o.render_audio.push_back(r);
    } else if (a == "--record-audio") {
        if (!in.next(v) || v.empty()) return bad_word(in, "--record-audio needs a file");
        o.record_audio = v;
    } else if (a == "--export-audio") {
        if (!in.next(v) || v.empty()) return bad_word(in, "--export-audio needs a folder");
        o.export_audio_dir = v;
    } else {
        return 0;
    }
    return 1;
}

}  // namespace

bool parse_sim_args(const std::vector<std::string>& args, SimOptions& o, std::string* error) {
    ArgWords in{args, error};
    const SharedWords shared{o.room, o.input_file, o.save_dir, o.scale_mode, o.rotation, o.pilot, o.help};
    for (; in.i < args.size(); ++in.i) {
        int taken = parse_replay_arg(args, in.i, o, error);
        if (taken == 0) taken = in.shared(shared);
        if (taken == 0) taken = parse_run_word(in, o);
        if (taken == 0) taken = parse_frame_word(in, o);
        if (taken == 0) taken = parse_audio_art_word(in, o);
        if (taken < 0) return false;
        if (taken == 0) return in.fail("unknown argument '" + args[in.i] + "' (see --help)");
    }
    return check_replay_args(o, error);
}

namespace {

void put_field(Json& j, const Field& f) {
    std::visit(
        [&](auto* p) {
            using T = std::remove_pointer_t<decltype(p)>;
            if constexpr (std::is_same_v<T, SoundHandle>) {
                j.value(p->id);
            } else if constexpr (std::is_same_v<T, uint32_t>) {
                if (f.is_color) {
                    char buf[16];
                    std::snprintf(buf, sizeof buf, "#%06X", unsigned(*p & 0xFFFFFF));
                    j.value(std::string_view(buf));
                } else {
                    j.value(*p);
                }
            } else if constexpr (std::is_same_v<T, std::string>) {
                j.value(std::string_view(*p));
            } else {
                j.value(*p);
            }
        },
        f.ptr);
}

std::string hex_color(Color c) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "#%06X", unsigned(c & 0xFFFFFF));
    return buf;
}

// What went wrong with the run's files, gathered from the writers' threads and told after the
// run on the caller's stream (`err` is not the workers' to write): each failure once, with how
// often it came, and nothing said that did not happen.
class RunFailures {
public:
    void add(const std::string& what, const std::string& why) {
        std::lock_guard lock(mutex_);
        for (Failure& f : failures_)
            if (f.what == what) {
                ++f.times;
                return;
            }
        failures_.push_back({what, why, 1});
    }
    void tell(std::ostream& err) {
        std::lock_guard lock(mutex_);
        for (const Failure& f : failures_) {
            err << "skywarden-sim: " << f.what << " (" << f.why << ")";
            if (f.times > 1) err << "; " << f.times << " times in the run";
            err << "\n";
        }
        failures_.clear();
    }

private:
    struct Failure {
        std::string what, why;
        int times;
    };
    std::mutex mutex_;
    std::vector<Failure> failures_;
};

// A room-wide rule: the temporary save folder goes when the run ends.
struct TempDir {
    std::string path;
    ~TempDir() {
        if (!path.empty()) {
            std::error_code ec;
            std::filesystem::remove_all(path, ec);
        }
    }
};

bool set_field(game::GameState& g, game::Settings& settings, const std::string& name, const std::string& value,
               std::string* error) {
    FieldList fields;
    g.fields(fields);
    const Field* f = fields.find(name);
    double v = 0;
    if (!parse_double(value, v)) {
        *error = "--set " + name + ": '" + value + "' is not a number";
        return false;
    }
    // The player's options are set where the game keeps them, by their save.ini keys.
    if (!f) return game::set_option(settings, name, v, error);
    bool ok = true;
    std::visit(
        [&](auto* p) {
            using T = std::remove_pointer_t<decltype(p)>;
            if constexpr (std::is_same_v<T, int>) {
                if (v != std::floor(v) || std::abs(v) > 2e9) ok = false;
                else *p = int(v);
            } else if constexpr (std::is_same_v<T, double>) {
                *p = v;
            } else {
                ok = false;
            }
        },
        f->ptr);
    if (!ok) *error = "--set " + name + ": '" + value + "' does not fit the field";
    return ok;
}

void put_state(Json& j, World& w) {
    FieldList fields;
    game::gs(w).fields(fields);
    for (const Field& f : fields.fields()) {
        j.key(f.name);
        put_field(j, f);
    }
}

// A field --dump-fields names: the kind's own first, else one the engine keeps for every entity.
void put_asked_field(Json& j, Entity& e, const FieldList& fields, const std::string& fname) {
    if (const Field* f = fields.find(fname)) {
        j.key(f->name);
        put_field(j, *f);
    } else if (fname == "subImage") {
        j.key("subImage").value(e.subImage);
    } else if (fname == "rot") {
        j.key("rot").value(e.rot);
    } else if (fname == "speed") {
        j.key("speed").value(e.speed());
    } else if (fname == "direction") {
        j.key("direction").value(e.direction());
    } else if (fname == "color") {
        j.key("color").value(std::string_view(hex_color(e.color)));
    }
}

void put_entity(Json& j, World& w, Entity& e, const std::vector<std::pair<std::string, std::string>>& extra_fields) {
    const std::string_view kind = w.kind_name(e);
    j.begin_object();
    j.key("id").value(e.id());
    j.key("kind").value(kind);
    j.key("x").value(e.x);
    j.key("y").value(e.y);
    j.key("depth").value(e.depth);
    j.key("visible").value(e.visible);
    j.key("status").value(e.status);
    j.key("step").value(e.step);
    FieldList fields;
    e.fields(fields);
    for (const char* name : {"damage", "hp"})
        if (const Field* f = fields.find(name)) {
            j.key(name);
            put_field(j, *f);
        }
    for (const auto& [k, fname] : extra_fields)
        if (k == kind) put_asked_field(j, e, fields, fname);
    j.end_object();
}

void put_sound(Json& j, World& w) {
    const game::GameState& g = game::gs(w);
    const std::pair<const char*, SoundHandle> channels[] = {
        {"sound", g.sound}, {"sound_alert", g.sound_alert}, {"sound_hit", g.sound_hit}, {"sound_bom", g.sound_bom}};
    for (const auto& [name, h] : channels) {
        j.key(name).begin_object();
        j.key("asset").value(std::string_view(w.audio().asset(h)));
        j.key("state").value(to_string(w.audio().state(h)));
        j.key("gain").value(double(w.audio().gain(h)));
        j.end_object();
    }
}

void put_texts(Json& j, World& w, const DrawList& list) {
    for (const DrawCommand& c : list) {
        const auto* t = std::get_if<DrawText>(&c.what);
        if (!t) continue;
        const double ox = c.screen ? w.scene.view_x : 0, oy = c.screen ? w.scene.view_y : 0;
        j.begin_object();
        j.key("text").value(std::string_view(t->text));
        j.key("x").value(double(t->x) + ox);
        j.key("y").value(double(t->y) + oy);
        j.key("color").value(std::string_view(hex_color(t->color)));
        j.key("align").value(int(t->align));
        j.end_object();
    }
}

}  // namespace

std::string dump_frame(uint64_t frame, World& w, const DrawList& list,
                       const std::vector<std::pair<std::string, std::string>>& extra_fields) {
    Json j;
    j.begin_object();
    j.key("frame").value(frame);
    j.key("room").value(std::string_view(w.room_info().name));
    j.key("state").begin_object();
    put_state(j, w);
    j.end_object();
    j.key("entities").begin_array();
    w.each_entity([&](const Entity& e) { put_entity(j, w, const_cast<Entity&>(e), extra_fields); });
    j.end_array();
    j.key("sound").begin_object();
    put_sound(j, w);
    j.end_object();
    j.key("texts").begin_array();
    put_texts(j, w, list);
    j.end_array();
    j.end_object();
    return j.str();
}

namespace {

// The sim waits for the hall's word on its runs, at most this long, so scripts and tests can read it.
constexpr double hall_wait_s = 10;

void tell_hall(hall::Sender& sender, std::ostream& err) {
    hall::drain(sender, hall_wait_s);
    for (const hall::Answer* a; (a = sender.notice()) != nullptr; sender.shown()) {
        std::string line = hall::notice_text(*a);
        std::replace(line.begin(), line.end(), '#', ' ');
        err << "skywarden-sim: hall: " << line << "\n";
    }
    if (sender.waiting() > 0)
        err << "skywarden-sim: hall: " << sender.waiting() << (sender.waiting() == 1 ? " run waits" : " runs wait")
            << " in the outbox (" << (sender.trouble().empty() ? "the hall has not judged it yet" : sender.trouble())
            << "); it goes out on a later start\n";
}

// The asset tools: write the files and stop.
bool exports_assets(const SimOptions& opt) {
    return !opt.export_art_dir.empty() || !opt.render_audio.empty() || !opt.export_audio_dir.empty();
}

int export_assets(const SimOptions& opt, std::ostream& err) {
    std::string error;
    if (!opt.export_art_dir.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(opt.export_art_dir, ec);
        if (!art::export_art(art::build_art(), opt.export_art_dir, &error)) {
            err << "skywarden-sim: --export-art: " << error << "\n";
            return 1;
        }
    }
    for (const auto& r : opt.render_audio) {
        if (!sound::render_wav(r.name, r.seconds, r.file, &error)) {
            err << "skywarden-sim: --render-audio: " << error << "\n";
            return error.find("unknown") != std::string::npos ? 2 : 1;
        }
    }
    if (!opt.export_audio_dir.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(opt.export_audio_dir, ec);
        if (!sound::export_all(opt.export_audio_dir, &error)) {
            err << "skywarden-sim: --export-audio: " << error << "\n";
            return 1;
        }
    }
    return 0;
}

// The save folder the run keeps save.ini and replays/ in: the asked one, else a fresh temporary
// one that `temp` removes when the run ends. Empty when none could be made (told on `err`).
std::string save_dir_for(const SimOptions& opt, TempDir& temp, std::ostream& err) {
    if (!opt.save_dir.empty()) return opt.save_dir;
    // Under $TMPDIR when it is set: runs side by side each keep their own.
    std::error_code ec;
    std::string pattern = (std::filesystem::temp_directory_path(ec) / "skywarden-sim-XXXXXX").string();
    if (ec || !::mkdtemp(pattern.data())) {
        err << "skywarden-sim: cannot make a temporary save folder in " << pattern << "\n";
        return {};
    }
    return temp.path = pattern;
}

// One headless run of the game: its assets, its save folder written behind, the recorder that
// keeps its replays, the hall it is sent to, and the world. The members are made, and go, in
// the order they are declared: the world before what it writes to.
class SimRun {
public:
    SimRun(const SimOptions& opt, const std::string& save_dir, std::ostream& out, std::ostream& err);
    // Into the boot room or the asked one, with the --set and --spawn: 0, else 2 (told on `err`).
    int start();
    // The frames with their dumps: 0, else 1 when the hook failed.
    int play(const InputScript& script, const FrameHook& hook, const StepHook& before_step);
    // What the run leaves: the timing line, the writers' and the hall's word, the files asked for.
    int finish();

private:
    void join_hall(const std::string& save_dir);
    void step_frame(uint64_t f, const InputScript& script, const StepHook& before_step);
    void tell_timing() const;
    int write_files();

    const SimOptions& opt_;
    std::ostream& out_;
    std::ostream& err_;
    const ArtSet art_;
    const SpriteTable sprites_;
    sound::Mixer mixer_;
    FolderStorage folder_;
    // As in the game: save.ini is written off the frame, and the run's end waits for the writes.
    RunFailures failures_;
    WriteBehind storage_;
    // Every run from the program's start is recorded, and its replay kept with the table it
    // enters. A run started in a room cannot be re-run from the start: its entries still move
    // the files with the table, but it keeps none.
    const bool keep_replays_;
    session::Recorder recorder_;
    session::ShelfKeeper shelf_;
    // A hall of fame set: every run's replay goes to the outbox as it ends, and out from there.
    hall::Link hall_link_;
    std::unique_ptr<World> world_;
    std::string error_;
    std::vector<float> audio_ = std::vector<float>(800 * 2);
    std::vector<float> recording_;
    DrawList list_;
    std::chrono::steady_clock::time_point run_start_;
    std::chrono::steady_clock::duration worst_{};
};

SimRun::SimRun(const SimOptions& opt, const std::string& save_dir, std::ostream& out, std::ostream& err)
    : opt_(opt),
      out_(out),
      err_(err),
      art_(art::build_art()),
      sprites_(art_),
      folder_(save_dir),
      storage_(folder_, [this](const std::string& name, const std::string& why) {
          failures_.add("cannot write " + name, why);
      }),
      keep_replays_(opt.room.empty() && opt.sets.empty() && opt.spawns.empty()),
      recorder_(opt.seed, storage_, session::now_text()),
      shelf_(folder_, storage_, [this](const std::string& why) { failures_.add("cannot keep a replay", why); }) {
    shelf_.listen(recorder_, keep_replays_);
    world_ = game::make_world(sprites_, mixer_, recorder_.storage(), opt.seed);
    join_hall(save_dir);
    game::listen_to_runs(*world_, recorder_);
}

// The options show the hall; the name and the switch they leave are what the run is sent with.
void SimRun::join_hall(const std::string& save_dir) {
    std::string why;
    const hall::Settings hall = hall::settings_for(folder_, opt_.board_url, opt_.player_name, &why);
    if (!why.empty()) err_ << "skywarden-sim: " << why << "\n";
    game::context(*world_).hall = hall::view_of(hall);
    // With the sending off nothing is made until the options switch it on.
    auto link_up = [this, save_dir, hall] {
        std::string failed;
        if (hall_link_.sender) return true;
        if (hall::open_link(hall_link_, hall, save_dir, std::make_unique<net::CurlClient>(), false, &failed)) return true;
        err_ << "skywarden-sim: " << failed << "; no run is sent\n";
        return false;
    };
    if (!hall.on() || !keep_replays_) return;
    if (hall.sends()) link_up();
    recorder_.on_replay = [this, hall, link_up](const replay::Replay& r) {
        const hall::Settings now = hall::with_view(hall, game::context(*world_).hall);
        if (!now.sends() || !link_up()) return;
        hall_link_.sender->follow(now);
        hall_link_.sender->post(r);
    };
}

int SimRun::start() {
    World& w = *world_;
    auto apply_sets = [&](World& wd) {
        for (const auto& [k, v] : opt_.sets)
            if (error_.empty() && !set_field(game::gs(wd), game::context(wd).settings, k, v, &error_)) return;
    };
    if (opt_.room.empty()) {
        game::start_boot(w);
        apply_sets(w);
    } else if (!game::start_in_room(w, opt_.room, &error_, apply_sets)) {
        err_ << "skywarden-sim: --room: " << error_ << "\n";
        return 2;
    }
    if (!error_.empty()) {
        err_ << "skywarden-sim: " << error_ << "\n";
        return 2;
    }
    for (const auto& s : opt_.spawns) {
        const KindId k = w.kinds().find(s.kind);
        if (k == 0) {
            err_ << "skywarden-sim: --spawn: no kind named '" << s.kind << "'\n";
            return 2;
        }
        w.create(k, s.x, s.y);
    }
    return 0;
}

void SimRun::step_frame(uint64_t f, const InputScript& script, const StepHook& before_step) {
    World& w = *world_;
    const game::GameState& g = game::gs(w);
    script.apply(f, w.input, g.window_width, g.window_height);
    if (before_step) before_step(w);
    if (keep_replays_) recorder_.before_step(w.input);
    w.step();
    if (keep_replays_) recorder_.after_step(w);
    if (hall_link_.sender) hall_link_.sender->poll(hall::Link::now());
    const game::Settings& settings = game::context(w).settings;
    mixer_.set_volumes(float(settings.music_volume) / 100.f, float(settings.effects_volume) / 100.f);
    mixer_.mix(audio_.data(), 800);
    if (!opt_.record_audio.empty()) recording_.insert(recording_.end(), audio_.begin(), audio_.end());
    list_.clear();
    w.draw(list_);
}

int SimRun::play(const InputScript& script, const FrameHook& hook, const StepHook& before_step) {
    using clock = std::chrono::steady_clock;
    run_start_ = clock::now();
    for (uint64_t f = 1; f <= opt_.frames; ++f) {
        const auto frame_start = clock::now();
        step_frame(f, script, before_step);
        if (opt_.timing) worst_ = std::max(worst_, clock::now() - frame_start);
        if (hook && !hook(f, *world_, list_, &error_)) {
            err_ << "skywarden-sim: " << error_ << "\n";
            return 1;
        }
        if (opt_.dump_at.count(f) || (opt_.dump_every && f % opt_.dump_every == 0))
            out_ << dump_frame(f, *world_, list_, opt_.dump_fields) << "\n";
    }
    return 0;
}

void SimRun::tell_timing() const {
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - run_start_).count();
    Json j;
    j.begin_object();
    j.key("timing").begin_object();
    j.key("frames").value(opt_.frames);
    j.key("seconds").value(seconds);
    j.key("real_time_multiple").value(seconds > 0 ? double(opt_.frames) / 60.0 / seconds : 0.0);
    j.key("mean_frame_ms").value(opt_.frames ? seconds * 1000.0 / double(opt_.frames) : 0.0);
    j.key("worst_frame_ms").value(std::chrono::duration<double, std::milli>(worst_).count());
    j.end_object();
    j.end_object();
    out_ << j.str() << "\n";
}

int SimRun::finish() {
    if (opt_.timing) tell_timing();
    out_.flush();
    shelf_.flush();
    storage_.flush();
    failures_.tell(err_);
    if (hall_link_.sender) tell_hall(*hall_link_.sender, err_);
    return write_files();
}

int SimRun::write_files() {
    if (!opt_.record_audio.empty()) {
        if (!sound::write_wav(opt_.record_audio, recording_, &error_)) {
            err_ << "skywarden-sim: --record-audio: " << error_ << "\n";
            return 1;
        }
        err_ << "skywarden-sim: mix peak before the limiter " << mixer_.bus_peak() << "\n";
    }
    if (!opt_.record_file.empty()) {
        const std::vector<uint8_t> bytes = replay::encode(recorder_.session(*world_));
        if (!replace_file(opt_.record_file,
                          std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), &error_)) {
            err_ << "skywarden-sim: --record: " << error_ << "\n";
            return 1;
        }
    }
    return 0;
}

// The run loop, with its dumps, pictures, recordings and the hall it sends to.
int simulate(const SimOptions& opt, std::ostream& out, std::ostream& err, const FrameHook& hook,
             const StepHook& before_step) {
    InputScript script;
    if (std::string error; !opt.input_file.empty() && !script.load(opt.input_file, &error)) {
        err << "skywarden-sim: " << error << "\n";
        return 2;
    }
    TempDir temp;
    const std::string save_dir = save_dir_for(opt, temp, err);
    if (save_dir.empty()) return 1;
    SimRun run(opt, save_dir, out, err);
    if (const int started = run.start(); started != 0) return started;
    if (const int played = run.play(script, hook, before_step); played != 0) return played;
    return run.finish();
}

}  // namespace

int run_sim(const SimOptions& opt, std::ostream& out, std::ostream& err, const FrameHook& hook,
            const StepHook& before_step) {
    if (opt.help) {
        out << sim_usage();
        return 0;
    }
    if (exports_assets(opt)) return export_assets(opt, err);
    if (!opt.replay_file.empty()) return session::verify(opt.replay_file, out, err);
    return simulate(opt, out, err, hook, before_step);
}

}  // namespace sw::app
