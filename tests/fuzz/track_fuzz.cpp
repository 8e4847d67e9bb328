// The input track on hostile bytes: the reader hands out steps until the track ends or is
// found damaged, never crashes, and the steps it handed out, written again, read back the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>
#include <vector>

#include "engine/replay.hpp"

namespace {

// A track of a few bytes can skip billions of unchanged steps, and each step written is compared
// field by field: the reader is followed for 2048 steps (34 seconds of play, a hundred records
// and more in a real track) and no further, so the fuzzer tries hundreds of tracks a second.
constexpr size_t most_steps = 2048;

bool same_bits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

bool same_button(const sw::ButtonState& a, const sw::ButtonState& b) {
    return a.held == b.held && a.pressed == b.pressed && a.released == b.released;
}

bool same_input(const sw::InputState& a, const sw::InputState& b) {
    for (size_t i = 0; i < a.keys.size(); ++i)
        if (!same_button(a.keys[i], b.keys[i])) return false;
    for (size_t i = 0; i < a.pad.size(); ++i)
        if (!same_button(a.pad[i], b.pad[i])) return false;
    for (size_t i = 0; i < a.pointer.size(); ++i) {
        const sw::PointerState &p = a.pointer[i], &q = b.pointer[i];
        if (!same_bits(p.x, q.x) || !same_bits(p.y, q.y) || !same_button(p.left, q.left) ||
            !same_button(p.right, q.right))
            return false;
    }
    return a.pad_connected == b.pad_connected && same_bits(a.stick_x, b.stick_x) && same_bits(a.stick_y, b.stick_y);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> bytes(data, size);
    sw::replay::TrackReader reader(bytes);
    sw::replay::TrackWriter writer;
    sw::InputState in;
    size_t steps = 0;
    for (; steps < most_steps && reader.next(in); ++steps) writer.push(in);

    // Read again beside what was written: step for step the same, and no step more.
    const std::vector<uint8_t> written = writer.finish();
    sw::replay::TrackReader first(bytes), again(written);
    sw::InputState back;
    for (size_t i = 0; i < steps; ++i)
        if (!first.next(in) || !again.next(back) || !same_input(in, back)) std::abort();
    if (again.next(back)) std::abort();
    return 0;
}
