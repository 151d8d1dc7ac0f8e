/*
 * Turns a one-line recipe into a buffer of float samples. parse() splits the line into an output
 * name, options and layers; render() then runs the generator matching each layer's kind and adds
 * the result to the mix at the layer's delay and gain. The generators pull their settings by name
 * with defaults, so a layer's settings are checked for problems only after its generator has run.
 * The finished mix is folded into a loop if asked, scaled to its peak and, when it does not loop,
 * faded out.
 */
#include "EffectSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <sstream>

#include "../data/NoteName.h"
#include "../data/TextLines.h"
#include "FluidRenderer.h"

namespace assetgen {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kRate = FluidRenderer::kSampleRate;

// Negative times give 0 samples, so a negative delay starts a part at the beginning instead of
// wrapping to a huge size.
size_t samplesOf(double seconds) {
    return size_t(std::max(0L, std::lround(seconds * kRate)));
}

// Seeded so the same recipe always gives the same noise.
class Noise {
  public:
    // The added constant gives seed 0 a nonzero state; from zero, the shifts and xors in next()
    // would yield zero forever.
    explicit Noise(uint32_t seed) : m_state(seed * 2654435761u + 0x9E3779B9u) {}
    double next() {  // -1..1
        m_state ^= m_state << 13;
        m_state ^= m_state >> 17;
        m_state ^= m_state << 5;
        return double(m_state) / 2147483648.0 - 1.0;
    }
    double unit() { return 0.5 * (next() + 1.0); }

  private:
    uint32_t m_state;
};

// Runs a one-pole filter twice in place for a steeper slope. A cutoff of 0 or less leaves the
// samples alone, which is how noise() switches the filter off by default.
void lowpass(std::vector<float>& s, double hz) {
    if (hz <= 0) return;
    const double a = 1.0 - std::exp(-2.0 * kPi * hz / kRate);
    for (int pass = 0; pass < 2; ++pass) {
        double y = 0;
        for (float& x : s) x = float(y += a * (x - y));
    }
}

// Subtracts a low-passed copy from the signal, leaving what lies above the cutoff. The early
// return matters: lowpass() would leave the copy unfiltered, and the subtraction would then give
// silence.
void highpass(std::vector<float>& s, double hz) {
    if (hz <= 0) return;
    std::vector<float> low = s;
    lowpass(low, hz);
    for (size_t i = 0; i < s.size(); ++i) s[i] -= low[i];
}

// Resonant band-pass (constant peak gain): the formants of the voice.
std::vector<float> bandpass(const std::vector<float>& s, double hz, double q) {
    // A larger `q` makes `alpha` smaller and the band narrower, so the resonance rings longer.
    const double w = 2.0 * kPi * hz / kRate, alpha = std::sin(w) / (2.0 * q);
    const double a0 = 1.0 + alpha, a1 = -2.0 * std::cos(w), a2 = 1.0 - alpha;
    std::vector<float> out(s.size());
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const double y = (alpha * s[i] - alpha * x2 - a1 * y1 - a2 * y2) / a0;
        // The older history value must be overwritten first; swapping either pair would make both
        // hold the same sample.
        x2 = x1;
        x1 = s[i];
        y2 = y1;
        y1 = y;
        out[i] = float(y);
    }
    return out;
}

// Attack ramp, then exponential decay (time constant `decay`, none when 0), and a short release
// ramp at the end so nothing clicks.
double envelope(double t, double length, double attack, double decay, double release) {
    // The three shapes multiply, so they may overlap in a short sound. With an attack of 0.005, t
    // = 0.0025 gives 0.5; `decay` seconds after the attack ends, the level is down to about 37%.
    double e = attack > 0 && t < attack ? t / attack : 1.0;
    if (decay > 0) e *= std::exp(-std::max(0.0, t - attack) / decay);
    if (release > 0 && t > length - release) e *= std::max(0.0, (length - t) / release);
    return e;
}

// An unknown shape falls through to the sine. The triangle starts at its top: phase 0 gives 1 and
// phase 0.5 gives -1.
double wave(const std::string& shape, double phase) {  // phase in cycles
    const double p = phase - std::floor(phase);
    if (shape == "square") return p < 0.5 ? 0.7 : -0.7;
    if (shape == "triangle") return 4.0 * std::abs(p - 0.5) - 1.0;
    if (shape == "saw") return 2.0 * p - 1.0;
    return std::sin(2.0 * kPi * p);
}

// Overlapping parts sum without a limit, so values may pass 1; render() scales the finished mix.
void addAt(std::vector<float>& out, const std::vector<float>& part, size_t at, double gain) {
    if (out.size() < at + part.size()) out.resize(at + part.size(), 0.0f);
    for (size_t i = 0; i < part.size(); ++i) out[at + i] += float(part[i] * gain);
}

// `gap` runs from the start of one repeat to the start of the next, so its default of `length`
// puts repeats end to end, and a smaller one overlaps them.
std::vector<float> tone(KeyValues& k) {
    const std::string shape = k.text("wave", "sine");
    const double freq = k.number("freq", 440), to = k.number("to", freq);
    const double length = k.number("dur", 0.2), attack = k.number("attack", 0.005);
    const double decay = k.number("decay", 0), release = k.number("release", 0.02);
    const double vibrato = k.number("vibrato", 0), depth = k.number("depth", 0);
    const int repeat = std::max(1, k.integer("repeat", 1));
    const double gap = k.number("gap", length), step = k.number("step", 0);
    std::vector<float> out;
    for (int r = 0; r < repeat; ++r) {
        // `step` is in semitones per repeat: with step=12 the second repeat sounds an octave up
        // and the third two octaves up.
        const double shift = std::pow(2.0, r * step / 12.0);
        std::vector<float> one(samplesOf(length));
        double phase = 0;
        for (size_t i = 0; i < one.size(); ++i) {
            const double t = double(i) / kRate;
            // The glide covers equal musical intervals in equal times: from 440 to 880 it passes
            // about 622 Hz halfway, not 660.
            double f = freq * shift * std::pow(to / freq, length > 0 ? t / length : 0);
            // `vibrato` is the rate in Hz and `depth` a fraction of the frequency, so 0.01 swings
            // it by 1% either way.
            f *= 1.0 + depth * std::sin(2.0 * kPi * vibrato * t);
            // Phase is accumulated because the frequency changes from sample to sample; computing
            // it as frequency times time would bend the pitch wrongly during a glide.
            phase += f / kRate;
            one[i] = float(wave(shape, phase) * envelope(t, length, attack, decay, release));
        }
        addAt(out, one, samplesOf(r * gap), 1.0);
    }
    return out;
}

std::vector<float> noise(KeyValues& k) {
    const std::string color = k.text("color", "white");
    const double length = k.number("dur", 0.3), attack = k.number("attack", 0.002);
    const double decay = k.number("decay", 0), release = k.number("release", 0.02);
    const int bursts = k.integer("bursts", 0);
    const double spread = k.number("spread", length), burstDecay = k.number("burstdecay", 0.04);
    const double low = k.number("lowpass", 0), high = k.number("highpass", 0);
    // One generator supplies the samples first and the burst positions after them, so changing
    // `dur` also moves the bursts for the same seed.
    Noise random(uint32_t(k.integer("seed", 1)));
    std::vector<float> out(samplesOf(length));
    double brown = 0;
    for (float& s : out) {
        const double white = random.next();
        brown = 0.98 * brown + 0.2 * white;  // leaky integral: a deep rumble
        s = float(color == "brown" ? brown : white);
    }
    // Without bursts the noise follows one envelope; with them it is a train of cracks.
    std::vector<double> gainAt(out.size(), 0.0);
    if (bursts <= 0) {
        for (size_t i = 0; i < out.size(); ++i)
            gainAt[i] = envelope(double(i) / kRate, length, attack, decay, release);
    } else {
        for (int b = 0; b < bursts; ++b) {
            // With `spread` longer than the sound, a burst can start past the end; the inner loop
            // then adds nothing.
            const size_t start = samplesOf(random.unit() * spread);
            const double strength = 0.4 + 0.6 * random.unit();
            for (size_t i = start; i < out.size(); ++i)
                gainAt[i] +=
                    strength * envelope(double(i - start) / kRate, length, 0.001, burstDecay, 0);
        }
        // The bursts are built without a release, so this overall envelope is what brings the end
        // down to silence.
        for (size_t i = 0; i < out.size(); ++i)
            gainAt[i] *= envelope(double(i) / kRate, length, attack, decay, release);
    }
    for (size_t i = 0; i < out.size(); ++i) out[i] = float(out[i] * gainAt[i]);
    // With both cutoffs set, what remains is roughly the band between `highpass` and `lowpass`.
    lowpass(out, low);
    highpass(out, high);
    return out;
}

// Syllables of a buzzing source through two vowel formants: "ha ha ha".
std::vector<float> voice(KeyValues& k) {
    // Pitch moves from `pitch` to `to` by equal ratios: three syllables from 300 to 150 sit at
    // 300, about 212 and 150. Here `gap` is the silence between syllables, unlike in tone().
    const int syllables = std::max(1, k.integer("syllables", 3));
    const double pitch = k.number("pitch", 300), to = k.number("to", pitch);
    const double syllable = k.number("syllable", 0.14), gap = k.number("gap", 0.08);
    const double f1 = k.number("f1", 800), f2 = k.number("f2", 1200);
    Noise breath(uint32_t(k.integer("seed", 1)));
    std::vector<float> source;
    for (int s = 0; s < syllables; ++s) {
        const double p =
            syllables > 1 ? pitch * std::pow(to / pitch, double(s) / (syllables - 1)) : pitch;
        std::vector<float> one(samplesOf(syllable));
        double phase = 0;
        for (size_t i = 0; i < one.size(); ++i) {
            const double t = double(i) / kRate;
            phase += p * (1.0 - 0.15 * t / syllable) / kRate;  // each "ha" falls a little
            const double buzz = wave("saw", phase) + 0.25 * breath.next();
            one[i] = float(buzz * envelope(t, syllable, 0.015, syllable * 0.6, 0.03));
        }
        addAt(source, one, samplesOf(s * (syllable + gap)), 1.0);
    }
    // Filtering the joined syllables rather than each one lets the resonances ring on into the
    // gaps.
    std::vector<float> a = bandpass(source, f1, 5.0), b = bandpass(source, f2, 6.0);
    for (size_t i = 0; i < a.size(); ++i) a[i] = a[i] + 0.6f * b[i];
    return a;
}

// notes=E5:0.5,D#5:0.5,C4+E4:1,-:1 (note or chord, a duration in beats; "-" rests).
bool midi(KeyValues& k, FluidRenderer& renderer, std::vector<float>& out, std::string& error) {
    const int program = k.integer("program", 0), velocity = k.integer("velocity", 100);
    const bool drum = k.flag("drum", false);
    // The floor of 1 keeps a zero or negative tempo from breaking the division; 120 gives 0.5
    // seconds a beat.
    const double beat = 60.0 / std::max(1.0, k.number("tempo", 120));
    const double gate = k.number("gate", 0.9), tail = k.number("tail", 1.0);
    std::vector<MidiNote> notes;
    double time = 0;
    std::stringstream list(k.text("notes"));
    std::string token;
    while (std::getline(list, token, ',')) {
        const size_t colon = token.find(':');
        double beats = 1.0;
        if (colon != std::string::npos) {
            char* end = nullptr;
            beats = std::strtod(token.c_str() + colon + 1, &end);
            // Catches trailing characters as well as an empty duration: "C4:" parses as 0 beats
            // and is refused.
            if (*end != '\0' || beats <= 0) {
                error = "bad duration in '" + token + "'";
                return false;
            }
        }
        const std::string sound = token.substr(0, colon);
        if (sound != "-") {
            std::stringstream chord(sound);
            std::string name;
            while (std::getline(chord, name, '+')) {
                const int key = NoteName::parse(name);
                if (key < 0 && !drum) {
                    error = "bad note '" + name + "'";
                    return false;
                }
                MidiNote n;
                n.start = time;
                // The gate shortens the sounding part only: at tempo 120 a one-beat note lasts
                // 0.45 seconds while the next still starts after 0.5.
                n.length = beats * beat * gate;
                // A drum may be given as a note name or a plain key number. atoi() gives 0 for
                // other text, which the range check below turns into an error.
                n.key = drum && key < 0 ? std::atoi(name.c_str()) : key;
                n.velocity = velocity;
                n.program = program;
                n.drum = drum;
                if (n.key <= 0 || n.key > 127) {
                    error = "bad drum '" + name + "'";
                    return false;
                }
                notes.push_back(n);
            }
        }
        // Time moves on only after the whole token, so the notes of a chord start together and a
        // rest just leaves its space.
        time += beats * beat;
    }
    // A list holding nothing but rests fails here too.
    if (notes.empty()) {
        error = "midi layer without notes";
        return false;
    }
    out = renderer.render(notes, time + tail);
    return true;
}

}  // namespace

bool EffectSynth::parse(const std::string& line, EffectSpec& spec, std::string& error) {
    std::vector<std::string> parts;
    std::stringstream in(line);
    std::string part;
    while (std::getline(in, part, '|')) parts.push_back(part);
    // Starts from a fresh spec so that layers from an earlier parse do not pile up.
    spec = EffectSpec();
    std::vector<std::string> head = TextLines::words(parts.empty() ? "" : parts[0]);
    if (head.empty() || parts.size() < 2) {
        error = "expected 'file [options] | layer ...'";
        return false;
    }
    spec.output = head[0];
    head.erase(head.begin());
    if (!spec.options.parse(head, error)) return false;
    for (size_t i = 1; i < parts.size(); ++i) {
        std::vector<std::string> words = TextLines::words(parts[i]);
        if (words.empty()) {
            error = "empty layer";
            return false;
        }
        EffectLayer layer;
        // The kind is stored unchecked; an unknown one is reported by renderLayer().
        layer.kind = words[0];
        words.erase(words.begin());
        if (!layer.settings.parse(words, error)) return false;
        spec.layers.push_back(std::move(layer));
    }
    return true;
}

bool EffectSynth::renderLayer(EffectLayer& layer, std::vector<float>& out, std::string& error) {
    KeyValues& k = layer.settings;
    if (layer.kind == "silence") {
        // Adds no sound but still lengthens the mix, since addAt() grows the buffer to hold the
        // zeros.
        out.assign(samplesOf(k.number("dur", 0.3)), 0.0f);
    } else if (layer.kind == "tone") {
        out = tone(k);
    } else if (layer.kind == "noise") {
        out = noise(k);
    } else if (layer.kind == "voice") {
        out = voice(k);
    } else if (layer.kind == "midi") {
        if (!midi(k, m_midi, out, error)) return false;
    } else {
        error = "unknown layer kind '" + layer.kind + "'";
        return false;
    }
    return true;
}

// On failure `samples` may hold the layers mixed so far, so use it only when this returns true.
bool EffectSynth::render(EffectSpec& spec, std::vector<float>& samples, std::string& error) {
    samples.clear();
    for (EffectLayer& layer : spec.layers) {
        const double delay = layer.settings.number("delay", 0);
        const double gain = layer.settings.number("gain", 1);
        std::vector<float> part;
        if (!renderLayer(layer, part, error)) return false;
        if (!layer.settings.problem().empty()) {
            error = layer.kind + ": " + layer.settings.problem();
            return false;
        }
        addAt(samples, part, samplesOf(delay), gain);
    }
    const double loop = spec.options.number("loop", 0);
    const double peak = spec.options.number("peak", 0.9);
    const double fade = spec.options.number("fade", 0.01);
    spec.options.number("kbps", 0);  // the encoder's
    if (!spec.options.problem().empty()) {
        error = spec.options.problem();
        return false;
    }
    if (loop > 0) {
        const size_t length = samplesOf(loop);
        // Wraps what runs past the loop point onto the start: with loop=1, the last 0.3 seconds of
        // a 1.3-second mix are added over the first 0.3. A shorter mix is padded with silence
        // below.
        for (size_t i = length; i < samples.size(); ++i) samples[i % length] += samples[i];
        samples.resize(length, 0.0f);
    }
    // Measured after folding, which can raise the level. Quiet mixes are scaled up as well as loud
    // ones down, so layer gains set only the balance between layers; a silent mix is skipped to
    // avoid dividing by zero.
    float loudest = 0;
    for (float s : samples) loudest = std::max(loudest, std::abs(s));
    if (loudest > 0)
        for (float& s : samples) s = float(s * peak / loudest);
    // A loop gets no fade, as that would leave a dip at the seam.
    if (loop <= 0) {
        const size_t n = std::min(samples.size(), samplesOf(fade));
        // Counts back from the end: with n = 4 the last sample is multiplied by 0 and those before
        // it by 0.25, 0.5 and 0.75.
        for (size_t i = 0; i < n; ++i) samples[samples.size() - 1 - i] *= float(i) / float(n);
    }
    return true;
}

}  // namespace assetgen
