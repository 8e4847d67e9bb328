// The window's command line: the same words as skywarden-sim where they mean the same.
#pragma once
#include <string>
#include <vector>

#include "app/window_game.hpp"

namespace sw::app {

struct WindowArgs {
    WindowOptions window;
    std::string input_file;  // a script as skywarden-sim reads it; empty: the devices
    bool pilot = false;      // the autopilot plays alongside the devices
    bool help = false, version = false;
};

std::string window_usage();
std::string window_version();
// False with a clear message for a bad argument.
bool parse_window_args(const std::vector<std::string>& args, WindowArgs& out, std::string* error);

// Reads and checks the --input script and hands it to the window; false with a message.
bool load_window_script(WindowArgs& args, std::string* error);

}  // namespace sw::app
