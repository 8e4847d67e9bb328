// The defeat sequence with its options: each option leaves exactly its part of the sweep
// standing, steps left out or skipped at the start are not taken, the extra removal comes
// right after the wreck frame, and the wreck takes the colour asked for.
#include <gtest/gtest.h>

#include "../enemies/enemy_sandbox.hpp"
#include "game/bosses/boss_helpers.hpp"
#include "game/bosses/ground_boss.hpp"
#include "game/enemies/bullets.hpp"
#include "game/hud/items.hpp"
#include "game/player/lockon.hpp"

namespace sw::game {
namespace {

// Each row gets a fresh sandbox holding a boss, a bystander, one bullet, one missile, one laser
// and a lock marker. One call to run_defeat follows, and what is left is compared with the row.
// The last row combines a late start with a mask of left-out steps, so only the score column stays
// true.
TEST(DefeatOptions, EachOptionLeavesItsPartOfTheFieldStanding) {
    using namespace defeat_step;
    struct Case {
        const char* name;
        DefeatOptions options;
        // Each flag is true when the step did its work, so a kept laser reads as lasers_gone =
        // false.
        bool hp_zeroed, bystander_down, bullets_gone, missiles_gone, lasers_gone, marker_gone, paid, wreck_state;
    };
    const Case cases[] = {
        {"the whole sequence", {}, true, true, true, true, true, true, true, true},
        {"lasers fly on", {.keep_hlaser = true}, true, true, true, true, false, true, true, true},
        {"missiles fly on", {.keep_bullet_m = true}, true, true, true, false, true, true, true, true},
        {"the field left alone", {.left_out = step_bit(enemies_down)}, true, false, true, true, true, true, true, true},
        {"from the shake on", {.from_step = shake}, false, true, true, true, true, true, true, true},
        // A battleship: shake, wreck frame, crystals and score only.
        {"a ship of the pair",
         {.from_step = shake,
          .left_out = step_bit(unlock) | step_bit(enemies_down) | step_bit(sweep) | step_bit(wreck_state)},
         false, false, false, false, false, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EnemySandbox s;
        zanac_boss_sub& b = s.make<zanac_boss_sub>(120, s.top() + 100);
        // The hit points start above zero, so finding 0 afterwards proves that the zeroing step
        // ran. Rows starting from the shake come in after that step and keep the 7.
        b.hp = 7;
        enemy& bystander = s.make<enemy>(40, s.top() + 200);
        s.make<bullet4>(60, s.top() + 300);
        s.make<bullet_m>(80, s.top() + 300);
        s.make<hlaser>(100, s.bottom() - 40);
        s.make<class lock>(b.x, b.y).ins_id = &b;
        const double score = s.g().score;
        run_defeat(s.w, b, c.options);
        EXPECT_EQ(b.hp == 0, c.hp_zeroed);
        EXPECT_EQ(bystander.status == enemy::wreck_phase, c.bystander_down);
        EXPECT_EQ(!s.w.exists<bullet4>(), c.bullets_gone);
        EXPECT_EQ(!s.w.exists<bullet_m>(), c.missiles_gone);
        EXPECT_EQ(!s.w.exists<hlaser>(), c.lasers_gone);
        EXPECT_EQ(!s.w.exists<class lock>(), c.marker_gone);
        EXPECT_EQ(s.g().score > score, c.paid);
        EXPECT_EQ(b.damage == 9 && b.status == boss::defeated_phase, c.wreck_state);
        // Crystals and the default grey have no column because no row leaves them out.
        EXPECT_TRUE(s.w.exists<coin_random>());
        EXPECT_EQ(b.color, colors::dark_grey);
    }
}

TEST(DefeatOptions, TheExtraRemovalFollowsTheWreckFrameInItsColour) {
    EnemySandbox s;
    zanac_boss_sub& b = s.make<zanac_boss_sub>(120, s.top() + 100);
    // Both start at values the expectations reject. If the callback were not called, -1 and true
    // would fail the test instead of passing unnoticed.
    double frame_seen = -1;
    bool coins_before = true;
    run_defeat(s.w, b,
               {.defeated_frame = 3,
                .defeated_phase = 12,
                .wreck_color = colors::black,
                .also_remove = [&](World& w) {
                    // The callback samples the boss in the middle of run_defeat. Checking after
                    // the call could not tell whether the frame was set before or after the
                    // removal.
                    frame_seen = b.subImage;
                    coins_before = w.exists<coin_random>();
                }});
    EXPECT_EQ(frame_seen, 3) << "the wreck frame is already shown";
    EXPECT_FALSE(coins_before) << "and the crystals come after";
    EXPECT_EQ(b.color, colors::black);
    EXPECT_EQ(b.status, 12);
}

}  // namespace
}  // namespace sw::game
