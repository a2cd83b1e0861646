// The records screen: its pages made from the records and the daily results, its keys and buttons, and the
// chart drawn at the window's size.
#include "menu/records_state.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "menu/replay_state.h"
#include "midend/midend.h"
#include "play/game.h"
#include "play/game_code.h"
#include "play/screen_layout.h"
#include "records/kept_records.h"
#include "settings/settings.h"
#include "textcolour/palette.h"
#include "textcolour/text.h"

namespace {

const std::string kBack = "Back";
const std::string kPrevious = "<";
const std::string kNext = ">";
const std::string kHelp = "Left / Right: another page.  Escape: back.";
const std::string kWatchHelp = "1 to 9, 0: watch that game.  With Ctrl: its par game.";
const std::string kParHeading = "Par";

// The entry of a row of the ten best as the page lists them; null when there is none or it has no moves.
const TRecordEntry* EntryOfRow(RecordTable table, size_t row) {
  const TRecordList& list = pzRecords::Current().Table(table);
  if (table != RecordTable::kDaily) {
    const auto best = list.Best();
    return row < best.size() ? best[row] : nullptr;
  }
  // Today's deal lists the daily results' best days: the records keep each day's game under its date.
  const auto& days = pzMidend::Results().Days();
  std::vector<const TDailyResult*> best;
  for (const TDailyResult& day : days) best.push_back(&day);
  std::stable_sort(best.begin(), best.end(),
                   [](const TDailyResult* a, const TDailyResult* b) { return a->score > b->score; });
  if (row >= best.size() || row >= TRecordList::kBest) return nullptr;
  for (const TRecordEntry& entry : list.Entries()) {
    if (entry.date == best[row]->date && entry.score == best[row]->score) return &entry;
  }
  return nullptr;
}

// The par of a kept game's deal as its row shows it; empty when none is kept.
std::string ParText(const TRecordEntry* entry) {
  const TRecordPar* par = entry != nullptr ? pzRecords::Current().ParOf(entry->code) : nullptr;
  return par != nullptr ? std::to_string(par->score) : std::string();
}

// Tops of the parts at scale 1, from the layout's top.
constexpr float kCountsTop = 34.0f;
constexpr float kLine = 15.0f;
constexpr float kBestTop = 101.0f;
constexpr float kChartTitleTop = 270.0f;
constexpr float kChartTop = 292.0f;
constexpr float kChartBottom = 440.0f;
constexpr float kWatchHelpTop = 453.0f;
constexpr float kHelpTop = 468.0f;

std::string Average(const std::optional<double>& average) {
  if (!average) return "-";
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", *average);
  return text;
}

// What follows the count of games: the latest one's score, so that it stands out even when it is not among
// the ten best.
std::string Latest(const int32_t* score) {
  return score != nullptr ? " (the latest: " + std::to_string(*score) + ")" : std::string();
}

// The buttons: Back at the top left, < and > round the page's title, clear of the widest of the pages' titles
// by at least their own padding, so that stepping through the pages never moves them; in the font they are
// drawn in (which this selects).
std::array<TButton, 3> Buttons() {
  const TScreenLayout layout = TScreenLayout::Current();
  const float scale = LayoutScale();
  const float x = static_cast<float>(layout.x);
  const float y = static_cast<float>(layout.y);
  // Where the title is centred.
  const float middle = x + static_cast<float>(pzGame::GetWidthForHeight(layout.height)) / 2.0f;
  SetImageFont(FontAt(22));
  int widest = 0;
  for (int table = 0; table < kRecordTables; ++table)
    widest = std::max(widest, TextWidth(RecordTableName(static_cast<RecordTable>(table))));
  const float padding = 7.0f * scale;
  const float clear = static_cast<float>(widest) / 2.0f + padding;
  SetImageFont(FontAt(13));
  const TButton back = ButtonFor(kBack, x + 8.0f * scale, y + 8.0f * scale, 6.0f * scale, 19.0f * scale);
  TButton previous = ButtonFor(kPrevious, 0.0f, y + 8.0f * scale, padding, 19.0f * scale);
  TButton next = ButtonFor(kNext, 0.0f, y + 8.0f * scale, padding, 19.0f * scale);
  previous.x = std::floor(std::min(middle - 100.0f * scale, middle - clear - previous.w));
  next.x = std::ceil(std::max(middle + 100.0f * scale - next.w, middle + clear));
  previous.x = std::max(previous.x, back.x + back.w + 4.0f * scale);
  return {back, previous, next};
}

void Fill(TRecordsPage& page) {
  page.scale = ChartScaleOf(page.chart);
  if (page.chart.empty()) return;
  page.bestBar = 0;
  for (size_t i = 1; i < page.chart.size(); ++i) {
    if (page.chart[i] > page.chart[static_cast<size_t>(page.bestBar)]) page.bestBar = static_cast<int>(i);
  }
}

TRecordsPage DailyPage() {
  TRecordsPage page;
  page.title = RecordTableName(RecordTable::kDaily);
  const TDailyResults& results = pzMidend::Results();
  const auto& days = results.Days();
  std::vector<const TDailyResult*> best;
  for (const TDailyResult& day : days) best.push_back(&day);
  std::stable_sort(best.begin(), best.end(),
                   [](const TDailyResult* a, const TDailyResult* b) { return a->score > b->score; });
  if (best.size() > TRecordList::kBest) best.resize(TRecordList::kBest);
  for (size_t i = 0; i < best.size(); ++i) {
    // The par kept with the day's game; for a day without one in the records, the par kept with its result.
    std::string par = ParText(EntryOfRow(RecordTable::kDaily, i));
    if (par.empty()) {
      if (const auto kept = results.ParOn(best[i]->date)) par = std::to_string(*kept);
    }
    page.best.push_back({std::to_string(i + 1) + ".", std::to_string(best[i]->score), DateText(best[i]->date),
                         std::move(par)});
    if (best[i] == &days.back()) page.latestRow = static_cast<int>(i);
  }
  std::optional<double> average;
  const size_t tail = std::min<size_t>(days.size(), 10);
  if (tail > 0) {
    double sum = 0.0;
    for (size_t i = days.size() - tail; i < days.size(); ++i) sum += days[i].score;
    average = sum / static_cast<double>(tail);
  }
  const auto today = pzMidend::Today();
  page.counts = {
      "Days played: " + std::to_string(days.size()) + Latest(days.empty() ? nullptr : &days.back().score),
      "Average of the last ten: " + Average(average),
      "Days in a row: " + std::to_string(today ? results.Streak(*today) : 0)};
  page.chartTitle = "The last 30 days played, the best marked";
  const size_t first = days.size() > TRecordList::kLast ? days.size() - TRecordList::kLast : 0;
  for (size_t i = first; i < days.size(); ++i) page.chart.push_back(days[i].score);
  Fill(page);
  return page;
}

}  // namespace

double TChartScale::Fraction(int32_t score) const {
  return (static_cast<double>(score) - low) / (static_cast<double>(high) - low);
}

TChartScale ChartScaleOf(const std::vector<int32_t>& scores) {
  TChartScale scale{0, 0};
  for (const int32_t score : scores) {
    scale.low = std::min(scale.low, score);
    scale.high = std::max(scale.high, score);
  }
  if (scale.high == scale.low) scale.high = scale.low + 1;
  return scale;
}

TRecordsPage MakeRecordsPage(RecordTable table) {
  if (table == RecordTable::kDaily) return DailyPage();
  TRecordsPage page;
  page.title = RecordTableName(table);
  const TRecordList& list = pzRecords::Current().Table(table);
  const auto best = list.Best();
  for (size_t i = 0; i < best.size(); ++i) {
    const TRecordEntry& entry = *best[i];
    page.best.push_back({std::to_string(i + 1) + ".", std::to_string(entry.score),
                         entry.date ? DateText(*entry.date) : "-", ParText(&entry)});
    if (entry.number > 0 && entry.number == list.Latest()) page.latestRow = static_cast<int>(i);
  }
  const auto last = list.Last();
  page.counts = {
      "Games played: " + std::to_string(list.Played()) + Latest(last.empty() ? nullptr : &last.back()->score),
      "Average of the last ten: " + Average(list.AverageOfLastTen())};
  page.chartTitle = "The last 30 games, the best marked";
  for (const TRecordEntry* entry : last) page.chart.push_back(entry->score);
  Fill(page);
  return page;
}

std::shared_ptr<pzRecordsState> pzRecordsState::Init(const TWayBack& back) {
  // The press or key that opened the screen is not taken here.
  FlushKeys();
  FlushMouse();
  _Back = back;
  _Table = RecordTable::kStandard;
  _Page = MakeRecordsPage(_Table);
  return shared_from_this();
}

namespace {

// What Escape from a replay comes back to: the records screen at this page.
pzReplayState::TBack BackTo(const TWayBack& back, RecordTable table) {
  return [back, table] {
    auto records = std::make_shared<pzRecordsState>()->Init(back);
    records->Step(static_cast<int>(table));
    return std::static_pointer_cast<pzState>(records);
  };
}

}  // namespace

void pzRecordsState::Watch(size_t row) {
  if (row >= _Page.best.size()) return;  // no such row on the page
  const TRecordEntry* entry = EntryOfRow(_Table, row);
  std::string why;
  const auto setup = entry != nullptr ? ReadGameCode(entry->code, why) : std::nullopt;
  if (entry == nullptr || !setup) {
    _Refusal = "That game was kept without its code and moves.";
    return;
  }
  if (!entry->whole) {
    _Refusal = "That game's moves are not all kept.";
    return;
  }
  std::vector<TReplayMove> moves;
  moves.reserve(entry->moves.size());
  for (const TRecordMove& move : entry->moves)
    moves.push_back(
        {move.skipped, move.skipped ? 0 : move.x, move.skipped ? 0 : move.y, move.cause, move.elapsed});
  Show(*setup, RecordTableName(_Table), moves, entry->score);
}

void pzRecordsState::WatchPar(size_t row) {
  if (row >= _Page.best.size()) return;  // no such row on the page
  const TRecordEntry* entry = EntryOfRow(_Table, row);
  const TRecordPar* par = entry != nullptr ? pzRecords::Current().ParOf(entry->code) : nullptr;
  std::string why;
  const auto setup = par != nullptr ? ReadGameCode(entry->code, why) : std::nullopt;
  if (!setup) {
    _Refusal = entry == nullptr || entry->code.empty() || _Table == RecordTable::kSurvival
                   ? "That game's deal has no par."
                   : "That game's par is not found yet.";
    return;
  }
  Show(*setup, "Par game", ParReplayMoves(par->moves), par->score);
}

void pzRecordsState::Show(const TGameSetup& setup, const std::string& title,
                          const std::vector<TReplayMove>& moves, int32_t score) {
  std::string why;
  auto replay = pzReplayState::Make(setup, title, moves, score, why, BackTo(_Back, _Table));
  if (!replay) {
    _Refusal = why;
    return;
  }
  _Refusal.clear();
  pzRecords::StopFindingPars();
  pzState::CurrentState = std::move(replay);
}

void pzRecordsState::Step(int step) {
  _Table = static_cast<RecordTable>(((static_cast<int>(_Table) + step) % kRecordTables + kRecordTables) %
                                    kRecordTables);
  _Page = MakeRecordsPage(_Table);
  _Refusal.clear();
}

int pzRecordsState::Run() {
  const auto step = TakePageStep(*this, _Back, KEY_R, Buttons);
  if (!step) {
    // Pars are searched only while the records are shown.
    pzRecords::StopFindingPars();
    return 0;
  }
  if (*step != 0) Step(*step);
  for (int digit = 0; digit <= 9; ++digit) {
    const size_t row = static_cast<size_t>(digit == 0 ? 9 : digit - 1);
    // Ctrl with the digit is the par game; the digit alone the game itself.
    const bool par = ControlKeyHit('0' + digit) != 0;
    const bool game = KeyHit('0' + digit) != 0;
    if (pzState::CurrentState.get() != this) continue;
    if (par) {
      WatchPar(row);
    } else if (game) {
      Watch(row);
    }
  }
  // A par found meanwhile shows at once.
  if (pzState::CurrentState.get() == this && pzRecords::FindMissingPars(_Table)) {
    _Page = MakeRecordsPage(_Table);
  }
  return 0;
}

int pzRecordsState::Render() {
  const TPalette& palette = LookPalette(pzSettings::Look);
  // From the title on, in the layout's own pixels.
  const auto [scale, width] = DrawScreenTop(Buttons(), {&kBack, &kPrevious, &kNext}, _Page.title, palette);

  SetImageFont(FontAt(13));
  for (size_t i = 0; i < _Page.counts.size(); ++i)
    DrawText(_Page.counts[i], 20.0f * scale, (kCountsTop + kLine * static_cast<float>(i)) * scale);
  DrawText("The ten best", 20.0f * scale, (kBestTop - 17.0f) * scale);
  if (_Page.best.empty()) DrawText("  No games yet.", 20.0f * scale, kBestTop * scale);
  // The pars, in a column of their own at the right, where the rows have nothing; headed only when there
  // is one.
  const float parRight = width - 12.0f * scale;
  if (std::any_of(_Page.best.begin(), _Page.best.end(), [](const auto& row) { return !row.par.empty(); }))
    DrawText(kParHeading, parRight - static_cast<float>(TextWidth(kParHeading)), (kBestTop - 17.0f) * scale);
  for (size_t i = 0; i < _Page.best.size(); ++i) {
    const float y = (kBestTop + kLine * static_cast<float>(i)) * scale;
    const TRecordsPage::TRow& row = _Page.best[i];
    DrawText(row.rank, (52.0f * scale) - static_cast<float>(TextWidth(row.rank)), y);
    DrawText(row.score, (112.0f * scale) - static_cast<float>(TextWidth(row.score)), y);
    DrawText(row.date, 130.0f * scale, y);
    if (!row.par.empty()) DrawText(row.par, parRight - static_cast<float>(TextWidth(row.par)), y);
    if (static_cast<int>(i) == _Page.latestRow) {
      // The latest game: marked by a bar before its row and a word after it, not by colour alone.
      DrawRect(14.0f * scale, y + 2.0f * scale, 5.0f * scale, 9.0f * scale);
      DrawText("latest", 232.0f * scale, y);
    }
  }

  DrawText(_Page.chartTitle, 20.0f * scale, kChartTitleTop * scale);
  const float left = 30.0f * scale;
  const float right = width - 12.0f * scale;
  const float top = kChartTop * scale;
  const float bottom = kChartBottom * scale;
  // Room beyond the bars' ends for the best one's dot.
  const float barsTop = top + 8.0f * scale;
  const float barsBottom = bottom - 8.0f * scale;
  const auto yOf = [&](int32_t score) {
    return std::round(barsBottom - static_cast<float>(_Page.scale.Fraction(score)) * (barsBottom - barsTop));
  };
  // The scale's ends beside the chart, and its zero line.
  SetImageFont(FontAt(11));
  const std::string high = std::to_string(_Page.scale.high);
  const std::string low = std::to_string(_Page.scale.low);
  DrawText(high, left - 4.0f * scale - static_cast<float>(TextWidth(high)), barsTop - 6.0f * scale);
  DrawText(low, left - 4.0f * scale - static_cast<float>(TextWidth(low)), barsBottom - 8.0f * scale);
  const float zero = yOf(0);
  palette.Credits.Set();
  DrawRect(left, zero, right - left, std::max(1.0f, std::floor(scale)));
  palette.Text.Set();
  const float pitch = (right - left) / static_cast<float>(TRecordList::kLast);
  const float barWidth = std::max(2.0f, std::floor(pitch * 0.6f));
  const float least = std::max(2.0f, std::floor(2.0f * scale));
  for (size_t i = 0; i < _Page.chart.size(); ++i) {
    const float x = std::round(left + pitch * static_cast<float>(i) + (pitch - barWidth) / 2.0f);
    const float end = yOf(_Page.chart[i]);
    float y0 = std::min(zero, end);
    float h = std::abs(end - zero);
    if (h < least) {
      // A score of zero, or as good as: a mark on the line, so that every game shows.
      y0 = zero - least / 2.0f;
      h = least;
    }
    DrawRect(x, y0, barWidth, h);
    if (static_cast<int>(i) == _Page.bestBar) {
      // The best: a dot beyond the end of its bar.
      const float dot = std::max(barWidth, 5.0f * scale);
      const float dotY = _Page.chart[i] < 0 ? y0 + h + 2.0f * scale : y0 - dot - 2.0f * scale;
      DrawOval(x + barWidth / 2.0f - dot / 2.0f, dotY, dot, dot);
    }
  }
  DrawTextCentredWithin(kWatchHelp, width / 2.0f, kWatchHelpTop * scale, static_cast<int>(width) - 10);
  DrawTextCentredWithin(_Refusal.empty() ? kHelp : _Refusal, width / 2.0f, kHelpTop * scale,
                        static_cast<int>(width) - 10);
  SetOrigin(0.0f, 0.0f);
  return 0;
}
