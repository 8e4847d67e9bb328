// The replay reader on hostile bytes: it refuses or reads, never crashes, and what it reads
// writes back as the same replay. Most mutated files fail the checksum first, so each input is
// also tried sealed with the checksum a writer would have put at its end (64-bit FNV-1a of
// everything before it), which lets the fuzzer reach the header, hash and track checks.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "engine/replay.hpp"

namespace {

void read_and_write_back(std::span<const uint8_t> bytes) {
    sw::replay::Replay r;
    std::string error;
    if (!sw::replay::decode(bytes, &r, &error)) {
        if (error.empty()) std::abort();  // a refusal always says why
        return;
    }
    sw::replay::Replay again;
    if (!sw::replay::decode(sw::replay::encode(r), &again, &error)) std::abort();
    if (again.header != r.header || again.hashes != r.hashes || again.track != r.track) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> bytes(data, size);
    read_and_write_back(bytes);
    if (size >= 8) {
        std::vector<uint8_t> sealed(data, data + size);
        uint64_t h = 0xcbf29ce484222325ull;
        for (size_t i = 0; i < size - 8; ++i) h = (h ^ sealed[i]) * 0x100000001b3ull;
        for (int i = 0; i < 8; ++i) sealed[size - 8 + size_t(i)] = uint8_t(h >> (8 * i));
        read_and_write_back(sealed);
    }
    return 0;
}
