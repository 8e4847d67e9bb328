/*
 * Puts messages on the screen as entities and offers the routines that create them. A routine
 * places the entity, mostly relative to the view top, fills in its text and returns a reference,
 * so the caller can still adjust it or remove it later. From then on on_step advances counters,
 * phase and position, and on_draw passes the current text to the text helpers. The timed kinds
 * remove themselves; the typed text, the credits and word2 stay until something else removes them.
 */
#include "game/hud/messages.hpp"

#include <algorithm>

#include "game/frame/depths.hpp"
#include "game/frame/game_state.hpp"
#include "game/frame/room_ids.hpp"
#include "game/frame/sound_channels.hpp"
#include "game/hud/text.hpp"

namespace sw::game {

// --- word ---------------------------------------------------------------------------------------

void word::on_create(World&) {
    depth = depth::message;
    color = colors::cyan;
}

// The routine word hides the class of the same name in this namespace. A name before :: is looked
// up among types and namespaces only, so this definition still finds the class; elsewhere the
// alias word_message is needed.
void word::on_step(World& w) {
    ++step;
    if (step >= sec * fps) w.remove(*this);
}

void word::on_draw(const World& w, DrawList& out) const { text(w, out, x, y - 6, word, color, Align::center); }

void word::fields(FieldList& f) {
    f.add("word", word);
    f.add("sec", sec);
}

// --- word2 --------------------------------------------------------------------------------------

void word2::on_create(World&) { depth = depth::message; }

void word2::on_draw(const World& w, DrawList& out) const {
    text(w, out, x, y - 6, word, colors::cyan, Align::center);
}

void word2::fields(FieldList& f) { f.add("word", word); }

// --- word3 and word6: the typewriter --------------------------------------------------------------

void word3::on_create(World&) { depth = depth::message; }

void word3::on_step(World& w) {
    if (status == splitting) {
        // Keeps the index below inside word1: a negative str_length types nothing, and one past
        // the end stops at the end. "HELLO" with str_length 3 types "HEL".
        const size_t n = std::min(size_t(std::max(str_length, 0)), word1.size());
        letters.clear();
        for (size_t k = 0; k < n; ++k) letters.emplace_back(1, word1[k]);
        status = typing;
    }
    // Not an else: the step that splits the text also begins the count towards the first letter.
    if (status == typing) {
        if (j >= int(letters.size())) {
            status = typed;  // nothing to type
            return;
        }
        // The count restarts after each letter, so letters come frames_per_letter steps apart; a
        // silent "#" takes its turn like the rest.
        if (++step >= frames_per_letter) {
            const std::string& letter = letters[size_t(j)];
            word_all += letter;
            ++j;
            step = 0;
            if (clicks() && letter != "#") play_sound(w, "snd_keybord", 10);
            if (j >= int(letters.size())) status = typed;  // the text stays until its creator removes it
        }
    }
}

void word3::on_draw(const World& w, DrawList& out) const {
    text2(w, out, x, y - 6, word_all, colors::cyan, Align::left);
}

void word3::fields(FieldList& f) {
    f.add("word1", word1);
    f.add("str_length", str_length);
    f.add("word_all", word_all);
    f.add("j", j);
}

// --- word4: the rising credits --------------------------------------------------------------------

void word4::on_create(World&) { depth = depth::message; }

// The phases are tested in order, so one step can pass through several: placing also makes the
// first move, and the step that reaches the resting height also starts the wait. The climb of 350
// at 0.25 a step takes 1400 steps.
void word4::on_step(World& w) {
    const double rest = w.room_bottom() - 350;
    if (status == placing) {
        x = 24;
        y = w.room_bottom();
        status = rising;
    }
    if (status == rising) {
        if (y > rest) y -= 0.25;
        if (y <= rest) status = resting;
    }
    if (status == resting) {
        // Leaving the resting phase stops the counter; the text itself stays on screen.
        if (++step_move >= 10 * fps) status = rested;
    }
}

void word4::on_draw(const World& w, DrawList& out) const { text(w, out, x, y, word, colors::cyan, Align::left); }

void word4::fields(FieldList& f) {
    f.add("word", word);
    f.add("step_move", step_move);
}

// --- word5: the score popup -----------------------------------------------------------------------

void word5::on_create(World&) { depth = depth::message; }

void word5::on_step(World& w) {
    ++step;
    y -= 1;
    if (step >= sec * fps) w.remove(*this);
}

void word5::on_draw(const World& w, DrawList& out) const {
    // Kept inside the field at its edges.
    double at = x;
    Align align = Align::center;
    // Near an edge the text is anchored to that edge and grows inward: x 5 draws from 0
    // rightwards, while x 10 is still centred on itself.
    if (x < 10) {
        at = 0;
        align = Align::left;
    } else if (x > World::field_width - 10) {
        at = World::field_width;
        align = Align::right;
    }
    // Appended: g++ 12 warns falsely (-Wrestrict) on a literal + a temporary string in Release.
    text(w, out, at, y, std::string("+").append(number_text(word)), colors::cyan, align);
}

void word5::fields(FieldList& f) {
    f.add("word", word);
    f.add("sec", sec);
}

// --- item_msg: the pickup message -----------------------------------------------------------------

void item_msg::on_create(World&) { depth = depth::message; }

void item_msg::on_step(World& w) {
    ++step;
    y -= 1;
    // Tested after the move, with the borders themselves still counting as inside, so y 0 stays
    // and y -1 goes.
    const bool outside = x < 0 || x > World::field_width || y < 0 || y > w.room_height();
    if (step >= fps || outside) w.remove(*this);
}

void item_msg::on_draw(const World& w, DrawList& out) const {
    // A negative sprite number skips the plate, and the text is drawn without it.
    if (const int plate = w.sprite("spr_item_msg"); plate >= 0) {
        DrawSprite s;
        s.sprite = plate;
        s.x = float(x);
        s.y = float(y);
        out.push_back({s, false});
    }
    text3(w, out, x, y - 1, item_msg, item_color, Align::center);
}

void item_msg::fields(FieldList& f) {
    f.add("item_msg", item_msg);
    f.add_color("item_color", item_color);
}

// --- Routines -------------------------------------------------------------------------------------

namespace {

word_message& make_word(World& w, double y, const std::string& s, double seconds, Color c) {
    word_message& m = w.create<word_message>(120, y);
    m.word = s;
    m.sec = seconds;
    m.depth = depth::message;
    m.color = c;
    return m;
}

// Serves both typed kinds, since word6 inherits these fields from word3. The full length goes into
// str_length, so the whole text is typed.
template <class Typed>
Typed& make_typed(World& w, const std::string& s, double x) {
    Typed& m = w.create<Typed>(x, w.view_top() + 120);
    m.word1 = s;
    m.str_length = int(s.size());
    m.depth = depth::message;
    return m;
}

}  // namespace

word_message& word(World& w, const std::string& s, double seconds) {
    return make_word(w, w.view_top() + 200, s, seconds, colors::cyan);
}

// Twenty above the line of word() and twenty below that of word_bonus(), so all three can show at
// once on separate lines.
word_message& word_good(World& w, const std::string& s, double seconds) {
    return make_word(w, w.view_top() + 180, s, seconds, colors::magenta);
}

word_message& word_bonus(World& w, const std::string& s, double seconds) {
    return make_word(w, w.view_top() + 160, s, seconds, colors::magenta);
}

// Colour and depth are left to word's on_create, which makes the banner cyan.
word_message& stageword(World& w) {
    word_message& m = w.create<word_message>(120, w.view_top() + 200);
    m.word = w.room() == room::stage_bonus ? "SECRET AREA" : "AREA " + std::to_string(gs(w).stage_cnt);
    m.sec = 3;
    return m;
}

word3_message& word3(World& w, const std::string& s, double x) { return make_typed<word3_message>(w, s, x); }

word6_message& word6(World& w, const std::string& s, double x) { return make_typed<word6_message>(w, s, x); }

// The position given here does not last: the placing phase moves the text to x 24 at the room
// bottom.
word4_message& word4(World& w, double x, double y, const std::string& s) {
    word4_message& m = w.create<word4_message>(x, y);
    m.word = s;
    return m;
}

item_message& item_msg(World& w, double x, double y, const std::string& s, Color c) {
    // Only x is limited: 10 becomes 48 and 230 becomes 192, while y is taken as given.
    item_message& m = w.create<item_message>(std::clamp(x, 48.0, 192.0), y);
    m.item_msg = s;
    m.item_color = c;
    return m;
}

}  // namespace sw::game
