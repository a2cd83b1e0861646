// Finds the game's own sounds in a recording of what it played (SDL's disk driver: mono 16-bit samples at the
// game's rate), by correlation with the sounds the game makes.
//
//   e2e_sound_find RECORDING NAME...   prints "NAME SECONDS GAIN" for every place NAME sounds, in time order,
//                                      where NAME is placed, refused, skipped, timedout, tick, tickhigh,
//                                      over, newbest, dailyover, menu or clearN (note N of the clears'
//                                      scale);
//   e2e_sound_find RECORDING --last    prints the time of the last sample that is not silent (-1 for none).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "sound/sounds.h"

namespace {

// Where a sound is taken to be: its shape and the recording's samples there agree this closely (1 is the
// same shape at any gain).
constexpr double kMatch = 0.97;
// Only the opening of a sound is compared: later, the next sound of a move may already be mixed in.
constexpr size_t kOpening = kSoundRate / 20;

int SoundNumber(const std::string& name) {
  static const char* const kNames[] = {"placed",   "refused", "skipped", "timedout",  "tick",
                                       "tickhigh", "over",    "newbest", "dailyover", "menu"};
  for (size_t i = 0; i < std::size(kNames); ++i)
    if (name == kNames[i]) return static_cast<int>(i);
  if (name.rfind("clear", 0) == 0) return static_cast<int>(ClearNote(std::stoi(name.substr(5))));
  return -1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s RECORDING NAME... | --last\n", argv[0]);
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<float> recording(bytes.size() / 2);
  for (size_t i = 0; i < recording.size(); ++i) {
    const auto low = static_cast<unsigned char>(bytes[2 * i]);
    const auto high = static_cast<unsigned char>(bytes[2 * i + 1]);
    recording[i] = static_cast<float>(static_cast<int16_t>(low | (high << 8)));
  }
  if (std::string(argv[2]) == "--last") {
    long last = -1;
    for (size_t i = 0; i < recording.size(); ++i)
      if (recording[i] != 0.0f) last = static_cast<long>(i);
    std::printf("%.3f\n", last < 0 ? -1.0 : static_cast<double>(last) / kSoundRate);
    return 0;
  }
  const auto sounds = MakeGameSounds();
  struct Found {
    double seconds;
    std::string name;
    double gain;
  };
  std::vector<Found> found;
  for (int a = 2; a < argc; ++a) {
    const int number = SoundNumber(argv[a]);
    if (number < 0 || number >= kGameSounds) {
      std::fprintf(stderr, "no sound called %s\n", argv[a]);
      return 2;
    }
    const auto& sound = sounds[static_cast<size_t>(number)];
    const size_t n = std::min(kOpening, sound.size());
    std::vector<float> shape(sound.begin(), sound.begin() + static_cast<long>(n));
    double shapeEnergy = 0.0;
    for (const float s : shape) shapeEnergy += static_cast<double>(s) * s;
    if (recording.size() < n) continue;
    // The recording's energy over the window at k, kept as the window slides.
    double energy = 0.0;
    for (size_t i = 0; i < n; ++i) energy += static_cast<double>(recording[i]) * recording[i];
    std::vector<double> score(recording.size() - n + 1, 0.0);
    std::vector<double> gain(score.size(), 0.0);
    for (size_t k = 0; k < score.size(); ++k) {
      if (k > 0) {
        energy += static_cast<double>(recording[k + n - 1]) * recording[k + n - 1] -
                  static_cast<double>(recording[k - 1]) * recording[k - 1];
      }
      if (energy < 1e3) continue;  // silence

      float dot = 0.0f;
      for (size_t i = 0; i < n; ++i) dot += recording[k + i] * shape[i];
      score[k] = dot / std::sqrt(shapeEnergy * std::max(energy, 1.0));
      gain[k] = dot / shapeEnergy;
    }
    // Each best match, and nothing more of the same sound until it has rung out: a decaying note matches
    // its own later samples too.
    for (size_t k = 0; k < score.size(); ++k) {
      if (score[k] < kMatch) continue;
      const size_t from = k > n / 2 ? k - n / 2 : 0;
      const size_t to = std::min(score.size(), k + n / 2);
      if (*std::max_element(score.begin() + static_cast<long>(from), score.begin() + static_cast<long>(to)) >
          score[k])
        continue;
      found.push_back({static_cast<double>(k) / kSoundRate, argv[a], gain[k]});
      k += sound.size();
    }
  }
  std::sort(found.begin(), found.end(), [](const Found& x, const Found& y) { return x.seconds < y.seconds; });
  for (const Found& f : found) std::printf("%s %.3f %.3f\n", f.name.c_str(), f.seconds, f.gain);
  return 0;
}
