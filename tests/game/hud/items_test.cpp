// Pickups and what carries them: collection by the ship's pickup area, the laser item's and the
// crystals' flight, the crystal burst, the carriers with their managers, and the item blocks.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/enemies/effects.hpp"
#include "game/enemies/enemy_sandbox.hpp"
#include "game/frame/companions.hpp"
#include "game/hud/items.hpp"
#include "game/hud/messages.hpp"
#include "game/player/lockon.hpp"
#include "game/player/ship.hpp"
#include "game/player/shots.hpp"

namespace sw::game {
namespace {

// Runs pickups, their carriers and the item blocks frame by frame in an enemy sandbox, with a ship
// that is held still where one is needed. Tests create an entity, advance frames and read back its
// state, the sounds, the score and whatever it released. Entities may be removed during a frame,
// so a Ref is kept to ask afterwards whether one still exists; a plain reference may be used only
// while that Ref is set.
struct ItemWorld : EnemySandbox {
    // A ship parked where the test puts it (held: nothing moves it), with its pickup area.
    player& park_ship(double x, double y) {
        player& p = make<player>(x, y);
        p.hold();
        return p;
    }
    // The same ship without its pickup area, to watch what a pickup does near it.
    player& park_ship_without_pickup(double x, double y) {
        player& p = park_ship(x, y);
        // The pickup area arrives with the ship as an entity of its own; without it an item pulled
        // to the ship is not collected and its motion can be measured.
        w.remove_all<circle>();
        return p;
    }
    template <class T>
    std::vector<T*> all() {
        // These are bare pointers: fetch the list again after each frame, since a frame can remove
        // entities.
        std::vector<T*> r;
        w.each<T>([&](T& e) { r.push_back(&e); });
        return r;
    }
};

// --- Collection -------------------------------------------------------------------------------------

TEST(Pickup, LaserItemThroughThePickupArea) {
    struct Case {
        int level_before, level_after;
        const char* message;  // item_msg text, "" for none
        double score_after;
    };
    // Levels stop at 12. Below that the item adds one level and shows a message; at 12 the level
    // stays and 1000 points are paid, unmultiplied by the combo of 5 set below.
    const Case cases[] = {
        {5, 6, "LASER L6", 0},
        {11, 12, "LASER L12", 0},
        {12, 12, "", 1000},  // at the top: the bonus, straight onto the score
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level_before));
        ItemWorld s;
        player& ship = s.park_ship(120, 7850);
        s.g().laser_level = c.level_before;
        s.tracker->combo_cnt = 5;  // a combo would multiply anything paid through score()
        s.make<item_l>(120, 7850);
        s.frame();
        EXPECT_FALSE(s.w.exists<item_l>());
        EXPECT_EQ(s.g().laser_level, c.level_after);
        EXPECT_EQ(s.audio.count("snd_item"), 1);
        EXPECT_EQ(ship.item_flg, 1) << "the pickup flash";
        EXPECT_EQ(s.g().score, c.score_after);
        const item_message* m = s.w.first<item_message>();
        if (*c.message) {
            ASSERT_NE(m, nullptr);
            EXPECT_EQ(m->item_msg, c.message);
            EXPECT_EQ(m->item_color, colors::cyan);
        } else {
            EXPECT_EQ(m, nullptr);
            // The bonus is announced by a different kind of message, so no item_message may exist
            // in this case.
            const word_message* bonus = s.w.first<word_message>();
            ASSERT_NE(bonus, nullptr);
            EXPECT_EQ(bonus->word, "BONUS +1000");
        }
    }
}

TEST(Pickup, CrystalThroughThePickupAreaAndNothingWithoutIt) {
    ItemWorld s;
    s.park_ship(120, 7850);
    s.make<coin>(120, 7850);
    s.make<coin>(120, 7300);  // far from the ship: stays
    s.frame();
    EXPECT_EQ(s.g().cristal, 1);
    EXPECT_EQ(s.audio.count("snd_coin"), 1);
    EXPECT_EQ(s.w.count<coin>(), 1);
}

// --- Flight -----------------------------------------------------------------------------------------

TEST(LaserItem, RisesSlowsAndSinksBackThenIsLostBelowTheRoom) {
    ItemWorld s;
    item_l& it = s.make<item_l>(120, 7800);
    const Ref<> alive(&it);
    const Ref<> shadow = it.ins_s;
    ASSERT_TRUE(shadow);
    s.frame();
    EXPECT_EQ(it.speed(), 1.5);
    const double d = it.direction();
    // 90 is straight up, so the launch is a whole number of degrees within 10 of vertical.
    EXPECT_TRUE(d >= 80 && d <= 100 && d == std::round(d)) << d;
    s.frames(3);
    EXPECT_EQ(it.gravity, 0) << "gravity from the fifth frame";
    s.frame();
    EXPECT_EQ(it.gravity, 0.02);
    double top = it.y;
    int frames = 5;
    // Slowing from 1.5 by 0.02 a frame takes 75 frames and about 56 pixels, after some 5 frames
    // and 6 pixels at full speed: 80 frames and 62 pixels. The tolerances leave room for the
    // random heading. The limit of 200 ends the loop if the item never turns.
    while (it.vspeed() < 0 && frames < 200) {
        s.frame();
        ++frames;
        top = std::min(top, it.y);
    }
    EXPECT_NEAR(7800 - top, 62, 2) << "how high it rises";
    EXPECT_NEAR(frames, 80, 2) << "when it turns";
    // The y its last step saw, and the one before.
    double last_y = 0, before = 0;
    // The item is read only while alive is set. When the loop ends, last_y is where it stood going
    // into the frame that removed it.
    for (int i = 0; i < 400 && alive; ++i) {
        before = last_y;
        last_y = it.y;
        s.frame();
    }
    ASSERT_FALSE(alive);
    EXPECT_GT(last_y, s.bottom() + 10);
    EXPECT_LE(before, s.bottom() + 10) << "lost as soon as it is below room bottom + 10";
    EXPECT_FALSE(shadow) << "its shadow goes with it";
}

TEST(LaserItem, BouncesOffTheSideBoundsAndIsPulledInByANearShip) {
    ItemWorld s;
    // 217 and 23 mirror each other in the 240-pixel field, so both side bounds are tested at the
    // same distance.
    item_l& right = s.make<item_l>(217, 7800);
    item_l& left = s.make<item_l>(23, 7800);
    // The launch happens in the first frame and sets a random heading; motion_set must come after
    // it or it would be overwritten.
    s.frame();
    right.motion_set(80, 1.5);
    left.motion_set(100, 1.5);
    s.frame();
    // A bounce mirrors the heading about the vertical: 180 - 80 = 100.
    EXPECT_DOUBLE_EQ(right.direction(), 100);
    EXPECT_DOUBLE_EQ(left.direction(), 80);

    ItemWorld m;
    m.park_ship_without_pickup(120, 7900);
    item_l& near = m.make<item_l>(120, 7877);  // 23 pixels above the ship
    // 60 pixels to the side is out of reach, so this one keeps its launch speed.
    item_l& far = m.make<item_l>(60, 7900);
    m.frame();
    EXPECT_NEAR(near.speed(), 20, 0.05);
    EXPECT_NEAR(near.direction(), 270, 0.1);
    EXPECT_EQ(far.speed(), 1.5);
}

TEST(Crystal, LaunchMagnetAndLifetime) {
    ItemWorld s;
    // Placed high up so that age alone can end it: with gravity 0.1 it falls over 4000 pixels in
    // its lifetime and would leave the room first from a usual height.
    coin& c = s.make<coin>(120, 100);
    const Ref<> alive(&c);
    EXPECT_EQ(c.speed(), 2) << "launched on creation";
    EXPECT_TRUE(c.direction() >= 80 && c.direction() <= 100);
    s.frames(4);
    EXPECT_EQ(c.gravity, 0);
    s.frame();
    EXPECT_EQ(c.gravity, 0.1);
    // 4 + 1 + 294 makes 299 frames, the last one it survives; the 300th removes it.
    s.frames(294);
    EXPECT_TRUE(alive);
    s.frame();
    EXPECT_FALSE(alive) << "gone after 5 seconds";

    ItemWorld m;
    m.park_ship_without_pickup(120, 7900);
    coin& in_reach = m.make<coin>(120, 7805);  // 95 pixels from the ship
    // 100 pixels across and 50 down is about 112 from the ship, against the 95 that is still
    // within reach.
    coin& out_of_reach = m.make<coin>(20, 7850);
    const Ref<> low(&m.make<coin>(20, m.bottom() + 11));
    m.frame();
    EXPECT_NEAR(in_reach.speed(), 5, 0.15);
    EXPECT_NEAR(in_reach.direction(), 270, 1);
    EXPECT_EQ(out_of_reach.speed(), 2);
    EXPECT_FALSE(low) << "fallen below the room";
}

TEST(CrystalBurst, NineteenCrystalsOnEvenFramesAroundItsPoint) {
    ItemWorld s;
    s.make<coin_random>(120, 7700);
    std::vector<uint64_t> frames;
    for (int i = 0; i < 45; ++i) {
        s.frame();
        for (coin* c : s.all<coin>()) {
            // Counts a crystal only in the frame it was born, so those from earlier frames are not
            // recorded again.
            if (c->born_frame() != s.w.frame()) continue;
            frames.push_back(s.w.frame());
            // Crystals fly off at once, so their start position is compared and not the current
            // one.
            EXPECT_LE(std::abs(c->xstart - 120), 48);
            EXPECT_LE(std::abs(c->ystart - 7700), 8);
            EXPECT_EQ(c->xstart, std::round(c->xstart)) << "whole offsets";
        }
        if (s.w.frame() == 39) {
            EXPECT_TRUE(s.w.exists<coin_random>());
        }
        if (s.w.frame() == 40) {
            EXPECT_FALSE(s.w.exists<coin_random>());
        }
    }
    ASSERT_EQ(frames.size(), 19u);
    // Frames 2, 4 and so on up to 38; the burst itself lasts until frame 40.
    for (size_t i = 0; i < frames.size(); ++i) EXPECT_EQ(frames[i], 2 * (i + 1));
    // The spread is used, not just allowed.
    double lo = 1e9, hi = -1e9;
    // At frame 45 even the oldest crystal is far from its 300 frames, so all nineteen are still
    // there to measure.
    for (coin* c : s.all<coin>()) lo = std::min(lo, c->xstart), hi = std::max(hi, c->xstart);
    EXPECT_GT(hi - lo, 40);
}

// --- Carriers ---------------------------------------------------------------------------------------

TEST(Carrier, ScrollsInThenZigZagsAndBouncesOffTheSides) {
    struct Case {
        double x;
        double first_heading;
    };
    for (const Case c : {Case{120, 315}, Case{60, 225}}) {
        SCOPED_TRACE("x " + std::to_string(c.x));
        ItemWorld s;
        item_carrer& k = s.make<item_carrer>(c.x, s.top() - 10);
        EXPECT_EQ(k.damage, damage_state::inactive);
        std::vector<std::pair<uint64_t, double>> turns;  // frame, new heading
        // No real heading is -1, so the first one in flight is recorded as a turn too.
        double heading = -1;
        // Flight begins at frame 11 and turns follow at 70 and 190; the next would come at 310, so
        // 300 frames hold exactly three entries.
        for (int i = 0; i < 300; ++i) {
            s.frame();
            if (k.status == item_carrer::flying && k.direction() != heading) {
                heading = k.direction();
                turns.push_back({s.w.frame(), heading});
            }
        }
        ASSERT_EQ(turns.size(), 3u);
        const uint64_t in = turns[0].first;
        EXPECT_EQ(in, 11u) << "10 pixels down at 1 per frame, then it flies";
        EXPECT_EQ(turns[0].second, c.first_heading);
        // Counting the frame it set off on: the first turn on its 60th frame of flight, then
        // every 120 frames.
        EXPECT_EQ(turns[1].first, in + 59);
        // Mirrored left to right while still heading down: 540 - 315 = 225, and 540 - 225 = 315.
        EXPECT_EQ(turns[1].second, 540 - c.first_heading);
        EXPECT_EQ(turns[2].first, in + 179);
        EXPECT_EQ(turns[2].second, c.first_heading);
        EXPECT_EQ(k.damage, damage_state::active);
    }

    ItemWorld s;
    // Starting on the top line it flies from its first frame, and half a pixel from the edge it
    // bounces on the next.
    item_carrer& k = s.make<item_carrer>(239.5, s.top());
    s.frame();
    ASSERT_EQ(k.direction(), 315);
    s.frame();
    EXPECT_EQ(k.direction(), 225) << "mirrored at the right edge";
    EXPECT_LT(k.x, 240.5);
}

TEST(Carrier, DestroyedReleasesItsItem) {
    struct Case {
        const char* kind;
        const char* drop;
    };
    for (const Case c : {Case{"item_carrer", "item_l"}, Case{"item_carrer_c", "coin_random"}}) {
        SCOPED_TRACE(c.kind);
        ItemWorld s;
        s.g().mode = 2;
        // The kind is looked up by name so that both carriers share the test; the cast is valid
        // only while item_carrer_c derives from item_carrer.
        auto& k = static_cast<item_carrer&>(s.w.create(s.w.kinds().find(c.kind), 100, s.top() + 20));
        const Ref<> alive(&k);
        EXPECT_EQ(k.hp, 25);
        EXPECT_EQ(k.locks, 5);
        // A carrier must be active before running out of hit points destroys it; this frame brings
        // it into play.
        s.frame();
        ASSERT_EQ(k.damage, damage_state::active);
        const Ref<> shadow = k.ins_s;
        k.hp = 0;
        // Saved now because k is gone after the next frame. The drop is compared within 1.5
        // pixels, since things may move during that frame.
        const double x = k.x, y = k.y;
        s.frame();
        EXPECT_FALSE(alive) << "removed at once";
        EXPECT_FALSE(shadow);
        ASSERT_EQ(s.count(c.drop), 1);
        const Entity* d = s.w.first(Selector{s.w.kinds().find(c.drop), group_none});
        EXPECT_NEAR(d->x, x, 1.5);
        EXPECT_NEAR(d->y, y, 1.5);
        if (std::string(c.drop) == "item_l") {
            EXPECT_EQ(d->status, item::popped_out);
        }
        EXPECT_EQ(s.combo(), 1);
        // 25 hit points at 10 each are 250, and the first combo kill raises that by a tenth to
        // 275.
        EXPECT_DOUBLE_EQ(s.g().score, 25 * 10 * 1.1) << "its hit points, through the combo";
        EXPECT_EQ(s.count("shake"), 1);
        EXPECT_EQ(s.count("bom"), 1);
    }

    // Scrolling in, it spends shots without harm and cannot die.
    ItemWorld s;
    item_carrer& k = s.make<item_carrer>(120, s.top() - 40);
    const Ref<> alive(&k);
    // Zero hit points before the carrier is active: it must neither die nor release its item,
    // though the shot is used up.
    k.hp = 0;
    s.make<shot>(120, k.y);
    s.frame();
    EXPECT_TRUE(alive);
    EXPECT_FALSE(s.w.exists<shot>());
    EXPECT_EQ(s.w.count<item_l>(), 0);
}

TEST(Carrier, RemovedPastItsCullingBounds) {
    struct Case {
        double x, y;
        bool removed;
    };
    // Neighbouring positions one pixel apart pin each bound: 8036 is removed and 8035 stays. The
    // bound itself counts as outside.
    const Case cases[] = {
        {120, 8036, true}, {120, 8035, false},  // room bottom + 36
        {276, 7800, true}, {275, 7800, false},  // field width + 36
        {-36, 7800, true}, {-35, 7800, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
        ItemWorld s;
        item_carrer& k = s.make<item_carrer>(120, 7800);
        const Ref<> alive(&k);
        s.frame();
        ASSERT_EQ(k.status, item_carrer::flying);
        // Moved only once it is flying, so that the culling of the flight state is what gets
        // tested.
        k.x = c.x;
        k.y = c.y;
        s.frame();
        EXPECT_EQ(!alive, c.removed);
    }
}

TEST(CarrierManager, MarkerThenCarrierAndEndsWithIt) {
    ItemWorld s;
    s.g().scroll_speed = 2;
    // The line lies at top - 64, so 36 pixels at 2 per frame take 18 frames, and the marker
    // appears on the one after.
    item_carrer_Mgr& m = s.make<item_carrer_Mgr>(120, s.top() - 100);
    const Ref<> mgr(&m);
    // Frames count from 1 after the first step, so 0 can mean not seen yet.
    int marker_frame = 0, carrier_frame = 0;
    for (int i = 0; i < 100 && !carrier_frame; ++i) {
        s.frame();
        if (!marker_frame && s.w.exists<target_marker>()) {
            marker_frame = int(s.w.frame());
            const target_marker* t = s.w.first<target_marker>();
            EXPECT_EQ(t->x, 120);
            EXPECT_EQ(t->y, s.top() + 52) << "kept inside the view";
        }
        if (s.w.exists<item_carrer>()) carrier_frame = int(s.w.frame());
    }
    EXPECT_EQ(marker_frame, 19) << "36 pixels down to its line at 2 per frame";
    EXPECT_EQ(carrier_frame, marker_frame + 29);
    const item_carrer* k = s.w.first<item_carrer>();
    EXPECT_EQ(k->x, 120);
    EXPECT_EQ(k->y, s.top() - 64);
    EXPECT_EQ(m.y, s.top() - 64) << "stopped on its line";
    s.w.remove(*s.w.first<item_carrer>());
    s.frame();
    EXPECT_FALSE(mgr) << "its carrier gone, it ends at once";

    // A carrier that lingers lets the manager end 5 seconds after its release.
    ItemWorld l;
    // Already on its line, so no travel time comes before the marker.
    const Ref<> lingering(&l.make<item_carrer_c_Mgr>(120, l.top() - 64));
    int frames = 0;
    for (int i = 0; i < 60 && !l.w.exists<item_carrer_c>(); ++i) l.frame();
    ASSERT_TRUE(l.w.exists<item_carrer_c>());
    while (lingering && frames < 400) {
        // Put back before every frame; otherwise it would scroll in and its removal could end the
        // manager before the waiting time does.
        l.w.first<item_carrer_c>()->y = l.top() - 64;  // held above the view
        l.frame();
        ++frames;
    }
    // Counting starts after the frame that released the carrier, hence 300 - 1.
    EXPECT_EQ(frames, 299) << "300 frames of waiting, the frame of the release included";
    EXPECT_TRUE(l.w.exists<item_carrer_c>());
}

// --- Blocks -----------------------------------------------------------------------------------------

TEST(ItemBlock, ShotsPassOverItALaserTakesFive) {
    ItemWorld s;
    // With scrolling off the block stays at the coordinates used for the shot, the marker and the
    // laser.
    s.g().scroll_speed = 0;
    itemblock_l& b = s.make<itemblock_l>(120, 7800);
    EXPECT_EQ(b.damage, damage_state::armoured);
    EXPECT_EQ(b.hp, 15) << "3 locks in EASY";
    s.make<shot>(120, 7800);
    s.frame();
    EXPECT_TRUE(s.w.exists<shot>()) << "the shot flies on";
    EXPECT_EQ(b.hp, 15);
    EXPECT_EQ(s.count("collision"), 0);

    // The class keyword selects the type even where a function or variable named lock is in scope.
    // Marker and laser are linked by hand here, in place of a sight that would place and launch
    // them.
    class lock& marker = s.make<class lock>(b.x, b.y);
    marker.ins_id = &b;
    hlaser& l = s.make<hlaser>(b.x - 4, b.y + 120);
    l.ins_id = &b;
    l.ins_lock = &marker;
    const Ref<> flying(&l);
    for (int i = 0; i < 150 && flying; ++i) s.frame();
    EXPECT_FALSE(flying) << "arrived";
    // One laser takes 5: 15 - 5 = 10, so three locks' worth destroys the block.
    EXPECT_EQ(b.hp, 10);
}

TEST(ItemBlock, NormalBlockTakesFourLocksAndBreaksUnderTheVolley) {
    ItemWorld s;
    s.g().mode = 2;
    s.g().scroll_speed = 0;
    // With 12 locks to spend, it is the block's own limit of four that ends the locking.
    s.g().laser_level = 12;
    itemblock_l& b = s.make<itemblock_l>(120, 7800);
    lockon& sight = s.make<lockon>(120, 7800);
    sight.x1 = 120;
    sight.y1 = 7880;
    s.hold(vk::space);
    for (int i = 0; i < 60 && sight.status != lockon::launching; ++i) s.frame();
    EXPECT_EQ(s.g().lock_cnt, 4);
    EXPECT_EQ(sight.status, lockon::launching) << "launches the moment the fourth lock is placed";
    // Released only after the checks above: the key was still down, so the fourth lock and not
    // letting go started the launch.
    s.let_go(vk::space);
    for (int i = 0; i < 200 && b.damage != damage_state::wreck; ++i) s.frame();
    ASSERT_EQ(b.damage, damage_state::wreck);
    EXPECT_EQ(b.subImage, 2) << "broken open";
    EXPECT_EQ(s.w.count<item_l>(), 1);
    EXPECT_EQ(s.w.first<item_l>()->status, item::popped_out);
    EXPECT_EQ(s.count("bomMgr"), 1);
    EXPECT_EQ(s.count("shake"), 1);
    EXPECT_EQ(s.combo(), 1);
    EXPECT_EQ(s.g().score, 0) << "a block pays nothing";

    // The broken shell scrolls on, keeps its picture and goes below the room.
    s.g().scroll_speed = 1;
    const Ref<> shadow = b.ins_s;
    const double y = b.y;
    s.frames(30);
    // One pixel per frame for 30 frames: a wreck moves with the ground.
    EXPECT_EQ(b.y, y + 30);
    EXPECT_EQ(b.subImage, 2);
    const Ref<> alive(&b);
    // Exactly at the bound it survives the frame and scrolls to bottom + 11; the next frame finds
    // it past the bound and removes it with its shadow.
    b.y = s.bottom() + 10;
    s.frame();
    EXPECT_TRUE(alive);
    s.frame();
    EXPECT_FALSE(alive);
    EXPECT_FALSE(shadow);
}

TEST(ItemBlock, CrystalBlockBurstsAndThePlainBlockHoldsNothing) {
    for (const char* kind : {"itemblock_c", "itemblock"}) {
        SCOPED_TRACE(kind);
        ItemWorld s;
        // Both kinds are handled through itemblock, which the cast requires them to be or to
        // derive from.
        auto& b = static_cast<itemblock&>(s.w.create(s.w.kinds().find(kind), 120, 7700));
        s.frame();
        // Emptied by hand, so the break is tested without locks or lasers; the next frame turns
        // the block into a wreck and releases what it holds.
        b.hp = 0;
        s.frame();
        EXPECT_EQ(b.damage, damage_state::wreck);
        EXPECT_EQ(s.w.count<coin_random>(), std::string(kind) == "itemblock_c" ? 1 : 0);
        EXPECT_EQ(s.w.count<item_l>(), 0);
    }
}

}  // namespace
}  // namespace sw::game
