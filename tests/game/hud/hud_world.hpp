// A quiet world for the HUD: every kind of the game, rooms without controllers (so nothing but
// what a test makes exists), a small hand-made sprite table and a recording audio device.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/world.hpp"
#include "game/frame/game_state.hpp"
#include "game/frame/room_ids.hpp"
#include "game/frame/save_file.hpp"
#include "game/kinds.hpp"
#include "support/test_audio.hpp"

namespace sw::game::hud_test {

inline const SpriteTable& hud_sprites() {
    static const SpriteTable table = [] {
        SpriteTable t;
        auto add = [&](const char* name, int w, int h, int frames, float xo, float yo) {
            SpriteInfo s;
            s.name = name;
            s.width = w;
            s.height = h;
            s.frames = frames;
            s.xorigin = xo;
            s.yorigin = yo;
            t.add(s);
        };
        add("spr_player", 44, 44, 5, 22, 22);  // twice the icon's size, origin in the middle
        add("spr_footer", 240, 32, 1, 0, 32);
        add("spr_header", 240, 32, 1, 0, 0);
        add("spr_counter", 6, 12, 1, 0, 0);
        add("spr_coin", 12, 12, 2, 6, 6);
        add("spr_item_msg", 64, 12, 1, 32, 6);
        FontMetrics f;
        f.name = "font_menu";
        f.line_height = 12;
        f.advance.fill(8);
        t.add_font(f);
        return t;
    }();
    return table;
}

struct HudWorld {
    test::RecordingAudio audio;
    std::unique_ptr<World> world;
    World& w;

    explicit HudWorld(int start_room = room::stage01) : world(make()), w(*world) {
        w.own_state(std::make_shared<GameContext>());
        w.start(start_room);
    }

    GameState& g() { return gs(w); }
    void steps(int n) {
        for (int i = 0; i < n; ++i) w.step();
    }
    DrawList draw() const {
        DrawList out;
        w.draw(out);
        return out;
    }
    std::vector<DrawText> texts() const {
        std::vector<DrawText> r;
        for (const DrawCommand& c : draw())
            if (const auto* t = std::get_if<DrawText>(&c.what)) r.push_back(*t);
        return r;
    }
    // The draws of one text (the shadow first when it has one).
    std::vector<DrawText> texts(std::string_view s) const {
        std::vector<DrawText> r;
        for (const DrawText& t : texts())
            if (t.text == s) r.push_back(t);
        return r;
    }
    std::vector<DrawSprite> sprites(std::string_view name) const {
        const int id = w.sprite(name);
        std::vector<DrawSprite> r;
        for (const DrawCommand& c : draw())
            if (const auto* s = std::get_if<DrawSprite>(&c.what); s && s->sprite == id) r.push_back(*s);
        return r;
    }

private:
    std::unique_ptr<World> make() {
        std::vector<RoomInfo> rooms;
        for (int r = 0; r < room::count; ++r) rooms.push_back({"room" + std::to_string(r), 0, room::height});
        return std::make_unique<World>(kinds(), rooms, hud_sprites(), audio, 1);
    }
};

}  // namespace sw::game::hud_test
