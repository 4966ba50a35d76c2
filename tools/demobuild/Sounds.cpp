#include "tools/demobuild/Sounds.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "tools/soundgen/OggEncoder.h"

namespace demobuild {
namespace {

constexpr uint32_t kRate = 44100;
constexpr double kPi = 3.14159265358979323846;

struct Note {
    double frequency;  // 0 is a rest
    double beats;
};

// A soft plucked voice: a few harmonics under an exponential decay.
void AddNote(std::vector<double>& mix, size_t start, double frequency, double seconds, double level) {
    size_t frames = static_cast<size_t>(seconds * kRate);
    if (mix.size() < start + frames) mix.resize(start + frames, 0.0);
    for (size_t i = 0; i < frames; ++i) {
        double t = static_cast<double>(i) / kRate;
        double envelope = std::exp(-3.0 * t) * std::min(1.0, t * 200.0);
        double v = std::sin(2 * kPi * frequency * t) + 0.35 * std::sin(4 * kPi * frequency * t) +
                   0.12 * std::sin(6 * kPi * frequency * t);
        mix[start + i] += level * envelope * v;
    }
}

std::vector<uint8_t> Encode(const std::vector<double>& mono) {
    std::vector<int16_t> pcm;
    pcm.reserve(mono.size() * 2);
    for (double v : mono) {
        double c = std::max(-1.0, std::min(1.0, v));
        int16_t s = static_cast<int16_t>(c * 30000);
        pcm.push_back(s);
        pcm.push_back(s);
    }
    return soundgen::EncodeOgg(pcm, kRate, 2, 0.3f);
}

// The notes of `line` one after the other from the start, each sounding `hold` times its length.
template <size_t N>
void AddLine(std::vector<double>& mix, const Note (&line)[N], double beat, double hold, double level) {
    double at = 0;
    for (const Note& n : line) {
        AddNote(mix, static_cast<size_t>(at * kRate), n.frequency, n.beats * beat * hold, level);
        at += n.beats * beat;
    }
}

double Midi(int note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

// An evening tune in A minor, two bars of melody over a slow bass, meant to loop.
std::vector<double> Tune() {
    const Note melody[] = {{Midi(69), 1}, {Midi(72), 1}, {Midi(76), 2}, {Midi(74), 1}, {Midi(72), 1},
                           {Midi(71), 2}, {Midi(69), 1}, {Midi(67), 1}, {Midi(69), 4}};
    const Note bass[] = {{Midi(45), 4}, {Midi(41), 4}, {Midi(43), 4}, {Midi(45), 2}};
    const double beat = 0.5;
    std::vector<double> mix;
    AddLine(mix, melody, beat, 1.5, 0.35);
    AddLine(mix, bass, beat, 1.0, 0.25);
    mix.resize(static_cast<size_t>(7.0 * kRate), 0.0);
    return mix;
}

// A slow night tune in C major over open fifths, meant to loop.
std::vector<double> NightTune() {
    const Note melody[] = {{Midi(72), 2}, {Midi(76), 1}, {Midi(79), 1}, {Midi(77), 2}, {Midi(76), 2},
                           {Midi(74), 2}, {Midi(72), 1}, {Midi(74), 1}, {Midi(72), 4}};
    const Note bass[] = {{Midi(48), 4}, {Midi(53), 4}, {Midi(43), 4}, {Midi(48), 4}};
    const double beat = 0.6;
    std::vector<double> mix;
    AddLine(mix, melody, beat, 1.8, 0.3);
    double at = 0;
    for (const Note& n : bass) {
        AddNote(mix, static_cast<size_t>(at * kRate), n.frequency, n.beats * beat * 1.2, 0.2);
        AddNote(mix, static_cast<size_t>(at * kRate), n.frequency * 1.5, n.beats * beat * 1.2, 0.12);
        at += n.beats * beat;
    }
    mix.resize(static_cast<size_t>(16 * beat * kRate), 0.0);
    return mix;
}

// The title's theme: a rising arpeggio in D major over a held bass, eight times over with the
// top voice an octave up every other time; about 45 s, as long as the opening and a while more.
std::vector<double> TitleTune() {
    const int arpeggio[] = {62, 66, 69, 74, 73, 69, 66, 69, 59, 62, 66, 71, 69, 66, 62, 57};
    const int bass[] = {38, 35, 38, 33};
    const double beat = 0.35;
    const int rounds = 8;
    std::vector<double> mix;
    for (int round = 0; round < rounds; ++round) {
        const double at = round * 16 * beat;
        const int lift = round % 2 == 1 ? 12 : 0;
        for (size_t i = 0; i < std::size(arpeggio); ++i)
            AddNote(mix, static_cast<size_t>((at + i * beat) * kRate), Midi(arpeggio[i] + (i % 4 == 3 ? lift : 0)),
                    beat * 3, 0.28);
        for (size_t i = 0; i < std::size(bass); ++i)
            AddNote(mix, static_cast<size_t>((at + i * 4 * beat) * kRate), Midi(bass[i]), 4 * beat * 1.2, 0.22);
    }
    mix.resize(static_cast<size_t>(rounds * 16 * beat * kRate), 0.0);
    return mix;
}

// The extras' music: a light waltz in G major over a plucked bass, meant to loop.
std::vector<double> ExtrasTune() {
    const Note melody[] = {{Midi(67), 1}, {Midi(71), 1}, {Midi(74), 1}, {Midi(72), 2}, {Midi(71), 1},
                           {Midi(69), 1}, {Midi(72), 1}, {Midi(76), 1}, {Midi(74), 3}, {Midi(71), 1},
                           {Midi(69), 1}, {Midi(67), 1}, {Midi(66), 2}, {Midi(69), 1}, {Midi(67), 3}};
    const int bass[] = {43, 50, 38, 45, 48, 50, 43, 43};
    const double beat = 0.4;
    std::vector<double> mix;
    AddLine(mix, melody, beat, 1.4, 0.3);
    for (size_t bar = 0; bar < std::size(bass); ++bar) {
        AddNote(mix, static_cast<size_t>(bar * 3 * beat * kRate), Midi(bass[bar]), 3 * beat, 0.22);
        for (int k = 1; k < 3; ++k)
            AddNote(mix, static_cast<size_t>((bar * 3 + k) * beat * kRate), Midi(bass[bar] + 12), beat, 0.1);
    }
    mix.resize(static_cast<size_t>(24 * beat * kRate), 0.0);
    return mix;
}

// The title's confirming blip: two quick rising notes.
std::vector<double> Ok() {
    std::vector<double> mix;
    AddNote(mix, 0, Midi(81), 0.25, 0.3);
    AddNote(mix, static_cast<size_t>(0.08 * kRate), Midi(88), 0.35, 0.3);
    return mix;
}

// A small bell: inharmonic partials that ring out.
std::vector<double> Bell() {
    std::vector<double> mix(static_cast<size_t>(1.2 * kRate), 0.0);
    const double partials[] = {1.0, 2.76, 5.4};
    for (size_t i = 0; i < mix.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        for (double p : partials) mix[i] += 0.25 * std::exp(-4.0 * t * p) * std::sin(2 * kPi * 880.0 * p * t);
    }
    return mix;
}

// A flame catching: a rising breath of noise that settles into a warm chime.
std::vector<double> Kindle() {
    std::vector<double> mix(static_cast<size_t>(1.6 * kRate), 0.0);
    uint32_t seed = 12345;
    double low = 0;
    for (size_t i = 0; i < mix.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        seed = seed * 1664525u + 1013904223u;
        double noise = (seed >> 8) / 8388608.0 - 1.0;
        low += 0.08 * (noise - low);
        double breath = std::min(1.0, t * 3.0) * std::exp(-2.5 * t);
        double chime = t > 0.25 ? std::exp(-3.0 * (t - 0.25)) * std::sin(2 * kPi * 660.0 * t) : 0.0;
        mix[i] = 0.9 * breath * low + 0.25 * chime;
    }
    return mix;
}

// A hummed phrase with vibrato, in place of a spoken line.
std::vector<double> Hum(double pitch) {
    std::vector<double> mix(static_cast<size_t>(1.5 * kRate), 0.0);
    double phase = 0;
    for (size_t i = 0; i < mix.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        double f = pitch * (1.0 + 0.1 * std::sin(2 * kPi * 0.7 * t)) * (1.0 + 0.01 * std::sin(2 * kPi * 5.5 * t));
        phase += 2 * kPi * f / kRate;
        double envelope = std::min(1.0, t * 8.0) * std::min(1.0, (1.5 - t) * 6.0);
        mix[i] = 0.4 * envelope * (std::sin(phase) + 0.5 * std::sin(2 * phase) + 0.25 * std::sin(3 * phase));
    }
    return mix;
}

}  // namespace

std::vector<NamedSound> MakeMusic() {
    return {{"bgm_evening.ogg", Encode(Tune())}, {"bgm_night.ogg", Encode(NightTune())},
            {"bgm001.ogg", Encode(TitleTune())}, {"bgm012.ogg", Encode(ExtrasTune())}};
}

std::vector<NamedSound> MakeEffects() {
    return {{"se_bell.ogg", Encode(Bell())}, {"se_light.ogg", Encode(Kindle())}, {"ok.ogg", Encode(Ok())}};
}

std::vector<NamedSound> MakeVoices() {
    return {{"ruka_0001.ogg", Encode(Hum(260.0))}, {"mio_0001.ogg", Encode(Hum(330.0))},
            {"hitomori_0001.ogg", Encode(Hum(150.0))}};
}

}  // namespace demobuild
