// The real-time player: a small polyphonic synth, a drum kit and a ping-pong echo that play
// a compiled song inside the mixer, a block at a time, without allocating.
#include "sound/music.hpp"

#include <algorithm>

namespace sw::sound {

namespace {

// The dry band's side (left minus right) is raised by this much (+3.5 dB) on the way out, so
// the spread notes, the second voice and the drums' pans read wider; the centre (lead, bass,
// kick, snare) is untouched. Kept low enough that no note panned as far as the presets go
// turns over into the far speaker.
constexpr float kWidth = 1.5f;

// One slot of the shared voice pool. A slot belongs to whichever channel last triggered it, and
// its instrument is looked up through channel on every block rather than stored here.
struct SynthVoice {
    bool on = false;
    uint8_t channel = 0;
    int note = 60;
    // In Hz. freq moves towards target while a glide runs and equals it otherwise.
    float freq = 440, target = 440;
    float ratio2 = 1;
    float p1 = 0, p2 = 0, pm = 0;
    Adsr env;
    // Filter envelope: set to 1 by each trigger, then decays towards 0 and scales the instrument's
    // env_oct.
    float fenv = 0;
    float fm_idx = 0;
    float amp = 0;
    float gl = 1, gr = 1;
    // Samples until the key is released; 0 once the release has happened.
    int32_t gate_left = 0;
    uint32_t age = 0;
    // Samples since the last trigger that was not legato; the vibrato delay is measured from it.
    int64_t t = 0;
    float vib_phase = 0;
    Svf filter;
    Noise noise;
};

// One drum hit, made of two layers that fade separately: a sine falling from f to fe, and filtered
// noise. The slot is freed when both are below 1e-5 and no bursts are pending.
struct DrumVoice {
    bool on = false;
    uint8_t kind = 0;
    float f = 0, fe = 0, sweep = 0;
    float phase = 0;
    float tone = 0, tone_coef = 0;
    // nz is the running noise level; nz0 keeps its starting value so that a clap can jump back to
    // it.
    float nz = 0, nz0 = 0, nz_coef = 0;
    int filter_mode = 0;  // 0 low, 1 band, 2 high
    int bursts = 0;
    int32_t t = 0;
    uint32_t age = 0;
    float gl = 1, gr = 1;
    Svf filter;
    Noise noise;
};

// Low-passes up to four buffers at once, each through its own filter. One filter is a chain
// from sample to sample; four independent chains keep the CPU busy while each waits.
void svf_lp4(Svf* const* f, float* const* buf, int count, int n) {
    float ic1[4] = {}, ic2[4] = {}, a1[4] = {}, a2[4] = {}, a3[4] = {};
    float spare[MusicPlayer::kBlock] = {};
    float* b[4];
    for (int l = 0; l < 4; ++l) {
        // Unused lanes share the spare buffer. Their coefficients and state are zero, so they only
        // write zeros there; n must not exceed kBlock, the size of spare.
        b[l] = l < count ? buf[l] : spare;
        if (l < count) ic1[l] = f[l]->ic1, ic2[l] = f[l]->ic2, a1[l] = f[l]->a1, a2[l] = f[l]->a2, a3[l] = f[l]->a3;
    }
    for (int i = 0; i < n; ++i)
        for (int l = 0; l < 4; ++l) {
            const float v3 = b[l][i] - ic2[l];
            const float v1 = a1[l] * ic1[l] + a2[l] * v3;
            const float v2 = ic2[l] + a2[l] * ic1[l] + a3[l] * v3;
            ic1[l] = 2.f * v1 - ic1[l];
            ic2[l] = 2.f * v2 - ic2[l];
            b[l][i] = v2;
        }
    // Only the two integrator states change while filtering, so the coefficients are not copied
    // back.
    for (int l = 0; l < count; ++l) f[l]->ic1 = ic1[l], f[l]->ic2 = ic2[l];
}

}  // namespace

// All playing state except the position. The voice pools are fixed arrays and the echo vectors get
// their size in the constructor, so playing needs no allocation.
struct MusicPlayer::Impl {
    const Song* song = nullptr;
    bool loop = false;
    // Index of the first event not yet triggered; it must move together with pos_, also at the
    // loop jump.
    size_t next = 0;
    bool tail = false;
    int64_t tail_left = 0;
    // Counter stamped on synth and drum voices alike; a smaller stamp means an older note.
    uint32_t age = 0;
    static constexpr int kMaxVoices = 28;
    std::array<SynthVoice, kMaxVoices> v;
    // One row per sounding voice, packed from row 0: vbuf[k] belongs to order[k], not to v[k].
    float vbuf[kMaxVoices][kBlock];
    SynthVoice* order[kMaxVoices];
    std::array<DrumVoice, 10> d;
    // Index in v of the last voice each channel triggered, -1 before its first note. The slot may
    // since have gone to another channel, so trigger() checks its owner before reusing it.
    std::array<int, kChannels> mono{};
    // Notes started per channel; the lowest bit picks the side a spread note goes to.
    std::array<uint32_t, kChannels> count{};
    std::vector<float> echo_l, echo_r;
    int echo_len = 1, echo_idx = 0;
    float echo_lp_l = 0, echo_lp_r = 0;
    bool hushed = false;  // skipped since the last render: nothing sounds, the echo is empty
    // The block's dry left and right buses, and the mono echo send.
    float bl[kBlock], br[kBlock], bs[kBlock];

    const Instrument& inst(int ch) const {
        const Track& s = song->track;
        switch (ch) {
            case kLead: return s.lead;
            case kSecond: return s.second;
            case kArp: return s.arp;
            case kBass: return s.bass;
            default: return s.pad;
        }
    }

    // Picks a voice in a fixed order: the channel's own voice if it is monophonic, the channel's
    // oldest voice if it is at its poly limit, a free slot, the quietest releasing voice, and
    // finally the oldest of all.
    void trigger(const NoteEvent& e) {
        if (e.channel == kDrums) return drum(e);
        const Instrument& in = inst(e.channel);
        SynthVoice* sv = nullptr;
        bool legato = false;
        if (in.poly <= 1 && mono[e.channel] >= 0 && v[mono[e.channel]].on && v[mono[e.channel]].channel == e.channel) {
            sv = &v[mono[e.channel]];
            // A legato note keeps its current pitch and vibrato time, so it slides on from the
            // last note. The amplitude and filter envelopes are still started again.
            legato = in.glide > 0;
        }
        if (!sv) {
            int used = 0;
            SynthVoice* oldest_same = nullptr;
            for (auto& x : v)
                if (x.on && x.channel == e.channel) {
                    ++used;
                    if (!oldest_same || x.age < oldest_same->age) oldest_same = &x;
                }
            // Voices still in release count too, since they stay on until their envelope ends.
            // With poly 4, a fifth note takes over the oldest of the four.
            if (used >= std::max(in.poly, 1)) sv = oldest_same;
        }
        if (!sv)
            for (auto& x : v)
                if (!x.on) {
                    sv = &x;
                    break;
                }
        if (!sv) {  // every voice busy: take the quietest released one, else the oldest
            for (auto& x : v)
                if (x.env.stage == Adsr::Release && (!sv || x.env.level < sv->env.level)) sv = &x;
            if (!sv)
                for (auto& x : v)
                    if (!sv || x.age < sv->age) sv = &x;
        }
        // Must be read before on is set. A voice taken over while sounding keeps its phases and
        // filter state, because resetting them mid-sound would put a step in the waveform.
        const bool fresh = !sv->on;
        sv->on = true;
        sv->channel = e.channel;
        sv->note = e.note;
        sv->target = midi_hz(static_cast<float>(e.note));
        if (!legato) sv->freq = sv->target;
        // 1200 cents make an octave: semis2 = 12 with no detune gives a ratio of 2.
        sv->ratio2 = std::exp2((in.semis2 * 100.f + in.detune) / 1200.f);
        if (fresh) {
            sv->p1 = 0;
            sv->p2 = 0.37f;  // a fixed offset so stacked oscillators don't start phase-locked
            sv->pm = 0;
            sv->filter.reset();
            sv->noise = Noise(0x1234567u + e.note * 7919u);
        }
        sv->env.setup(in.a, in.d, in.s, in.r);
        sv->env.gate_on();
        if (!legato) sv->t = 0;
        sv->fenv = 1.f;
        sv->fm_idx = in.fm_index;
        const float vel = e.velocity / 127.f;
        // Velocity 127 gives the full volume and velocity 0 still 35% of it; 100 gives about 0.86.
        sv->amp = in.volume * (0.35f + 0.65f * vel) * e.gain;
        // Even counts go right and odd ones left. With pan 0 and spread 0.4 the first note sits at
        // 0.4, giving gl 0.6 and gr 1, and the second mirrors it.
        const float pan = std::clamp(in.pan + ((count[e.channel] & 1) ? -in.spread : in.spread), -1.f, 1.f);
        // A balance control: the centre leaves both sides at 1, and moving away only turns down
        // the far side.
        sv->gl = std::min(1.f, 1.f - pan);
        sv->gr = std::min(1.f, 1.f + pan);
        sv->gate_left = e.length;
        sv->age = ++age;
        count[e.channel]++;
        mono[e.channel] = static_cast<int>(sv - v.data());
    }

    // Each hit takes a slot of its own, so hits overlap and ring out; the oldest is cut only when
    // all slots are busy.
    void drum(const NoteEvent& e) {
        const DrumKit& k = song->track.kit;
        DrumVoice* dv = nullptr;
        for (auto& x : d)
            if (!x.on) {
                dv = &x;
                break;
            }
        if (!dv)
            for (auto& x : d)
                if (!dv || x.age < dv->age) dv = &x;
        *dv = DrumVoice{};
        dv->on = true;
        dv->kind = static_cast<uint8_t>(e.note);
        dv->age = ++age;
        // The age in the seed gives repeated hits of the same drum different noise.
        dv->noise = Noise(0xC0FFEEu + static_cast<uint32_t>(e.note) * 104729u + age * 13u);
        const float vel = e.velocity / 127.f * k.volume * e.gain;
        auto tone = [&](float f0, float f1, float sweep_s, float decay_s, float level) {
            dv->f = f0;
            dv->fe = f1;
            // sweep_s is a time constant: after it, 37% of the pitch gap is left. The default
            // kick, 170 to 50 Hz over 0.028 s, has fallen to about 94 Hz by then.
            dv->sweep = std::exp(-1.f / (sweep_s * kRate));
            dv->tone = level * vel;
            dv->tone_coef = decay_coef(decay_s);
        };
        auto noise = [&](int mode, float hz, float q, float decay_s, float level) {
            dv->filter_mode = mode;
            dv->filter.set(hz, q);
            dv->nz = dv->nz0 = level * vel;
            dv->nz_coef = decay_coef(decay_s);
        };
        float pan = 0;
        switch (e.note) {
            case kKick:
                tone(k.kick_punch, k.kick_hz, 0.028f, k.kick_decay, 1.1f * k.kick_level);
                noise(2, 1800.f, 0.7f, 0.012f, 0.35f * k.kick_level);
                break;
            case kSnare:
                tone(k.snare_hz * 1.25f, k.snare_hz, 0.02f, 0.12f, k.snare_tone * k.snare_level);
                // More tone means less noise: at snare_tone 0.45 the noise gets a share of 0.775,
                // which times the level 0.75 is about 0.58.
                noise(1, k.snare_cut, 0.6f, k.snare_decay, (1.f - 0.5f * k.snare_tone) * k.snare_level);
                break;
            case kHat:
                noise(2, 7500.f, 0.8f, k.hat_decay, k.hat_level);
                pan = 0.45f;
                break;
            case kOpenHat:
                noise(2, 6500.f, 0.8f, k.open_decay, k.hat_level * 0.9f);
                pan = 0.45f;
                break;
            case kCrash:
                noise(2, 4200.f, 0.6f, 1.8f, k.crash_level);
                pan = -0.45f;
                break;
            case kTomHi:
                tone(k.tom_hz * 1.6f, k.tom_hz * 1.25f, 0.06f, 0.35f, k.tom_level);
                noise(0, 2500.f, 0.7f, 0.05f, 0.15f * k.tom_level);
                pan = -0.5f;
                break;
            case kTomLo:
                tone(k.tom_hz * 1.1f, k.tom_hz * 0.8f, 0.07f, 0.45f, k.tom_level);
                noise(0, 2000.f, 0.7f, 0.05f, 0.15f * k.tom_level);
                pan = 0.5f;
                break;
            case kClap:
                noise(1, 1300.f, 1.1f, 0.16f, k.clap_level);
                // Two restarts after the first slap, at samples 420 and 840 in render_drum().
                dv->bursts = 2;
                break;
            case kRim:
                tone(820.f, 800.f, 0.01f, 0.035f, 0.5f);
                noise(1, 3200.f, 1.5f, 0.015f, 0.4f);
                pan = -0.3f;
                break;
            // An unknown kind gives the slot back at once.
            default: dv->on = false; return;
        }
        dv->gl = std::min(1.f, 1.f - pan);
        dv->gr = std::min(1.f, 1.f + pan);
    }

    // Pitch, filter tuning and oscillators of one voice into osc; true when it is filtered.
    bool voice_osc(SynthVoice& sv, float* osc, int n) {
        // Pitch, vibrato and cutoff are worked out once per call and held for its n samples; only
        // the oscillators and the FM index move sample by sample.
        const Instrument& in = inst(sv.channel);
        if (in.glide > 0 && sv.freq != sv.target) {
            // The gap shrinks exponentially with a time constant of 0.35 times glide, so about 6%
            // of it is left after glide seconds. Using n in the exponent keeps the speed the same
            // however the block is split.
            float g = std::exp(-static_cast<float>(n) / (in.glide * 0.35f * kRate));
            sv.freq = sv.target + (sv.freq - sv.target) * g;
            if (std::fabs(sv.freq - sv.target) < 0.01f) sv.freq = sv.target;
        }
        float f = sv.freq;
        if (in.vib_cents > 0) {
            const float start = in.vib_delay * kRate;
            if (sv.t > start) {
                // After vib_delay the depth grows from nothing to full over a quarter of a second.
                float depth = std::min(1.f, (sv.t - start) / (0.25f * kRate)) * in.vib_cents;
                f *= std::exp2(depth * sin_turns(sv.vib_phase) / 1200.f);
                sv.vib_phase = wrap01(sv.vib_phase + in.vib_hz * n / kRate);
            }
        }
        // Cycles per sample, capped at 0.45 to stay below the Nyquist limit of 0.5.
        const float dt1 = std::min(f / kRate, 0.45f);
        const float dt2 = std::min(dt1 * sv.ratio2, 0.45f);
        // Dividing the volume back out leaves velocity and section level, so softer notes open the
        // filter less.
        const float vel = sv.amp / std::max(in.volume, 1e-6f);
        // In octaves around note 60. For note 72, a keytrack of 0.5 adds half an octave (x1.41); a
        // fresh envelope with env_oct 1.5 and vel 1 adds another octave and a half (x2.83).
        const float cutoff = in.cutoff * std::exp2(in.keytrack * (sv.note - 60) / 12.f + in.env_oct * sv.fenv * vel);
        const bool filtered = in.cutoff < 16000.f;  // the FM voices run unfiltered
        if (filtered) sv.filter.set(cutoff, in.res);
        // The per-sample decay raised to n, so short blocks and long ones decay at the same rate.
        sv.fenv *= std::pow(decay_coef(in.fdecay), static_cast<float>(n));
        std::fill(osc, osc + n, 0.f);
        if (in.fm_ratio > 0) {
            const float dtm = dt1 * in.fm_ratio;
            const float idx_coef = decay_coef(in.fm_decay);
            float idx = sv.fm_idx;
            for (int i = 0; i < n; ++i) {
                const float m = sin_turns(sv.pm) * idx;
                sv.pm += dtm;
                // dtm can exceed 1 with a high fm_ratio, so all whole turns are dropped here; p1
                // moves by at most 0.45 and needs only one subtraction.
                if (sv.pm >= 1.f) sv.pm -= static_cast<float>(static_cast<int>(sv.pm));
                float q = sv.p1 + m;  // within (-2, 3): the index never passes 2
                // The cast rounds towards zero, so a negative q stays negative: -1.3 becomes -0.3,
                // and the next line makes it 0.7.
                q -= static_cast<float>(static_cast<int>(q));
                if (q < 0.f) q += 1.f;
                osc[i] = sin_turns(q);
                sv.p1 += dt1;
                if (sv.p1 >= 1.f) sv.p1 -= 1.f;
                idx *= idx_coef;
            }
            sv.fm_idx = idx;
        } else {
            osc_block(in.w1, osc, n, sv.p1, dt1, 1.f, sv.noise);
            if (in.mix2 > 0) osc_block(in.w2, osc, n, sv.p2, dt2, in.mix2, sv.noise);
        }
        if (in.noise > 0) osc_block(Wave::Noise, osc, n, sv.p2, 0.f, in.noise, sv.noise);
        return filtered;
    }

    // Envelope and panning of one voice, its filtered oscillators in osc, into the bus.
    void voice_out(SynthVoice& sv, const float* osc, int n) {
        const Instrument& in = inst(sv.channel);
        float env[kBlock];
        // The key is released partway through the block, exactly where the note ends.
        if (sv.gate_left > 0 && sv.gate_left <= n) {
            // With gate_left 20 and n 64, 20 samples are played held and 44 in release.
            const int k = sv.gate_left;
            sv.env.block(env, k);
            sv.env.gate_off();
            sv.env.block(env + k, n - k);
            sv.gate_left = 0;
        } else {
            sv.env.block(env, n);
            if (sv.gate_left > 0) sv.gate_left -= n;
        }
        // The echo send is taken before panning, so a note's place does not change how much echo
        // it gets.
        const float gl = sv.amp * sv.gl, gr = sv.amp * sv.gr, send = sv.amp * in.send;
        for (int i = 0; i < n; ++i) {
            const float out = osc[i] * env[i];
            bl[i] += out * gl;
            br[i] += out * gr;
            bs[i] += out * send;
        }
        sv.t += n;
        // The slot is freed only when the envelope has run out, not at key release.
        if (!sv.env.active()) sv.on = false;
    }

    void render_drum(DrumVoice& dv, int n) {
        const float lvl = 0.5f;
        for (int i = 0; i < n; ++i) {
            float s = 0;
            if (dv.tone > 1e-5f) {
                s += dv.tone * sin_turns(dv.phase);
                dv.phase += dv.f / kRate;
                if (dv.phase >= 1.f) dv.phase -= 1.f;
                dv.f = dv.fe + (dv.f - dv.fe) * dv.sweep;
                dv.tone *= dv.tone_coef;
            }
            if (dv.nz > 1e-5f) {
                float b, h;
                float lo = dv.filter.tick(dv.noise.next(), b, h);
                s += dv.nz * (dv.filter_mode == 0 ? lo : dv.filter_mode == 1 ? b : h);
                dv.nz *= dv.nz_coef;
            }
            ++dv.t;
            // t has already been counted up, so the first sample cannot set this off.
            if (dv.bursts > 0 && dv.t % 420 == 0) {  // a clap is three quick slaps
                dv.nz = dv.nz0;
                --dv.bursts;
            }
            bl[i] += s * lvl * dv.gl;
            br[i] += s * lvl * dv.gr;
        }
        // Pending bursts keep the slot alive even if the noise has died down between slaps.
        if (dv.tone <= 1e-5f && dv.nz <= 1e-5f && dv.bursts == 0) dv.on = false;
    }

    // Adds n frames to l and r; n is at most kBlock, the size of the buses.
    void render_block(float* l, float* r, int n) {
        std::fill(bl, bl + n, 0.f);
        std::fill(br, br + n, 0.f);
        std::fill(bs, bs + n, 0.f);
        // Each voice's oscillators into its own buffer; then the filters, four voices side by
        // side so their sample-to-sample chains overlap; then envelopes into the bus.
        int count = 0;
        // Row numbers into order and vbuf of the voices that need filtering.
        int filtered[kMaxVoices];
        int nf = 0;
        for (auto& x : v)
            if (x.on) {
                float* buf = vbuf[count];
                order[count] = &x;
                if (voice_osc(x, buf, n)) filtered[nf++] = count;
                ++count;
            }
        // Ten filtered voices go through as groups of 4, 4 and 2.
        for (int k = 0; k < nf; k += 4) {
            Svf* f[4];
            float* b[4];
            const int m = std::min(4, nf - k);
            for (int j = 0; j < m; ++j) f[j] = &order[filtered[k + j]]->filter, b[j] = vbuf[filtered[k + j]];
            svf_lp4(f, b, m, n);
        }
        // Has to follow the filters: the envelope shapes the filtered sound, and this call may
        // switch the voice off.
        for (int k = 0; k < count; ++k) voice_out(*order[k], vbuf[k], n);
        for (auto& x : d)
            if (x.on) render_drum(x, n);
        const Track& s = song->track;
        const float fb = s.echo_feedback, wet = s.echo_level, g = s.gain;
        for (int i = 0; i < n; ++i) {
            // Read before the same cell is overwritten below, which makes the delay exactly
            // echo_len samples.
            float el = echo_l[echo_idx], er = echo_r[echo_idx];
            // Ping-pong: the left tap feeds the right; a gentle low-pass darkens each repeat.
            echo_lp_l += 0.45f * (bs[i] + er * fb - echo_lp_l);
            // The send enters on the left only, so the first repeat is heard left, the second
            // right, and so on, each crossing scaled by the feedback.
            echo_lp_r += 0.45f * (el * fb - echo_lp_r);
            echo_l[echo_idx] = echo_lp_l;
            echo_r[echo_idx] = echo_lp_r;
            if (++echo_idx >= echo_len) echo_idx = 0;
            // For bl 1 and br 0.55, mid is 0.775 and side 0.3375, giving 1.1125 and 0.4375. The
            // echo is added after this and is not widened.
            const float mid = 0.5f * (bl[i] + br[i]), side = kWidth * 0.5f * (bl[i] - br[i]);
            l[i] += (mid + side + el * wet) * g;
            r[i] += (mid - side + er * wet) * g;
        }
    }
};

MusicPlayer::MusicPlayer() : impl_(std::make_unique<Impl>()) {
    // kRate samples, one second, is also the upper limit start() puts on echo_len, so no song
    // needs a larger buffer.
    impl_->echo_l.assign(kRate, 0.f);
    impl_->echo_r.assign(kRate, 0.f);
}

MusicPlayer::~MusicPlayer() = default;

// Resets everything a former song left behind. A null song is accepted: advance() then returns
// false straight away.
void MusicPlayer::start(const Song* song, bool loop) {
    Impl& m = *impl_;
    m.song = song;
    m.loop = loop;
    m.next = 0;
    m.tail = false;
    m.tail_left = 0;
    m.age = 0;
    for (auto& x : m.v) x = SynthVoice{};
    for (auto& x : m.d) x = DrumVoice{};
    // -1 rather than 0, since 0 would name the first voice.
    m.mono.fill(-1);
    m.count.fill(0);
    m.echo_len = song ? std::clamp(song->echo_samples, 1, kRate) : 1;
    // Clearing echo_len samples is enough, because the echo index wraps there and never reads
    // further.
    std::fill(m.echo_l.begin(), m.echo_l.begin() + m.echo_len, 0.f);
    std::fill(m.echo_r.begin(), m.echo_r.begin() + m.echo_len, 0.f);
    m.echo_idx = 0;
    m.echo_lp_l = m.echo_lp_r = 0;
    pos_ = 0;
}

int MusicPlayer::active_voices() const {
    int n = 0;
    for (const auto& x : impl_->v) n += x.on;
    for (const auto& x : impl_->d) n += x.on;
    return n;
}

bool MusicPlayer::render(float* l, float* r, int n) {
    // Sound may now enter the voices and the echo, so the next skip() has to empty them again.
    impl_->hushed = false;
    return advance(l, r, n);
}

bool MusicPlayer::skip(int n) {
    Impl& m = *impl_;
    // The clearing is done only on the first skip after a render; later skips leave the echo
    // untouched.
    if (!m.hushed) {
        m.hushed = true;
        for (auto& x : m.v) x.on = false;
        for (auto& x : m.d) x.on = false;
        std::fill(m.echo_l.begin(), m.echo_l.begin() + m.echo_len, 0.f);
        std::fill(m.echo_r.begin(), m.echo_r.begin() + m.echo_len, 0.f);
        m.echo_idx = 0;
        m.echo_lp_l = m.echo_lp_r = 0;
    }
    return advance(nullptr, nullptr, n);
}

// Walks the song's events over n frames; with no buffers to fill, the notes they start are
// let go at once.
bool MusicPlayer::advance(float* l, float* r, int n) {
    Impl& m = *impl_;
    if (!m.song) return false;
    const auto& ev = m.song->events;
    int done = 0;
    // A larger n is cut to kBlock, so one call never moves the song further than that.
    n = std::min(n, kBlock);
    while (done < n) {
        if (!m.tail) {
            if (pos_ >= m.song->end) {
                if (m.loop) {
                    // Sounding voices are left alone, so notes and echo ring across the loop
                    // point. next has to jump along with pos_.
                    pos_ = m.song->loop_start;
                    m.next = m.song->loop_event;
                } else {
                    m.tail = true;
                    // Two and a half seconds.
                    m.tail_left = 5 * kRate / 2;  // release and echo die away
                }
            }
            while (!m.tail && m.next < ev.size() && ev[m.next].start <= pos_) m.trigger(ev[m.next++]);
        }
        int64_t k = n - done;
        if (!m.tail) {
            // The piece ends at the next event so that each note starts on its own sample. With
            // pos_ 1000, an event at 1020 and 64 frames to fill, 20 are rendered, the note starts,
            // and 44 follow.
            int64_t limit = (m.next < ev.size() ? ev[m.next].start : m.song->end) - pos_;
            // At least one frame, so the loop always moves on.
            k = std::min(k, std::max<int64_t>(limit, 1));
        } else {
            if (m.tail_left <= 0) return false;
            k = std::min(k, m.tail_left);
            m.tail_left -= k;
        }
        if (l) {
            m.render_block(l + done, r + done, static_cast<int>(k));
        } else {
            // Skipped notes still went through trigger(), so age and the left-right alternation of
            // spread notes advance as they would when rendering.
            for (auto& x : m.v) x.on = false;
            for (auto& x : m.d) x.on = false;
        }
        pos_ += k;
        done += static_cast<int>(k);
    }
    // False already from the call that uses up the last of the tail.
    return !(m.tail && m.tail_left <= 0);
}

}  // namespace sw::sound
