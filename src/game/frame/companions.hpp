// Small generic entities every screen may use: the shadow companions, the screen shake, the
// floating caption, the pointer marker. (common_routine, run once per frame by every
// interactive screen, is declared in wiring.hpp.)
#pragma once
#include <string>

#include "engine/world.hpp"
#include "game/frame/wiring.hpp"

namespace sw::game {

// A dark copy of its owner, drawn offset down and to the right.
class shadow : public Entity {
public:
    static constexpr double offset = 16;
    void on_create(World& w) override;
    void on_step(World& w) override;
    void on_draw(const World& w, DrawList& out) const override;

protected:
    // The rotation copied from the owner: `rot` here, the picture's own angle for shadow2.
    virtual double owner_rotation(const Entity& owner) const { return owner.rot; }
    virtual double owner_offset() const { return offset; }
};

// The ground shadow: a short offset, turned with the owner's picture.
class shadow2 : public shadow {
public:
    static constexpr double offset = 2;
    void on_create(World& w) override;

protected:
    double owner_rotation(const Entity& owner) const override { return owner.image_angle; }
    double owner_offset() const override { return offset; }
};

// Makes a shadow companion for `owner` showing picture `sprite`, keeps it in owner.ins_s.
template <class Shadow = shadow>
Shadow& make_shadow(World& w, Entity& owner, int sprite) {
    Shadow& s = w.create<Shadow>(owner.x + Shadow::offset, owner.y + Shadow::offset);
    s.ins_id = &owner;
    s.spname = sprite;
    s.subImage = 0;
    owner.ins_s = &s;
    return s;
}

// Shakes the view for 30 frames.
class shake : public Entity {
public:
    double xv = 0, yv = 7600;  // where the view rests
    void on_create(World& w) override;
    void on_alarm(World& w, int which) override;
    void on_step(World& w) override;
    void fields(FieldList& f) override;
};

// A short caption that rises and fades away after two seconds.
class view : public Entity {
public:
    std::string src;
    int fa = 1;  // alignment: 0 left, 1 centred, 2 right
    void on_create(World& w) override;
    void on_step(World& w) override;
    void on_draw(const World& w, DrawList& out) const override;
    void fields(FieldList& f) override;
};

// Marks each press of the pointer with rings behind everything.
class common : public Entity {
public:
    void on_step(World& w) override;
};

}  // namespace sw::game
