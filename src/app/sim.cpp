/*
 * Turns the command's words into SimOptions and carries out what they ask: a help text, exported
 * assets, the check of a replay, or a headless run of the game. parse_sim_args fills the options
 * and refuses combinations that clash; run_sim then builds storage, mixer, recorder and world, and
 * loops over the frames. In a frame the input is filled, recorded and stepped, then the sound is
 * mixed and the picture drawn, and dump_frame may write the result as one JSON line. Queued writes
 * to the save folder are waited for at the end of the loop, before their failures are told.
 */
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

// The text repeats facts that live elsewhere: the defaults of 600 frames and seed 1 in SimOptions,
// the 8192 and 3600 limits in parse_sim_args and the 10 s of hall_wait_s. A change to one of them
// has to be made here as well.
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

// Takes a whole decimal number that fits 64 bits and leaves out untouched when it refuses. The
// test for '-' is needed because strtoull accepts a sign and wraps, so "-1" would come back as
// 18446744073709551615.
bool parse_u64(const std::string& s, uint64_t& out) {
    if (s.empty() || s[0] == '-') return false;
    char* end = nullptr;
    // strtoull sets errno on overflow but does not clear it on success, so an older error would
    // otherwise make a good number look bad.
    errno = 0;
    const unsigned long long v = std::strtoull(s.c_str(), &end, 10);
    // A leftover character means the word was not all digits: "12x" stops at 'x' and is refused.
    if (errno != 0 || !end || *end != '\0') return false;
    out = v;
    return true;
}

// Unlike parse_u64 this writes out even when it refuses: "1x" leaves 1 there and returns false.
// The isfinite test turns away "inf", "nan" and numbers too large for a double.
bool parse_double(const std::string& s, double& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    return end && *end == '\0' && std::isfinite(out);
}

// Keeps empty parts and returns at least one: "1,,2" gives "1", "" and "2", and an empty string
// gives one empty part. Callers rely on this to refuse stray separators, since an empty part fails
// their own checks.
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
    // i is the caller's own index. It moves onto the value when one is taken, so the caller's loop
    // increment then steps past both words.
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
    // The comma expression sets the flag and returns 1, as for the options that take a value.
    if (a == "--verify") return o.verify = true, 1;
    return 0;
}

// The replay options that cannot go together with the others.
bool check_replay_args(const SimOptions& o, std::string* error) {
    // Looks at the finished options rather than at words as they come, so the order in which they
    // were typed does not matter.
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    if (o.verify && o.replay_file.empty()) return fail("--verify needs --replay FILE");
    if (!o.replay_file.empty() && !o.verify)
        return fail("--replay in the sim verifies a replay: add --verify (skywarden --replay FILE shows it)");
    if (!o.replay_file.empty() && !o.record_file.empty()) return fail("--replay and --record do not go together");
    // These are the three conditions that switch keep_replays off in run_sim. Keep the two in
    // step: the recorder is fed no steps when keep_replays is false, so --record would have
    // nothing to encode.
    if (!o.record_file.empty() && (!o.room.empty() || !o.sets.empty() || !o.spawns.empty()))
        return fail("--record records from the program's start: it does not go with --room, --set or --spawn");
    return true;
}

}  // namespace

// Offers each word to the replay options, then to the shared ones, then to the chain of this
// program's own. Options that hold one value keep the last one given, while the repeatable ones
// add up. When it returns false, o may already be partly filled.
bool parse_sim_args(const std::vector<std::string>& args, SimOptions& o, std::string* error) {
    ArgWords in{args, error};
    auto next = [&](std::string& v) { return in.next(v); };
    auto fail = [&](const std::string& why) { return in.fail(why); };
    // These fields are for the options that the chain below does not name, such as the room, the
    // input file and the save folder.
    const SharedWords shared{o.room, o.input_file, o.save_dir, o.scale_mode, o.rotation, o.pilot, o.help};
    for (; in.i < args.size(); ++in.i) {
        // a is bound to the option's own word before any value is read, so it still names the
        // option after in.i has moved on to the value.
        const std::string& a = args[in.i];
        std::string v;
        // Zero means the word is not one of these and the next group may try it. A negative result
        // has already put its message in *error, so it returns without going through fail.
        if (const int taken = parse_replay_arg(args, in.i, o, error); taken != 0) {
            if (taken < 0) return false;
        } else if (const int word = in.shared(shared); word != 0) {
            if (word < 0) return false;
        } else if (a == "--board") {
            std::string why;
            // The url is checked while parsing and goes straight into o.board_url. why is still
            // empty when no word followed, and that picks the fallback text.
            if (!next(v) || !hall::check_url(v, &o.board_url, &why)) return fail("--board: " + (why.empty() ? "needs the hall's address" : why));
        } else if (a == "--name") {
            std::string why;
            if (!next(v) || !hall::check_name(v, &why)) return fail("--name: " + why);
            o.player_name = v;
        } else if (a == "--set") {
            if (!next(v)) return fail("--set needs FIELD=VALUE");
            const size_t eq = v.find('=');
            // Splits at the first '=', so "a=b=c" sets a to "b=c". An empty name is refused here;
            // an unknown name or a value that is not a number is found later by set_field, which
            // needs a world to look in.
            if (eq == std::string::npos || eq == 0) return fail("--set needs FIELD=VALUE, got '" + v + "'");
            o.sets.emplace_back(v.substr(0, eq), v.substr(eq + 1));
        } else if (a == "--frames") {
            // Zero frames is accepted: the world is set up, the loop in run_sim does not run, and
            // the end-of-run work still happens.
            if (!next(v) || !parse_u64(v, o.frames)) return fail("--frames needs a whole number of frames");
        } else if (a == "--seed") {
            if (!next(v) || !parse_u64(v, o.seed)) return fail("--seed needs a whole number");
        } else if (a == "--dump-at") {
            if (!next(v)) return fail("--dump-at needs N[,N...]");
            for (const std::string& n : split(v, ',')) {
                uint64_t f = 0;
                // Frame 0 is refused because run_sim counts from 1, so it could never match. The
                // numbers go into a set, so a repeated one is dumped once.
                if (!parse_u64(n, f) || f == 0) return fail("--dump-at takes frame numbers from 1, got '" + n + "'");
                o.dump_at.insert(f);
            }
        } else if (a == "--dump-every") {
            // Zero is kept back for "not asked for", which is how run_sim reads dump_every.
            if (!next(v) || !parse_u64(v, o.dump_every) || o.dump_every == 0)
                return fail("--dump-every needs a whole number from 1");
        } else if (a == "--dump-fields") {
            if (!next(v)) return fail("--dump-fields needs KIND.FIELD[,KIND.FIELD...]");
            for (const std::string& kf : split(v, ',')) {
                const size_t dot = kf.find('.');
                // Both sides of the first dot must hold something: ".hp" and "kind." are refused.
                // Whether the kind or the field exists is not looked at here; dump_frame skips
                // pairs that match nothing.
                if (dot == std::string::npos || dot == 0 || dot + 1 == kf.size())
                    return fail("--dump-fields takes KIND.FIELD, got '" + kf + "'");
                o.dump_fields.emplace_back(kf.substr(0, dot), kf.substr(dot + 1));
            }
        } else if (a == "--spawn") {
            if (!next(v)) return fail("--spawn needs KIND:X:Y");
            const auto p = split(v, ':');
            SimOptions::Spawn s;
            // The three parts must be exact, so a fourth one such as "K:1:2:3" is refused. The
            // kind's name is looked up in run_sim, once the world exists.
            if (p.size() != 3 || p[0].empty() || !parse_double(p[1], s.x) || !parse_double(p[2], s.y))
                return fail("--spawn takes KIND:X:Y, got '" + v + "'");
            s.kind = p[0];
            o.spawns.push_back(s);
        } else if (a == "--screenshot") {
            if (!next(v)) return fail("--screenshot needs N:FILE.png");
            const size_t colon = v.find(':');
            uint64_t f = 0;
            // Splits at the first colon, so the file name may hold more: "12:a:b.png" is frame 12
            // and the file "a:b.png". A name left empty, as in "12:", is refused.
            if (colon == std::string::npos || !parse_u64(v.substr(0, colon), f) || f == 0 || colon + 1 == v.size())
                return fail("--screenshot takes N:FILE.png with N from 1, got '" + v + "'");
            o.screenshots.emplace_back(f, v.substr(colon + 1));
        } else if (a == "--window-shot") {
            if (!next(v)) return fail("--window-shot needs N:WxH:FILE.png");
            const auto p = split(v, ':');
            WindowShot shot;
            uint64_t f = 0, w = 0, h = 0;
            // The size is looked for only when there are three parts or more, because p[1] need
            // not exist before that.
            const auto x = p.size() >= 3 ? p[1].find('x') : std::string::npos;
            // A file name may hold colons of its own: everything after the size is the name.
            if (p.size() < 3 || !parse_u64(p[0], f) || f == 0 || x == std::string::npos ||
                !parse_u64(p[1].substr(0, x), w) || !parse_u64(p[1].substr(x + 1), h) || w == 0 || h == 0 ||
                w > 8192 || h > 8192 || v.size() == p[0].size() + p[1].size() + 2)
                return fail("--window-shot takes N:WxH:FILE.png with N from 1 and sizes from 1 to 8192, got '" + v + "'");
            shot.frame = f;
            // The limit of 8192 checked above keeps these conversions to int exact.
            shot.w = int(w);
            shot.h = int(h);
            // Cut from the whole word instead of taken from p[2], which would lose what follows a
            // further colon. With "5:640x480:a:b.png" the first two parts and their colons take 1
            // + 7 + 2 = 10 characters, and the name is "a:b.png".
            shot.file = v.substr(p[0].size() + p[1].size() + 2);
            o.window_shots.push_back(shot);
        } else if (a == "--timing") {
            o.timing = true;
        } else if (a == "--export-art") {
            if (!next(v) || v.empty()) return fail("--export-art needs a folder");
            o.export_art_dir = v;
        } else if (a == "--render-audio") {
            if (!next(v)) return fail("--render-audio needs NAME:SECONDS:FILE.wav");
            const size_t c1 = v.find(':');
            // A missing first colon is carried over into c2, so the test below needs to look at c2
            // alone.
            const size_t c2 = c1 == std::string::npos ? c1 : v.find(':', c1 + 1);
            SimOptions::AudioRender r;
            // For "NAME:1.5:a.wav" c1 is 4 and c2 is 8, so the seconds are the 3 characters from
            // 5, "1.5", and the file starts at 9.
            if (c2 == std::string::npos || c1 == 0 || !parse_double(v.substr(c1 + 1, c2 - c1 - 1), r.seconds) ||
                r.seconds <= 0 || r.seconds > 3600 || c2 + 1 == v.size())
                return fail("--render-audio takes NAME:SECONDS:FILE.wav with SECONDS above 0 and at most 3600, got '" +
                            v + "'");
            r.name = v.substr(0, c1);
            r.file = v.substr(c2 + 1);
            o.render_audio.push_back(r);
        } else if (a == "--record-audio") {
            if (!next(v) || v.empty()) return fail("--record-audio needs a file");
            o.record_audio = v;
        } else if (a == "--export-audio") {
            if (!next(v) || v.empty()) return fail("--export-audio needs a folder");
            o.export_audio_dir = v;
        } else {
            return fail("unknown argument '" + a + "' (see --help)");
        }
    }
    // Clashes are looked for once all words are in, since --replay may come before or after its
    // --verify.
    return check_replay_args(o, error);
}

namespace {

// Writes the value that the field's pointer leads to, in the JSON form that suits its type: a
// sound handle as its id, a colour as "#RRGGBB", and a uint32_t that is not marked as a colour as
// a plain number.
void put_field(Json& j, const Field& f) {
    std::visit(
        [&](auto* p) {
            using T = std::remove_pointer_t<decltype(p)>;
            if constexpr (std::is_same_v<T, SoundHandle>) {
                j.value(p->id);
            } else if constexpr (std::is_same_v<T, uint32_t>) {
                if (f.is_color) {
                    char buf[16];
                    // The mask drops the top byte, so 0xFF102030 is written as "#102030" and the
                    // width stays at six digits.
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
    // Failures are matched by what alone, so the first why is the one that is kept. Three failed
    // writes of one file become a single entry with times at 3.
    void add(const std::string& what, const std::string& why) {
        std::lock_guard lock(mutex_);
        for (Failure& f : failures_)
            if (f.what == what) {
                ++f.times;
                return;
            }
        failures_.push_back({what, why, 1});
    }
    // Call it after the writers have been flushed, or a write still under way could fail too late
    // to be told.
    void tell(std::ostream& err) {
        std::lock_guard lock(mutex_);
        for (const Failure& f : failures_) {
            err << "skywarden-sim: " << f.what << " (" << f.why << ")";
            if (f.times > 1) err << "; " << f.times << " times in the run";
            err << "\n";
        }
        // Emptied so that a second call does not repeat what was already told.
        failures_.clear();
    }

private:
    struct Failure {
        std::string what, why;
        int times;
    };
    // Guards failures_, which the writers' threads add to while the run goes on.
    std::mutex mutex_;
    std::vector<Failure> failures_;
};

// A room-wide rule: the temporary save folder goes when the run ends.
struct TempDir {
    // Empty means there is nothing to remove. run_sim fills it only for a folder it made itself,
    // so a folder named by --save-dir is left in place.
    std::string path;
    ~TempDir() {
        if (!path.empty()) {
            std::error_code ec;
            // The overload with an error code is used because an exception leaving a destructor
            // would end the program.
            std::filesystem::remove_all(path, ec);
        }
    }
};

// Looks for the name among the GameState fields first and then among the options, so a name found
// in both sets the field. The value has to be a number in either case. On false, *error says why.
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
                // An int field takes whole numbers up to 2e9 either way, which lies inside the
                // range of a 32-bit int, so the cast cannot overflow: "3" is taken, "1.5" and
                // "3e9" are not.
                if (v != std::floor(v) || std::abs(v) > 2e9) ok = false;
                else *p = int(v);
            } else if constexpr (std::is_same_v<T, double>) {
                *p = v;
            } else {
                // Fields of other types, such as strings and sound handles, cannot be set from a
                // number.
                ok = false;
            }
        },
        f->ptr);
    if (!ok) *error = "--set " + name + ": '" + value + "' does not fit the field";
    return ok;
}

}  // namespace

// Builds one object with the frame, the room, the game state, the entities, the sound channels and
// the texts of the draw list. It reads the world as the step left it, so call it after the draw
// that filled list.
std::string dump_frame(uint64_t frame, World& w, const DrawList& list,
                       const std::vector<std::pair<std::string, std::string>>& extra_fields) {
    Json j;
    j.begin_object();
    j.key("frame").value(frame);
    j.key("room").value(std::string_view(w.room_info().name));
    j.key("state").begin_object();
    {
        FieldList fields;
        game::gs(w).fields(fields);
        for (const Field& f : fields.fields()) {
            j.key(f.name);
            put_field(j, f);
        }
    }
    j.end_object();
    j.key("entities").begin_array();
    w.each_entity([&](const Entity& ce) {
        // fields() is called on an entity that is not const, because it gathers pointers to the
        // members. They are only read here.
        Entity& e = const_cast<Entity&>(ce);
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
        // Written only for entities that declare them, so a reader must expect objects without
        // these keys.
        for (const char* name : {"damage", "hp"})
            if (const Field* f = fields.find(name)) {
                j.key(name);
                put_field(j, *f);
            }
        for (const auto& [k, fname] : extra_fields) {
            if (k != kind) continue;
            // The entity's own field list is asked first, and the names below stand for values
            // every entity carries. A name found in neither adds no key.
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
                // The string made by hex_color lives until the end of this statement, so the view
                // into it holds while value() runs.
                j.key("color").value(std::string_view(hex_color(e.color)));
            }
        }
        j.end_object();
    });
    j.end_array();
    j.key("sound").begin_object();
    {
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
    j.end_object();
    j.key("texts").begin_array();
    for (const DrawCommand& c : list) {
        const auto* t = std::get_if<DrawText>(&c.what);
        if (!t) continue;
        // Texts placed on the screen get the view's position added, so that both sorts are dumped
        // in room coordinates. A screen text at (10, 20) with the view at (100, 0) comes out at
        // (110, 20).
        const double ox = c.screen ? w.scene.view_x : 0, oy = c.screen ? w.scene.view_y : 0;
        j.begin_object();
        j.key("text").value(std::string_view(t->text));
        j.key("x").value(double(t->x) + ox);
        j.key("y").value(double(t->y) + oy);
        j.key("color").value(std::string_view(hex_color(t->color)));
        j.key("align").value(int(t->align));
        j.end_object();
    }
    j.end_array();
    j.end_object();
    return j.str();
}

namespace {

// The sim waits for the hall's word on its runs, at most this long, so scripts and tests can read it.
constexpr double hall_wait_s = 10;

// Waits for the sender first, then prints the answers that came in, and last tells how many runs
// are still in the outbox and why.
void tell_hall(hall::Sender& sender, std::ostream& err) {
    hall::drain(sender, hall_wait_s);
    // notice() gives the answer now due and shown() moves on to the next. The line is printed in
    // between, while a is still the current one.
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

}  // namespace

// Goes through help, asset tools and replay check in that order, and each of them returns without
// starting a game. Dumps go to out and messages to err, so out can be read as JSON lines. A replay
// check returns the code of session::verify, which by the usage text can also be 3.
int run_sim(const SimOptions& opt, std::ostream& out, std::ostream& err, const FrameHook& hook,
            const StepHook& before_step) {
    if (opt.help) {
        out << sim_usage();
        return 0;
    }
    // Asset tools: write the files and stop.
    if (!opt.export_art_dir.empty() || !opt.render_audio.empty() || !opt.export_audio_dir.empty()) {
        // Several asset options may be given together. They are carried out in this order, and the
        // first failure stops the rest.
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
                // The exit code hangs on the wording of the message: one that holds "unknown"
                // counts as a bad argument and gives 2, others give 1. Rewording the errors of
                // sound::render_wav can change it.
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
    if (!opt.replay_file.empty()) return session::verify(opt.replay_file, out, err);

    InputScript script;
    if (std::string error; !opt.input_file.empty() && !script.load(opt.input_file, &error)) {
        err << "skywarden-sim: " << error << "\n";
        return 2;
    }

    // Declared before everything that works in the folder. Locals are destroyed in reverse order,
    // so the storage and its writer are gone by the time the folder is removed.
    TempDir temp;
    std::string save_dir = opt.save_dir;
    if (save_dir.empty()) {
        // Under $TMPDIR when it is set: runs side by side each keep their own.
        std::error_code ec;
        std::string pattern = (std::filesystem::temp_directory_path(ec) / "skywarden-sim-XXXXXX").string();
        // mkdtemp replaces the X's in place, so it needs the string's own writable buffer, and
        // pattern then holds the real path.
        if (ec || !::mkdtemp(pattern.data())) {
            err << "skywarden-sim: cannot make a temporary save folder in " << pattern << "\n";
            return 1;
        }
        // temp.path is set only after the folder was made, so on a failure the destructor has
        // nothing to remove.
        save_dir = temp.path = pattern;
    }

    const ArtSet art = art::build_art();
    const SpriteTable sprites(art);
    sound::Mixer mixer;
    FolderStorage folder(save_dir);
    // As in the game: save.ini is written off the frame, and the run's end waits for the writes.
    RunFailures failures;
    // The callback can come from a writer's thread, so it adds to failures and does not touch err.
    // It holds failures by reference, which is why failures is declared first and outlives
    // storage.
    WriteBehind storage(folder, [&](const std::string& name, const std::string& why) {
        failures.add("cannot write " + name, why);
    });
    // The flush comes first so that writes still in the queue have succeeded or failed before the
    // failures are told.
    const auto tell_failures = [&] {
        storage.flush();
        failures.tell(err);
    };
    // Every run from the program's start is recorded, and its replay kept with the table it
    // enters. A run started in a room cannot be re-run from the start: its entries still move
    // the files with the table, but it keeps none.
    const bool keep_replays = opt.room.empty() && opt.sets.empty() && opt.spawns.empty();
    session::Recorder recorder(opt.seed, storage, session::now_text());
    session::ShelfKeeper shelf(folder, storage, [&](const std::string& why) { failures.add("cannot keep a replay", why); });
    shelf.listen(recorder, keep_replays);
    // A hall of fame set: every run's replay goes to the outbox as it ends, and out from there.
    // The options show it; the name and the switch they leave are what the run is sent with.
    hall::Link hall_link;
    // The world is given the recorder's storage instead of the plain one, so its file access
    // passes through the recorder. The usage text counts the reads of save.ini among the things a
    // replay is checked by.
    std::unique_ptr<World> world = game::make_world(sprites, mixer, recorder.storage(), opt.seed);
    World& w = *world;
    {
        std::string why;
        const hall::Settings hall = hall::settings_for(folder, opt.board_url, opt.player_name, &why);
        // Only a warning: the run goes on with the settings that were returned.
        if (!why.empty()) err << "skywarden-sim: " << why << "\n";
        game::context(w).hall = hall::view_of(hall);
        // With the sending off nothing is made until the options switch it on.
        auto link_up = [&hall_link, &err, save_dir, hall] {
            std::string failed;
            // Called at the start and again at each replay to be sent, so an open link is kept,
            // and one that failed to open is tried again at the next replay.
            if (hall_link.sender) return true;
            if (hall::open_link(hall_link, hall, save_dir, std::make_unique<net::CurlClient>(), false, &failed)) return true;
            err << "skywarden-sim: " << failed << "; no run is sent\n";
            return false;
        };
        // A run that began in a room, or with fields or entities set, cannot be re-run from the
        // start, so it is not sent.
        if (hall.on() && keep_replays) {
            if (hall.sends()) link_up();
            recorder.on_replay = [&w, &hall_link, hall, link_up](const replay::Replay& r) {
                // The settings from the start are combined with what the game's options show at
                // this moment, so a name or switch changed during play counts for this replay.
                const hall::Settings now = hall::with_view(hall, game::context(w).hall);
                if (!now.sends() || !link_up()) return;
                // follow() comes before post() so that the replay goes out under the settings just
                // worked out.
                hall_link.sender->follow(now);
                hall_link.sender->post(r);
            };
        }
    }
    // Hooked up before the boot or the room starts below, so that the recorder is already
    // listening when they do.
    game::listen_to_runs(w, recorder);

    std::string error;
    // Stops at the first setting that fails. It returns nothing, because start_in_room calls it in
    // the middle of its own work, so the message is left in error and looked at after either way
    // of starting.
    auto apply_sets = [&](World& wd) {
        for (const auto& [k, v] : opt.sets)
            if (error.empty() && !set_field(game::gs(wd), game::context(wd).settings, k, v, &error)) return;
    };
    if (opt.room.empty()) {
        game::start_boot(w);
        apply_sets(w);
    } else if (!game::start_in_room(w, opt.room, &error, apply_sets)) {
        err << "skywarden-sim: --room: " << error << "\n";
        return 2;
    }
    if (!error.empty()) {
        err << "skywarden-sim: " << error << "\n";
        return 2;
    }
    for (const auto& s : opt.spawns) {
        // 0 is the id for "no such kind".
        const KindId k = w.kinds().find(s.kind);
        if (k == 0) {
            err << "skywarden-sim: --spawn: no kind named '" << s.kind << "'\n";
            return 2;
        }
        w.create(k, s.x, s.y);
    }

    // Room for 800 sample frames of two floats, the count that mix() is asked for below; the two
    // have to change together. At the 60 frames per second the timing uses, this makes 48000 a
    // second.
    std::vector<float> audio(800 * 2);
    // Grows by 1600 floats per frame with --record-audio, so the default 600 frames hold 960000
    // floats in memory until the end.
    std::vector<float> recording;
    DrawList list;
    using clock = std::chrono::steady_clock;
    const auto run_start = clock::now();
    clock::duration worst{};
    for (uint64_t f = 1; f <= opt.frames; ++f) {
        const auto frame_start = clock::now();
        const game::GameState& g = game::gs(w);
        // The script goes first and the autopilot's hook second, so the hook sees the scripted
        // input and can add to it.
        script.apply(f, w.input, g.window_width, g.window_height);
        if (before_step) before_step(w);
        // Has to stand after both sources of input and before the step: what is recorded is then
        // exactly the input the step uses.
        if (keep_replays) recorder.before_step(w.input);
        w.step();
        if (keep_replays) recorder.after_step(w);
        // The sender may appear in the middle of the run, when the options switch the sending on,
        // so this is tested on every frame.
        if (hall_link.sender) hall_link.sender->poll(hall::Link::now());
        const game::Settings& settings = game::context(w).settings;
        // Read anew each frame, so a change made in the options is heard in this frame's mix. The
        // options keep percentages: 30 becomes 0.3.
        mixer.set_volumes(float(settings.music_volume) / 100.f, float(settings.effects_volume) / 100.f);
        mixer.mix(audio.data(), 800);
        if (!opt.record_audio.empty()) recording.insert(recording.end(), audio.begin(), audio.end());
        list.clear();
        w.draw(list);
        // Taken before the hook and the dump, so screenshots and JSON do not count towards the
        // worst frame. They do count in the total time, and so in the mean.
        if (opt.timing) worst = std::max(worst, clock::now() - frame_start);
        if (hook && !hook(f, w, list, &error)) {
            err << "skywarden-sim: " << error << "\n";
            return 1;
        }
        // A frame that both options ask for is written once. dump_every is tested before the
        // modulo because 0 means off and must not be divided by.
        if (opt.dump_at.count(f) || (opt.dump_every && f % opt.dump_every == 0))
            out << dump_frame(f, w, list, opt.dump_fields) << "\n";
    }
    if (opt.timing) {
        // Measured before the waits for files and for the hall, so these do not slow the reported
        // speed.
        const double seconds = std::chrono::duration<double>(clock::now() - run_start).count();
        Json j;
        j.begin_object();
        j.key("timing").begin_object();
        j.key("frames").value(opt.frames);
        j.key("seconds").value(seconds);
        // 600 frames are 10 s of play at 60 per second; run in 0.5 s they give 20. The tests for
        // zero here and in the mean avoid a division by zero.
        j.key("real_time_multiple").value(seconds > 0 ? double(opt.frames) / 60.0 / seconds : 0.0);
        j.key("mean_frame_ms").value(opt.frames ? seconds * 1000.0 / double(opt.frames) : 0.0);
        j.key("worst_frame_ms").value(std::chrono::duration<double, std::milli>(worst).count());
        j.end_object();
        j.end_object();
        out << j.str() << "\n";
    }
    // Sends the dumps out before the waits below, which can last up to hall_wait_s for the hall.
    out.flush();
    // Goes before tell_failures because the shelf works through storage and adds its own failures,
    // and both must be settled before they are told.
    shelf.flush();
    tell_failures();
    if (hall_link.sender) tell_hall(*hall_link.sender, err);
    if (!opt.record_audio.empty()) {
        if (!sound::write_wav(opt.record_audio, recording, &error)) {
            err << "skywarden-sim: --record-audio: " << error << "\n";
            return 1;
        }
        err << "skywarden-sim: mix peak before the limiter " << mixer.bus_peak() << "\n";
    }
    if (!opt.record_file.empty()) {
        // bytes must live through the call below, which gets a view into it. The view is given its
        // size, so zero bytes in the replay do not cut it short.
        const std::vector<uint8_t> bytes = replay::encode(recorder.session(w));
        if (!replace_file(opt.record_file, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                          &error)) {
            err << "skywarden-sim: --record: " << error << "\n";
            return 1;
        }
    }
    return 0;
}

}  // namespace sw::app
