#include "platform/sdl/renderer_choice.hpp"

#include <SDL.h>
#include <SDL_opengl.h>

#include <algorithm>
#include <cctype>

namespace sw::sdl {

bool parse_renderer_pref(std::string_view word, RendererPref& out) {
    if (word == "auto") out = RendererPref::automatic;
    else if (word == "gpu") out = RendererPref::gpu;
    else if (word == "software") out = RendererPref::software;
    else return false;
    return true;
}

bool is_software_rasteriser(std::string_view gl_renderer) {
    std::string lower(gl_renderer);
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
    if (!accelerated || gl_renderer.empty() || is_software_rasteriser(gl_renderer)) return RendererKind::software;
    return RendererKind::gpu;
}

std::string probe_gl_renderer() {
    SDL_Window* w = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!w) return {};
    std::string name;
    if (SDL_GLContext c = SDL_GL_CreateContext(w)) {
        using GetString = const GLubyte*(APIENTRY*)(GLenum);
        if (auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString")))
            if (const GLubyte* s = get(GL_RENDERER)) name = reinterpret_cast<const char*>(s);
        SDL_GL_DeleteContext(c);
    }
    SDL_DestroyWindow(w);
    return name;
}

}  // namespace sw::sdl
