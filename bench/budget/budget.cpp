// The performance budget: every figure beside its floor measured in the same run, as one table.
//
//   tessaly_budget --game BIN --bare BIN --probe SO [--micro BIN] [--check] [--rounds N] [--frames N]
//                  [--starts N]
//
// Paced scenes run as child processes of this program (one process per scene, on whatever video driver the
// environment selects), in rounds with a run of the bare SDL loop before and after every scene, so that
// every CPU ratio compares runs made moments apart; the table gives the median ratio and the spread. The
// scene with every cell of a 100 x 100 board fading runs between two runs of its own floor (the bare loop
// drawing that board as one textured quad a cell). Start-up runs the game and the bare program alternately
// under the first-frame probe; memory plays ten games in the real game through xdotool.
//
// With --check the exit status is 1 when a figure that one run can compare is worse than its target by more
// than half again (noise passes, a real regression does not): a ratio to a floor measured in the same run, or
// an allocation in a steady frame. Figures against constants (frames a second, lateness, the 16.7 ms frame
// budget) are printed beside what the bare loop reached and are targets of the full run, but a slower
// processor misses them without the game having got worse, so they do not fail the check by themselves.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "play/grid.h"
#include "scenes.h"
#include "settings/settings.h"
#include "verdict.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

int64_t MonotonicNs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return int64_t{ts.tv_sec} * 1'000'000'000 + ts.tv_nsec;
}

void SleepMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// A started child process.
struct Child {
  pid_t pid = -1;
  int outFd = -1;  // its standard output, when captured
};

// Starts argv[0] (searched on PATH) with extra "NAME=value" environment entries, in directory `dir` when
// one is given; captures its standard output when `capture`.
Child Spawn(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv, bool capture,
            const std::string& dir = "") {
  std::vector<std::string> env = extraEnv;
  for (char** e = environ; *e != nullptr; ++e) env.emplace_back(*e);
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  std::vector<char*> envp;
  for (const auto& e : env) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  int pipeFds[2] = {-1, -1};
  if (capture && pipe(pipeFds) == 0) {
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    posix_spawn_file_actions_addclose(&actions, pipeFds[1]);
  }
  if (!dir.empty()) posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
  Child child;
  if (posix_spawnp(&child.pid, args[0], &actions, nullptr, args.data(), envp.data()) != 0) child.pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  if (pipeFds[1] >= 0) close(pipeFds[1]);
  child.outFd = pipeFds[0];
  return child;
}

// Waits for the child; returns its output (when captured) and sets `status` to its exit status.
std::string Wait(Child& child, int& status) {
  std::string out;
  if (child.outFd >= 0) {
    char buffer[4096];
    ssize_t n = 0;
    while ((n = read(child.outFd, buffer, sizeof buffer)) > 0) out.append(buffer, static_cast<size_t>(n));
    close(child.outFd);
    child.outFd = -1;
  }
  int raw = 0;
  status = -1;
  if (child.pid > 0 && waitpid(child.pid, &raw, 0) == child.pid && WIFEXITED(raw)) status = WEXITSTATUS(raw);
  child.pid = -1;
  return out;
}

// Runs a command to its end; returns its output, empty on failure.
std::string Run(const std::vector<std::string>& argv) {
  Child child = Spawn(argv, {}, true);
  int status = 0;
  std::string out = Wait(child, status);
  return status == 0 ? out : std::string();
}

// "key=value key=value ..." as numbers (and the text of the non-numeric ones under the same key in `text`).
struct Figures {
  std::map<std::string, double> number;
  std::map<std::string, std::string> text;
  double operator[](const std::string& key) const {
    const auto it = number.find(key);
    return it == number.end() ? NAN : it->second;
  }
};

Figures Parse(const std::string& line) {
  Figures figures;
  std::istringstream in(line);
  std::string pair;
  while (in >> pair) {
    const auto eq = pair.find('=');
    if (eq == std::string::npos) continue;
    const std::string key = pair.substr(0, eq);
    const std::string value = pair.substr(eq + 1);
    char* end = nullptr;
    const double v = std::strtod(value.c_str(), &end);
    if (end != nullptr && *end == '\0' && !value.empty()) {
      figures.number[key] = v;
    } else {
      figures.text[key] = value;
    }
  }
  return figures;
}

double Median(std::vector<double> v) {
  if (v.empty()) return NAN;
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n % 2 == 1 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}
double Min(const std::vector<double>& v) { return v.empty() ? NAN : *std::min_element(v.begin(), v.end()); }
double Max(const std::vector<double>& v) { return v.empty() ? NAN : *std::max_element(v.begin(), v.end()); }

struct Options {
  std::string self;
  std::string game;
  std::string bare;
  std::string probe;
  std::string micro;  // the Google Benchmark program with the recording's micro-benchmarks
  bool check = false;
  int rounds = 3;
  int frames = 600;
  int starts = 7;
};

// --- paced scenes -----------------------------------------------------------------------------------------

const char* const kScenes[] = {"menu", "game5", "game100", "worst100", "save5", "par5"};
// The scene judged against the floor of its own board rather than the bare loop.
const char* const kFloorScene = "worst100";
// Its target: CPU time per frame, mean and p99, at most this many times its floor's.
constexpr double kFloorTarget = 1.5;

// Big windows the 5 x 5 game and the every-cell-fading board run in again, each against the bare loop and the
// floor of the same size: the first judged, the second (a 4K screen) only reported.
const char* const kBigWindows[] = {"1920x1080", "3840x2160"};
constexpr const char* kJudgedBigWindow = "1920x1080";

// Every run's figures per scene, each scene run's CPU share over that of the bare runs either side of it, and
// the big board's CPU time per frame (mean and p99) over that of its floor runs either side of it (in the
// default window, and by big window).
struct SceneRuns {
  std::map<std::string, std::vector<Figures>> runs;
  std::map<std::string, std::vector<double>> cpuRatio;
  std::vector<double> floorMeanRatio;
  std::vector<double> floorP99Ratio;
  std::map<std::string, std::vector<double>> bigFloorMeanRatio;
  std::map<std::string, std::vector<double>> bigFloorP99Ratio;
  std::string driver;
  std::string gl;
};

// Paced frames of a scene in the reported-only big window: its frames take several times their budget on a
// software rasteriser, and a few seconds of them tell as much as more.
constexpr int kReportedWindowFrames = 180;

// Runs one scene in a process of its own, in the scratch directory `dir` (a game scene keeps its game there).
Figures RunSceneChild(const Options& o, const std::string& scene, const fs::path& dir) {
  const bool reportedOnly =
      scene.find('@') != std::string::npos && scene.find(kJudgedBigWindow) == std::string::npos;
  const int frames = reportedOnly ? std::min(o.frames, kReportedWindowFrames) : o.frames;
  Child child = Spawn({o.self, "scene", scene, std::to_string(frames)}, {}, true, dir.string());
  int status = 0;
  const std::string out = Wait(child, status);
  if (status != 0) std::fprintf(stderr, "scene %s failed (status %d)\n", scene.c_str(), status);
  return Parse(out);
}

SceneRuns RunScenes(const Options& o, const fs::path& dir) {
  SceneRuns result;
  for (int round = 0; round < o.rounds; ++round) {
    // The bare loop before and after every scene: the machine's load changes by the second.
    std::fprintf(stderr, "round %d of %d: bare", round + 1, o.rounds);
    Figures bareBefore = RunSceneChild(o, "bare", dir);
    result.runs["bare"].push_back(bareBefore);
    for (const char* scene : kScenes) {
      const bool onFloor = std::strcmp(scene, kFloorScene) == 0;
      std::fprintf(stderr, onFloor ? ", floor100, %s, floor100, bare" : ", %s, bare", scene);
      const Figures floorBefore = onFloor ? RunSceneChild(o, "floor100", dir) : Figures();
      const Figures figures = RunSceneChild(o, scene, dir);
      if (onFloor) {
        const Figures floorAfter = RunSceneChild(o, "floor100", dir);
        result.runs["floor100"].push_back(floorBefore);
        result.runs["floor100"].push_back(floorAfter);
        const auto floorRatio = [&](const char* key) {
          return figures[key] / ((floorBefore[key] + floorAfter[key]) / 2);
        };
        result.floorMeanRatio.push_back(floorRatio("cpu_us_frame"));
        result.floorP99Ratio.push_back(floorRatio("cpu_p99_us"));
      }
      const Figures bareAfter = RunSceneChild(o, "bare", dir);
      result.runs[scene].push_back(figures);
      result.runs["bare"].push_back(bareAfter);
      result.cpuRatio[scene].push_back(figures["cpu_share"] /
                                       ((bareBefore["cpu_share"] + bareAfter["cpu_share"]) / 2));
      bareBefore = bareAfter;
    }
    for (const char* window : kBigWindows) {
      const std::string at = std::string("@") + window;
      std::fprintf(stderr, ", at %s: bare, game5, bare, floor100, worst100, floor100", window);
      const Figures bigBareBefore = RunSceneChild(o, "bare" + at, dir);
      const Figures game = RunSceneChild(o, "game5" + at, dir);
      const Figures bigBareAfter = RunSceneChild(o, "bare" + at, dir);
      const Figures floorBefore = RunSceneChild(o, "floor100" + at, dir);
      const Figures worst = RunSceneChild(o, "worst100" + at, dir);
      const Figures floorAfter = RunSceneChild(o, "floor100" + at, dir);
      for (const auto& [scene, figures] : {std::pair{"bare", bigBareBefore},
                                           {"bare", bigBareAfter},
                                           {"game5", game},
                                           {"floor100", floorBefore},
                                           {"floor100", floorAfter},
                                           {"worst100", worst}}) {
        result.runs[scene + at].push_back(figures);
      }
      result.cpuRatio["game5" + at].push_back(game["cpu_share"] /
                                              ((bigBareBefore["cpu_share"] + bigBareAfter["cpu_share"]) / 2));
      const auto floorRatio = [&](const char* key) {
        return worst[key] / ((floorBefore[key] + floorAfter[key]) / 2);
      };
      result.bigFloorMeanRatio[window].push_back(floorRatio("cpu_us_frame"));
      result.bigFloorP99Ratio[window].push_back(floorRatio("cpu_p99_us"));
      if (std::strcmp(window, kJudgedBigWindow) == 0) {
        // The window dragged through sizes from there, a new one every frame, between two runs of the bare
        // loop whose window takes the same sizes.
        std::fprintf(stderr, ", baredrag, drag5, baredrag");
        result.runs["baredrag" + at].push_back(RunSceneChild(o, "baredrag" + at, dir));
        result.runs["drag5" + at].push_back(RunSceneChild(o, "drag5" + at, dir));
        result.runs["baredrag" + at].push_back(RunSceneChild(o, "baredrag" + at, dir));
      }
    }
    std::fprintf(stderr, "\n");
    result.driver = bareBefore.text.count("driver") != 0 ? bareBefore.text.at("driver") : "?";
    result.gl = bareBefore.text.count("gl") != 0 ? bareBefore.text.at("gl") : "?";
    std::replace(result.gl.begin(), result.gl.end(), '_', ' ');
  }
  return result;
}

// --- start-up and memory ----------------------------------------------------------------------------------

struct FirstFrame {
  double ms = NAN;
  double peakMib = NAN;
};

// Starts a program under the first-frame probe and waits for its first frame.
FirstFrame TimeFirstFrame(const Options& o, const std::string& program, const fs::path& dir) {
  const fs::path out = dir / "first-frame.txt";
  fs::remove(out);
  const int64_t start = MonotonicNs();
  Child child = Spawn({program}, {"LD_PRELOAD=" + o.probe, "TESSALY_FIRST_FRAME_FILE=" + out.string()}, false,
                      dir.string());
  int status = 0;
  Wait(child, status);
  std::ifstream in(out);
  long long shownNs = 0;
  long peakKib = 0;
  FirstFrame result;
  if (in >> shownNs >> peakKib) {
    result.ms = static_cast<double>(shownNs - start) / 1e6;
    result.peakMib = static_cast<double>(peakKib) / 1024.0;
  }
  return result;
}

// VmHWM of a running process in MiB.
double PeakResidentMib(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmHWM:", 0) == 0) return std::strtod(line.c_str() + 6, nullptr) / 1024.0;
  }
  return NAN;
}

// Plays ten short games in the real game (start a Standard game from the main menu, place a few pieces,
// leave with Escape) and returns its peak resident memory; NAN when the window never appeared.
double PeakAfterTenGames(const Options& o, const fs::path& dir) {
  Child game = Spawn({o.game}, {}, false, dir.string());
  if (game.pid <= 0) {
    std::fprintf(stderr, "cannot start %s\n", o.game.c_str());
    return NAN;
  }
  const std::string pid = std::to_string(game.pid);
  std::string window;
  for (int i = 0; i < 500 && window.empty(); ++i) {
    SleepMs(20);
    window = Run({"xdotool", "search", "--pid", pid, "--name", "^Tessaly$"});
    window = window.substr(0, window.find('\n'));
  }
  double peak = NAN;
  if (!window.empty()) {
    SleepMs(300);
    const auto click = [&](int x, int y) {
      Run({"xdotool", "mousemove", "--window", window, std::to_string(x), std::to_string(y)});
      SleepMs(60);
      Run({"xdotool", "click", "1"});
      SleepMs(120);
    };
    for (int g = 0; g < 10; ++g) {
      click(80, 60);  // "Single-player Standard"
      // Board cells are 61 pixels apart from (10, 135): put pieces around the board.
      for (const auto& [i, j] : {std::pair{1, 1}, {3, 1}, {1, 3}, {3, 3}, {2, 2}}) {
        click(40 + 61 * i, 165 + 61 * j);
      }
      Run({"xdotool", "key", "--window", window, "Escape"});
      SleepMs(200);
    }
    SleepMs(300);
    peak = PeakResidentMib(game.pid);
  }
  kill(game.pid, SIGTERM);  // the one process started here (its id checked above)
  int status = 0;
  Wait(game, status);
  return peak;
}

// --- the clearing scan ------------------------------------------------------------------------------------

// Microseconds of one UpdateGrid on a completely filled 100 x 100 board (every cell clears): the median.
double UpdateGridFullUs() {
  pzSettings::FadeTime = 20.0f;
  pzGrid board;
  board.Init(100, 100);
  std::vector<double> us;
  for (int rep = 0; rep < 300; ++rep) {
    for (int32_t x = 0; x < 100; ++x) {
      for (int32_t y = 0; y < 100; ++y) board.FillGrid(x, y, 1);
    }
    const int64_t start = MonotonicNs();
    const int32_t points = board.UpdateGrid();
    us.push_back(static_cast<double>(MonotonicNs() - start) / 1e3);
    if (points <= 0) return NAN;
  }
  return Median(us);
}

// --- the recording's micro-benchmarks
// -----------------------------------------------------------------------

// CPU time of each recording micro-benchmark, in nanoseconds, by name; empty without the program.
std::map<std::string, double> RecordingCosts(const Options& o) {
  std::map<std::string, double> costs;
  if (o.micro.empty()) return costs;
  // CSV: name,iterations,real_time,cpu_time,time_unit,...
  std::istringstream out(Run({o.micro, "--benchmark_filter=^BM_Record", "--benchmark_format=csv"}));
  std::string line;
  while (std::getline(out, line)) {
    std::vector<std::string> fields;
    std::istringstream row(line);
    std::string field;
    while (std::getline(row, field, ',')) fields.push_back(field);
    if (fields.size() < 5 || fields[0].rfind("\"BM_Record", 0) != 0) continue;
    const std::string name = fields[0].substr(1, fields[0].size() - 2);
    const double unit = fields[4] == "us" ? 1e3 : fields[4] == "ms" ? 1e6 : fields[4] == "s" ? 1e9 : 1.0;
    costs[name] = std::strtod(fields[3].c_str(), nullptr) * unit;
  }
  return costs;
}

// --- the table --------------------------------------------------------------------------------------------

using budget::Row;

std::string Format(const char* format, double a, double b = 0, double c = 0) {
  char buffer[128];
  std::snprintf(buffer, sizeof buffer, format, a, b, c);
  return buffer;
}

// Programs are started in a scratch directory: their paths must not depend on the current one.
std::string Absolute(const std::string& path) {
  return path.empty() ? path : fs::absolute(path).lexically_normal().string();
}

int Main(const Options& o) {
  const std::string tmp = (fs::temp_directory_path() / "tessaly-budget-XXXXXX").string();
  std::vector<char> dirName(tmp.begin(), tmp.end());
  dirName.push_back('\0');
  if (mkdtemp(dirName.data()) == nullptr) {
    std::perror("mkdtemp");
    return 2;
  }
  const fs::path dir(dirName.data());

  const SceneRuns scenes = RunScenes(o, dir);

  // Start-up, alternating the two programs; a first run of each warms the caches and writes config.ini.
  std::fprintf(stderr, "start-up and memory\n");
  TimeFirstFrame(o, o.bare, dir);
  TimeFirstFrame(o, o.game, dir);
  std::vector<double> gameStart, bareStart, barePeak;
  for (int i = 0; i < o.starts; ++i) {
    const FirstFrame bare = TimeFirstFrame(o, o.bare, dir);
    const FirstFrame game = TimeFirstFrame(o, o.game, dir);
    bareStart.push_back(bare.ms);
    barePeak.push_back(bare.peakMib);
    gameStart.push_back(game.ms);
  }
  const double gamePeak = PeakAfterTenGames(o, dir);
  const double updateUs = UpdateGridFullUs();
  std::fprintf(stderr, "the recording's micro-benchmarks\n");
  const std::map<std::string, double> recording = RecordingCosts(o);
  fs::remove_all(dir);

  std::vector<Row> rows;
  const auto runs = [&](const std::string& scene, const std::string& key) {
    std::vector<double> v;
    for (const Figures& f : scenes.runs.at(scene)) v.push_back(f[key]);
    return v;
  };
  // The run furthest from 60 frames a second.
  const auto worstFps = [](const std::vector<double>& fps) {
    double worst = 60.0;
    for (const double f : fps) {
      if (std::isnan(f) || std::fabs(f - 60.0) > std::fabs(worst - 60.0)) worst = f;
    }
    return worst;
  };
  const double bareFps = worstFps(runs("bare", "fps"));
  const double bareLateMs = Max(runs("bare", "late_p95_us")) / 1e3;

  const std::pair<const char*, const char*> pacedScenes[] = {
      {"menu", "main menu"}, {"game5", "a 5 x 5 game"}, {"game100", "a 100 x 100 game, a clear fading"}};
  for (const auto& [scene, label] : pacedScenes) {
    const double fps = worstFps(runs(scene, "fps"));
    const double off = std::fabs(fps - 60.0);
    rows.push_back({std::string("mean frame rate: ") + label + " (the furthest run from 60)",
                    Format("%.3f fps", fps), Format("60 fps (bare loop: %.3f)", bareFps),
                    Format("%+.3f", fps - 60.0), "60.00 +/- 0.05", off / 0.05, false});
  }
  double lateMs = 0;
  for (const auto& [scene, label] : pacedScenes)
    lateMs = std::max(lateMs, Max(runs(scene, "late_p95_us")) / 1e3);
  rows.push_back({"frame lateness against the pacing timeline, p95 (the worst of those scenes and runs)",
                  Format("%.2f ms", lateMs), Format("0 (bare loop: %.2f ms)", bareLateMs), "", "at most 1 ms",
                  lateMs / 1.0, false});

  // CPU share against the bare runs either side.
  const double bareShare = Median(runs("bare", "cpu_share"));
  // The targets, and the ones the check holds (an earlier, looser target can be held here while a lowered
  // one is worked towards, so that the check does not fail on a figure that only misses the new one).
  const std::tuple<const char*, const char*, double, double> cpuScenes[] = {
      {"menu", "main menu", 1.5, 1.5},
      {"game5", "a 5 x 5 game, glass on, a rectangle fading", 2.0, 2.0},
      {"game100", "a 100 x 100 game, glass on, one clear fading", 2.0, 2.0}};
  for (const auto& [scene, label, target, checkTarget] : cpuScenes) {
    const std::vector<double>& ratios = scenes.cpuRatio.at(scene);
    const double ratio = Median(ratios);
    rows.push_back({std::string("CPU share of one core, paced: ") + label,
                    Format("%.2f %%", 100 * Median(runs(scene, "cpu_share"))),
                    Format("%.2f %% (bare loop)", 100 * bareShare),
                    Format("%.2f x (%.2f-%.2f)", ratio, Min(ratios), Max(ratios)),
                    Format("at most %.1f x", target) +
                        (checkTarget != target ? Format(" (the check: %.1f x)", checkTarget) : ""),
                    ratio / target, true, ratio / checkTarget});
  }

  // The worst case: CPU time per frame (every thread of the process), its slowest frames, dropped frames.
  const double meanMs = Median(runs("worst100", "cpu_us_frame")) / 1e3;
  const double p99Ms = Max(runs("worst100", "cpu_p99_us")) / 1e3;
  const double maxMs = Max(runs("worst100", "cpu_max_us")) / 1e3;
  const double dropped = Max(runs("worst100", "dropped"));
  const double floorMaxMs = Max(runs("floor100", "cpu_max_us")) / 1e3;
  const double floorDropped = Max(runs("floor100", "dropped"));
  rows.push_back(
      {"CPU time of one frame: a 100 x 100 game, glass on, every cell fading (mean, p99, slowest)",
       Format("%.2f, %.2f, %.2f ms", meanMs, p99Ms, maxMs) + Format(" (%.0f frames dropped)", dropped),
       Format("16.7 ms (the frame budget; its floor: %.2f ms slowest, %.0f dropped)", floorMaxMs,
              floorDropped),
       Format("%.2f x (slowest)", maxMs / 16.7), "under 16.7 ms, no frame dropped",
       std::max(maxMs / 16.7, dropped > 0 ? INFINITY : 0.0), false});
  // The same scene against the least any renderer must do to show that board: its CPU time per frame over
  // the floor runs' either side of it.
  const double floorMean = Median(scenes.floorMeanRatio);
  const double floorP99 = Median(scenes.floorP99Ratio);
  rows.push_back(
      {"CPU time of one frame against its floor: a 100 x 100 game, every cell fading (mean, p99)",
       Format("%.2f, %.2f ms", meanMs, Median(runs("worst100", "cpu_p99_us")) / 1e3),
       Format("%.2f, %.2f ms (one textured quad a cell, one call)",
              Median(runs("floor100", "cpu_us_frame")) / 1e3, Median(runs("floor100", "cpu_p99_us")) / 1e3),
       Format("%.2f x, %.2f x", floorMean, floorP99) +
           Format(" (%.2f-%.2f)", std::min(Min(scenes.floorMeanRatio), Min(scenes.floorP99Ratio)),
                  std::max(Max(scenes.floorMeanRatio), Max(scenes.floorP99Ratio))),
       Format("at most %.1f x", kFloorTarget), std::max(floorMean, floorP99) / kFloorTarget});

  // The same scenes in big windows, against the bare loop and the floor of the same size.
  for (const char* window : kBigWindows) {
    const std::string at = std::string("@") + window;
    const bool judged = std::strcmp(window, kJudgedBigWindow) == 0;
    std::string size = window;
    size.replace(size.find('x'), 1, " x ");
    const std::vector<double>& ratios = scenes.cpuRatio.at("game5" + at);
    const double ratio = Median(ratios);
    rows.push_back(
        {"CPU share of one core, paced, at " + size + ": a 5 x 5 game, glass on, a rectangle fading",
         Format("%.2f %%", 100 * Median(runs("game5" + at, "cpu_share"))),
         Format("%.2f %% (bare loop, same size)", 100 * Median(runs("bare" + at, "cpu_share"))),
         Format("%.2f x (%.2f-%.2f)", ratio, Min(ratios), Max(ratios)),
         judged ? "at most 2.0 x" : "report (at most 2.0 x at 1920 x 1080)", ratio / 2.0});
    const std::vector<double>& means = scenes.bigFloorMeanRatio.at(window);
    const std::vector<double>& p99s = scenes.bigFloorP99Ratio.at(window);
    const double bigDropped = Max(runs("worst100" + at, "dropped"));
    const double bigFloorDropped = Max(runs("floor100" + at, "dropped"));
    rows.push_back(
        {"CPU time of one frame against its floor at " + size +
             ": a 100 x 100 game, every cell fading (mean, "
             "p99; frames dropped)",
         Format("%.2f, %.2f ms", Median(runs("worst100" + at, "cpu_us_frame")) / 1e3,
                Median(runs("worst100" + at, "cpu_p99_us")) / 1e3) +
             Format("; %.0f dropped", bigDropped),
         Format("%.2f, %.2f ms", Median(runs("floor100" + at, "cpu_us_frame")) / 1e3,
                Median(runs("floor100" + at, "cpu_p99_us")) / 1e3) +
             Format("; %.0f dropped (one textured quad a cell, one call)", bigFloorDropped),
         Format("%.2f x, %.2f x", Median(means), Median(p99s)) +
             Format(" (%.2f-%.2f)", std::min(Min(means), Min(p99s)), std::max(Max(means), Max(p99s))),
         judged ? Format("at most %.1f x", kFloorTarget) : "report (judged at 1920 x 1080)",
         std::max(Median(means), Median(p99s)) / kFloorTarget});
    // Dropped frames are counted apart from the ratio: a count this small is decided by the shared machine's
    // stalls, so only the full run judges it.
    if (judged) {
      rows.push_back({"frames dropped at " + size + ": a 100 x 100 game, every cell fading",
                      Format("%.0f", bigDropped), Format("%.0f (its floor)", bigFloorDropped), "",
                      "no more than its floor", bigDropped > bigFloorDropped ? INFINITY : 0.0, false});
      // Every frame a new size, from 700 x 600 to 1920 x 1080: tall and side by side, the text rasterised
      // again at each new size.
      const double dragDropped = Max(runs("drag5" + at, "dropped"));
      const double bareDragDropped = Max(runs("baredrag" + at, "dropped"));
      rows.push_back({"frames dropped while the window is dragged through a new size every frame from " +
                          size + " (a 5 x 5 game in play; its slowest frame's work)",
                      Format("%.0f; %.2f ms", dragDropped, Max(runs("drag5" + at, "work_max_us")) / 1e3),
                      Format("%.0f; %.2f ms (the bare loop, its window dragged alike)", bareDragDropped,
                             Max(runs("baredrag" + at, "work_max_us")) / 1e3),
                      "", "no more than its floor", dragDropped > bareDragDropped ? INFINITY : 0.0, false});
    }
  }

  // Par is searched on a thread of its own at the lowest priority: the game's frames keep their pace and none
  // is dropped for it. (Its CPU share counts the search's thread, so it is not weighed against the bare
  // loop.)
  {
    const double parFps = worstFps(runs("par5", "fps"));
    rows.push_back({"mean frame rate: a 5 x 5 game with par searched beside it (the furthest run from 60)",
                    Format("%.3f fps", parFps), Format("60 fps (bare loop: %.3f)", bareFps),
                    Format("%+.3f", parFps - 60.0), "60.00 +/- 0.05", std::fabs(parFps - 60.0) / 0.05,
                    false});
    const double parLate = Max(runs("par5", "late_p95_us")) / 1e3;
    const double gameLate = Max(runs("game5", "late_p95_us")) / 1e3;
    rows.push_back({"frame lateness, p95: a 5 x 5 game with par searched beside it",
                    Format("%.2f ms", parLate), Format("%.2f ms (the same game alone)", gameLate), "",
                    "at most 1 ms", parLate / 1.0, false});
    const double parDropped = Max(runs("par5", "dropped"));
    const double gameDropped = Max(runs("game5", "dropped"));
    rows.push_back({"frames dropped: a 5 x 5 game with par searched beside it", Format("%.0f", parDropped),
                    Format("%.0f (the same game alone)", gameDropped), "", "no more than alone",
                    parDropped > gameDropped ? INFINITY : 0.0, false});
  }

  // Saving a move (fsync included) is the helper process's: no frame may be dropped for it.
  rows.push_back(budget::KeptMoveDrops(Max(runs("save5", "dropped")), Max(runs("game5", "dropped"))));

  const double startRatio = Median(gameStart) / Median(bareStart);
  rows.push_back(
      {"time from process start to the first frame shown (median)",
       Format("%.0f ms (%.0f-%.0f)", Median(gameStart), Min(gameStart), Max(gameStart)),
       Format("%.0f ms (%.0f-%.0f, bare SDL + OpenGL)", Median(bareStart), Min(bareStart), Max(bareStart)),
       Format("%.2f x", startRatio), "at most 1.2 x", startRatio / 1.2});
  const double extraMib = gamePeak - Median(barePeak);
  rows.push_back({"peak resident memory after 10 games", Format("%.1f MiB", gamePeak),
                  Format("%.1f MiB (the same bare program)", Median(barePeak)), Format("%+.1f MiB", extraMib),
                  "at most +20 MiB", extraMib / 20.0});
  rows.push_back(
      {"UpdateGrid on a full 100 x 100 board (median)", Format("%.0f us", updateUs), "", "", "report"});
  const auto cost = [&](const char* name) {
    const auto it = recording.find(name);
    return it == recording.end() ? NAN : it->second;
  };
  rows.push_back(
      {"recording one call through the real renderer, no display: DrawRect, DrawOval, a glass "
       "RenderBlock (CPU)",
       Format("%.1f, %.1f, %.1f ns", cost("BM_RecordDrawRect"), cost("BM_RecordDrawOval"),
              cost("BM_RecordGlassRenderBlock")),
       "", "", "report"});
  rows.push_back(
      {"recording a 100 x 100 board, glass on, no display: a third filled (drawn, kept from the "
       "frame before), every cell fading (CPU)",
       Format("%.0f, %.0f, %.0f us", cost("BM_RecordBoard100") / 1e3, cost("BM_RecordBoard100Kept") / 1e3,
              cost("BM_RecordBoard100EveryCellFading") / 1e3),
       Format("%.2f ms (the game's frame, every cell fading)", meanMs),
       Format("%.2f x (every cell fading)", cost("BM_RecordBoard100EveryCellFading") / 1e6 / meanMs),
       "report"});
  // A steady frame allocates nothing: any allocation at all is a regression, so there is no slack here.
  std::string perScene;
  double allocations = 0;
  for (const char* scene : {"menu", "game5", "game100", "worst100"}) {
    const double n = Max(runs(scene, "allocations_frame"));
    perScene += (perScene.empty() ? "" : ", ") + Format("%g", n);
    allocations = std::max(allocations, n);
  }
  rows.push_back({"C++ allocations per steady frame: main menu, 5 x 5, 100 x 100, every cell fading",
                  perScene, "", "", "none", allocations > 0 ? INFINITY : 0.0});

  std::printf("\nMeasured on SDL's %s video driver, %s; %d round(s) of %d paced frames per scene.\n\n",
              scenes.driver.c_str(), scenes.gl.c_str(), o.rounds, o.frames);
  std::printf("| figure | measured | floor measured in the same run | ratio | target | |\n");
  std::printf("|---|---|---|---|---|---|\n");
  bool failed = false;
  for (const Row& row : rows) {
    std::printf("| %s | %s | %s | %s | %s | %s |\n", row.figure.c_str(), row.measured.c_str(),
                row.floor.c_str(), row.ratio.c_str(), row.target.c_str(),
                budget::Verdict(row, o.check).c_str());
    if (o.check && budget::FailsCheck(row)) {
      std::fprintf(stderr, "regression: %s: %s against %s\n", row.figure.c_str(), row.measured.c_str(),
                   row.target.c_str());
      failed = true;
    }
  }
  return failed ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::strcmp(argv[1], "scene") == 0) return budget::RunScene(argv[2], std::atoi(argv[3]));

  Options o;
  o.self = Absolute(fs::read_symlink("/proc/self/exe").string());
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const auto value = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
    if (arg == "--check") {
      o.check = true;
    } else if (arg == "--game") {
      o.game = Absolute(value());
    } else if (arg == "--bare") {
      o.bare = Absolute(value());
    } else if (arg == "--probe") {
      o.probe = Absolute(value());
    } else if (arg == "--micro") {
      o.micro = Absolute(value());
    } else if (arg == "--rounds") {
      o.rounds = std::max(1, std::atoi(value().c_str()));
    } else if (arg == "--frames") {
      o.frames = std::max(60, std::atoi(value().c_str()));
    } else if (arg == "--starts") {
      o.starts = std::max(1, std::atoi(value().c_str()));
    } else {
      std::fprintf(stderr, "unknown argument %s\n", arg.c_str());
      return 2;
    }
  }
  if (o.game.empty() || o.bare.empty() || o.probe.empty()) {
    std::fprintf(stderr, "usage: %s --game BIN --bare BIN --probe SO [--check] [--rounds N] [--frames N]\n",
                 argv[0]);
    return 2;
  }
  return Main(o);
}
