#pragma once

#include <filesystem>
#include <stdexcept>

namespace engine::audio {

// The game's synthesiser. Effects are layers of tones, each with a waveform (sine, triangle,
// square, saw: the soft, band-limited kind, a few harmonics each; or noise), an envelope
// (attack, decay to a sustain level, hold, release), a pitch slide, vibrato, a share of noise
// and a low-pass filter that may sweep. A layer may repeat over a list of notes (a jingle).
// Music is a step sequencer: tracks of notes on a grid of sixteenths, one instrument per track;
// what rings past the end of the loop is folded back onto its start, so the loop plays round
// without a seam.
//
// The same parameter file gives the same bytes on every processor: the arithmetic is + - * / in
// double, in a fixed order, never fused (the build forbids contraction), and the one periodic
// function is our own polynomial rather than the C library's sine. So the build may make the
// files once (rimeholt-synth) and a front that ships no files may make them itself: both hear
// the same samples.

class SynthError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Every effect and music loop of the parameter file (resources/audio/sounds.json) as a 16-bit
// WAV file in outDir, and the bank index the mixer loads (bank.json). Throws SynthError naming
// the sound when the file is wrong.
void WriteSoundBank(const std::filesystem::path& params, const std::filesystem::path& outDir);

}  // namespace engine::audio
