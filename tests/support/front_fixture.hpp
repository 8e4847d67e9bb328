// The front end driven as a player drives it: keys tapped, a finger on the view, and the
// title screen with its menu up.
#pragma once
#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

#include "game/frontend/title.hpp"
#include "support/game_fixture.hpp"

namespace sw::test {

struct Front : test::GameFixture {
    ButtonState& key(int code) { return w.input.keys[size_t(code)]; }
    // Down for one frame, up on the next.
    void tap(int code) {
        InputState::press(key(code));
        frame();
        InputState::release(key(code));
        frame();
    }
    // Pointer 0 at a view position (the view shows room y from the view top).
    void point(double room_x, double room_y) {
        w.input.pointer[0].x = float(room_x);
        w.input.pointer[0].y = float(room_y - w.view_top());
    }
    void touch(double room_x, double room_y) {
        point(room_x, room_y);
        InputState::press(w.input.pointer[0].left);
        frame();
    }
    void lift() {
        InputState::release(w.input.pointer[0].left);
        frame();
    }
    void tap_at(double room_x, double room_y) {
        touch(room_x, room_y);
        lift();
    }
    bool run_until(const std::function<bool()>& done, int limit) {
        for (int i = 0; i < limit && !done(); ++i) frame();
        return done();
    }
    void save(std::initializer_list<std::pair<const char*, double>> values) { game::context(w).save->write(values); }
    // Into a room as a new arcade run, with GameState loaded from the save file.
    void enter_room(const char* name) {
        enter(name);
        frame();  // the controller's first step: its menu input exists from here on
    }
    template <class T>
    std::vector<T*> all() {
        std::vector<T*> v;
        w.each<T>([&](T& e) { v.push_back(&e); });
        return v;
    }
};

struct TitleScreen : Front {
    game::title* t = nullptr;
    TitleScreen() {
        enter("rm_title");
        t = w.first<game::title>();
        run_until([&] { return t->status == 2; }, 200);
        frame();
    }
    // The logo's picture is centred on the holder at (120, view top + 95).
    void tap_logo() { tap_at(120, w.view_top() + 95); }
};

}  // namespace sw::test
