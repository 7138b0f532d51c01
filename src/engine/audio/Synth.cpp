/*
 * Synthesises the game's sounds from a JSON parameter file and writes them as WAV files with the
 * bank.json that LoadSoundBank reads. Effects go through RenderLayers and music through Sequence;
 * both turn JSON into Tone values and have Render add them into a buffer of doubles, which ToPcm
 * scales to 16 bits. Noise comes from seeded integer arithmetic, so equal parameters repeat the
 * same noise. Bad input throws, and WriteSoundBank adds the entry's name to the message.
 */
#include "engine/audio/Synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/audio/Wav.h"

namespace engine::audio {

namespace {

using nlohmann::json;

// Has to equal the mixer's kSampleRate, since LoadSoundBank turns away a file at another rate.
constexpr int kRate = 48000;
constexpr double kTwoPi = 6.283185307179586;

// sin(2 pi x) for x in cycles: folded into a quarter wave, then a Taylor series to the 11th
// power (error below 1e-7, far under a 16-bit step).
double SinCycles(double x) {
  // For example 0.4 folds to 0.1, and 0.7 becomes -0.3 and then -0.2; the sine is the same at
  // each, and the series stays within a quarter cycle of zero, where it is accurate.
  x = x - std::floor(x);
  if (x >= 0.5) x -= 1.0;
  if (x > 0.25) {
    x = 0.5 - x;
  } else if (x < -0.25) {
    x = -0.5 - x;
  }
  const double t = x * kTwoPi, t2 = t * t;
  return t * (1.0 - t2 / 6.0 * (1.0 - t2 / 20.0 * (1.0 - t2 / 42.0 * (1.0 - t2 / 72.0 * (1.0 - t2 / 110.0)))));
}

// Twelve-tone equal temperament from A4 = 440 Hz without pow(): the twelve ratios of an octave
// written out, and whole octaves by halving and doubling (exact in binary).
double NoteHz(int midi) {
  static constexpr double kRatios[12] = {1.0,
                                         1.0594630943592953,
                                         1.122462048309373,
                                         1.189207115002721,
                                         1.2599210498948732,
                                         1.3348398541700344,
                                         1.4142135623730951,
                                         1.4983070768766815,
                                         1.5874010519681994,
                                         1.681792830507429,
                                         1.7817974362806785,
                                         1.887748625363387};
  int steps = midi - 69;
  // Division rounded down, so that `within` stays in 0..11 below A4 too: MIDI 60 is -9 steps,
  // giving octave -1 and within 3, hence 440 * 1.1892 / 2 = 261.6 Hz.
  int octave = steps >= 0 ? steps / 12 : -((11 - steps) / 12);
  const int within = steps - octave * 12;
  double hz = 440.0 * kRatios[within];
  for (; octave > 0; --octave) hz *= 2.0;
  for (; octave < 0; ++octave) hz /= 2.0;
  return hz;
}

// "C4", "F#5", "Bb3": middle C is C4 (MIDI 60).
int ParseNote(const std::string& text) {
  static const std::map<char, int> kLetters{{'C', 0}, {'D', 2}, {'E', 4}, {'F', 5}, {'G', 7}, {'A', 9}, {'B', 11}};
  auto letter = text.empty() ? kLetters.end() : kLetters.find(text[0]);
  if (letter == kLetters.end()) throw SynthError("'" + text + "' is not a note");
  std::size_t at = 1;
  int semitone = letter->second;
  if (at < text.size() && (text[at] == '#' || text[at] == 'b')) semitone += text[at++] == '#' ? 1 : -1;
  // Exactly one octave digit must be left after the accidental, so "C10" throws. "Bb3" gives (3 +
  // 1) * 12 + 10 = 58.
  if (at + 1 != text.size() || text[at] < '0' || text[at] > '8') throw SynthError("'" + text + "' is not a note");
  return (text[at] - '0' + 1) * 12 + semitone;
}

double Hz(const json& value) {
  if (value.is_string()) return NoteHz(ParseNote(value.get<std::string>()));
  if (value.is_number()) return value.get<double>();
  throw SynthError("a pitch is a note name or a frequency in Hz");
}

// One note's full recipe, with times in seconds. The values here are what a layer gets for keys it
// leaves out, when its base is a plain Tone.
struct Tone {
  std::string wave = "sine";
  double hz = 440, slideTo = 0;  // slideTo 0: no slide; else the frequency at the end of the tone
  double attack = 0.01, decay = 0.1, sustain = 0.6, hold = 0.0, release = 0.15;
  double vibratoHz = 0, vibratoDepth = 0;  // depth as a fraction of the frequency
  double noise = 0;                        // share of white noise mixed in, 0..1
  double lowpass = 8000, lowpassTo = 0;    // Hz; lowpassTo 0: no sweep
  double gain = 1, delay = 0;
  std::uint32_t seed = 1;
};

// The softest attack anything may have: a start from zero in under 4 ms clicks.
constexpr double kMinAttack = 0.004;

// Only an absent key falls back; a present one that is not a number throws, so a typing slip in
// the parameters is not quietly replaced.
double Number(const json& layer, const char* key, double fallback) {
  auto it = layer.find(key);
  if (it == layer.end()) return fallback;
  if (!it->is_number()) throw SynthError(std::string(key) + " is not a number");
  return it->get<double>();
}

Tone ReadTone(const json& layer, const Tone& base) {
  if (!layer.is_object()) throw SynthError("a layer is an object");
  Tone t = base;
  if (layer.contains("wave")) t.wave = layer["wave"].get<std::string>();
  // Checked here because Oscillator plays any name it does not know as a saw.
  if (t.wave != "sine" && t.wave != "triangle" && t.wave != "square" && t.wave != "saw" && t.wave != "noise") {
    throw SynthError("unknown wave '" + t.wave + "'");
  }
  if (layer.contains("pitch")) t.hz = Hz(layer["pitch"]);
  if (layer.contains("slideTo")) t.slideTo = Hz(layer["slideTo"]);
  t.attack = std::max(kMinAttack, Number(layer, "attack", t.attack));
  t.decay = Number(layer, "decay", t.decay);
  t.sustain = Number(layer, "sustain", t.sustain);
  t.hold = Number(layer, "hold", t.hold);
  t.release = std::max(kMinAttack, Number(layer, "release", t.release));
  t.vibratoHz = Number(layer, "vibratoHz", t.vibratoHz);
  t.vibratoDepth = Number(layer, "vibratoDepth", t.vibratoDepth);
  t.noise = Number(layer, "noise", t.noise);
  t.lowpass = Number(layer, "lowpass", t.lowpass);
  t.lowpassTo = Number(layer, "lowpassTo", t.lowpassTo);
  t.gain = Number(layer, "gain", t.gain);
  t.delay = Number(layer, "delay", t.delay);
  t.seed = static_cast<std::uint32_t>(Number(layer, "seed", t.seed));
  return t;
}

// Each shape is the first few harmonics of its wave, with `phase` in cycles. The short sums limit
// aliasing: the square's top harmonic, the seventh, stays under half the sample rate for pitches
// up to about 3400 Hz.
double Oscillator(const std::string& wave, double phase) {
  if (wave == "sine") return SinCycles(phase);
  if (wave == "triangle") {
    return (SinCycles(phase) - SinCycles(3 * phase) / 9.0 + SinCycles(5 * phase) / 25.0) * 0.82;
  }
  if (wave == "square") {
    return (SinCycles(phase) + SinCycles(3 * phase) / 3.0 + SinCycles(5 * phase) / 5.0 + SinCycles(7 * phase) / 7.0) *
           0.75;
  }
  // saw
  return (SinCycles(phase) + SinCycles(2 * phase) / 2.0 + SinCycles(3 * phase) / 3.0 + SinCycles(4 * phase) / 4.0 +
          SinCycles(5 * phase) / 5.0) *
         0.6;
}

// The delay is left out, as callers turn it into Render's start sample.
double Length(const Tone& t) { return t.attack + t.decay + t.hold + t.release; }

// Adds one tone into `out` from sample `start` on; `out` grows as needed.
void Render(const Tone& t, std::size_t start, std::vector<double>& out) {
  // The extra sample covers the fraction the cast cuts off.
  const auto count = static_cast<std::size_t>(Length(t) * kRate) + 1;
  if (out.size() < start + count) out.resize(start + count, 0.0);
  double phase = 0, low[4] = {0, 0, 0, 0};
  std::uint32_t noise = t.seed * 2654435761u + 12345u;
  const double sustainEnd = t.attack + t.decay + t.hold;
  for (std::size_t i = 0; i < count; ++i) {
    const double time = static_cast<double>(i) / kRate;
    const double u = time / Length(t);
    double env;
    // A decay of 0 never reaches its division, because the second branch is then empty; attack and
    // release are kept above 0 by ReadTone.
    if (time < t.attack) {
      const double a = time / t.attack;
      env = a * a * (3.0 - 2.0 * a);  // smoothstep: no corner at the start
    } else if (time < t.attack + t.decay) {
      const double d = (time - t.attack) / t.decay;
      // Falls from 1 to the sustain level, fast at first: with sustain 0.6 it is at 0.7 halfway
      // through.
      env = 1.0 - (1.0 - t.sustain) * (1.0 - (1.0 - d) * (1.0 - d));
    } else if (time < sustainEnd) {
      env = t.sustain;
    } else {
      const double r = (time - sustainEnd) / t.release;
      // Without the test the square would rise again once r passes 1.
      env = r >= 1.0 ? 0.0 : t.sustain * (1.0 - r) * (1.0 - r);
    }
    double hz = t.slideTo > 0 ? t.hz + (t.slideTo - t.hz) * u : t.hz;
    if (t.vibratoDepth > 0) hz = hz * (1.0 + t.vibratoDepth * SinCycles(t.vibratoHz * time));
    // Phase is summed step by step instead of computed from time, so a slide or vibrato bends the
    // pitch without a jump in the wave.
    phase += hz / kRate;
    // Taking off whole cycles leaves every harmonic where it was and keeps the number small enough
    // to stay precise.
    if (phase >= 1024.0) phase -= 1024.0;
    noise = noise * 1664525u + 1013904223u;
    // The top 24 bits, mapped to -1 up to just under 1.
    const double white = static_cast<double>(noise >> 8) / 8388608.0 - 1.0;
    double x = t.wave == "noise" ? white : Oscillator(t.wave, phase) * (1.0 - t.noise) + white * t.noise;
    // Four one-pole low-passes in a row: 24 dB an octave, so that noise keeps nothing bright
    // above its cut-off.
    const double cutoff = t.lowpassTo > 0 ? t.lowpass + (t.lowpassTo - t.lowpass) * u : t.lowpass;
    const double w = kTwoPi * cutoff / kRate;
    // Keeps k between 0 and 1 for a positive cut-off, so the filter cannot run away: 8000 Hz gives
    // w = 1.047 and k = 0.51. It is worked out for each sample because the cut-off may be
    // sweeping.
    const double k = w / (1.0 + w);
    for (double& stage : low) {
      stage += (x - stage) * k;
      x = stage;
    }
    out[start + i] += x * env * t.gain;
  }
}

// The layers of one effect or one instrument's notes. A layer with "notes" ([pitch, at, hold]
// each) is played once per note, its pitch, delay and hold taken from the note.
void RenderLayers(const json& layers, const Tone& base, std::vector<double>& out) {
  if (!layers.is_array()) throw SynthError("layers is a list");
  for (const json& layer : layers) {
    const Tone tone = ReadTone(layer, base);
    if (!layer.contains("notes")) {
      Render(tone, static_cast<std::size_t>(tone.delay * kRate), out);
      continue;
    }
    for (const json& note : layer["notes"]) {
      if (!note.is_array() || note.size() != 3) throw SynthError("a note is [pitch, at, hold]");
      Tone t = tone;
      // The slide is kept as an interval, not a fixed target: a layer going from 400 to 200 Hz has
      // ratio 0.5, so its note at 300 Hz slides to 150.
      const double ratio = t.slideTo > 0 ? t.slideTo / t.hz : 0;
      t.hz = Hz(note[0]);
      if (ratio > 0) t.slideTo = t.hz * ratio;
      // The note's time counts from the layer's own delay, whereas its hold replaces the layer's.
      t.delay = tone.delay + note[1].get<double>();
      t.hold = note[2].get<double>();
      Render(t, static_cast<std::size_t>(t.delay * kRate), out);
    }
  }
}

// Scales the mix so that its loudest sample lands on `level`; gains therefore matter only relative
// to each other within one sound. A peak of 2 at level 0.5 gives scale 0.25. An all-zero mix stays
// silent instead of dividing by zero.
std::vector<std::int16_t> ToPcm(const std::vector<double>& mix, double level) {
  double peak = 0;
  for (double x : mix) peak = std::max(peak, x < 0 ? -x : x);
  const double scale = peak > 0 ? level / peak : 0;
  std::vector<std::int16_t> pcm(mix.size());
  for (std::size_t i = 0; i < mix.size(); ++i) {
    const double y = mix[i] * scale * 32767.0;
    // The cast cuts toward zero, so half a step is added away from zero to round.
    pcm[i] = static_cast<std::int16_t>(y < 0 ? y - 0.5 : y + 0.5);
  }
  return pcm;
}

// A loop of `bars` bars of four beats at `bpm`, each track a pattern of sixteenths: a pitch
// starts a note, "-" holds the one before, "." is silence.
std::vector<double> Sequence(const json& music) {
  const double bpm = Number(music, "bpm", 100);
  const int bars = static_cast<int>(Number(music, "bars", 4));
  const double step = 60.0 / bpm / 4.0;
  const auto stepSamples = static_cast<std::size_t>(step * kRate + 0.5);
  // A rounded step would drift from the beat. 120 bpm gives 0.125 s, exactly 6000 samples, and
  // four bars make 384000; 110 bpm gives 6545.45 and is refused.
  if (static_cast<double>(stepSamples) != step * kRate) {
    throw SynthError("a sixteenth at " + std::to_string(bpm) + " bpm is not a whole number of samples");
  }
  const std::size_t loop = stepSamples * 16 * static_cast<std::size_t>(bars);
  std::vector<double> out(loop, 0.0);
  for (const json& track : music.at("tracks")) {
    const Tone instrument = ReadTone(track.at("instrument"), Tone{});
    std::vector<std::string> steps;
    for (const json& bar : track.at("pattern")) {
      std::string word;
      // The added space pushes out the bar's last word.
      for (char c : bar.get<std::string>() + " ") {
        if (c == ' ') {
          if (!word.empty()) steps.push_back(word);
          word.clear();
        } else {
          word += c;
        }
      }
    }
    // Only the total is checked, not each bar. The steps form one list, so a "-" opening a bar
    // carries on the note from the bar before.
    if (steps.size() != 16 * static_cast<std::size_t>(bars)) {
      throw SynthError("a track has " + std::to_string(steps.size()) + " steps, not " + std::to_string(16 * bars));
    }
    std::vector<double> voice;
    for (std::size_t i = 0; i < steps.size(); ++i) {
      // A "-" with no note before it lands here as well and is silent.
      if (steps[i] == "-" || steps[i] == ".") continue;
      std::size_t held = 1;
      while (i + held < steps.size() && steps[i + held] == "-") ++held;
      Tone t = instrument;
      t.hz = Hz(json(steps[i]));
      // Attack and decay count as part of the held time, so the release starts as the last held
      // step ends: two steps at 120 bpm last 0.25 s, leaving a hold of 0.14 after 0.01 and 0.1. If
      // those two already take longer, the hold is 0.
      t.hold = std::max(0.0, static_cast<double>(held) * step - t.attack - t.decay);
      // Gives each step its own noise, so repeated hits differ, yet the same way on every run.
      t.seed = instrument.seed + static_cast<std::uint32_t>(i);
      Render(t, i * stepSamples, voice);
    }
    // What rings on past the loop's end is heard at its start the next time round.
    for (std::size_t i = 0; i < voice.size(); ++i) out[i % loop] += voice[i];
  }
  return out;
}

}  // namespace

// Both "sounds" and "music" must be present, even if empty. The first bad entry stops the run; WAV
// files written before it remain, but bank.json is written last and so is left as it was.
void WriteSoundBank(const std::filesystem::path& params, const std::filesystem::path& outDir) {
  std::ifstream in(params);
  if (!in) throw SynthError("cannot read " + params.string());
  const json all = json::parse(in);
  std::filesystem::create_directories(outDir);
  json bank = {{"sounds", json::object()}};
  auto write = [&](const std::string& name, std::vector<std::int16_t> samples, int voices, bool loop) {
    Pcm pcm{kRate, std::move(samples)};
    const std::vector<std::uint8_t> bytes = EncodeWav(pcm);
    const std::string file = name + ".wav";
    std::ofstream(outDir / file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                         static_cast<std::streamsize>(bytes.size()));
    // Effects and music share one set of names: a loop named like an effect would replace its file
    // and its entry.
    bank["sounds"][name] = {{"file", file}, {"voices", voices}, {"loop", loop}};
  };
  for (const auto& [name, sound] : all.at("sounds").items()) {
    try {
      std::vector<double> mix;
      RenderLayers(sound.at("layers"), Tone{}, mix);
      write(name, ToPcm(mix, Number(sound, "level", 0.5)), static_cast<int>(Number(sound, "voices", 3)), false);
    } catch (const std::exception& e) {
      throw SynthError("sound '" + name + "': " + e.what());
    }
  }
  for (const auto& [name, music] : all.at("music").items()) {
    try {
      // A single voice that loops, its length being exactly the one Sequence wrapped its tails
      // around.
      write(name, ToPcm(Sequence(music), Number(music, "level", 0.5)), 1, true);
    } catch (const std::exception& e) {
      throw SynthError("music '" + name + "': " + e.what());
    }
  }
  std::ofstream(outDir / "bank.json") << bank.dump(2) << "\n";
}

}  // namespace engine::audio
