#include "game/frontend/options.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "game/frame/controls.hpp"
#include "game/frame/depths.hpp"
#include "game/frame/game_state.hpp"
#include "game/frame/settings.hpp"
#include "game/frame/sound_channels.hpp"
#include "game/hud/text.hpp"

namespace sw::game {

namespace {

// The rows of the settings page, from the top.
namespace setting_row {
enum : int { music = 1, effects, fullscreen, scale, turn, renderer, ships, credits, focus_pause, keys, hall, back };
}
// The hall page: the address is shown above its rows, read only.
namespace hall_row {
enum : int { sending = 1, name, back };
}
// The keys page: the key actions, then the pad actions, then back.
constexpr int first_pad_row = int(key_actions.size()) + 1;
constexpr int keys_back_row = first_pad_row + int(pad_actions.size());
static_assert(keys_back_row <= options::max_rows && setting_row::back <= options::max_rows);

// The places a name's character is read from while it is typed.
constexpr int typed_places = 256;

// Over the pause (-200) and everything else: the panel, then its rows on it.
constexpr int panel_depth = -300;
constexpr int row_depth = -310;
constexpr double title_dy = 22;   // "OPTIONS", below the view top
constexpr double first_dy = 42;   // the first row's top
constexpr double row_gap = 26;
constexpr double address_dy = 46;      // the hall page: "ADDRESS", then its lines
constexpr double hall_first_dy = 120;  // and its rows under them
constexpr size_t address_lines = 4;
constexpr double note_dy = 362;   // the line under the rows
constexpr int volume_step = 10;   // percent
constexpr size_t label_room = 19;  // the letters a row's frame holds

constexpr int turns[] = {0, 90, 270};
const char* const renderers[] = {"AUTO", "GPU", "SOFTWARE"};
const char* on_off(int v) { return v ? "ON" : "OFF"; }

// The address in lines of the view's width, the last cut short with ".." when it goes on.
std::string address_text(std::string_view address) {
    constexpr size_t width = 24;  // menu-font characters clear of the view's edges
    std::string out;
    for (size_t line = 0; line < address_lines && !address.empty(); ++line) {
        std::string_view part = address.substr(0, width);
        address.remove_prefix(part.size());
        if (line + 1 == address_lines && !address.empty()) part = part.substr(0, width - 2);
        if (line > 0) out += '#';
        for (const char c : part) out += c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
        if (line + 1 == address_lines && !address.empty()) out += "..";
    }
    return out;
}

// The character a key's place types, by the name the player's keyboard prints on it; 0 for
// none (a key whose name is a word, or a character no name holds).
char typed_char(const GameContext& ctx, int place) {
    if (place == vk::space) return ' ';
    if (!bindable_key(place)) return 0;
    const std::string name = ctx.names.key(place);
    return name.size() == 1 && name_char(name[0]) ? name[0] : 0;
}

// One step of a volume: to the next whole ten up or down, within 0 and 100.
int step_volume(int v, int dir) {
    const int next = dir > 0 ? (v / volume_step + 1) * volume_step : ((v + volume_step - 1) / volume_step - 1) * volume_step;
    return std::clamp(next, 0, 100);
}

int cycle(int v, int dir, int count) { return ((v + dir) % count + count) % count; }

int turn_index(int rotation) {
    for (int i = 0; i < 3; ++i)
        if (turns[i] == rotation) return i;
    return 0;
}

// The keys an action's label shows: the one bound, then the others it has, while they fit.
std::string keys_label(const std::string& head, const std::string& bound, const std::vector<std::string>& others) {
    std::string s = head + ": " + bound;
    for (const std::string& o : others)
        if (s.size() + 1 + o.size() <= label_room) s += " " + o;
    return s.substr(0, label_room);
}

}  // namespace

// ---- the panel ---------------------------------------------------------------------------------

void options::on_create(World& w) {
    depth = panel_depth;
    build(w);
}

int options::row_count() const {
    if (page == page_hall) return hall_row::back;
    return page == page_settings ? setting_row::back : keys_back_row;
}

void options::build(World& w) {
    clear(w);
    const double top = w.view_top() + (page == page_hall ? hall_first_dy : first_dy);
    for (int i = 0; i < row_count(); ++i) {
        const double y = top + row_gap * i;
        btn2& b = page == page_hall ? w.create<shown_row>(120, y) : w.create<btn2>(120, y);
        b.depth = row_depth;
        b.enable();
        rows[size_t(i)] = &b;
    }
    // Made now, it first reads the keys next frame: the press that opened the page is not
    // also taken as a choice on it.
    ins_c = &w.create<menu_controll>(0, 0);
    menu = std::min(menu, row_count());
}

void options::clear(World& w) {
    for (Ref<btn2>& r : rows)
        if (btn2* b = r.get()) w.remove(*b);
    rows = {};
    if (menu_controll* c = ins_c.get()) w.remove(*c);
}

void options::on_destroy(World& w) {
    clear(w);
    context(w).binding_wanted = false;
}

void options::on_step(World& w) {
    if (waiting && page == page_hall) type_name(w);
    else if (waiting) await_binding(w);
    else run_menu(w);
    if (!alive()) return;
    if (page == page_hall) return show_hall(w);
    for (int i = 0; i < row_count(); ++i)
        if (btn2* b = rows[size_t(i)].get()) {
            b->word = label(w, i + 1);
            b->color = menu == i + 1 ? label_highlight : label_normal;
        }
}

void options::run_menu(World& w) {
    if (options_pressed(w.input)) return close(w);
    const int move = ins_c ? ins_c->move : menu_move::none;
    for (int i = 0; i < row_count(); ++i)
        if (btn2* b = rows[size_t(i)].get(); b && b->pressed) menu = i + 1;
    menu = step_highlight(menu, move, row_count());
    if (move == menu_move::left) change(w, menu, -1);
    if (move == menu_move::right || move == menu_move::confirm) change(w, menu, +1);
    for (int i = 0; i < row_count() && alive(); ++i)
        if (btn2* b = rows[size_t(i)].get(); b && b->released) {
            // A tap on the left half turns a setting down, on the right half up.
            menu = i + 1;
            b->released = 0;
            change(w, menu, w.input.pointer[0].x < b->x ? -1 : +1);
            return;
        }
}

void options::close(World& w) {
    if (page != page_settings) {
        menu = page == page_keys ? setting_row::keys : setting_row::hall;
        page = page_settings;
        build(w);
        return;
    }
    w.remove(*this);
}

// ---- what each row does ------------------------------------------------------------------------

void options::change(World& w, int row, int dir) {
    GameContext& ctx = context(w);
    Settings& s = ctx.settings;
    GameState& g = gs(w);
    if (page == page_keys) {
        if (row == keys_back_row) return close(w);
        waiting = 1;
        ctx.binding_wanted = true;
        return;
    }
    if (page == page_hall) return change_hall(w, row);
    switch (row) {
        case setting_row::music: s.music_volume = step_volume(s.music_volume, dir); break;
        case setting_row::effects: s.effects_volume = step_volume(s.effects_volume, dir); break;
        case setting_row::fullscreen: s.fullscreen = !s.fullscreen; break;
        case setting_row::scale: s.scale_mode = !s.scale_mode; break;
        case setting_row::turn: s.rotation = turns[cycle(turn_index(s.rotation), dir, 3)]; break;
        case setting_row::renderer: s.renderer = cycle(s.renderer, dir, 3); break;
        // Ships and credits are the next run's; on the title the run about to start has them.
        case setting_row::ships:
            g.lives_setting = std::clamp(g.lives_setting + dir, 1, 99);
            ctx.save->write({{"lives_setting", g.lives_setting}});
            break;
        case setting_row::credits:
            g.continue_setting = std::clamp(g.continue_setting + dir, 0, 99);
            ctx.save->write({{"continue_setting", g.continue_setting}});
            break;
        case setting_row::focus_pause: s.pause_on_focus_loss = !s.pause_on_focus_loss; break;
        case setting_row::keys:
        case setting_row::hall:
            page = row == setting_row::keys ? page_keys : page_hall;
            menu = 1;
            build(w);
            return;
        case setting_row::back: return close(w);
        default: return;
    }
    if (row != setting_row::ships && row != setting_row::credits) write_settings(*ctx.save, s);
    // Every change sounds as a menu move does (left and right sounded already), heard at the
    // new volume.
    const int move = ins_c ? ins_c->move : menu_move::none;
    if (move != menu_move::left && move != menu_move::right) play_sound(w, "snd_select", 10);
}

// One press assigns: the first key (or, on a pad row, pad button) that may be bound; Escape,
// the pad's options button or a tap keeps the old one.
void options::await_binding(World& w) {
    GameContext& ctx = context(w);
    const InputState& in = w.input;
    const bool pad_row = menu >= first_pad_row;
    auto done = [&] {
        waiting = 0;
        ctx.binding_wanted = false;
    };
    if (options_pressed(in) || in.pointer[0].left.released) return done();
    if (!pad_row) {
        for (int k = 0; k < 256; ++k)
            if (in.key(k).pressed && bindable_key(k)) {
                bind_key(ctx.settings, size_t(menu - 1), k);
                write_settings(*ctx.save, ctx.settings);
                return done();
            }
        return;
    }
    for (int b = 0; b < int(Pad::count); ++b)
        if (in.button(Pad(b)).pressed && bindable_pad(b)) {
            bind_pad(ctx.settings, size_t(menu - first_pad_row), b);
            write_settings(*ctx.save, ctx.settings);
            return done();
        }
}

std::string options::label(const World& w, int row) const {
    const GameContext& ctx = context(w);
    const Settings& s = ctx.settings;
    const GameState& g = ctx.gs;
    if (page == page_keys) {
        if (row == keys_back_row) return "BACK";
        const bool asked = waiting && row == menu;
        if (row < first_pad_row) {
            const size_t i = size_t(row - 1);
            const std::string head = key_actions[i].label;
            if (asked) return head + ": PRESS A KEY";
            std::vector<std::string> others;
            for (int k : other_keys[i])
                if (k) others.push_back(ctx.names.key(k));
            return keys_label(head, ctx.names.key(s.keys[i]), others);
        }
        const size_t i = size_t(row - first_pad_row);
        const std::string head = std::string("PAD ") + pad_actions[i].label;
        return asked ? head + ": PRESS" : keys_label(head, ctx.names.pad(s.pads[i]), {});
    }
    switch (row) {
        case setting_row::music: return "MUSIC " + std::to_string(s.music_volume) + "%";
        case setting_row::effects: return "EFFECTS " + std::to_string(s.effects_volume) + "%";
        case setting_row::fullscreen: return std::string("FULLSCREEN ") + on_off(s.fullscreen);
        case setting_row::scale: return s.scale_mode ? "SCALE FIT" : "SCALE INTEGER";
        case setting_row::turn: return "TURN " + std::to_string(s.rotation);
        case setting_row::renderer: return std::string("RENDERER ") + renderers[std::clamp(s.renderer, 0, 2)];
        case setting_row::ships: return "SHIPS " + std::to_string(g.lives_setting);
        case setting_row::credits: return "CREDITS " + std::to_string(g.continue_setting);
        case setting_row::focus_pause: return std::string("FOCUS PAUSE ") + on_off(s.pause_on_focus_loss);
        case setting_row::keys: return "KEYS";
        case setting_row::hall: return "HALL";
        default: return "BACK";
    }
}

void options::on_draw(const World& w, DrawList& out) const {
    const double top = w.view_top();
    for (const char* half : {"spr_gate01", "spr_gate02"}) draw_picture(out, w.sprite(half), 0, 0, top);
    if (page == page_hall) return draw_hall(w, out);
    text(w, out, 120, top + title_dy, page == page_settings ? "OPTIONS" : "KEYS", colors::cyan, Align::center);
    const char* note = "";
    if (page == page_settings && menu == setting_row::renderer) note = "AT THE NEXT START";
    if (page == page_settings && (menu == setting_row::ships || menu == setting_row::credits)) note = "FROM THE NEXT GAME";
    if (page == page_keys) note = waiting ? "ESC KEEPS THE OLD ONE" : "ONE PRESS ASSIGNS";
    text(w, out, 120, top + note_dy, note, colors::grey, Align::center);
}

// ---- the hall page ------------------------------------------------------------------------------
//
// Its rows' words and colours are the drawn ones only (shown_row), and what a row does never
// depends on them: a re-run without this program's address or keyboard reaches the same state.

void options::change_hall(World& w, int row) {
    GameContext& ctx = context(w);
    HallView& h = ctx.hall;
    if (row == hall_row::back) return close(w);
    if (row == hall_row::sending) {
        // With no hall there is nothing to switch; the row shows it.
        const bool joined = !h.address.empty() && h.address != board_off;
        if (joined) {
            h.sending = !h.sending;
            save_sending(*ctx.save, h.sending);
        }
    }
    if (row == hall_row::name) {
        // The menu's moves would take letters as moves: the keys are the name's until it ends.
        if (menu_controll* c = ins_c.get()) w.remove(*c);
        waiting = 1;
        ctx.binding_wanted = true;
    }
    const int move = ins_c ? ins_c->move : menu_move::none;
    if (move != menu_move::left && move != menu_move::right) play_sound(w, "snd_select", 10);
}

// One character a press, saved as it is typed; Backspace takes the last one back. Enter, Escape,
// any pad button or a tap ends it: the pad and the pointer can see the name but not type it.
void options::type_name(World& w) {
    GameContext& ctx = context(w);
    const InputState& in = w.input;
    bool pad = false;
    for (int b = 0; b < int(Pad::count); ++b) pad = pad || in.button(Pad(b)).pressed;
    if (pad || options_pressed(in) || in.key(vk::enter).pressed || in.pointer[0].left.released) return stop_typing(w);
    std::string name = ctx.hall.name;
    if (in.key(vk::backspace).pressed && !name.empty()) name.pop_back();
    for (int k = 0; k < typed_places; ++k) {
        const char c = in.key(k).pressed ? typed_char(ctx, k) : 0;
        // A name begins with a character: a space there is nothing.
        if (c && !(c == ' ' && name.empty()) && name.size() < max_name_chars) name += c;
    }
    if (name == ctx.hall.name) return;
    ctx.hall.name = name;
    // Kept as the hall takes it: a space at the end waits for the next character.
    save_name(*ctx.save, clean_name(name));
}

void options::stop_typing(World& w) {
    GameContext& ctx = context(w);
    waiting = 0;
    ctx.binding_wanted = false;
    ctx.hall.name = clean_name(ctx.hall.name);
    // Made now, it first reads the keys next frame: the key that ended the name is not a move.
    ins_c = &w.create<menu_controll>(0, 0);
}

void options::show_hall(const World& w) {
    const HallView& h = context(w).hall;
    const bool joined = !h.address.empty() && h.address != board_off;
    const bool typing = waiting != 0;
    for (int i = 0; i < row_count(); ++i) {
        auto* r = static_cast<shown_row*>(rows[size_t(i)].get());
        if (!r) continue;
        const int row = i + 1;
        r->color = menu == row ? label_highlight : label_normal;
        r->shown_color = r->color;
        if (row == hall_row::sending) {
            r->shown = joined ? std::string("SENDING ") + on_off(h.sending) : "SENDING: NO HALL";
            if (!joined) r->shown_color = label_disabled;
        } else if (row == hall_row::name) {
            const std::string name = h.name.empty() && !typing ? "PLAYER" : h.name;
            r->shown = "NAME " + name + (typing ? "_" : "");
        } else {
            r->shown = "BACK";
        }
    }
}

void options::draw_hall(const World& w, DrawList& out) const {
    const double top = w.view_top();
    const HallView& h = context(w).hall;
    text(w, out, 120, top + title_dy, "HALL", colors::cyan, Align::center);
    text(w, out, 120, top + address_dy, "ADDRESS", colors::grey, Align::center);
    const std::string address = h.address.empty() ? "NONE" : h.address == board_off ? "OFF" : address_text(h.address);
    text(w, out, 120, top + address_dy + 14, address, colors::white, Align::center);
    const char* note = "FROM --BOARD OR SAVE.INI";
    if (waiting) note = "ENTER OR ESC ENDS IT";
    else if (menu == hall_row::name) note = "TYPED ON THE KEYBOARD";
    text(w, out, 120, top + note_dy, note, colors::grey, Align::center);
}

void shown_row::on_draw(const World& w, DrawList& out) const {
    draw_picture(out, spname, int(subImage), x, y);
    text(w, out, x, y + 8, shown, shown_color, Align::center);
}

void options::fields(FieldList& f) {
    f.add("page", page);
    f.add("menu", menu);
    f.add("waiting", waiting);
}

// ---- opening, and the gear ---------------------------------------------------------------------

void open_options(World& w) {
    if (!options_open(w)) w.create<options>(0, 0);
}

bool options_open(const World& w) { return w.exists<options>(); }

bool options_typing(const World& w) {
    const options* o = w.first<options>();
    return o && o->page == options::page_hall && o->waiting;
}

GearPlace gear_place(const World& w) { return {4, w.room_bottom() - 26, 22}; }

bool gear_pressed(const World& w) {
    const PointerState& p = w.input.pointer[0];
    if (!p.left.pressed) return false;
    const GearPlace g = gear_place(w);
    const double px = w.scene.view_x + p.x, py = w.scene.view_y + p.y;
    return px >= g.x && px < g.x + g.size && py >= g.y && py < g.y + g.size;
}

void draw_gear(const World& w, DrawList& out) {
    const GearPlace g = gear_place(w);
    draw_picture(out, w.sprite("spr_gear"), 0, g.x, g.y);
}

}  // namespace sw::game
