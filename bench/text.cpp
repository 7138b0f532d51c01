// Costs of laying out text on the installed fonts: a label the first time (its glyphs rasterised
// into the atlas) and again (all cached), the fonts' opening, and a whole column of the
// localization table.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/text/FontTextEngine.h"
#include "gui/LangManager.h"

namespace {

// 40 characters, as a button or a title would hold.
const std::string kLabel = "Win 50 matches in a row: 1 234 567 pts!!";

engine::TextSettings Label() {
  engine::TextSettings settings;
  settings.text = kLabel;
  settings.fontSize = 40;
  settings.extents = {900, 200};
  settings.alignment = engine::TextAnchor::MiddleCenter;
  return settings;
}

// A fresh engine whose faces are open (a layout of one other character did that), so that only
// the label's own shaping, rasterising and packing is timed.
void BM_LabelCold(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto engine = std::make_unique<engine::text::FontTextEngine>();
    engine::TextSettings warmup;
    warmup.text = "#";
    engine->Layout(warmup);
    state.ResumeTiming();
    benchmark::DoNotOptimize(engine->Layout(Label()));
    state.PauseTiming();
    engine.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_LabelCold)->Unit(benchmark::kMicrosecond);

// What the first label of a run pays on top: finding the font files and opening the faces of the
// chain (the CJK collection's faces are read for their names).
void BM_FirstLayoutOfARun(benchmark::State& state) {
  for (auto _ : state) {
    engine::text::FontTextEngine engine;
    engine::TextSettings first;
    first.text = "#";
    benchmark::DoNotOptimize(engine.Layout(first));
  }
}
BENCHMARK(BM_FirstLayoutOfARun)->Unit(benchmark::kMillisecond);

void BM_LabelWarm(benchmark::State& state) {
  engine::text::FontTextEngine engine;
  engine.Layout(Label());
  for (auto _ : state) benchmark::DoNotOptimize(engine.Layout(Label()));
}
BENCHMARK(BM_LabelWarm)->Unit(benchmark::kMicrosecond);

std::vector<std::string> Column(int column) {
  // The table of the source tree this benchmark was built from.
  std::ifstream in(std::filesystem::path(__FILE__).parent_path().parent_path() / "resources" / "Localization.csv",
                   std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  std::vector<std::string> cells;
  std::vector<std::string> rows = LangManager::SplitCsvRows(text.str());
  for (std::size_t r = 1; r < rows.size(); ++r) {
    std::vector<std::string> row = LangManager::SplitCsvLine(rows[r]);
    if (row.size() > static_cast<std::size_t>(column) + 1) cells.push_back(row[static_cast<std::size_t>(column) + 1]);
  }
  return cells;
}

// Every cell of one language (argument: the column, 0 English … 1 Chinese), wrapped to a panel,
// with the atlas warm.
void BM_LocalizationColumn(benchmark::State& state) {
  const int column = static_cast<int>(state.range(0));
  std::vector<std::string> cells = Column(column);
  engine::text::FontTextEngine engine;
  engine.SetLanguage(LangManager::LanguageCode(column));
  engine::TextSettings settings = Label();
  settings.fontSize = 32;
  auto layoutAll = [&] {
    for (const std::string& cell : cells) {
      settings.text = cell;
      benchmark::DoNotOptimize(engine.Layout(settings));
    }
  };
  layoutAll();
  for (auto _ : state) layoutAll();
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(cells.size()));
  state.counters["cells"] = static_cast<double>(cells.size());
  state.counters["atlas_pages"] = static_cast<double>(engine.atlasPages().size());
}
BENCHMARK(BM_LocalizationColumn)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
