/*
 * Turns the command line into the options the game window is opened with, and supplies the help
 * and version texts. Parsing only records what was asked; the caller acts on help and version. An
 * input file is noted by name during parsing and read in a second call, which must therefore come
 * after it. That call wraps the loaded script in a function which the window runs once per step in
 * place of the devices.
 */
#include "app/window_args.hpp"

#include <cerrno>
#include <cstdlib>
#include <memory>

#include "app/arg_words.hpp"
#include "platform/headless/script.hpp"
#include "version.hpp"

namespace sw::app {

std::string window_usage() {
    return R"(usage: skywarden [options]
Plays SKY WARDEN in a window. F11 or Alt+Enter: fullscreen; F10: scale mode; F9: turn the
picture; F3: frame times. The game has no quit entry: close the window to quit.

save.ini (the settings and both top tens) and replays/ (the top tens' runs) are kept in the
game's own folder, $XDG_DATA_HOME/Osprel/SkyWarden/, which is ~/.local/share/Osprel/SkyWarden/
when XDG_DATA_HOME is not set; --save-dir names another.

  --help                 this text
  --version              the version
  --fullscreen           start fullscreen
  --windowed             start in a window (the default)
  --scale-mode integer|fit   whole-number scaling, or filling the window's height or width
                           (default: save.ini's, else integer; F10 changes and keeps it)
  --tate 0|90|270        turn the picture clockwise for a screen stood on its side
                           (default: save.ini's, else 0; F9 changes and keeps it)
  --renderer auto|gpu|software   how frames are drawn (default: save.ini's, else auto: the GPU,
                           or SDL's software renderer when OpenGL runs on the CPU)
  --save-dir DIR         folder holding save.ini and replays/ (default: the game's own folder)
  --room NAME            start in room NAME (e.g. rm_stage01) as a new arcade run
  --input FILE           play a scripted input as skywarden-sim reads it, at 60 frames a second
  --frames N             quit after N frames
  --pilot                the autopilot plays, from the boot screen on (a demo); the keyboard,
                           pad and pointer still work alongside
)";
}

std::string window_version() { return std::string("skywarden ") + game_version + "\n"; }

// Stops at the first bad word, leaving the fields set by earlier words as they are. When an option
// is repeated, the later word wins.
bool parse_window_args(const std::vector<std::string>& args, WindowArgs& o, std::string* error) {
    ArgWords in{args, error};
    auto next = [&](std::string& v) { return in.next(v); };
    auto fail = [&](const std::string& why) { return in.fail(why); };
    WindowOptions& win = o.window;
    const SharedWords shared{win.room, o.input_file, win.save_dir, win.scale_mode, win.rotation, o.pilot, o.help};
    for (; in.i < args.size(); ++in.i) {
        const std::string& a = args[in.i];
        std::string v;
        // 0 means the word is not a shared one and is tried below; a negative result is a shared
        // word that failed.
        if (const int word = in.shared(shared); word != 0) {
            if (word < 0) return false;
        } else if (a == "--version") {
            o.version = true;
        } else if (a == "--fullscreen") {
            o.window.fullscreen = true;
        } else if (a == "--windowed") {
            // Not the same as leaving the option out: an unset value lets save.ini decide, while
            // false overrides a saved fullscreen.
            o.window.fullscreen = false;
        } else if (a == "--renderer") {
            sdl::RendererPref p{};
            if (!next(v) || !sdl::parse_renderer_pref(v, p)) return fail("--renderer takes auto, gpu or software");
            o.window.renderer = p;
        } else if (a == "--frames") {
            char* end = nullptr;
            errno = 0;
            // strtoull would wrap a negative number to a huge one, hence the test for '-', and it
            // reports overflow only through errno, hence the reset above. When it isn't called,
            // `end` stays null and the next line refuses the word. 0 is refused too, since the
            // window takes 0 frames as no limit.
            const unsigned long long n = next(v) && !v.empty() && v[0] != '-' ? std::strtoull(v.c_str(), &end, 10) : 0;
            if (!end || *end != '\0' || errno != 0 || n == 0) return fail("--frames needs a whole number from 1");
            o.window.frames = n;
        } else {
            return fail("unknown argument '" + a + "' (see --help)");
        }
    }
    return true;
}

bool load_window_script(WindowArgs& args, std::string* error) {
    if (args.input_file.empty()) return true;
    // Shared, because the function stored in the options is copied along with them and each copy
    // needs the script alive after this call returns.
    auto script = std::make_shared<headless::InputScript>();
    if (!script->load(args.input_file, error)) return false;
    // Pointer positions are read for the sim's 480 x 800 window, so a script plays the same
    // run in both, whatever size the real window has.
    args.window.script = [script](uint64_t frame, InputState& input) { script->apply(frame, input, 480, 800); };
    return true;
}

}  // namespace sw::app
