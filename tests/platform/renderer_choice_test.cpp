// Which renderer draws the window, from the OpenGL driver's own name.
#include <gtest/gtest.h>

#include "platform/sdl/renderer_choice.hpp"

namespace sw::sdl {
namespace {

// Runs one table of driver names through choose_renderer under each of the three preferences, then
// checks how a preference converts to and from its word and its saved number. The two tests share
// no state.
TEST(RendererChoice, AutoTakesTheGpuOnlyWhenOpenGlRunsOnOne) {
    struct Case {
        const char* gl;
        // The two NVIDIA rows differ only here: the same name gives gpu with true, software with
        // false.
        bool accelerated;
        RendererKind want;
    };
    // The AMD row also contains "LLVM 15.0.6" yet expects gpu, so matching on "llvm" alone would
    // misjudge it.
    const Case cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true, RendererKind::software},
        {"softpipe", true, RendererKind::software},
        {"Software Rasterizer (swrast)", true, RendererKind::software},
        {"LLVMPIPE", true, RendererKind::software},  // whatever the case
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", true, RendererKind::gpu},
        {"NVIDIA GeForce RTX 3060/PCIe/SSE2", true, RendererKind::gpu},
        {"AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6, DRM 3.49)", true, RendererKind::gpu},
        {"NVIDIA GeForce RTX 3060/PCIe/SSE2", false, RendererKind::software},  // SDL has no accelerated renderer
        {"", true, RendererKind::software},  // no OpenGL at all
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gl);
        EXPECT_EQ(choose_renderer(RendererPref::automatic, c.gl, c.accelerated), c.want);
        // A renderer asked for by name is what the player gets.
        EXPECT_EQ(choose_renderer(RendererPref::gpu, c.gl, c.accelerated), RendererKind::gpu);
        EXPECT_EQ(choose_renderer(RendererPref::software, c.gl, c.accelerated), RendererKind::software);
    }
}

TEST(RendererChoice, WordsAndSaveValues) {
    // Starts away from automatic, so a parse that returns true without writing p fails the next
    // check.
    RendererPref p = RendererPref::gpu;
    EXPECT_TRUE(parse_renderer_pref("auto", p));
    EXPECT_EQ(p, RendererPref::automatic);
    EXPECT_TRUE(parse_renderer_pref("software", p));
    EXPECT_EQ(p, RendererPref::software);
    // Words must match exactly: neither another case nor a prefix passes.
    for (const char* bad : {"", "GPU", "opengl", "soft"}) EXPECT_FALSE(parse_renderer_pref(bad, p)) << bad;
    for (const RendererPref q : {RendererPref::automatic, RendererPref::gpu, RendererPref::software})
        EXPECT_EQ(renderer_pref_of(renderer_pref_value(q)), q);
    // Saved numbers that match no preference fall back to automatic.
    for (const double v : {-1.0, 3.0, 1.5}) EXPECT_EQ(renderer_pref_of(v), RendererPref::automatic) << v;
}

}  // namespace
}  // namespace sw::sdl
