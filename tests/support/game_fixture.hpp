// A running game for tests: the real kinds, rooms and rules, with the real art, storage in
// memory and a recording audio device.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "art/art.hpp"
#include "engine/storage.hpp"
#include "engine/world.hpp"
#include "game/frame/game_state.hpp"
#include "game/game.hpp"
#include "support/test_audio.hpp"

namespace sw::test {

inline const SpriteTable& game_sprites() {
    static const SpriteTable table(art::build_art());
    return table;
}

struct GameFixture {
    MemoryStorage storage;
    RecordingAudio audio;
    std::unique_ptr<World> world = game::make_world(game_sprites(), audio, storage, 1);
    World& w = *world;

    game::GameState& g() { return game::gs(w); }
    void steps(int n) {
        for (int i = 0; i < n; ++i) w.step();
    }
    // One frame on the input set up so far: presses and releases count for that frame only,
    // holds stay.
    void frame() {
        w.step();
        w.input.new_frame();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    // The text `s` drawn this frame, in `color` when one is given (a drop shadow is a black
    // text of its own).
    std::optional<DrawText> drawn(const std::string& s, std::optional<Color> color = std::nullopt) const {
        for (const DrawText& t : texts(true))
            if (t.text == s && (!color || t.color == *color)) return t;
        return std::nullopt;
    }
    // Every text drawn this frame, in drawing order, with or without the black drop shadows.
    std::vector<DrawText> texts(bool with_shadows) const {
        DrawList list;
        w.draw(list);
        std::vector<DrawText> out;
        for (const DrawCommand& c : list)
            if (const auto* t = std::get_if<DrawText>(&c.what); t && (with_shadows || t->color != colors::black))
                out.push_back(*t);
        return out;
    }
    // Into a room as a new arcade run.
    void enter(const std::string& room) {
        std::string error;
        if (!game::start_in_room(w, room, &error)) throw std::runtime_error(error);
    }
};

}  // namespace sw::test
