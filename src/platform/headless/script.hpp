// Scripted input for headless runs: one event per line, "FRAME COMMAND ARGS", "#" comments.
//   down KEY | up KEY | tap KEY | hold KEY N | stick X Y
//   pointer DEV X Y (window pixels) | pointer_down DEV left|right | pointer_up DEV left|right
#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/input.hpp"

namespace sw::headless {

class InputScript {
public:
    // The largest script file read: a whole arcade run scripted key by key is about 50 KB, an
    // event on every frame for an hour about 4 MB.
    static constexpr size_t max_file_bytes = size_t(16) << 20;

    // False with a message naming the line when the text doesn't parse. A byte-order mark
    // before the first line is skipped, as editors on some systems write one.
    bool parse(const std::string& text, std::string* error);
    // Reads and parses a script file: only a regular file of at most max_file_bytes, opened
    // without waiting on a pipe. False with a message naming the file.
    bool load(const std::string& path, std::string* error);
    // The input of frame `frame` (1 for the first stepped frame): clears the last frame's
    // presses and releases, then applies this frame's events. Pointer positions are mapped
    // from a window of the given size into the view.
    void apply(uint64_t frame, InputState& in, int window_w, int window_h) const;
    bool empty() const { return events_.empty(); }

    // Key names the script accepts, for messages.
    static const char* key_names();

private:
    enum class Op : uint8_t { down, up, stick, pointer, pointer_down, pointer_up };
    struct Event {
        Op op;
        int key = -1;      // virtual-key code, or -1
        int pad = -1;      // pad button, or -1
        int device = 0;
        bool right = false;
        double a = 0, b = 0;
    };
    std::multimap<uint64_t, Event> events_;
};

}  // namespace sw::headless
