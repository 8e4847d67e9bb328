// Replays: what the game read from its devices each step, compactly, with the facts that shape a
// run and hashes of the world's state that tell a faithful re-run from one that drifted.
//
// The input track stores a step only where it differs from the one before: a record is the
// number of unchanged steps it skips, then the fields that changed (a button's held / pressed /
// released bits, the stick's axes, the pointers), or a single bit saying "the same fields as the
// last record" for a drag or a sweep that changes them step after step. A player holding still
// costs nothing. The track is a stream of bits, its numbers in Exp-Golomb codes (small ones short).
//
// An analog value (a stick axis, a pointer's x or y) is kept exactly as a whole numerator over a
// denominator: a pad's reading over 32767, a window pixel over the window's scale, a fixed binary
// step. Each change is coded as how far the numerator lands from where the last step's motion
// would have carried it, so a steady drag costs a few bits a step; a value no small fraction
// gives back exactly is kept raw.
//
// File layout (all numbers little-endian):
//   "SWREPLAY"  u32 format  u32 header bytes  header text ("key=value" lines)
//   u32 hash count  { u64 step  u64 hash } ...
//   u32 read count  { u64 step  u32 bytes  text } ...
//   u32 track bytes  track
//   u64 checksum of everything before it (FNV-1a)
#pragma once
#include <array>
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
// Format 2 codes the track in bits with analog changes predicted; format 3 adds what the game
// read from its save file at each step. Older files are refused as from an older version.
constexpr uint32_t format_version = 3;
// A hash of the world's state is kept every this many steps (ten seconds of play).
constexpr uint64_t hash_interval = 600;
// The longest session a replay may hold: six hours of play. A file claiming more is refused
// before a step is made, so no header can make a re-run last for ever.
constexpr uint64_t max_steps = 6 * 60 * 60 * 60;

// What both ends of the track remember between steps, so that each change is coded against
// what came before it.
struct TrackMemory {
    struct Analog {
        uint32_t denominator = 1;  // the value is numerator / denominator exactly; 0 while it is kept raw
        int64_t numerator = 0;
        int64_t velocity = 0;  // the numerator's change on the step before, which the next is expected to repeat
        uint64_t spread = 0;   // four times the running mean of the coded misses: sets their code's length
    };
    std::array<Analog, 6> analog{};  // stick x, y; pointer 0 x, y; pointer 1 x, y
    std::vector<uint32_t> last_fields;  // the fields the last record coded
};

class TrackWriter {
public:
    // Appends one step: the input the game read on it.
    void push(const InputState& in);
    // The encoded track, with the unchanged steps at its end accounted for.
    std::vector<uint8_t> finish() const;
    uint64_t steps() const { return steps_; }

private:
    std::vector<uint8_t> bytes_;
    size_t bits_ = 0;  // bits written into `bytes_`
    TrackMemory memory_;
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
    // Walks the whole track without handing out its steps and counts them, stopping past
    // `limit`; false (with `error`) when it is damaged. A record skipping 2^40 idle steps costs
    // no more than one skipping 1.
    bool count(uint64_t limit, uint64_t* steps);

private:
    std::span<const uint8_t> bytes_;
    size_t pos_ = 0;  // in bits
    TrackMemory memory_;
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
    // What the game read from its save file, at the step it read it (0: before the first step),
    // in the order it read it; the text is the recorder's own.
    struct Read {
        uint64_t step = 0;
        std::string text;
    };
    std::vector<Read> reads;
    std::vector<uint8_t> track;

    std::string get(std::string_view key, std::string_view fallback = {}) const;
    void set(std::string_view key, std::string_view value);
};

std::vector<uint8_t> encode(const Replay& r);
// False with one clear sentence in *error for a file that is not a replay, comes from a newer
// format, or fails its checksum; *out is left untouched then.
bool decode(std::span<const uint8_t> bytes, Replay* out, std::string* error);
// The header alone, of a file of this format or an older one (whose layout begins the same), the
// checksum unchecked: enough to tell whose entry an old file was.
bool peek_header(std::span<const uint8_t> bytes, Replay* out);

// A hash of everything that decides what happens next: the frame, the room, the random stream,
// every live entity (frozen ones too) with its generic and its own fields, and `globals` (the
// game's state record).
uint64_t state_hash(const World& w, const FieldList& globals);

}  // namespace replay
}  // namespace sw
