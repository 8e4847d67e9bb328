// The text routines and the message entities that put words on the screen.
#pragma once
#include <string>
#include <vector>

#include "engine/world.hpp"

namespace sw::game {

// --- Message entities ---------------------------------------------------------------------------
// Several kinds share their name with the routine that makes them (word, word3, word4, word6,
// item_msg); code names those kinds through the aliases below, e.g. w.remove_all<word3_message>().

// A centred text that goes away by itself after `sec` seconds.
class word : public Entity {
public:
    std::string word;
    double sec = 3;
    void on_create(World& w) override;
    void on_step(World& w) override;
    void on_draw(const World& w, DrawList& out) const override;
    void fields(FieldList& f) override;
};
using word_message = class word;

// A centred cyan text that stays until removed (a room layout may place one).
class word2 : public Entity {
public:
    std::string word;
    void on_create(World& w) override;
    void on_draw(const World& w, DrawList& out) const override;
    void fields(FieldList& f) override;
};

// Types `word1` out a letter every 5 frames, with a key click per letter ("#", a line break,
// is revealed silently). Stays until its creator removes it.
class word3 : public Entity {
public:
    enum phase : int { splitting = 0, typing = 1, typed = 9 };
    static constexpr int frames_per_letter = 5;

    std::string word1;
    int str_length = 0;
    std::vector<std::string> letters;
    std::string word_all;  // the text shown so far
    int j = 0;             // letters shown
    void on_create(World& w) override;
    void on_step(World& w) override;
    void on_draw(const World& w, DrawList& out) const override;
    void fields(FieldList& f) override;

protected:
    virtual bool clicks() const { return true; }
};
using word3_message = class word3;

// The credits text: it jumps to the bottom left of the view, rises until it is 350 pixels above
// the bottom, then waits 10 seconds. Stays until removed.
class word4 : public Entity {
public:
    enum phase : int { placing = 0, rising = 1, resting = 2, rested = 9 };
    std::string word;
    int step_move = 0;
    void on_create(World& w) override;
    void on_step(World& w) override;
    void on_draw(const World& w, DrawList& out) const override;
    void fields(FieldList& f) override;
};
using word4_message = class word4;

// The "+points" popup of a kill: rises a pixel a frame for `sec` seconds.
class word5 : public Entity {
public:
    double word = 0;  // the award
    double sec = 1;
    void on_create(World& w) override;
    void on_step(World& w) override;
    void on_draw(const World& w, DrawList& out) const override;
    void fields(FieldList& f) override;
};

// word3 without the key clicks: the area names.
class word6 : public word3 {
protected:
    bool clicks() const override { return false; }
};
using word6_message = class word6;

// The pickup message ("1UP", "LASER L6"): a text on a plate, rising a pixel a frame for a second.
class item_msg : public Entity {
public:
    std::string item_msg;
    Color item_color = 0xFFFFFF;
    void on_create(World& w) override;
    void on_step(World& w) override;
    void on_draw(const World& w, DrawList& out) const override;
    void fields(FieldList& f) override;
};
using item_message = class item_msg;

// --- Message routines ---------------------------------------------------------------------------

// `text` in cyan in the middle of the view for `seconds`.
word_message& word(World& w, const std::string& text, double seconds);
// The same routine under its other name.
inline word_message& bonus(World& w, const std::string& text, double seconds) { return word(w, text, seconds); }
// "GOOD! +500", "EXCELLENT!" and the like, in magenta at view top + 180.
word_message& word_good(World& w, const std::string& text, double seconds);
// In magenta at view top + 160.
word_message& word_bonus(World& w, const std::string& text, double seconds);
// The area banner: "AREA 1" … "AREA 7", or "SECRET AREA" in the bonus area.
word_message& stageword(World& w);
// Types `text` out letter by letter at (x, view top + 120), clicking.
word3_message& word3(World& w, const std::string& text, double x);
// The same without the clicks.
word6_message& word6(World& w, const std::string& text, double x);
// The rising credits.
word4_message& word4(World& w, double x, double y, const std::string& text);
// The rising pickup message at (x, y), x kept within 48..192.
item_message& item_msg(World& w, double x, double y, const std::string& text, Color color);

}  // namespace sw::game
