// The input script on hostile text: it parses or is refused with a message of printable ASCII
// naming its line, and a script that parses plays its frames without a fault.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/input.hpp"
#include "platform/headless/script.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    sw::headless::InputScript script;
    std::string error;
    if (!script.parse(text, &error)) {
        if (error.find("input line ") != 0) std::abort();
        for (const char c : error)
            if (c < 0x20 || c > 0x7e) std::abort();
        return 0;
    }
    // The first frames, in the sim's window and in a landscape one.
    sw::InputState in;
    for (uint64_t frame = 1; frame <= 64; ++frame) {
        script.apply(frame, in, 480, 800);
        script.apply(frame, in, 1920, 1080);
    }
    return 0;
}
