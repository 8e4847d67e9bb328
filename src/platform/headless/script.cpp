/*
 * Turns a text script into timed input events and replays them one frame at a time. Parsing splits
 * each line into words, checks them and files the resulting events in a multimap keyed by frame;
 * loading from disk only adds the file read and puts the file's name in front of parse errors.
 * Replay looks up one frame's events and writes them into the caller's input state. Range checks
 * happen while parsing, because replay uses key, pad and device numbers as array indexes without
 * testing them again.
 */
#include "platform/headless/script.hpp"

#include <cerrno>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "engine/letterbox.hpp"
#include "engine/printable.hpp"
#include "engine/storage.hpp"

namespace sw::headless {

namespace {

struct KeyName {
    const char* name;
    int key;
    int pad;
};

// Each row sets exactly one of key and pad and leaves the other at -1. Replay depends on this: a
// key of 0 or more selects the keyboard array, otherwise pad is used as the index.
constexpr KeyName keys[] = {
    {"space", vk::space, -1},
    {"z", vk::z, -1},
    {"x", vk::x, -1},
    {"c", vk::c, -1},
    {"v", vk::v, -1},
    {"p", vk::p, -1},
    {"a", vk::a, -1},
    {"s", vk::s, -1},
    {"d", vk::d, -1},
    {"w", vk::w, -1},
    {"backspace", vk::backspace, -1},
    {"enter", vk::enter, -1},
    {"escape", vk::escape, -1},
    {"left", vk::left, -1},
    {"up", vk::up, -1},
    {"right", vk::right, -1},
    {"down", vk::down, -1},
    {"pad_1", -1, int(Pad::face1)},
    {"pad_2", -1, int(Pad::face2)},
    {"pad_3", -1, int(Pad::face3)},
    {"pad_4", -1, int(Pad::face4)},
    {"pad_lb", -1, int(Pad::lb)},
    {"pad_rb", -1, int(Pad::rb)},
    {"pad_lt", -1, int(Pad::lt)},
    {"pad_rt", -1, int(Pad::rt)},
    {"pad_select", -1, int(Pad::select)},
    {"pad_start", -1, int(Pad::start)},
    {"pad_up", -1, int(Pad::up)},
    {"pad_down", -1, int(Pad::down)},
    {"pad_left", -1, int(Pad::left)},
    {"pad_right", -1, int(Pad::right)},
    {"pad_options", -1, int(Pad::options)},
};

// The whole string must be consumed, so "0.5x" fails. strtod also accepts "inf" and "nan" and
// returns infinity on overflow, which is why the result must be finite too.
bool number(const std::string& s, double& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    return end && *end == '\0' && std::isfinite(out);
}

// A whole number that fits; one too large to hold is refused, not clamped.
bool whole(const std::string& s, long long& out) {
    // With no digits strtoll leaves end at the start of the string, which for an empty one is
    // already the terminator, so the check below would accept it as 0.
    if (s.empty()) return false;
    char* end = nullptr;
    // strtoll reports overflow through errno but does not clear it on success, so an old error
    // would otherwise refuse a good number.
    errno = 0;
    out = std::strtoll(s.c_str(), &end, 10);
    return errno == 0 && end && *end == '\0';
}

// A pointer may stray off the window while a button is held, but never this far: a coordinate
// beyond it is a mistake in the script (and 1e39 would overflow the ship's float position).
constexpr double pointer_reach = 65536;

bool within(double v, double reach) { return v >= -reach && v <= reach; }

}  // namespace

const char* InputScript::key_names() {
    return "space z x c v p a s d w backspace left up right down pad_1 pad_2 pad_3 pad_4 pad_lb pad_rb pad_lt "
           "pad_rt pad_select pad_start pad_up pad_down pad_left pad_right";
}

bool InputScript::load(const std::string& path, std::string* error) {
    const FileRead file = read_regular_file(path, max_file_bytes);
    const std::string name = "input file '" + printable(path) + "'";
    if (file.ok()) {
        if (parse(file.text, error)) return true;
        if (error) *error = name + ": " + *error;
        return false;
    }
    // The read has three outcomes: text, a refusal that carries its reason, and neither of these,
    // which is reported as a missing file.
    if (error) *error = name + " " + (file.refused() ? file.why : "does not exist");
    return false;
}

bool InputScript::parse(const std::string& text, std::string* error) {
    constexpr std::string_view byte_order_mark = "\xEF\xBB\xBF";
    std::istringstream lines(text.starts_with(byte_order_mark) ? text.substr(byte_order_mark.size()) : text);
    std::string line;
    int number_of_line = 0;
    // Returns false so that a caller can report and leave in one statement. The line number is
    // captured by reference, so the message names the line being read at that moment.
    auto fail = [&](const std::string& why) {
        if (error) *error = "input line " + std::to_string(number_of_line) + ": " + why;
        return false;
    };
    while (std::getline(lines, line)) {
        ++number_of_line;
        const size_t hash = line.find('#');
        // Cuts from the first "#" anywhere in the line, so a comment may follow a command; a line
        // left without words is skipped but still counted.
        if (hash != std::string::npos) line.resize(hash);
        std::istringstream in(line);
        std::vector<std::string> w;
        for (std::string t; in >> t;) w.push_back(t);
        if (w.empty()) continue;
        long long frame = 0;
        if (!whole(w[0], frame) || frame < 1)
            return fail("the frame must be a whole number from 1 that fits in 63 bits, not '" + printable(w[0]) + "'");
        if (w.size() < 2) return fail("a command must follow the frame");
        const std::string& cmd = w[1];
        // Counts the words after the frame and the command. Test it first in each condition, since
        // the short circuit is what keeps w[2] and later words from being read when absent.
        auto args = [&](size_t n) { return w.size() == n + 2; };
        auto key_of = [&](const std::string& name, Event& e) {
            for (const KeyName& k : keys)
                if (name == k.name) {
                    e.key = k.key;
                    e.pad = k.pad;
                    return true;
                }
            // Any other letter or digit, as the key at its place on a US keyboard.
            if (name.size() == 1 && std::isalnum(static_cast<unsigned char>(name[0]))) {
                // Upper-casing makes "k" and "K" both give 75, while "7" stays 55. The cast to
                // unsigned char is needed because the character functions are undefined for
                // negative values.
                e.key = std::toupper(static_cast<unsigned char>(name[0]));
                e.pad = -1;
                return true;
            }
            return false;
        };
        const uint64_t f = uint64_t(frame);
        if (cmd == "down" || cmd == "up" || cmd == "tap" || cmd == "hold") {
            const bool hold = cmd == "hold";
            if (!args(hold ? 2 : 1)) return fail(cmd + " takes " + (hold ? "KEY N" : "KEY"));
            Event e{cmd == "up" ? Op::up : Op::down};
            if (!key_of(w[2], e)) return fail("unknown key '" + printable(w[2]) + "'; keys are: " + key_names());
            events_.emplace(f, e);
            long long n = 1;
            if (hold && (!whole(w[3], n) || n < 1)) return fail("hold needs a whole number of frames from 1");
            if (cmd == "tap" || hold) {
                Event up = e;
                up.op = Op::up;
                // "10 hold z 5" presses at frame 10 and releases at 15; a tap keeps n at 1 and
                // releases on the next frame. Both terms are below 2^63, so the unsigned sum
                // cannot wrap.
                events_.emplace(f + uint64_t(n), up);
            }
        } else if (cmd == "stick") {
            Event e{Op::stick};
            if (!args(2) || !number(w[2], e.a) || !number(w[3], e.b)) return fail("stick takes X Y, two numbers");
            if (!within(e.a, 1) || !within(e.b, 1)) return fail("the stick's X and Y are between -1 and 1");
            events_.emplace(f, e);
        } else if (cmd == "pointer") {
            Event e{Op::pointer};
            long long dev = 0;
            if (!args(3) || !whole(w[2], dev) || !number(w[3], e.a) || !number(w[4], e.b))
                return fail("pointer takes DEV X Y");
            if (!within(e.a, pointer_reach) || !within(e.b, pointer_reach))
                return fail("pointer X and Y are window pixels between -65536 and 65536");
            // The device becomes an index into the pointer array during replay, so it is checked
            // before being narrowed to int.
            if (dev < 0 || dev > 1) return fail("the pointer device is 0 or 1");
            e.device = int(dev);
            events_.emplace(f, e);
        } else if (cmd == "pointer_down" || cmd == "pointer_up") {
            Event e{cmd == "pointer_down" ? Op::pointer_down : Op::pointer_up};
            long long dev = 0;
            if (!args(2) || !whole(w[2], dev) || (w[3] != "left" && w[3] != "right"))
                return fail(cmd + " takes DEV left|right");
            if (dev < 0 || dev > 1) return fail("the pointer device is 0 or 1");
            e.device = int(dev);
            e.right = w[3] == "right";
            events_.emplace(f, e);
        } else {
            return fail("unknown command '" + printable(cmd) +
                        "'; commands are down, up, tap, hold, stick, pointer, pointer_down, pointer_up");
        }
    }
    return true;
}

void InputScript::apply(uint64_t frame, InputState& in, int window_w, int window_h) const {
    // Must run before the events, or it would clear the presses and releases they make. It also
    // runs on frames without events, so a press does not look new twice.
    in.new_frame();
    const Letterbox box = Letterbox::fit(window_w, window_h);
    // A multimap keeps equal keys in insertion order, so events of one frame apply in the order
    // the script lists them. With "10 tap z" above "11 down z", frame 11 releases and then
    // presses; with the lines swapped it ends released.
    const auto [from, to] = events_.equal_range(frame);
    for (auto it = from; it != to; ++it) {
        const Event& e = it->second;
        switch (e.op) {
            case Op::down:
            case Op::up: {
                ButtonState& b = e.key >= 0 ? in.keys[size_t(e.key)] : in.pad[size_t(e.pad)];
                if (e.pad >= 0) in.pad_connected = true;
                e.op == Op::down ? InputState::press(b) : InputState::release(b);
                break;
            }
            case Op::stick:
                in.pad_connected = true;
                in.stick_x = float(e.a);
                in.stick_y = float(e.b);
                break;
            case Op::pointer: {
                double vx = 0, vy = 0;
                // The script gives window pixels, so the same line lands on a different view
                // position when the window size changes.
                box.to_view(e.a, e.b, vx, vy);
                in.pointer[size_t(e.device)].x = float(vx);
                in.pointer[size_t(e.device)].y = float(vy);
                break;
            }
            case Op::pointer_down:
            case Op::pointer_up: {
                // A button event leaves the position alone, so the click lands wherever the
                // pointer was last put.
                PointerState& p = in.pointer[size_t(e.device)];
                ButtonState& b = e.right ? p.right : p.left;
                e.op == Op::pointer_down ? InputState::press(b) : InputState::release(b);
                break;
            }
        }
    }
}

}  // namespace sw::headless
