// How a boss arrives: the warning that announces it, the wrapper kinds (a boss that comes
// without ending its area) and the scroll stopper. The boss base itself is in boss_base.hpp,
// the health bars in hud/health_bars.hpp.
#pragma once
#include <string>

#include "game/bosses/boss_base.hpp"

namespace sw::game {

// --- The warning ---------------------------------------------------------------------------------

// "WARNING" for 300 frames before a boss: clears the captions, stops the rock stream, and in
// an arcade run sounds the alarm and fades the music out. It then removes itself, which lets
// the area queue bring on the boss.
class warning : public Entity {
public:
    enum phase : int { riding = 0, showing = 1, shown = 2 };
    static constexpr int show_frames = 300;

    std::string word;
    int change_step = 0;
    int sound_flg = 1;

    void on_create(World& w) override;
    void on_step(World& w) override;
    void on_draw(const World& w, DrawList& out) const override;
    void fields(FieldList& f) override;
};

// --- Wrappers and the scroll stopper -------------------------------------------------------------

// Brings on a boss without its music or its end of the area: moving with the scroll, at its
// trigger line it makes the wrapped kind with `nextflg` 0 (a silent warning for warning_n),
// and lives exactly as long as that entity.
class boss_wrapper : public Entity {
public:
    int created = 0;  // 1 once the wrapped entity is made

    void on_step(World& w) override;
    void on_draw(const World&, DrawList&) const override {}
    void fields(FieldList& f) override;

protected:
    // Makes the wrapped kind where the wrapper stands, silenced.
    virtual Entity& bring(World& w) = 0;
    // How far above the room bottom the trigger line lies.
    virtual double trigger_height() const { return 600; }
};

class core01Mgr_n final : public boss_wrapper {
    Entity& bring(World& w) override;
};
class core02_n final : public boss_wrapper {
    Entity& bring(World& w) override;
};
class daisenMgr_n final : public boss_wrapper {
    Entity& bring(World& w) override;
};
class zanac_boss_n final : public boss_wrapper {
    Entity& bring(World& w) override;
};
class raiden_boss_n final : public boss_wrapper {
    Entity& bring(World& w) override;
    double trigger_height() const override { return 400; }  // the view top
};
class warning_n final : public boss_wrapper {
    Entity& bring(World& w) override;
    double trigger_height() const override { return 400; }
};

// Rides the scroll and stops it the first time it is 800 above the room bottom.
class stageend : public Entity {
public:
    int stopped = 0;
    void on_step(World& w) override;
    void on_draw(const World&, DrawList&) const override {}
    void fields(FieldList& f) override;
};

}  // namespace sw::game
