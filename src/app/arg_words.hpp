// A command line read a word at a time, for the window's and the sim's parsers: the two read
// several of the same words, and read them alike.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/letterbox.hpp"

namespace sw::app {

// Where the words both programs share go.
struct SharedWords {
    std::string& room;
    std::string& input_file;
    std::string& save_dir;
    std::optional<ScaleMode>& scale_mode;
    std::optional<int>& rotation;
    bool& pilot;
    bool& help;
};

struct ArgWords {
    const std::vector<std::string>& args;
    std::string* error;
    size_t i = 0;  // the word being read

    // The word after the current one, stepping over it; false when there is none.
    bool next(std::string& v) {
        if (i + 1 >= args.size()) return false;
        v = args[++i];
        return true;
    }
    // Keeps the reason in *error; false, to return at once.
    bool fail(const std::string& why) const {
        if (error) *error = why;
        return false;
    }

    // A shared word at the current one: 1 taken, 0 not a shared word, -1 a bad one (with *error).
    int shared(const SharedWords& to) {
        const std::string& a = args[i];
        std::string v;
        if (a == "--help" || a == "-h") {
            to.help = true;
        } else if (a == "--pilot") {
            to.pilot = true;
        } else if (a == "--room") {
            if (!next(v) || v.empty()) return bad("--room needs a room name");
            to.room = v;
        } else if (a == "--input") {
            if (!next(v) || v.empty()) return bad("--input needs a file");
            to.input_file = v;
        } else if (a == "--save-dir") {
            if (!next(v) || v.empty()) return bad("--save-dir needs a folder");
            to.save_dir = v;
        } else if (a == "--scale-mode") {
            ScaleMode m{};
            if (!next(v) || !parse_scale_mode(v, m)) return bad("--scale-mode takes integer or fit");
            to.scale_mode = m;
        } else if (a == "--tate") {
            int r = 0;
            if (!next(v) || !parse_rotation(v, r)) return bad("--tate takes 0, 90 or 270");
            to.rotation = r;
        } else {
            return 0;
        }
        return 1;
    }

private:
    int bad(const std::string& why) const {
        fail(why);
        return -1;
    }
};

}  // namespace sw::app
