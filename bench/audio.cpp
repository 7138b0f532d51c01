// One frame of sound: the mixer renders the 800 samples of a 60 Hz frame with the game's own
// bank, the match loop playing and `voices` effects sounding at once (every effect of the bank
// in turn, at varied pitches, each restarted as it ends so the count holds). The window's audio
// thread does this work for every 800 samples it is asked for; the budget is 2% of a 16.7 ms
// frame (0.33 ms).
//
//   bench_audio --benchmark_repetitions=5 --benchmark_report_aggregates_only=true

#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/Mixer.h"
#include "engine/audio/SoundBank.h"
#include "engine/core/Log.h"

namespace {

using engine::Audio;
using engine::audio::Mixer;

void MixOneFrame(benchmark::State& state) {
  const int voices = static_cast<int>(state.range(0));
  Mixer mixer;
  engine::LogCapture quiet;
  // Beside the build's programs, not beside the benchmarks.
  std::filesystem::path bank = engine::audio::DefaultSoundBankDirectory();
  if (!std::filesystem::exists(bank / "bank.json")) bank = bank.parent_path().parent_path().parent_path() / "resources/sounds";
  engine::audio::LoadSoundBank(bank, mixer);
  if (mixer.clipCount() == 0) {
    state.SkipWithError("no sound bank in the build's resources");
    return;
  }
  const std::vector<std::string> effects = {"hit", "ball_ball", "land", "launch", "field_crack", "field_fall",
                                            "fighter_out", "star_fly", "roulette_tick", "gauge_tick"};
  Audio::Request music;
  music.kind = Audio::Kind::MusicStart;
  music.name = "music_match";
  mixer.Apply(music);
  std::size_t next = 0;
  auto top = [&] {
    while (mixer.effectVoices() < voices) {
      Audio::Request r;
      r.kind = Audio::Kind::Sound;
      r.name = effects[next % effects.size()];
      r.pitch = 0.8f + 0.05f * static_cast<float>(next % 9);
      r.volume = 0.5f + 0.05f * static_cast<float>(next % 7);
      ++next;
      const int before = mixer.effectVoices();
      mixer.Apply(r);
      if (mixer.effectVoices() == before) break;  // held to the sound's own limit
    }
  };
  std::vector<std::int16_t> out(engine::audio::kSamplesPerFrame);
  for (auto _ : state) {
    top();
    mixer.Render(out.data(), out.size());
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["voices"] = mixer.effectVoices();
}

}  // namespace

BENCHMARK(MixOneFrame)->Arg(4)->Arg(16)->Arg(32)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
