// SKY WARDEN in a browser: the windowed game on the page's canvas, stepped from the browser's
// frame callback at the game's own 60 steps a second, with save.ini kept in the browser's
// persistent storage (IndexedDB, through emscripten's file system).
#ifdef __EMSCRIPTEN__
#include <SDL.h>
#include <emscripten.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <memory>
#include <string>
#include <utility>

#include "engine/storage.hpp"
#include "app/hall.hpp"
#include "app/window_game.hpp"
#include "engine/ini.hpp"
#include "game/frame/game_state.hpp"
#include "game/frame/save_file.hpp"
#include "game/pause/pause.hpp"
#include "platform/net/fetch_client.hpp"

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

// A parameter of the page's address (?watch=ID, ?replay=URL, ?name=, ?board=), or null.
EM_JS(char*, page_parameter, (const char* name), {
    var v = new URLSearchParams(location.search).get(UTF8ToString(name));
    return v === null ? 0 : stringToNewUTF8(v);
});

// The hall the page was served from: its origin when the page lies under the hall's /play/.
EM_JS(char*, serving_hall, (), {
    return location.pathname.startsWith("/play/") ? stringToNewUTF8(location.origin) : 0;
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

std::string taken(char* words) {
    std::string out = words ? words : "";
    std::free(words);
    return out;
}

struct Page {
    BrowserStorage storage;
    std::unique_ptr<sw::app::WindowGame> game;
    sw::app::ReplayOptions replays;
    // The run to watch (?watch=ID or ?replay=URL), downloaded before the game starts.
    std::unique_ptr<sw::net::FetchClient> download;
    bool downloading = false;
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

// The page's own settings: ?name= and ?board= are kept in save.ini, as the game's options are;
// a page the hall serves joins that hall unless save.ini says otherwise (board_url="off").
void settle_hall(Page& page) {
    const std::string name = taken(page_parameter("name")), board = taken(page_parameter("board"));
    std::string why;
    auto keep = [&](const char* key, const std::string& value) {
        page.storage.update(sw::game::save_file_name, [key, value](const std::optional<std::string>& now) {
            sw::Ini ini = sw::Ini::parse(now.value_or(""));
            if (!ini.write_text(sw::game::save_section, key, value)) return std::optional<std::string>();
            return std::optional<std::string>(ini.text());
        });
    };
    if (!name.empty() && sw::hall::check_name(name, &why)) keep(sw::hall::name_key, name);
    if (board == sw::hall::off || (!board.empty() && sw::hall::check_url(board, nullptr, &why)))
        keep(sw::hall::url_key, board);
    if (!why.empty()) std::printf("skywarden: %s; it is passed over\n", why.c_str());
    const sw::FileRead save = page.storage.read(sw::game::save_file_name);
    if (!sw::Ini::parse(save.ok() ? save.text : "").has(sw::game::save_section, sw::hall::url_key))
        sw::hall::check_url(taken(serving_hall()), &page.replays.board, nullptr);
}

// ?watch=ID downloads a run of the hall, ?replay=URL any replay the browser may fetch.
void start_download(Page& page) {
    const std::string id = taken(page_parameter("watch")), url = taken(page_parameter("replay"));
    if (id.empty() && url.empty()) return;
    const sw::hall::Settings hall = sw::hall::settings_for(page.storage, page.replays.board, "", nullptr);
    sw::http::Request r;
    if (!id.empty() && id.size() <= 15 && id.find_first_not_of("0123456789") == std::string::npos && hall.on()) {
        r.url = hall.url + "/runs/" + id + ".swr";
        page.replays.watch_label = "run " + id;
    } else if (!url.empty() && url.size() <= 1000 && url.find_first_of("\r\n\"<> ") == std::string::npos) {
        r.url = url;
        page.replays.watch_label = url;
    } else {
        std::printf("skywarden: ?watch takes the id of a run of the page's hall, ?replay the address of a replay\n");
        return;
    }
    page.download = std::make_unique<sw::net::FetchClient>();
    page.downloading = true;
    page.download->start(r, [&page](sw::http::Response got) {
        page.downloading = false;
        if (got.status == 200 && !got.body.empty()) page.replays.watch_bytes = std::move(got.body);
        else std::printf("skywarden: the replay could not be fetched (HTTP %d)\n", got.status);
    });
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
    options.save_dir = save_folder;
    options.replays = page.replays;
    options.http = [] { return std::make_unique<sw::net::FetchClient>(); };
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
        if (!save_folder_ready()) return;
        if (!page.download) {
            settle_hall(page);
            start_download(page);
        }
        if (page.download) page.download->poll();
        if (!page.downloading) start(page);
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

// What the hall's page test watches: whether a replay is on show, and the high score its HUD
// shows (after a run, the score the run reached).
extern "C" EMSCRIPTEN_KEEPALIVE int skywarden_watching() { return page.game && page.game->replays().watching(); }
extern "C" EMSCRIPTEN_KEEPALIVE double skywarden_shown_hiscore() {
    return page.game ? sw::game::gs(page.game->replays().shown(page.game->world())).hi_score : 0.0;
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
