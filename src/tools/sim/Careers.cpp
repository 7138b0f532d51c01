#include "tools/sim/Careers.h"

#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace sim {
namespace {

// One career's process and what it left: its output goes to unnamed temporary files (gone
// with the last handle, whatever happens to this program), read back when its turn comes.
struct Career {
  pid_t pid = -1;
  std::FILE* out = nullptr;
  std::FILE* err = nullptr;
  std::FILE* totals = nullptr;
  bool over = false;
  int status = 0;
  std::string failure;  // why it did not end normally, for stderr
};

void CloseAll(Career& c) {
  for (std::FILE** f : {&c.out, &c.err, &c.totals}) {
    if (*f) std::fclose(*f);
    *f = nullptr;
  }
}

void CopyTo(std::FILE* from, std::FILE* to) {
  std::rewind(from);
  char block[1 << 14];
  std::size_t n;
  while ((n = std::fread(block, 1, sizeof block, from)) > 0) std::fwrite(block, 1, n, to);
}

// In the forked process: the career's output goes to its files, then it plays and ends as a
// run of that one career would (static destructors included, which may still save).
[[noreturn]] void PlayInChild(Career& c, const SimOptions& options, const PlayCareer& play) {
  if (::dup2(::fileno(c.out), STDOUT_FILENO) < 0 || ::dup2(::fileno(c.err), STDERR_FILENO) < 0) ::_exit(1);
  CareerTotals totals;
  const int status = play(options, totals);
  std::fprintf(c.totals, "%d %d %.17g\n", totals.matches, totals.failedSaves, totals.simulatedSeconds);
  std::fflush(nullptr);
  std::exit(status);
}

void Start(Career& c, const SimOptions& options, int number, const PlayCareer& play) {
  c.out = std::tmpfile();
  c.err = std::tmpfile();
  c.totals = std::tmpfile();
  if (c.out && c.err && c.totals) {
    // Nothing buffered may be copied into the child, or it would be printed twice.
    std::fflush(nullptr);
    c.pid = ::fork();
    if (c.pid == 0) PlayInChild(c, CareerOptions(options, number), play);
    if (c.pid > 0) return;
  }
  c.over = true;
  c.status = 1;
  c.failure = std::string("cannot start career ") + std::to_string(number) + ": " + std::strerror(errno);
}

// The line over all careers.
void PrintOverall(bool json, int count, const CareerTotals& all, double wall) {
  const double speed = wall > 0 ? all.simulatedSeconds / wall : 0;
  if (json) {
    nlohmann::ordered_json line;
    line["careers"] = count;
    line["matches"] = all.matches;
    line["failedSaves"] = all.failedSaves;
    line["simulatedSeconds"] = std::round(all.simulatedSeconds * 100) / 100;
    line["wallSeconds"] = std::round(wall * 1000) / 1000;
    line["speed"] = std::round(speed * 10) / 10;
    std::printf("%s\n", line.dump().c_str());
  } else {
    std::printf("careers %d  matches %d  failed saves %d  simulated %.2f s  wall %.3f s  speed %.1fx\n", count,
                all.matches, all.failedSaves, all.simulatedSeconds, wall, speed);
  }
}

}  // namespace

SimOptions CareerOptions(const SimOptions& options, int career) {
  SimOptions c = options;
  c.careers = 1;
  c.jobs = 1;
  c.seed = options.seed + static_cast<std::uint64_t>(career - 1);
  if (!options.dataDir.empty()) {
    c.dataDir = (std::filesystem::path(options.dataDir) / ("career-" + std::to_string(career))).string();
  }
  return c;
}

int RunCareers(const SimOptions& options, const PlayCareer& play) {
  const int count = options.careers;
  const int jobs = std::min(options.jobs, count);
  std::vector<Career> careers(static_cast<std::size_t>(count));
  CareerTotals all;
  int worst = 0;
  int started = 0, running = 0, printed = 0;
  const auto wallStart = std::chrono::steady_clock::now();

  // A career's output under its heading, once it and every career before it are over.
  auto print = [&](Career& c, int number) {
    const std::uint64_t seed = CareerOptions(options, number).seed;
    CareerTotals t;
    if (c.totals) {
      std::rewind(c.totals);
      if (std::fscanf(c.totals, "%d %d %lg", &t.matches, &t.failedSaves, &t.simulatedSeconds) != 3) t = {};
    }
    if (options.json) {
      // The heading carries what the career adds to the line over all careers, exactly (the
      // simulated time unrounded), so that --merge sums shards into the line one run prints.
      const nlohmann::ordered_json heading{{"career", number},
                                           {"seed", seed},
                                           {"matches", t.matches},
                                           {"failedSaves", t.failedSaves},
                                           {"simulatedSeconds", t.simulatedSeconds},
                                           {"exit", c.status}};
      std::printf("%s\n", heading.dump().c_str());
    } else {
      std::printf("career %d  seed %llu\n", number, static_cast<unsigned long long>(seed));
    }
    if (c.out) CopyTo(c.out, stdout);
    std::fflush(stdout);
    if (c.err) CopyTo(c.err, stderr);
    if (!c.failure.empty()) std::fprintf(stderr, "rimeholt-sim: %s\n", c.failure.c_str());
    std::fflush(stderr);
    all.matches += t.matches;
    all.failedSaves += t.failedSaves;
    all.simulatedSeconds += t.simulatedSeconds;
    worst = std::max(worst, c.status);
    CloseAll(c);
  };

  while (printed < count) {
    while (running < jobs && started < count) {
      Career& c = careers[static_cast<std::size_t>(started)];
      Start(c, options, options.firstCareer + started, play);
      ++started;
      if (!c.over) ++running;
    }
    if (running > 0) {
      int wstatus = 0;
      const pid_t pid = ::waitpid(-1, &wstatus, 0);
      if (pid < 0) {
        if (errno == EINTR) continue;
        // No child left to wait for although some were counted running: nothing more will end.
        for (Career& c : careers) {
          if (c.pid > 0 && !c.over) {
            c.over = true;
            c.status = 1;
            c.failure = "lost track of a career's process";
          }
        }
        running = 0;
      }
      for (Career& c : careers) {
        if (c.pid != pid || c.over) continue;
        c.over = true;
        --running;
        if (WIFEXITED(wstatus)) {
          c.status = WEXITSTATUS(wstatus);
        } else {
          c.status = 1;
          c.failure = "career " + std::to_string(options.firstCareer + (&c - careers.data())) + " ended by signal " +
                      std::to_string(WIFSIGNALED(wstatus) ? WTERMSIG(wstatus) : 0);
        }
      }
    }
    while (printed < count && careers[static_cast<std::size_t>(printed)].over) {
      print(careers[static_cast<std::size_t>(printed)], options.firstCareer + printed);
      ++printed;
    }
  }

  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
  PrintOverall(options.json, count, all, wall);
  std::fflush(stdout);
  return worst;
}

}  // namespace sim

namespace sim {

int MergeCareers(const SimOptions& options) {
  struct Found {
    int number;
    CareerTotals totals;
    int exit;
    std::string file;
  };
  std::vector<Found> found;
  double wall = 0;
  for (const std::string& file : options.mergeFiles) {
    std::ifstream in(file);
    if (!in) {
      std::fprintf(stderr, "rimeholt-sim: cannot read %s\n", file.c_str());
      return 2;
    }
    const std::size_t before = found.size();
    std::string text;
    for (int lineNumber = 1; std::getline(in, text); ++lineNumber) {
      const nlohmann::json line = nlohmann::json::parse(text, nullptr, false);
      if (!line.is_object()) {
        std::fprintf(stderr, "rimeholt-sim: %s:%d is not a line of --json output\n", file.c_str(), lineNumber);
        return 2;
      }
      try {
        if (line.contains("career") && line.contains("simulatedSeconds")) {
          Found f{line.at("career").get<int>(),
                  {line.at("matches").get<int>(), line.at("failedSaves").get<int>(),
                   line.at("simulatedSeconds").get<double>()},
                  line.at("exit").get<int>(),
                  file};
          for (const Found& other : found) {
            if (other.number == f.number) {
              std::fprintf(stderr, "rimeholt-sim: career %d is in %s and in %s\n", f.number, other.file.c_str(),
                           file.c_str());
              return 2;
            }
          }
          found.push_back(std::move(f));
        } else if (line.contains("careers") && line.contains("wallSeconds")) {
          wall += line.at("wallSeconds").get<double>();
        }
      } catch (const nlohmann::json::exception& e) {
        std::fprintf(stderr, "rimeholt-sim: %s:%d: %s\n", file.c_str(), lineNumber, e.what());
        return 2;
      }
    }
    if (found.size() == before) {
      std::fprintf(stderr, "rimeholt-sim: %s holds no career (the --json output of a run with --careers or --first-career)\n",
                   file.c_str());
      return 2;
    }
  }
  // Summed in the careers' order, as one run adds them, so that the sums come out the same.
  std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) { return a.number < b.number; });
  CareerTotals all;
  int worst = 0;
  for (const Found& f : found) {
    all.matches += f.totals.matches;
    all.failedSaves += f.totals.failedSaves;
    all.simulatedSeconds += f.totals.simulatedSeconds;
    worst = std::max(worst, f.exit);
  }
  PrintOverall(options.json, static_cast<int>(found.size()), all, wall);
  std::fflush(stdout);
  return worst;
}

}  // namespace sim
