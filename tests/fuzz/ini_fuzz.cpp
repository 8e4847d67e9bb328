// save.ini on hostile text: parsing never crashes, every byte the game does not own comes back
// out as it went in, and each number the game writes reads back as itself, there and once the
// written file is parsed again. The input is the file itself, so a real save.ini is a seed.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/ini.hpp"

namespace {

// Keys the game writes, in the section it writes them to, and numbers of the kinds it writes:
// settings, scores with fractions, a window size, and the extremes of a double.
constexpr const char* section = "common";
constexpr const char* keys[] = {"mode", "hi_score_arcade", "hi_score_calavan10", "window_width", "stage_clear"};
constexpr double values[] = {0, 1, 3, 55, 1234.5, -7, 0.1, 1e300, 5e-324};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (sw::Ini::parse(text).text() != text) std::abort();
    for (size_t k = 0; k < std::size(keys); ++k) {
        sw::Ini ini = sw::Ini::parse(text);
        (void)ini.read_real(section, keys[k], 0);
        // Keys written one after another, each into what the ones before made.
        for (size_t i = 0; i <= k; ++i) ini.write_real(section, keys[i], values[(k + i) % std::size(values)]);
        const sw::Ini reread = sw::Ini::parse(ini.text());
        for (size_t i = 0; i <= k; ++i) {
            const double v = values[(k + i) % std::size(values)];
            if (ini.read_real(section, keys[i], -1) != v || reread.read_real(section, keys[i], -1) != v) std::abort();
        }
    }
    return 0;
}
