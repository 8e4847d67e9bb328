// Replays: what the game read from its devices each step, compactly, with the facts that shape a
// run and hashes of the world's state that tell a faithful re-run from one that drifted.
//
// The input track stores a step only where it differs from the one before: a record is the
// number of unchanged steps it skips, then the fields that changed (a button's held / pressed /
// released bits, the stick's axes, the pointers). A player holding still costs nothing, so a
// ten-minute run takes a few tens of kilobytes.
//
// File layout (all numbers little-endian):
//   "SWREPLAY"  u32 format  u32 header bytes  header text ("key=value" lines)
//   u32 hash count  { u64 step  u64 hash } ...
//   u32 track bytes  track
//   u64 checksum of everything before it (FNV-1a)
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/input.hpp"

namespace sw {

class World;
class FieldList;

namespace replay {

// The format this build writes and the newest it reads.
constexpr uint32_t format_version = 1;
// A hash of the world's state is kept every this many steps (ten seconds of play).
constexpr uint64_t hash_interval = 600;

class TrackWriter {
public:
    // Appends one step: the input the game read on it.
    void push(const InputState& in);
    // The encoded track, with the unchanged steps at its end accounted for.
    std::vector<uint8_t> finish() const;
    uint64_t steps() const { return steps_; }

private:
    std::vector<uint8_t> bytes_;
    InputState last_{};
    uint64_t steps_ = 0;
    uint64_t unchanged_ = 0;  // steps since the last record that matched the one before
};

class TrackReader {
public:
    explicit TrackReader(std::span<const uint8_t> track) : bytes_(track) {}
    // The input of the next step; false once the track is used up or damaged (then `error`
    // says which).
    bool next(InputState& out);
    const std::string& error() const { return error_; }

private:
    std::span<const uint8_t> bytes_;
    size_t pos_ = 0;
    InputState current_{};
    InputState pending_{};  // the step a record changes, handed out after its skip
    uint64_t skip_ = 0;     // unchanged steps still to hand out before `pending_`
    bool has_pending_ = false;
    bool ended_ = false;
    std::string error_;
    bool read_record();
};

struct Replay {
    // Ordered facts: "version", "seed", "table", "score", "steps", the settings that shape the
    // run ... Keys and values hold no '=' or line break.
    std::vector<std::pair<std::string, std::string>> header;
    std::vector<std::pair<uint64_t, uint64_t>> hashes;  // (step, state hash), steps rising
    std::vector<uint8_t> track;

    std::string get(std::string_view key, std::string_view fallback = {}) const;
    void set(std::string_view key, std::string_view value);
};

std::vector<uint8_t> encode(const Replay& r);
// False with one clear sentence in *error for a file that is not a replay, comes from a newer
// format, or fails its checksum; *out is left untouched then.
bool decode(std::span<const uint8_t> bytes, Replay* out, std::string* error);

// A hash of everything that decides what happens next: the frame, the room, the random stream,
// every live entity (frozen ones too) with its generic and its own fields, and `globals` (the
// game's state record).
uint64_t state_hash(const World& w, const FieldList& globals);

}  // namespace replay
}  // namespace sw
