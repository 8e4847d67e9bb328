// The four sound channels and the routines on all of them.
#include <gtest/gtest.h>

#include "game/frame/room_ids.hpp"
#include "game/frame/sound_channels.hpp"
#include "support/game_fixture.hpp"

namespace sw::game {
namespace {

// Joins the test framework's fixture with the game's own, so the tests reach w, g() and audio
// directly.
struct Channels : ::testing::Test, test::GameFixture {
    // A play room with its caravan run taken away: only the channels are under test.
    void SetUp() override {
        w.start(room::calavan);
        w.remove_everything();
        // stage_sound() picks its track by this flag; left at 1, it would give the caravan music
        // whatever the area.
        g().calavan = 0;
    }
    SoundState state(SoundHandle h) const { return audio.state(h); }
};

TEST_F(Channels, HitsAndExplosionsCutThePreviousOneOff) {
    play_hit(w, "snd_collision");
    // Copied before the second hit, which puts its own handle into the same field; the first sound
    // could not be asked about afterwards.
    const SoundHandle first = g().sound_hit;
    play_hit(w, "snd_collision");
    EXPECT_EQ(state(first), SoundState::Stopped);
    EXPECT_EQ(state(g().sound_hit), SoundState::Playing);
    EXPECT_EQ(audio.playing("snd_collision"), 1);
    play_bom(w, "snd_bom");
    play_bom(w, "snd_bom");
    EXPECT_EQ(audio.playing("snd_bom"), 1);
    EXPECT_EQ(audio.playing("snd_collision"), 1) << "the channels are independent";
}

TEST_F(Channels, AlertsOverwriteWithoutStopping) {
    play_alert(w, "snd_warning", 1000);
    const SoundHandle warning = g().sound_alert;
    // The newer alert takes over the channel's handle even with the lower number, 500 against
    // 1000, and the older one plays on without a channel.
    play_alert(w, "snd_1up", 500);
    EXPECT_EQ(state(warning), SoundState::Playing) << "both alerts are heard";
    EXPECT_EQ(audio.asset(g().sound_alert), "snd_1up");
}

TEST_F(Channels, PauseResumeAndStopActOnAllFourAndOnNothingElse) {
    pause_sound(w);  // before anything was started: nothing happens
    resume_sound(w);
    stop_sound(w);
    play_music(w, "snd_music_stage01", true);
    play_alert(w, "snd_1up", 500);
    play_hit(w, "snd_collision");
    play_bom(w, "snd_bom");
    // Started beside the four channels as a control: it must still be playing after pause_sound().
    play_sound(w, "snd_shot", 10);
    pause_sound(w);
    for (SoundHandle h : {g().sound, g().sound_alert, g().sound_hit, g().sound_bom})
        EXPECT_EQ(state(h), SoundState::Paused);
    EXPECT_EQ(audio.playing("snd_shot"), 1) << "sounds on no channel are never paused";
    // The handles are the same ones as before the pause, so the sounds themselves go on and are
    // not started anew.
    resume_sound(w);
    for (SoundHandle h : {g().sound, g().sound_alert, g().sound_hit, g().sound_bom})
        EXPECT_EQ(state(h), SoundState::Playing);
    stop_sound(w);
    for (SoundHandle h : {g().sound, g().sound_alert, g().sound_hit, g().sound_bom})
        EXPECT_EQ(state(h), SoundState::Stopped);
}

TEST_F(Channels, AreaMusicByRunKind) {
    stage_sound(w, 3);
    EXPECT_EQ(audio.asset(g().sound), "snd_music_stage03");
    EXPECT_TRUE(audio.voice(g().sound)->loop);
    EXPECT_EQ(audio.voice(g().sound)->priority, 1000);
    // The same area number again, so the flag alone accounts for the change from snd_music_stage03
    // to snd_music_calavan.
    g().calavan = 1;
    stage_sound(w, 3);
    EXPECT_EQ(audio.asset(g().sound), "snd_music_calavan");
}

}  // namespace
}  // namespace sw::game
