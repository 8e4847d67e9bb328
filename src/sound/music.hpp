// The music: tracks written as note data in source (tracks_*.cpp), compiled once into timed
// note events, and played by a small real-time synthesiser inside the mixer.
//
// A track is a list of sections played in a fixed order; the order loops back to a chosen
// section. Each section gives its bars, its chords (one token a bar, "_" splits a bar), a lead
// line in a small note language, and how the accompaniment treats the chords (bass figure,
// arpeggio figure, sustained pad) plus one drum pattern a bar.
//
// Lead language: tokens split by spaces. A note is a letter a-g, an optional # or b, an
// optional octave digit (sticky; octave 4 holds middle C) and an optional ":" length (sticky):
// 1 2 4 8 16 32 for whole to 32nd notes, 3 6 12 24 for triplets, a trailing "." dots it and
// "+" adds lengths (":2+8"). "r" is a rest. "|" marks a bar line and is checked.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "sound/dsp.hpp"

namespace sw::sound {

inline constexpr int kTicksPerWhole = 192;  // 48 ticks a beat: 16ths, 32nds and triplets land on ticks

struct Instrument {
    Wave w1 = Wave::Saw, w2 = Wave::Saw;
    float mix2 = 0.f;      // level of the second oscillator
    float detune = 0.f;    // cents, second oscillator
    float semis2 = 0.f;    // interval of the second oscillator
    float noise = 0.f;     // breath / grit
    float a = 0.005f, d = 0.2f, s = 0.7f, r = 0.12f;
    float cutoff = 3000.f;  // Hz at middle C before the envelope
    float keytrack = 0.5f;  // 1: the cutoff follows the pitch fully
    float env_oct = 1.5f;   // filter envelope depth in octaves
    float fdecay = 0.2f;    // filter envelope decay (to 60 dB), seconds
    float res = 0.8f;       // filter Q
    float vib_cents = 0.f, vib_hz = 5.5f, vib_delay = 0.3f;
    float glide = 0.f;        // seconds; only for poly == 1
    float fm_ratio = 0.f;     // > 0: two-operator FM (sine carrier) instead of oscillators
    float fm_index = 0.f, fm_decay = 0.5f;
    float volume = 0.2f;
    float pan = 0.f;          // -1 left .. 1 right
    // Notes in turn sit this far left and right of pan: the notes of a chord or an arpeggio
    // land on both sides, which is what makes a pad or a run sound wide. 0: every note at pan.
    float spread = 0.f;
    float send = 0.f;         // echo send
    float gate = 0.9f;        // share of the written length the key is held
    int poly = 4;
    int center = 67;          // register for parts built from chords (arpeggio, pad, bass)
};

struct DrumKit {
    float kick_hz = 50.f, kick_punch = 170.f, kick_decay = 0.38f, kick_level = 1.f;
    float snare_hz = 185.f, snare_decay = 0.18f, snare_tone = 0.45f, snare_level = 0.75f;
    float snare_cut = 3500.f;
    float hat_decay = 0.045f, hat_level = 0.22f, open_decay = 0.28f;
    float tom_hz = 150.f, tom_level = 0.7f;
    float crash_level = 0.28f, clap_level = 0.6f;
    float volume = 1.f;
};

enum class Bass : uint8_t { None, Root8, Octave8, Pulse16, Gallop, Sync, Walk, Long, Offbeat, Drive };
enum class Arp : uint8_t { None, Up16, UpDown16, Up8, Broken8, Tri12, Stab, Off8, Down16, Bell4 };

struct Section {
    std::string name{};
    int bars = 4;
    std::string chords{};
    std::string lead{};         // empty: no lead
    std::string counter{};      // a written second line; empty: see harm
    int harm = 0;               // > 0: the second voice doubles the lead this many scale steps below
    Bass bass = Bass::Root8;
    Arp arp = Arp::None;
    bool pad = false;
    std::string drums{};        // one pattern name a bar ("name*n" repeats; "-" a silent bar)
    int lead_shift = 0;         // semitones for the lead and its second voice only
    int transpose = 0;          // semitones for the whole section
    float level = 1.f;          // loudness of every part in the section: the loop's dynamics
};

struct DrumPattern {
    const char* name;
    // Lanes split by spaces, "k:x...x..." : k kick, s snare, h closed hat, o open hat, c crash,
    // t high tom, m low tom, p clap, r rim. Each lane divides the bar evenly by its length.
    // x hit, X accent, g ghost, . nothing.
    const char* lanes;
};

struct Track {
    const char* name = "";
    int bpm = 120;
    int key = 0;                         // pitch class of the tonic as written, 0 = C
    int transpose = 0;                   // semitones the whole track sounds above its writing
    std::array<int, 7> scale{0, 2, 3, 5, 7, 8, 10};  // for the harmony voice
    Instrument lead, second, arp, bass, pad;
    DrumKit kit;
    std::vector<DrumPattern> patterns;
    std::vector<Section> sections;
    std::string order{};                 // section names in playing order
    int loop_from = 0;                   // index into order where the loop returns
    float echo_beats = 0.75f, echo_feedback = 0.35f, echo_level = 0.5f;
    float gain = 1.f;
};

// The channels of a compiled song.
enum Channel : uint8_t { kLead, kSecond, kArp, kBass, kPad, kDrums, kChannels };
enum Drum : uint8_t { kKick, kSnare, kHat, kOpenHat, kCrash, kTomHi, kTomLo, kClap, kRim, kDrumKinds };

struct NoteEvent {
    int64_t start = 0;  // sample in the song
    int32_t length = 0;  // samples the key is held
    int16_t note = 0;    // MIDI note, or the drum kind
    uint8_t channel = 0;
    uint8_t velocity = 100;
    float gain = 1.f;    // the section's level
};

struct Song {
    std::string name{};
    Track track;
    std::vector<NoteEvent> events;   // ordered by start
    int64_t loop_start = 0;          // sample where the loop returns
    size_t loop_event = 0;           // first event at or after loop_start
    int64_t end = 0;                 // sample where the order ends
    int bars = 0;
    int echo_samples = 1;
    std::array<int, kChannels> notes_per_channel{};
};

// Compiles a track; errors (bad tokens, lines that do not fill their bars) go to `error`.
Song compile_track(const Track& track, std::string* error);

// Every track, compiled once on first use.
const std::vector<Song>& songs();
const Song* find_song(std::string_view name);

// The tracks as written (tracks_*.cpp).
std::vector<Track> stage_tracks();
std::vector<Track> other_tracks();

// Plays one song. Owned by the mixer, which keeps a few of these made in advance: start()
// and render() never allocate.
class MusicPlayer {
public:
    MusicPlayer();
    ~MusicPlayer();
    MusicPlayer(const MusicPlayer&) = delete;
    MusicPlayer& operator=(const MusicPlayer&) = delete;

    void start(const Song* song, bool loop);
    // Adds n stereo frames (at most kBlock) into l and r. False once the song and its tail
    // are over (never, while looping).
    bool render(float* l, float* r, int n);
    // Moves n frames (at most kBlock) through the song in silence, as render() would move
    // through it, without making a sound: the notes due start and end unheard and the echo is
    // emptied, so a track whose bus is turned down to nothing costs nothing and is still where
    // it would be, and ends when it would. Same result as render().
    bool skip(int n);
    int64_t position() const { return pos_; }
    int active_voices() const;

    static constexpr int kBlock = 64;

private:
    bool advance(float* l, float* r, int n);
    struct Impl;
    std::unique_ptr<Impl> impl_;
    int64_t pos_ = 0;
};

}  // namespace sw::sound
