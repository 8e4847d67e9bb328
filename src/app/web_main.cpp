// SKY WARDEN in a browser: the windowed game on the page's canvas, stepped from the browser's
// frame callback at the game's own 60 steps a second, with save.ini kept in the browser's
// persistent storage (IndexedDB, through emscripten's file system).
#ifdef __EMSCRIPTEN__
#include <SDL.h>
#include <emscripten.h>

#include <cstdio>
#include <memory>
#include <string>
#include <utility>

#include "engine/storage.hpp"
#include "app/window_game.hpp"
#include "game/pause/pause.hpp"

namespace {

// The folder of save.ini: a folder of the page's file system whose files IndexedDB keeps.
constexpr const char* save_folder = "/save";

// Mounts the folder and fills it from IndexedDB. Reading it takes the browser a moment, so the
// game starts once Module.swSaveReady is set. Without the browser's storage (a private window,
// a page opened from a file) the game still starts, and keeps nothing past the page's life.
EM_JS(void, mount_save_folder, (const char* folder), {
    var dir = UTF8ToString(folder);
    Module.swSaveReady = false;
    Module.swSaveWrites = 0;
    try {
        FS.mkdir(dir);
        FS.mount(IDBFS, {}, dir);
    } catch (e) {
        console.warn("skywarden: no browser storage (" + e + "); settings and scores will not be kept");
        Module.swSaveReady = true;
        return;
    }
    FS.syncfs(true, function(err) {
        if (err) console.warn("skywarden: the browser's storage can't be read (" + err + "); playing on without it");
        Module.swSaveReady = true;
    });
});

EM_JS(int, save_folder_ready, (), { return Module.swSaveReady ? 1 : 0; });

// Copies the folder into IndexedDB. One copy runs at a time: a save made while one runs asks for
// one more, so the last save always reaches the storage. Module.swSaveWrites counts the copies
// done (the page's tests wait on it before they reload).
EM_JS(void, persist_save_folder, (), {
    if (Module.swSaveBusy) {
        Module.swSaveAgain = true;
        return;
    }
    Module.swSaveBusy = true;
    var copy = function() {
        Module.swSaveAgain = false;
        FS.syncfs(false, function(err) {
            if (err && !Module.swSaveWarned) {
                console.warn("skywarden: the browser's storage can't be written (" + err + "); playing on without saving");
                Module.swSaveWarned = true;
            }
            if (!err) Module.swSaveWrites++;
            if (Module.swSaveAgain) {
                copy();
            } else {
                Module.swSaveBusy = false;
            }
        });
    };
    copy();
});

EM_JS(void, show_failure, (const char* why), {
    var text = "SKY WARDEN cannot start: " + UTF8ToString(why);
    console.error(text);
    var status = document.getElementById("status");
    if (status) status.textContent = text;
});

EM_JS(void, show_playing, (), {
    document.body.classList.add("playing");
});

// save.ini in the page's folder, written as on disk (merged into the file as it stands, through
// a temporary file renamed over it), then copied to IndexedDB. Written at once: the folder is in
// memory, and the page has no threads to write behind with.
class BrowserStorage final : public sw::Storage {
public:
    sw::FileRead read(const std::string& name) const override { return folder_.read(name); }
    sw::WriteResult update(const std::string& name, sw::FileChange change) override {
        return persisted(folder_.update(name, std::move(change)));
    }
    sw::WriteResult write(const std::string& name, std::string contents) override {
        return persisted(folder_.write(name, std::move(contents)));
    }

private:
    static sw::WriteResult persisted(sw::WriteResult r) {
        if (r.status == sw::WriteResult::Status::written) persist_save_folder();
        return r;
    }
    sw::FolderStorage folder_{save_folder};
};

struct Page {
    BrowserStorage storage;
    std::unique_ptr<sw::app::WindowGame> game;
    bool gesture = false;  // the player has pressed, clicked or touched something
    bool sound_asked = false;
};

// Browsers start sound only after the player's first key, click or touch. SDL hands its events
// to a watch as the page's handlers receive them. (A hidden tab needs nothing of the page: SDL
// tells the game of it as a window hidden, and shown again.)
int watch_gesture(void* page, SDL_Event* e) {
    if (e->type == SDL_KEYDOWN || e->type == SDL_MOUSEBUTTONDOWN || e->type == SDL_FINGERDOWN)
        static_cast<Page*>(page)->gesture = true;
    return 1;
}

// A key pressed and let go within one step still counts as pressed in that step.
void press_key(SDL_Keycode key, SDL_Scancode code) {
    for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
        SDL_Event e{};
        e.type = type;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = key;
        e.key.keysym.scancode = code;
        SDL_PushEvent(&e);
    }
}

void start(Page& page) {
    sw::app::WindowOptions options;
    options.storage = &page.storage;
    options.audio = false;
    options.page_sized = true;
    // The canvas is the page's largest 3:5 box, seldom a whole multiple of the view: the picture
    // fills it, smoothly scaled, as F10's fit mode does (F10 still switches, for this visit).
    options.scale_mode = sw::ScaleMode::fit;
    // WebGL, with SDL's software renderer when the browser has none; a child process to ask
    // OpenGL about the machine there is not.
    options.renderer = sw::sdl::RendererPref::gpu;
    page.game = std::make_unique<sw::app::WindowGame>(options);
    std::string error;
    if (!page.game->open(&error)) {
        show_failure(error.c_str());
        page.game.reset();
        emscripten_cancel_main_loop();
        return;
    }
    SDL_AddEventWatch(&watch_gesture, &page);
    std::printf("skywarden: drawing with SDL's %s renderer\n", page.game->renderer_name().c_str());
    show_playing();
}

// The browser's frame callback, at the display's rate: the game's loop steps at 60 Hz whatever
// that rate is, and presents only when it has stepped.
void frame(void* arg) {
    Page& page = *static_cast<Page*>(arg);
    if (!page.game) {
        if (save_folder_ready()) start(page);
        return;
    }
    if (page.gesture && !page.sound_asked) {
        page.game->start_audio();
        page.sound_asked = true;
    }
    if (!page.game->iterate()) emscripten_cancel_main_loop();
}

Page page;

}  // namespace

// What the page's tests watch: the game steps so far, and the room on show ("" before the game
// has started).
extern "C" EMSCRIPTEN_KEEPALIVE double skywarden_steps() { return page.game ? double(page.game->steps()) : 0.0; }
extern "C" EMSCRIPTEN_KEEPALIVE const char* skywarden_room() {
    return page.game ? page.game->world().room_info().name.c_str() : "";
}

// Where the picture was last put in the canvas's own pixels: x, y, width, height.
extern "C" EMSCRIPTEN_KEEPALIVE int skywarden_view_box(int i) {
    if (!page.game) return 0;
    const sw::Letterbox& b = page.game->view_box();
    const int parts[] = {b.x, b.y, b.w, b.h};
    return i >= 0 && i < 4 ? parts[i] : 0;
}
// 1 while the pause menu is open (the pause's state 3).
extern "C" EMSCRIPTEN_KEEPALIVE int skywarden_paused() {
    constexpr int menu_open = 3;
    if (!page.game) return 0;
    const auto* p = page.game->world().first<sw::game::pause>();
    return p && p->status == menu_open ? 1 : 0;
}
// The page's pause button: the game's pause key, pressed once.
extern "C" EMSCRIPTEN_KEEPALIVE void skywarden_press_pause() {
    if (page.game) press_key(SDLK_p, SDL_SCANCODE_P);
}

int main(int, char**) {
    mount_save_folder(save_folder);
    // 0: the browser's own frame rate. The loop never returns to main, so the page lives on.
    emscripten_set_main_loop_arg(&frame, &page, 0, 1);
    return 0;
}
#endif
