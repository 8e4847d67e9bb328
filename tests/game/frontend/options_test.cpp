// The options: opened from the title and the pause menu by Escape, the pad's options button and
// the title's gear; every row changes its setting by keys and by a tap, saves it, and a new start
// reads it back; the keys page binds by one press; a hand-edited save.ini reads as what it can be;
// the hall page shows the hall, switches its sending and takes a name typed.
#include <gtest/gtest.h>

#include "engine/ini.hpp"
#include "engine/replay.hpp"
#include "game/frame/room_ids.hpp"
#include "game/frame/settings.hpp"
#include "game/frontend/options.hpp"
#include "game/pause/pause.hpp"
#include "game/player/ship.hpp"
#include "support/front_fixture.hpp"

namespace sw::game {
namespace {

using test::TitleScreen;

// The title with its options already opened by Escape. Settings written here land in the fixture's
// own storage, which next_start() and saved() read again.
struct OptionsOnTitle : TitleScreen {
    OptionsOnTitle() { tap(vk::escape); }
    // Valid only while the options are open; after they close there is no entity to dereference.
    options& panel() { return *w.first<options>(); }
    // Down to a row from the first, then the given key.
    void change(int row, int key) {
        while (panel().menu != row) tap(vk::down);
        // Rows count from 1 and the walk above only goes down, so the row asked for must exist on
        // the current page or the walk would not end.
        tap(key);
    }
    // The options as the next start reads them, from the same save.ini.
    Settings next_start() {
        // A second world on the same storage reads its settings while it is made. They are
        // returned by value because that world is gone when the function ends.
        auto again = make_world(test::game_sprites(), audio, storage, 1);
        return context(*again).settings;
    }
    double saved(const char* key) { return context(w).save->read(key); }
};

TEST(Options, EscapeAndThePadsButtonAndTheGearOpenThemOnTheTitleAndBackLeavesItAsItWas) {
    struct Case {
        const char* name;
        std::function<void(TitleScreen&)> open;
    };
    const Case cases[] = {
        {"Escape", [](TitleScreen& f) { f.tap(vk::escape); }},
        {"the pad's options button",
         [](TitleScreen& f) {
             // The press and the release each get a frame of their own, so the button counts as
             // pressed once and is free again afterwards.
             InputState::press(f.w.input.pad[size_t(Pad::options)]);
             f.frame();
             InputState::release(f.w.input.pad[size_t(Pad::options)]);
             f.frame();
         }},
        {"the gear", [](TitleScreen& f) { f.tap_at(gear_place(f.w).x + 8, gear_place(f.w).y + 8); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TitleScreen f;
        f.tap(vk::down);  // CALAVAN highlighted
        c.open(f);
        ASSERT_TRUE(options_open(f.w));
        EXPECT_EQ(f.t->status, title::state_options);
        EXPECT_FALSE(f.w.exists<title_word>()) << "the title's own menu is put away";
        // Its moves are the panel's now: down moves the panel's highlight, not the title's.
        f.tap(vk::down);
        EXPECT_EQ(f.w.first<options>()->menu, 2);
        // Had the title taken the key as well, its highlight would have wrapped from 2 back to 1.
        EXPECT_EQ(f.t->menu, 2);
        f.tap(vk::escape);
        EXPECT_FALSE(options_open(f.w));
        // The panel is gone at once, but the title needs one more frame to notice it and put its
        // own menu back.
        f.frame();
        EXPECT_EQ(f.t->status, title::choosing);
        EXPECT_EQ(f.t->menu, 2) << "CALAVAN is still highlighted";
        EXPECT_TRUE(f.w.exists<title_word>());
        EXPECT_EQ(f.w.room(), room::title);
    }
}

TEST(Options, EveryRowChangesItsSettingSavesItAndTheNextStartReadsItBack) {
    // The value in saved must appear in three places: in the save file, in the running game and in
    // a world made anew from the same storage. Switches are compared as 0 and 1, which is why
    // read_back returns an int for each setting.
    struct Case {
        const char* name;
        int row;
        int key;
        const char* save_key;
        double saved;
        std::function<int(const Settings&)> read_back;
    };
    const Case cases[] = {
        {"music down", 1, vk::left, "music_volume", 90, [](const Settings& s) { return s.music_volume; }},
        {"effects down", 2, vk::a, "effects_volume", 90, [](const Settings& s) { return s.effects_volume; }},
        {"fullscreen", 3, vk::space, "fullscreen", 1, [](const Settings& s) { return s.fullscreen; }},
        {"scale mode", 4, vk::right, "scale_mode", 1, [](const Settings& s) { return s.scale_mode; }},
        {"turn", 5, vk::right, "rotation", 90, [](const Settings& s) { return s.rotation; }},
        {"turn the other way", 5, vk::left, "rotation", 270, [](const Settings& s) { return s.rotation; }},
        {"renderer", 6, vk::enter, "renderer", 1, [](const Settings& s) { return s.renderer; }},
        {"pause on focus loss", 9, vk::z, "pause_on_focus_loss", 0, [](const Settings& s) { return s.pause_on_focus_loss; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OptionsOnTitle f;
        // One press is one step from the default. Volume goes from 100 to 90, and a turn to the
        // left from 0 wraps round to 270.
        f.change(c.row, c.key);
        EXPECT_EQ(f.saved(c.save_key), c.saved);
        EXPECT_EQ(c.read_back(context(f.w).settings), c.saved) << "in effect now";
        EXPECT_EQ(c.read_back(f.next_start()), c.saved) << "read back at the next start";
    }
}

TEST(Options, ShipsAndCreditsKeepTheirLimitsAndTheRunFromTheTitleHasThem) {
    OptionsOnTitle f;
    f.change(7, vk::right);  // ships 3 -> 4
    f.change(8, vk::left);   // credits 3 -> 2
    EXPECT_EQ(f.saved("lives_setting"), 4);
    EXPECT_EQ(f.saved("continue_setting"), 2);
    // Credits stand at 2, so two presses reach 0 and the other three must change nothing. The
    // ships below likewise go from 4 to 1 in three presses and stay there.
    for (int i = 0; i < 5; ++i) f.tap(vk::left);
    EXPECT_EQ(f.g().continue_setting, 0) << "no fewer than 0 credits";
    while (f.panel().menu != 7) f.tap(vk::up);
    for (int i = 0; i < 5; ++i) f.tap(vk::left);
    EXPECT_EQ(f.g().lives_setting, 1) << "at least one ship";
    f.tap(vk::escape);
    f.frame();
    // The lowered setting reaches the run when the title takes over again: its lives and its
    // credit line are made anew from the options just closed.
    EXPECT_EQ(f.g().lives, 1);
    EXPECT_EQ(f.t->cnt, "CREDIT 0");
    f.enter_room("rm_title");  // the next start of the title reads them back
    EXPECT_EQ(f.g().lives_setting, 1);
}

TEST(Options, ATapOnARowsLeftHalfTurnsItDownAndOnItsRightHalfUp) {
    OptionsOnTitle f;
    const btn2& music = *f.panel().rows[0].get();
    // A row's x is its middle, so 40 to either side falls in the left or the right half. rows
    // counts from 0 while menu counts from 1, which makes index 0 the first row and index 11 the
    // twelfth.
    f.tap_at(music.x - 40, music.y + 10);
    EXPECT_EQ(context(f.w).settings.music_volume, 90);
    f.tap_at(music.x - 40, music.y + 10);
    // The second tap on the left brought 90 down to 80 and this one brings it back, so the 90
    // checked next shows both directions working.
    f.tap_at(music.x + 40, music.y + 10);
    EXPECT_EQ(context(f.w).settings.music_volume, 90);
    EXPECT_EQ(f.saved("music_volume"), 90);
    // BACK by a tap closes the panel.
    const btn2& back = *f.panel().rows[11].get();
    f.tap_at(back.x, back.y + 10);
    EXPECT_FALSE(options_open(f.w));
}

TEST(Options, OverThePauseMenuTheyOpenAndCloseWithPlayStillFrozenAndTheReturnKeyStillLeaves) {
    test::Front f;
    f.enter_room("rm_stage01");
    // The pause is made only after the first 60 frames of an area, so a shorter wait would leave
    // the P key without effect.
    f.frames(70);
    f.tap(vk::p);
    pause& p = *f.w.first<pause>();
    ASSERT_EQ(p.status, pause::menu_open);
    f.tap(vk::escape);
    EXPECT_TRUE(options_open(f.w));
    EXPECT_EQ(p.status, pause::state_options);
    // Frozen entities are not found by first(), so a null player is how the freeze shows here,
    // although the ship is only put aside.
    EXPECT_EQ(f.w.first<player>(), nullptr) << "play stays frozen under the options";
    f.tap(vk::escape);
    f.frame();
    EXPECT_EQ(p.status, pause::menu_open);
    ASSERT_NE(p.ins[0].get(), nullptr);
    EXPECT_EQ(p.ins[0]->color, label_highlight) << "RESUME highlighted as before";
    // Opens the options once more, so that the return key is pressed with the panel on top of the
    // pause. It must leave for the title and take the panel with it.
    f.tap(vk::escape);
    f.tap(vk::backspace);
    EXPECT_EQ(f.w.room(), room::title);
    EXPECT_FALSE(options_open(f.w));
}

TEST(Options, OnePressBindsAKeyEscapeKeepsTheOldAndTakingAnotherActionsKeySwapsThem) {
    OptionsOnTitle f;
    f.change(10, vk::space);  // KEYS
    ASSERT_EQ(f.panel().page, options::page_keys);
    // FIRE (row 5) to K.
    while (f.panel().menu != 5) f.tap(vk::down);
    f.tap(vk::enter);
    // From here until a key is taken or Escape is pressed, the next press is a binding and not a
    // menu move. That is why Escape first cancels the wait and leaves the page open.
    EXPECT_EQ(f.panel().waiting, 1);
    EXPECT_TRUE(context(f.w).binding_wanted) << "the window hands over keys by their place";
    f.tap(vk::escape);
    EXPECT_EQ(f.panel().waiting, 0);
    // Key rows and the keys array are one apart: FIRE is row 5 and keys[4], UP is row 1 and
    // keys[0].
    EXPECT_EQ(context(f.w).settings.keys[4], vk::z) << "Escape keeps the old key";
    EXPECT_TRUE(options_open(f.w)) << "and does not leave the page";
    f.tap(vk::enter);
    f.tap('K');
    EXPECT_EQ(context(f.w).settings.keys[4], 'K');
    EXPECT_FALSE(context(f.w).binding_wanted);
    EXPECT_EQ(f.saved("key_fire"), 'K');
    // UP (row 1) to K: FIRE takes UP's W.
    while (f.panel().menu != 1) f.tap(vk::up);
    f.tap(vk::space);
    f.tap('K');
    EXPECT_EQ(context(f.w).settings.keys[0], 'K');
    // No key may serve two actions. UP asks for the K that FIRE holds, so FIRE is given the W that
    // UP gives up, and both actions keep a key.
    EXPECT_EQ(context(f.w).settings.keys[4], vk::w);
    EXPECT_EQ(f.next_start().keys, context(f.w).settings.keys);
    // A pad row takes a pad button and no key.
    while (f.panel().menu != 10) f.tap(vk::down);  // PAD PAUSE
    f.tap(vk::space);
    f.tap('J');
    // A key is no answer to a pad row: J is ignored and the row goes on waiting for a button.
    EXPECT_EQ(f.panel().waiting, 1);
    InputState::press(f.w.input.pad[size_t(Pad::face4)]);
    f.frame();
    EXPECT_EQ(context(f.w).settings.pads[2], int(Pad::face4));
    EXPECT_EQ(f.panel().rows[9]->word, "PAD PAUSE: Y");
}

TEST(Options, AHandEditedSaveFileReadsAsWhatItCanBe) {
    struct Case {
        const char* name;
        std::initializer_list<std::pair<const char*, double>> values;
        std::function<void(const Settings&)> expect;
    };
    // The defaults that rejected values are compared with. The checks below hold it by reference,
    // so it has to outlive them.
    const Settings fallback;
    const Case cases[] = {
        {"volumes out of range",
         {{"music_volume", 250}, {"effects_volume", -5}},
         [](const Settings& s) {
             // A volume out of range is brought to the nearest end, 250 to 100 and -5 to 0. Values
             // that are choices from a list, as in the next case, fall back to the default
             // instead.
             EXPECT_EQ(s.music_volume, 100);
             EXPECT_EQ(s.effects_volume, 0);
         }},
        {"a turn, scale and renderer the game does not have",
         {{"rotation", 45}, {"scale_mode", 7}, {"renderer", -1}},
         [&](const Settings& s) {
             EXPECT_EQ(s.rotation, 0);
             EXPECT_EQ(s.scale_mode, 0);
             EXPECT_EQ(s.renderer, 0);
         }},
        {"a key no action may have, Escape",
         {{"key_fire", vk::escape}},
         [&](const Settings& s) { EXPECT_EQ(s.keys, fallback.keys); }},
        {"a key bound twice: the later action takes its default",
         {{"key_up", 'Q'}, {"key_fire", 'Q'}},
         [&](const Settings& s) {
             // The first action in the order keeps the key and the later one returns to its own
             // default. In the case after this, that default, Z, is itself already taken by UP, so
             // no single repair works and the whole set returns to the defaults.
             EXPECT_EQ(s.keys[0], 'Q');
             EXPECT_EQ(s.keys[4], vk::z);
         }},
        {"a default taken by another: all defaults",
         {{"key_up", 'Z'}, {"key_fire", 'Z'}},
         [&](const Settings& s) { EXPECT_EQ(s.keys, fallback.keys); }},
        {"the pad's select, a return key, as fire", {{"pad_fire", int(Pad::select)}},
         [&](const Settings& s) { EXPECT_EQ(s.pads, fallback.pads); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets an empty storage and goes straight through SaveFile and read_settings,
        // without a world, so no earlier case or screen can supply a value.
        MemoryStorage storage;
        SaveFile save(storage);
        save.write(c.values);
        c.expect(read_settings(save));
    }
}

// The hall page, opened on the title over a hall the program joined.
struct HallPage : OptionsOnTitle {
    // The address is set before the page is opened, so the rows are built with the hall already
    // known.
    explicit HallPage(const std::string& address = "https://hall.example.org") {
        context(w).hall.address = address;
        change(11, vk::space);  // HALL
    }
    // The cast is not checked, so this may only be asked for rows that really are shown_row, as
    // SENDING and NAME are. Rows count from 1 here, as in the menu.
    std::string shown(int row) { return static_cast<shown_row*>(panel().rows[size_t(row - 1)].get())->shown; }
    // Read from the file's text, since the save's own read() gives numbers. The question mark
    // marks a name that was never written, as distinct from one that is wrong.
    std::string saved_name() { return Ini::parse(storage.files["save.ini"]).read_text("common", "player_name", "?"); }
    // Leaves the name open for typing, so the caller has to end it. It cannot be called again
    // before that, because the keys that walk to the row would then be typed as letters or
    // ignored.
    void type(std::initializer_list<int> keys) {
        while (panel().menu != 2) tap(vk::down);  // NAME
        tap(vk::enter);
        for (int k : keys) tap(k);
    }
};

TEST(OptionsHall, ANameIsTypedOneCharacterAPressAndSavedAsTheHallTakesIt) {
    // Keys are given as codes and compared with the text they must leave. 189 and 190 give the
    // dash and the full stop, 160 gives nothing, and the Q pressed as seventeenth key is dropped
    // because the name is already full.
    struct Case {
        const char* name;
        std::initializer_list<int> keys;
        const char* typed;
    };
    const Case cases[] = {
        {"letters and digits", {'A', 'C', 'E', '7'}, "ACE7"},
        {"punctuation the font draws", {'J', 189, 'J', 190}, "J-J."},
        {"Backspace takes one back, and is no return key here", {'A', 'B', vk::backspace, 'C'}, "AC"},
        {"a space inside is kept, at the start it is not", {vk::space, 'A', vk::space, 'B'}, "A B"},
        {"arrows and modifiers type nothing", {'Q', vk::left, 160, 'R'}, "QR"},
        {"no more than sixteen", {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L', 'M', 'N', 'O', 'P', 'Q'},
         "ABCDEFGHIJKLMNOP"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HallPage f;
        f.type(c.keys);
        // Backspace leads out of other screens, so the room is checked to show that here it only
        // edited the name.
        EXPECT_EQ(f.w.room(), room::title);
        EXPECT_EQ(f.panel().waiting, 1) << "still typing";
        EXPECT_EQ(f.saved_name(), c.typed) << "saved as it is typed";
        // The underscore at the end is the typing mark. It is part of what is shown and must not
        // get into the saved name.
        EXPECT_EQ(f.shown(2), std::string("NAME ") + c.typed + "_");
        f.tap(vk::enter);
        EXPECT_EQ(f.panel().waiting, 0);
        EXPECT_FALSE(context(f.w).binding_wanted);
        EXPECT_EQ(context(f.w).hall.name, c.typed);
        EXPECT_EQ(f.panel().page, options::page_hall) << "Enter ends the name, not the page";
    }
}

TEST(OptionsHall, WhileTypingTheMenusKeysAreLettersAndEscapeThePadOrATapEndsIt) {
    struct Case {
        const char* name;
        std::function<void(HallPage&)> end;
    };
    const Case cases[] = {
        {"Escape", [](HallPage& f) { f.tap(vk::escape); }},
        {"a pad button",
         [](HallPage& f) {
             InputState::press(f.w.input.pad[size_t(Pad::face1)]);
             f.frame();
             InputState::release(f.w.input.pad[size_t(Pad::face1)]);
             f.frame();
         }},
        {"a tap", [](HallPage& f) { f.tap_at(120, f.w.view_top() + 300); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HallPage f;
        f.type({'W', 'S', 'Z'});  // up, down and confirm on the menu
        // On the menu these three keys would have moved the highlight or confirmed; still being on
        // row 2 shows that none of them got through.
        EXPECT_EQ(f.panel().menu, 2);
        c.end(f);
        EXPECT_EQ(f.panel().waiting, 0);
        EXPECT_TRUE(options_open(f.w));
        // Whatever ends the typing, Escape included, keeps the name as typed. This differs from
        // binding a key, where Escape brings the old one back.
        EXPECT_EQ(context(f.w).hall.name, "WSZ");
        f.tap(vk::down);
        EXPECT_EQ(f.panel().menu, 3) << "the menu's keys move it again";
    }
}

TEST(OptionsHall, SendingSwitchesOffAndOnKeepingTheAddressAndWithNoHallThereIsNothingToSwitch) {
    HallPage f;
    EXPECT_EQ(f.shown(1), "SENDING ON");
    f.tap(vk::space);
    EXPECT_FALSE(context(f.w).hall.sending);
    EXPECT_EQ(f.shown(1), "SENDING OFF");
    // Switching off writes its own key and leaves the address alone, so switching on again needs
    // nothing typed anew.
    EXPECT_EQ(f.saved("board_sending"), 0);
    EXPECT_EQ(context(f.w).hall.address, "https://hall.example.org");
    f.tap(vk::right);
    EXPECT_EQ(f.saved("board_sending"), 1);
    for (const char* address : {"", "off"}) {
        SCOPED_TRACE(address);
        HallPage none(address);
        EXPECT_EQ(none.shown(1), "SENDING: NO HALL");
        none.tap(vk::space);
        // With no hall the press must change nothing at all: sending keeps its default, and the
        // key must be missing from the file, not merely written with the same value.
        EXPECT_TRUE(context(none.w).hall.sending);
        EXPECT_FALSE(none.storage.files["save.ini"].find("board_sending") != std::string::npos);
        EXPECT_EQ(none.shown(2), "NAME PLAYER") << "a player may name themselves before joining";
    }
}

TEST(OptionsHall, BackAndEscapeLeadToTheSettingsPageAtTheHallRow) {
    HallPage f;
    f.tap(vk::escape);
    EXPECT_EQ(f.panel().page, options::page_settings);
    // Returning to the row the page was opened from lets the next Enter open it again, which the
    // following lines rely on.
    EXPECT_EQ(f.panel().menu, 11);
    f.tap(vk::enter);
    f.tap(vk::up);  // from SENDING up to BACK
    f.tap(vk::enter);
    EXPECT_EQ(f.panel().page, options::page_settings);
}

TEST(OptionsHall, TheNameAndAddressAreDrawnNeverKeptInTheStateAReplayHashes) {
    // Two sessions alike but for what only this program knows: the address and the keyboard's
    // names. The hall re-runs a session without either, so the state must not differ.
    HallPage a, b("");
    // The second session shows the key at A as Q, as another keyboard layout would. Both sessions
    // still receive the same key codes.
    context(b.w).names.key = [](int place) { return place == 'A' ? std::string("Q") : us_key_name(place); };
    // Hashes the world together with the game's globals, the way a replay compares two runs.
    auto hash = [](HallPage& f) {
        FieldList globals;
        gs(f.w).fields(globals);
        return replay::state_hash(f.w, globals);
    };
    // Both sessions must get exactly the same presses over the same frames; otherwise the hashes
    // could differ for reasons that have nothing to do with the address or the key names.
    for (HallPage* f : {&a, &b}) {
        f->type({'A', 'B'});
        f->tap(vk::enter);
        f->tap(vk::up);
        f->tap(vk::space);  // SENDING: switched in a, nothing to switch in b
    }
    EXPECT_EQ(a.shown(2), "NAME AB");
    EXPECT_EQ(b.shown(2), "NAME QB");
    // The names shown differ and sending is off in one session only, yet the hashes agree, so none
    // of this is part of the hashed state. A field added to the panel that held such text would
    // break the match.
    EXPECT_EQ(hash(a), hash(b));
}

TEST(Options, EnterConfirmsLikeSpace) {
    TitleScreen f;
    f.tap(vk::enter);
    // A new title highlights ARCADE, so the single press both confirms and starts leaving.
    EXPECT_EQ(f.t->status, title::leaving) << "ARCADE chosen";
}

}  // namespace
}  // namespace sw::game
