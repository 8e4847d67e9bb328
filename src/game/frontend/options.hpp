// The options: a panel laid over the title or the pause menu, in the look of both (the closed
// gate, the menu font, a column of buttons). The screen that opens it removes its own menu and
// waits for the panel to go; nothing of the options is made unless the player opens it, so
// the title and the pause play exactly as before when it is never opened.
//
// Every row answers to the keys and pad (up and down pick it, left and right change it, the
// confirm set changes it upward or chooses it), to the pointer (a tap on a row's left half
// turns it down, on its right half up) and to Escape or the pad's options button (back).
// Each change is saved at once and takes effect at once, but the renderer's, which waits for
// the next start and says so.
#pragma once
#include <array>

#include "engine/world.hpp"
#include "game/frontend/menu.hpp"

namespace sw::game {

// A row of the hall page: drawn with the words and colour the panel gives it each step, which
// are kept out of its fields. They may hold what a replay of the session does not (the hall's
// address, a name as this keyboard types it), and the hall re-runs the session to check it.
class shown_row : public btn2 {
public:
    std::string shown;
    Color shown_color = colors::white;
    void on_draw(const World& w, DrawList& out) const override;
};

class options : public Entity {
public:
    // Pages: the settings, the keys and pad buttons of the actions, and the hall of fame.
    static constexpr int page_settings = 0, page_keys = 1, page_hall = 2;
    // The most rows a page has: twelve, 26 pixels apart.
    static constexpr int max_rows = 12;

    int page = page_settings;
    int menu = 1;  // the highlighted row, from 1
    // 1 while keys are read by their place: a key or pad button for the highlighted action is
    // awaited, or (the hall page) the name is typed.
    int waiting = 0;
    std::array<Ref<btn2>, max_rows> rows{};
    Ref<menu_controll> ins_c;

    void on_create(World& w) override;
    void on_step(World& w) override;
    void on_draw(const World& w, DrawList& out) const override;
    void on_destroy(World& w) override;
    void fields(FieldList& f) override;

    int row_count() const;

private:
    void build(World& w);
    void clear(World& w);
    void run_menu(World& w);
    void change(World& w, int row, int dir);
    void await_binding(World& w);
    void change_hall(World& w, int row);
    void type_name(World& w);
    void stop_typing(World& w);
    void show_hall(const World& w);
    void draw_hall(const World& w, DrawList& out) const;
    void close(World& w);
    std::string label(const World& w, int row) const;
};

// Opens the options over the screen that calls it (the title or the pause menu).
void open_options(World& w);
bool options_open(const World& w);
// While the name is typed every key is the panel's: the return keys do not leave for the title.
bool options_typing(const World& w);

// The gear on the title that opens the options for the mouse and touch: where it is drawn and
// where a press opens them, in the bottom-left corner, clear of the credits and the footer.
struct GearPlace {
    double x, y, size;
};
GearPlace gear_place(const World& w);
bool gear_pressed(const World& w);
void draw_gear(const World& w, DrawList& out);

}  // namespace sw::game
