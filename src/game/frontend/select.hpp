// The two screens between the title and play, both shown on the closed gate: the difficulty
// (`mode`) and the start area (`select`).
#pragma once
#include <array>
#include <string>

#include "engine/world.hpp"
#include "game/frontend/menu.hpp"

namespace sw::game {

// Frames from a choice to the next room.
constexpr int menu_leave_frames = 30;

// The difficulty screen.
class mode : public Entity {
public:
    enum phase : int { choosing = 1, leaving = 9 };
    int menu = 2;  // 1 EASY, 2 NORMAL, 3 HARD
    int menu_max = 3;
    int submit = 0;
    int submit_step = 0;
    std::string title1;
    std::array<Ref<btn>, 3> ins_btn;
    Ref<menu_controll> ins_c;

    void on_create(World& w) override;
    void on_step(World& w) override;
    void on_draw(const World& w, DrawList& out) const override;
    void fields(FieldList& f) override;
};

// The start-area screen: areas up to one beyond the highest ever cleared are open.
class select : public Entity {
public:
    enum phase : int { choosing = 1, leaving = 9 };
    static constexpr int areas = 7;

    int menu = 1;      // the highlighted area
    int menu_max = 1;  // the highest open area
    int submit = 0;
    int submit_step = 0;
    std::string title1;
    std::array<Ref<btn2>, areas> ins_btn;
    std::array<Ref<btn_st>, areas> ins_st;
    Ref<menu_controll> ins_c;

    void on_create(World& w) override;
    void on_step(World& w) override;
    void on_draw(const World& w, DrawList& out) const override;
    void fields(FieldList& f) override;
};

}  // namespace sw::game
