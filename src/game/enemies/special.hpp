// The enemies that do not follow the flying skeleton: the armoured block, the twin eyes and
// their manager, the snake segment, the falling rock, the four-piece enemy and its manager, and
// the grazing scenery piece. (The spawn marker `target` lives with the sight, player/lockon.hpp.)
#pragma once
#include "engine/path.hpp"
#include "engine/world.hpp"
#include "game/enemies/enemy.hpp"

namespace sw::game {

// The armoured block: rides the scroll until it reaches the view, then creeps down in damage
// state 2, so only homing lasers hurt it. It opens its hatch in a loose rhythm and, on NORMAL
// and HARD, fires an aimed shot from it. Killed, it stays as a broken block riding the scroll
// until its manager sweeps it up.
class enemyblock : public enemy {
public:
    enum phase : int { waiting = 0, pick_delay = 1, delaying = 2, hatch = 3, wreck = 9 };  // hatch: open, fire, close
    double spd = 3;     // speed of its bullet
    int delay = 10;     // frames of delaying
    int step_move = 0;  // frames delaying, then frames of the hatch
    void on_create(World& w) override;
    void on_step(World& w) override;
    void fields(FieldList& f) override;
};

// One of the twin eyes. It slides in spinning and harmless; its manager stops it and arms it.
// Killed, it falls as a black wreck; on its tenth frame of falling it passes to long_dead,
// which tells the manager the moment for the pair bonus has gone.
class eye : public enemy {
public:
    // Sent away, just killed and long dead, it falls.
    enum phase : int { arriving = 0, armed = 1, sent_away = 8, just_killed = 9, long_dead = 10 };
    // The manager's orders: stop on the mark, open to hits; fall away.
    void order_arm() {
        set_speed(0);
        status = armed;
        damage = damage_state::active;
    }
    void order_away() { status = sent_away; }
    void on_create(World& w) override;
    void on_step(World& w) override;
};

// The twin eyes' manager: brings one eye in from each side, stops them on their marks, and pays
// "BONUS +1000" when both are wrecked together (the second within 10 frames of the first)
// within 3 seconds of their stop; then it sends whatever is left falling and goes.
class eyeMgr : public Entity {
public:
    // waiting: then the markers and the 30-frame delay.
    enum phase : int { waiting = 0, eyes_arriving = 1, eyes_armed = 2, ending = 9 };
    int step_move = 0;  // frames since activation, then frames since the eyes stopped
    Ref<eye> ins1, ins2;        // left and right
    double x1 = -48, y1 = 0;    // left start point (y set from the room on creation)
    double x2 = 288, y2 = 0;    // right start point
    void on_create(World& w) override;
    void on_step(World& w) override;
    void fields(FieldList& f) override;

private:
    void send_eyes_away();
};

// A snake segment. It stands where it was made until the view reaches it, then follows its
// path, facing along it. Killed, it turns grey and follows on, unlockable, until its manager
// stops the snake and bursts it segment by segment, each burst leaving a crystal.
class hebi : public enemy {
public:
    // killed: grey, still on the path.
    enum phase : int { waiting = 0, start_path = 1, on_path = 2, killed = 8, stopped = 9, burst = 10 };
    int path = 5;  // path index given by its manager: 5 enters from the left, 6 from the right
    void set_path(const std::string& index) override { path = std::stoi(index); }
    void on_create(World& w) override;
    void on_step(World& w) override;
    void on_end_step(World& w) override;
    void fields(FieldList& f) override;
};

// The snake paths by index (5 and 6); null for any other index.
const Path* snake_path(int index);

// A falling rock, leaning a little toward the centre line, bouncing off the field's sides.
// Killed, it vanishes with a shake.
class iwa : public enemy {
public:
    enum phase : int { above = 0, falling = 1, wreck = 9 };
    void on_create(World& w) override;
    void on_step(World& w) override;
};

// A piece of the four-piece enemy. Each slides in from its side, turns onto the centre line,
// and stops on the body's centre, (120, room bottom - 200), where the four make one body. A
// dead piece keeps going to its place and stays there as a grey wreck.
class razaro_piece : public enemy {
public:
    enum phase : int { across = 1, centre_line = 2, in_place = 3 };  // centre_line: up or down it
    void on_create(World& w) override;
    void on_step(World& w) override;

protected:
    virtual const char* sprite_name() const = 0;
    virtual bool from_left() const = 0;  // razaro1, razaro3
    virtual bool upper() const = 0;      // razaro1, razaro2: moves down the centre line
};

class razaro1 : public razaro_piece {
protected:
    const char* sprite_name() const override { return "spr_razaro1"; }
    bool from_left() const override { return true; }
    bool upper() const override { return true; }
};
class razaro2 : public razaro_piece {
protected:
    const char* sprite_name() const override { return "spr_razaro2"; }
    bool from_left() const override { return false; }
    bool upper() const override { return true; }
};
class razaro3 : public razaro_piece {
protected:
    const char* sprite_name() const override { return "spr_razaro3"; }
    bool from_left() const override { return true; }
    bool upper() const override { return false; }
};
class razaro4 : public razaro_piece {
protected:
    const char* sprite_name() const override { return "spr_razaro4"; }
    bool from_left() const override { return false; }
    bool upper() const override { return false; }
};

// The four-piece enemy's manager. Not a member of the enemy group (nothing can hit it), but it
// carries the members' fields: its `hp` is the sum of its pieces' and feeds its health bar.
// Once razaro1 is in place it sprays bullets in a turning circle; the pieces' summed hit points
// reaching 0 pays "BONUS +1000"; 700 frames after the pieces appeared it gives up and goes.
class razaroMgr : public enemy {
public:
    enum phase : int { waiting = 0, closing_in = 1, firing = 2, defeated = 9 };  // firing: assembled
    int step_move = 0;
    int step_bullet = 0;  // frames since the last bullet of the spray
    double dir1 = 0;      // heading of the next bullet
    Ref<razaro_piece> ins1, ins2, ins3, ins4;
    void on_create(World& w) override;
    void on_step(World& w) override;
    void fields(FieldList& f) override;

private:
    void remove_pieces(World& w);
    void defeat(World& w);
};

// A cow grazing in the colony's fields: scenery riding the scroll, untouched by anything.
class ushi : public Entity {
public:
    void on_create(World& w) override;
    void on_step(World& w) override;
    void on_destroy(World& w) override;
};

}  // namespace sw::game
