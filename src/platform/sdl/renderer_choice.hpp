// Which SDL renderer draws the window. A GPU renderer when a real GPU drives it; on a machine
// whose OpenGL is a software rasteriser (a virtual machine, a server under Xvfb) SDL's own
// software renderer is far cheaper: the rasteriser spends most of a core drawing a 240 x 400
// view through a 3D pipeline, the software renderer copies the same pixels straight into the
// window's framebuffer.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace sw::sdl {

enum class RendererPref : uint8_t { automatic, gpu, software };
enum class RendererKind : uint8_t { gpu, software };

// save.ini's `renderer`: 0 auto, 1 gpu, 2 software; anything else reads as auto.
inline RendererPref renderer_pref_of(double v) {
    return v == 1 ? RendererPref::gpu : v == 2 ? RendererPref::software : RendererPref::automatic;
}
inline double renderer_pref_value(RendererPref p) { return double(int(p)); }
inline const char* renderer_pref_name(RendererPref p) {
    return p == RendererPref::gpu ? "gpu" : p == RendererPref::software ? "software" : "auto";
}
bool parse_renderer_pref(std::string_view word, RendererPref& out);

// True when an OpenGL renderer string names a rasteriser that runs on the CPU (Mesa's
// llvmpipe, softpipe and swrast).
bool is_software_rasteriser(std::string_view gl_renderer);

// `gl_renderer`: the OpenGL renderer string, empty when there is no OpenGL; `accelerated`:
// whether SDL offers an accelerated renderer at all.
RendererKind choose_renderer(RendererPref pref, std::string_view gl_renderer, bool accelerated);

// Asks the video driver for its OpenGL renderer string through a hidden 1 x 1 window; empty
// when the driver has no OpenGL. SDL video must be running.
std::string probe_gl_renderer();
// The same, asked by a child process where there is one: a software rasteriser loaded for the
// question (tens of megabytes and a few threads) then leaves with the child instead of staying
// in the game, and the game builds its art meanwhile. start() must come before SDL video
// starts here; finish() waits for the answer (empty when there is no OpenGL).
class GlProbe {
public:
    static GlProbe start();
    std::string finish();

    GlProbe() = default;
    GlProbe(GlProbe&& o) noexcept : child_(o.child_), pipe_(o.pipe_), failed_(o.failed_) { o.child_ = o.pipe_ = -1; }
    GlProbe(const GlProbe&) = delete;
    GlProbe& operator=(const GlProbe&) = delete;
    GlProbe& operator=(GlProbe&&) = delete;
    // A question never finished (the window failed to open) leaves no child behind.
    ~GlProbe();

private:
    int child_ = -1, pipe_ = -1;
    bool failed_ = false;
};

}  // namespace sw::sdl
