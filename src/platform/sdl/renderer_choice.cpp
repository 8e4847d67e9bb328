/*
 * Picks a GPU or software renderer from a preference and the driver's OpenGL renderer string, and
 * fetches that string. Where fork() exists, GlProbe::start() has a child ask the driver and write
 * the answer into a pipe, and finish() reads it to the end and reaps the child. Otherwise finish()
 * asks in this process. An empty string stands for no answer, whatever the cause.
 */
#include "platform/sdl/renderer_choice.hpp"

#include <SDL.h>
#include <SDL_opengl.h>

#include <algorithm>
#include <cctype>
#include <cerrno>

#if defined(__unix__) || defined(__APPLE__)
#include <sys/wait.h>
#include <unistd.h>
#define SKYWARDEN_PROBE_APART 1
#endif

namespace sw::sdl {

// The match is exact and case-sensitive; on an unknown word `out` keeps its old value.
bool parse_renderer_pref(std::string_view word, RendererPref& out) {
    if (word == "auto") out = RendererPref::automatic;
    else if (word == "gpu") out = RendererPref::gpu;
    else if (word == "software") out = RendererPref::software;
    else return false;
    return true;
}

bool is_software_rasteriser(std::string_view gl_renderer) {
    std::string lower(gl_renderer);
    // The unsigned char parameter matters: std::tolower is undefined for negative values, which a
    // plain char above 127 can be.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    for (const char* cpu : {"llvmpipe", "softpipe", "swrast"})
        if (lower.find(cpu) != std::string::npos) return true;
    return false;
}

RendererKind choose_renderer(RendererPref pref, std::string_view gl_renderer, bool accelerated) {
    switch (pref) {
        case RendererPref::gpu: return RendererKind::gpu;
        case RendererPref::software: return RendererKind::software;
        case RendererPref::automatic: break;
    }
    // Only the automatic choice looks at the probe, so a failed probe lands on software here but
    // never overrides an explicit gpu.
    if (!accelerated || gl_renderer.empty() || is_software_rasteriser(gl_renderer)) return RendererKind::software;
    return RendererKind::gpu;
}

std::string probe_gl_renderer() {
    SDL_Window* w = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!w) return {};
    std::string name;
    if (SDL_GLContext c = SDL_GL_CreateContext(w)) {
        using GetString = const GLubyte*(APIENTRY*)(GLenum);
        // The function is looked up at run time and needs the context just made current. The
        // string belongs to the driver, so it is copied before the context goes.
        if (auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString")))
            if (const GLubyte* s = get(GL_RENDERER)) name = reinterpret_cast<const char*>(s);
        SDL_GL_DeleteContext(c);
    }
    SDL_DestroyWindow(w);
    return name;
}

GlProbe GlProbe::start() {
    GlProbe p;
    // A child of a process whose SDL video already runs would ask on the parent's own
    // connection to the display and garble it: then the question is asked here, at finish().
    if (SDL_WasInit(SDL_INIT_VIDEO)) return p;
#ifdef SKYWARDEN_PROBE_APART
    int pipe_ends[2];
    // Without a pipe `failed_` stays false, so finish() still asks in this process; a failed fork
    // sets it, and finish() then answers empty.
    if (pipe(pipe_ends) != 0) return p;
    const pid_t child = fork();
    if (child < 0) {
        close(pipe_ends[0]);
        close(pipe_ends[1]);
        p.failed_ = true;
        return p;
    }
    if (child == 0) {
        close(pipe_ends[0]);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
            const std::string name = probe_gl_renderer();
            if (write(pipe_ends[1], name.data(), name.size()) < 0) _exit(1);
        }
        // _exit skips the exit handlers and stdio buffers inherited from the parent, which would
        // otherwise run or be flushed twice.
        _exit(0);
    }
    // The parent must drop its copy of the write end, or the read in finish() would never see end
    // of file.
    close(pipe_ends[1]);
    p.child_ = int(child);
    p.pipe_ = pipe_ends[0];
#endif
    return p;
}

GlProbe::~GlProbe() {
#ifdef SKYWARDEN_PROBE_APART
    if (child_ > 0) {
        close(pipe_);
        int status = 0;
        while (waitpid(pid_t(child_), &status, 0) < 0 && errno == EINTR) {
        }
    }
#endif
}

std::string GlProbe::finish() {
    if (failed_) return {};
#ifdef SKYWARDEN_PROBE_APART
    if (child_ > 0) {
        std::string name;
        char buf[256];
        for (ssize_t n; (n = read(pipe_, buf, sizeof buf)) != 0;) {
            if (n < 0) {
                if (errno == EINTR) continue;
                break;
            }
            name.append(buf, size_t(n));
        }
        close(pipe_);
        int status = 0;
        while (waitpid(pid_t(child_), &status, 0) < 0 && errno == EINTR) {
        }
        // Marks the child as reaped, so the destructor neither closes the pipe nor waits again.
        child_ = -1;
        return name;
    }
#endif
    // Asked here: SDL video ran already at start(), or there is no child process to ask.
    if (SDL_WasInit(SDL_INIT_VIDEO)) return probe_gl_renderer();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return {};
    std::string name = probe_gl_renderer();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return name;
}

}  // namespace sw::sdl
