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
enum : int { music = 1, effects, fullscreen, scale, turn, renderer, ships, credits, focus_pause, keys, back };
}
// The keys page: the key actions, then the pad actions, then back.
constexpr int first_pad_row = int(key_actions.size()) + 1;
constexpr int keys_back_row = first_pad_row + int(pad_actions.size());
static_assert(keys_back_row <= options::max_rows && setting_row::back <= options::max_rows);

// Over the pause (-200) and everything else: the panel, then its rows on it.
constexpr int panel_depth = -300;
constexpr int row_depth = -310;
constexpr double title_dy = 22;   // "OPTIONS", below the view top
constexpr double first_dy = 44;   // the first row's top
constexpr double row_gap = 28;
constexpr double note_dy = 362;   // the line under the rows
constexpr int volume_step = 10;   // percent
constexpr size_t label_room = 19;  // the letters a row's frame holds

constexpr int turns[] = {0, 90, 270};
const char* const renderers[] = {"AUTO", "GPU", "SOFTWARE"};
const char* on_off(int v) { return v ? "ON" : "OFF"; }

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

int options::row_count() const { return page == page_settings ? setting_row::back : keys_back_row; }

void options::build(World& w) {
    clear(w);
    const double top = w.view_top();
    for (int i = 0; i < row_count(); ++i) {
        btn2& b = w.create<btn2>(120, top + first_dy + row_gap * i);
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
    if (waiting) await_binding(w);
    else run_menu(w);
    if (!alive()) return;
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
    if (page == page_keys) {
        page = page_settings;
        menu = setting_row::keys;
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
            page = page_keys;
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
        default: return "BACK";
    }
}

void options::on_draw(const World& w, DrawList& out) const {
    const double top = w.view_top();
    for (const char* half : {"spr_gate01", "spr_gate02"}) draw_picture(out, w.sprite(half), 0, 0, top);
    text(w, out, 120, top + title_dy, page == page_settings ? "OPTIONS" : "KEYS", colors::cyan, Align::center);
    const char* note = "";
    if (page == page_settings && menu == setting_row::renderer) note = "AT THE NEXT START";
    if (page == page_settings && (menu == setting_row::ships || menu == setting_row::credits)) note = "FROM THE NEXT GAME";
    if (page == page_keys) note = waiting ? "ESC KEEPS THE OLD ONE" : "ONE PRESS ASSIGNS";
    text(w, out, 120, top + note_dy, note, colors::grey, Align::center);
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
