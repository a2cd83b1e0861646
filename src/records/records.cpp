// The records' tables (which games are kept, their order), the pars of their deals, and their text in
// records.ini.
#include "records/records.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <map>
#include <string_view>
#include <utility>
#include <vector>

#include "ini/field_reader.h"
#include "ini/ini.h"
#include "play/game_code.h"

namespace {

// Stands in the order of RecordTable, for RecordTableName indexes it by the enum's value and the
// document code by the table's place in tables_. The names are section names too: a saved section
// whose name is changed here is no longer found and its table reads as empty.
constexpr const char* kTableNames[kRecordTables] = {"Standard", "Survival", "Today's deal"};
constexpr const char* kPlayed = "Played";
constexpr const char* kNone = "-";
// Written before the moves of a game that are not whole.
constexpr const char* kGap = "...";
// The largest cell a move may name: the settings' largest board.
constexpr int32_t kMaxCell = 99;
// The section of the pars, and a par's skip.
constexpr const char* kParSection = "Par";
// A par's skip has no time behind it, unlike a game's skip, which ReadMove accepts only with its
// colon and milliseconds.
constexpr const char* kParSkip = "s";

// Better first: the higher score; of equal scores the one played first.
bool Better(const TRecordEntry* a, const TRecordEntry* b) {
  // Numbers grow in the order of play, and the best score from before has number 0, so it goes
  // ahead of a later game that only equals it.
  return a->score != b->score ? a->score > b->score : a->number < b->number;
}

// Eleven characters hold the longest 32-bit number, "-2147483648", and any text that short fits in
// 64 bits, so the range is checked before the value is narrowed. Writing the value again and
// comparing refuses "007" and "-0", which would read as 7 and 0.
std::optional<int32_t> ReadWhole(std::string_view text, int64_t least, int64_t most) {
  int64_t value = 0;
  if (text.empty() || text.size() > 11) return std::nullopt;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (error != std::errc() || stop != end || value < least || value > most) return std::nullopt;
  // No "+", no leading zeros: one way to write each number.
  if (std::to_string(value) != text) return std::nullopt;
  return static_cast<int32_t>(value);
}

// Always gives at least one word, so callers may look at words[0] unchecked: an empty text gives
// one empty word. Each space separates, so "a  b" gives "a", "" and "b", and the empty word is
// then refused as a number or a move. The words are views into the text, which must outlive them.
std::vector<std::string_view> Words(std::string_view text) {
  std::vector<std::string_view> words;
  size_t start = 0;
  while (start <= text.size()) {
    const size_t space = text.find(' ', start);
    const size_t stop = space == std::string_view::npos ? text.size() : space;
    words.push_back(text.substr(start, stop - start));
    start = stop + 1;
  }
  return words;
}

// The cell of a placement, "2.3"; false for any other text.
bool ReadCell(std::string_view text, int32_t& x, int32_t& y) {
  // Splits at the first dot, so "2.3.4" leaves "3.4" for the row, which is no whole number. The
  // caller's x and y are written only when both halves are good.
  const size_t dot = text.find('.');
  if (dot == std::string_view::npos) return false;
  const auto column = ReadWhole(text.substr(0, dot), 0, kMaxCell);
  const auto row = ReadWhole(text.substr(dot + 1), 0, kMaxCell);
  if (!column || !row) return false;
  x = *column;
  y = *row;
  return true;
}

// The moves carry no times, only cells and skips. A par needs at least one move to be read back,
// since ReadPars refuses a score that stands alone.
std::string ParText(const TRecordPar& par) {
  std::string text = std::to_string(par.score);
  for (const TParMove& move : par.moves) {
    text += ' ';
    text += move.skip ? std::string(kParSkip) : std::to_string(move.x) + '.' + std::to_string(move.y);
  }
  return text;
}

// The pars of a document's [Par] section; false with the fault kept by read.
bool ReadPars(const TIniSection& section, TIniFieldReader& read, std::map<std::string, TRecordPar>& pars) {
  if (section.Values.size() > kRecordTables * TRecordList::kMaxEntries)
    return read.Fail(section.Name, "", "holds more pars than games are kept");
  for (const auto& [key, value] : section.Values) {
    std::string why;
    // The length is looked at first, so an overlong key is refused before it is parsed. The reason
    // in why is dropped; the fault reported is the one given to read.Fail.
    if (key.size() > kLongestGameCode || !ReadGameCode(key, why))
      return read.Fail(section.Name, key, "is not a game code");
    const std::vector<std::string_view> words = Words(value);
    const auto score =
        ReadWhole(words[0], std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
    if (!score) return read.Fail(section.Name, key, "has no score");
    if (words.size() < 2) return read.Fail(section.Name, key, "has no moves");
    TRecordPar par;
    par.score = *score;
    for (size_t i = 1; i < words.size(); ++i) {
      TParMove move;
      if (words[i] == kParSkip) {
        move.skip = true;
      } else if (!ReadCell(words[i], move.x, move.y)) {
        return read.Fail(section.Name, key, "has a move that is none");
      }
      par.moves.push_back(move);
    }
    pars[key] = std::move(par);
  }
  return true;
}

// An entry written without its moves still keeps its date, score and code, and the gap mark stands
// where the moves were. ReadEntry then gives it back as not whole with no moves, so the loss stays
// visible after a reload.
std::string EntryText(const TRecordEntry& entry, bool withMoves) {
  std::string text = entry.date ? DateText(*entry.date) : kNone;
  text += ' ' + std::to_string(entry.score) + ' ' + (entry.code.empty() ? std::string(kNone) : entry.code);
  if (!entry.whole || !withMoves) text += std::string(" ") + kGap;
  if (!withMoves) return text;
  for (const TRecordMove& move : entry.moves) text += ' ' + MoveText(move);
  return text;
}

// The entry a value holds (its number already read); false with the fault kept by read.
bool ReadEntry(const std::string& section, const std::string& key, const std::string& value,
               const TDate& today, TIniFieldReader& read, TRecordEntry& entry) {
  const std::vector<std::string_view> words = Words(value);
  if (words.size() < 3) return read.Fail(section, key, "is not a date, a score and a code");
  if (words[0] != kNone) {
    entry.date = ReadDate(words[0]);
    if (!entry.date) return read.Fail(section, key, "has no date");
    if (*entry.date > today) return read.Fail(section, key, "is in the future");
  }
  // Number 0 and a missing date must come together. Number 0 with a date fails, and so does number
  // 3 with "-"; the message is picked by which of the two it was.
  if ((entry.number == 0) != !entry.date)
    return read.Fail(section, key, entry.number == 0 ? "is from before and has a date" : "has no date");
  const auto score =
      ReadWhole(words[1], std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
  if (!score) return read.Fail(section, key, "has no score");
  entry.score = *score;
  if (words[2] != kNone) {
    std::string why;
    if (!ReadGameCode(words[2], why) || words[2].size() > kLongestGameCode)
      return read.Fail(section, key, "has no valid code");
    entry.code = std::string(words[2]);
  }
  size_t next = 3;
  // The gap mark counts only right after the code. Further on it goes to ReadMove, which finds no
  // colon in it and refuses it.
  if (next < words.size() && words[next] == kGap) {
    entry.whole = false;
    ++next;
  }
  for (; next < words.size(); ++next) {
    const auto move = ReadMove(words[next]);
    if (!move) return read.Fail(section, key, "has a move that is none");
    entry.moves.push_back(*move);
  }
  return true;
}

bool ReadTable(const TIniSection& section, const TDate& today, TIniFieldReader& read,
               std::vector<TRecordEntry>& entries, int32_t& played) {
  // One more than the games, for the Played key stands in the same section: 41 games and the count
  // make 42 values.
  if (section.Values.size() > TRecordList::kMaxEntries + 1)
    return read.Fail(section.Name, "", "holds more games than are kept");
  // The count is read ahead of the games because it is the upper limit for their numbers in the
  // loop below.
  const auto count = ReadWhole(section.GetValue(kPlayed), 0, std::numeric_limits<int32_t>::max());
  if (!count) return read.Fail(section.Name, kPlayed, "is not a count");
  played = *count;
  for (const auto& [key, value] : section.Values) {
    if (key == kPlayed) continue;
    TRecordEntry entry;
    const auto number = ReadWhole(key, 0, played);
    if (!number) return read.Fail(section.Name, key, "is not the number of a game played");
    entry.number = *number;
    if (!ReadEntry(section.Name, key, value, today, read, entry)) return false;
    entries.push_back(std::move(entry));
  }
  // The order by number is what Last and Add rely on: the latest games must be at the end. As
  // text, "10" would come before "2".
  std::sort(entries.begin(), entries.end(),
            [](const TRecordEntry& a, const TRecordEntry& b) { return a.number < b.number; });
  // Equal dates pass, as several games may end on one day. The best score from before sorts first
  // and has no date, so the game after it has nothing to be compared with.
  for (size_t i = 1; i < entries.size(); ++i) {
    if (entries[i - 1].date && entries[i].date < entries[i - 1].date)
      return read.Fail(section.Name, std::to_string(entries[i].number), "is dated before an earlier game");
  }
  return true;
}

}  // namespace

const char* RecordTableName(RecordTable table) { return kTableNames[static_cast<size_t>(table)]; }

// Any number the caller set is overwritten. The new entry goes to the end, so it is among the last
// thirty and outlives the Forget here, however low its score. The count stops at the largest
// 32-bit value instead of overflowing.
int32_t TRecordList::Add(TRecordEntry entry) {
  if (played_ < std::numeric_limits<int32_t>::max()) ++played_;
  entry.number = played_;
  entries_.push_back(std::move(entry));
  Forget();
  return played_;
}

// Goes in at the front because its number stays 0 and the entries are kept in order of number. It
// doesn't count as played, and since Last passes over it, it stays only while it is among the ten
// best.
void TRecordList::AddFromBefore(int32_t score) {
  TRecordEntry entry;
  entry.score = score;
  entry.whole = false;
  entries_.insert(entries_.begin(), std::move(entry));
  Forget();
}

// Entries are matched by address, not by value, so entries_ must stay untouched until the copies
// are made. Replacing it ends every pointer handed out by Best or Last. With 31 games of rising
// scores, the best are 22 to 31 and the last 2 to 31, so only game 1 goes.
void TRecordList::Forget() {
  const auto best = Best();
  const auto last = Last();
  std::vector<TRecordEntry> kept;
  for (const TRecordEntry& entry : entries_) {
    const auto in = [&entry](const std::vector<const TRecordEntry*>& list) {
      return std::find(list.begin(), list.end(), &entry) != list.end();
    };
    if (in(best) || in(last)) kept.push_back(entry);
  }
  entries_ = std::move(kept);
}

// The pointers lead into entries_ and hold only until a game is added.
std::vector<const TRecordEntry*> TRecordList::Best() const {
  std::vector<const TRecordEntry*> best;
  for (const TRecordEntry& entry : entries_) best.push_back(&entry);
  std::stable_sort(best.begin(), best.end(), Better);
  if (best.size() > kBest) best.resize(kBest);
  return best;
}

// Takes the tail of entries_, which works because they are in order of number. With 33 played
// games kept, the first 3 are erased.
std::vector<const TRecordEntry*> TRecordList::Last() const {
  std::vector<const TRecordEntry*> last;
  for (const TRecordEntry& entry : entries_) {
    if (entry.number > 0) last.push_back(&entry);
  }
  if (last.size() > kLast) last.erase(last.begin(), last.end() - kLast);
  return last;
}

// With fewer than ten games it averages those there are: four games are divided by 4. With thirty,
// the sum starts at index 20. Summing as double keeps large scores from overflowing.
std::optional<double> TRecordList::AverageOfLastTen() const {
  const auto last = Last();
  if (last.empty()) return std::nullopt;
  const size_t count = std::min<size_t>(last.size(), 10);
  double sum = 0.0;
  for (size_t i = last.size() - count; i < last.size(); ++i) sum += last[i]->score;
  return sum / static_cast<double>(count);
}

std::string MoveText(const TRecordMove& move) {
  const std::string elapsed = std::to_string(move.elapsed);
  if (move.skipped) return (move.cause == SkipCause::kTimer ? "t:" : "s:") + elapsed;
  return std::to_string(move.x) + '.' + std::to_string(move.y) + ':' + elapsed;
}

// Splits at the first colon, so "2.3:45:6" leaves "45:6" as the time and is refused, as is a
// negative time. A skip leaves x and y at -1.
std::optional<TRecordMove> ReadMove(std::string_view text) {
  const size_t colon = text.find(':');
  if (colon == std::string_view::npos) return std::nullopt;
  const auto elapsed = ReadWhole(text.substr(colon + 1), 0, std::numeric_limits<int32_t>::max());
  if (!elapsed) return std::nullopt;
  TRecordMove move;
  move.elapsed = *elapsed;
  const std::string_view what = text.substr(0, colon);
  if (what == "s" || what == "t") {
    move.skipped = true;
    move.cause = what == "t" ? SkipCause::kTimer : SkipCause::kPlayer;
    return move;
  }
  if (!ReadCell(what, move.x, move.y)) return std::nullopt;
  return move;
}

// The pointer leads into the map. Setting the par of another code leaves it valid; setting this
// code's par changes what it points to.
const TRecordPar* TRecords::ParOf(const std::string& code) const {
  const auto found = pars_.find(code);
  return found == pars_.end() ? nullptr : &found->second;
}

bool TRecords::SetPar(const std::string& code, TRecordPar par) {
  const auto found = pars_.find(code);
  if (found != pars_.end() && found->second == par) return false;
  pars_[code] = std::move(par);
  return true;
}

// An empty code matches nothing, or all the games without a code would count as one deal.
bool TRecords::Keeps(const std::string& code) const {
  for (const TRecordList& list : tables_) {
    for (const TRecordEntry& entry : list.entries_) {
      if (!code.empty() && entry.code == code) return true;
    }
  }
  return false;
}

// Each round builds the document anew, measures its text and, if too long, leaves out one more
// thing, either one entry's moves or one par, so the rounds must end. Only the local lists change;
// the records in memory keep all their moves and pars.
std::shared_ptr<TLumoIni> TRecords::ToDocument(size_t maxBytes) const {
  // Which entries keep their moves: all, until the text is too long; then, one by one, not those of the
  // entry with the most moves.
  std::vector<std::vector<bool>> withMoves;
  for (const TRecordList& list : tables_) withMoves.emplace_back(list.entries_.size(), true);
  // The pars written: those of the games kept, until nothing else is left to leave out.
  std::vector<std::pair<const std::string*, const TRecordPar*>> pars;
  for (const auto& [code, par] : pars_) {
    if (Keeps(code)) pars.emplace_back(&code, &par);
  }
  while (true) {
    auto document = TLumoIni::Create(std::string());
    for (size_t t = 0; t < std::size(tables_); ++t) {
      const TRecordList& list = tables_[t];
      // A table with no game played still gets its section when it holds the best score from
      // before.
      if (list.played_ == 0 && list.entries_.empty()) continue;
      document->AddSection(kTableNames[t]);
      document->SetSectionValue(kTableNames[t], kPlayed, std::to_string(list.played_));
      for (size_t e = 0; e < list.entries_.size(); ++e) {
        const TRecordEntry& entry = list.entries_[e];
        document->SetSectionValue(kTableNames[t], std::to_string(entry.number),
                                  EntryText(entry, withMoves[t][e]));
      }
    }
    if (!pars.empty()) {
      document->AddSection(kParSection);
      for (const auto& [code, par] : pars) document->SetSectionValue(kParSection, *code, ParText(*par));
    }
    if (document->GetIniText().size() <= maxBytes) return document;
    size_t longestTable = 0;
    size_t longestEntry = 0;
    size_t most = 0;
    for (size_t t = 0; t < std::size(tables_); ++t) {
      for (size_t e = 0; e < tables_[t].entries_.size(); ++e) {
        // Moves already left out count as 0, so most stays 0 once no entry has any left to give
        // up. Of entries with equally many, the first found goes: with 40, 25 and 40 moves, the
        // first 40 goes, then the other, then the 25.
        const size_t moves = withMoves[t][e] ? tables_[t].entries_[e].moves.size() : 0;
        if (moves > most) {
          most = moves;
          longestTable = t;
          longestEntry = e;
        }
      }
    }
    if (most > 0) {
      withMoves[longestTable][longestEntry] = false;
    } else if (!pars.empty()) {
      const auto longest = std::max_element(pars.begin(), pars.end(), [](const auto& a, const auto& b) {
        return a.second->moves.size() < b.second->moves.size();
      });
      pars.erase(longest);
    } else {
      return document;  // nothing left to leave out
    }
  }
}

// All or nothing: the first fault gives up the whole document, so a caller never gets half-read
// records. A table or par section that is absent is no fault and leaves its part empty.
std::optional<TRecords> TRecords::FromDocument(const TLumoIni& document, const TDate& today,
                                               std::string& why) {
  why.clear();
  TIniFieldReader read(document, why);
  TRecords records;
  for (size_t t = 0; t < std::size(records.tables_); ++t) {
    const auto& sections = document.Sections->_Sections;
    // GetSection gives a single section for a name, so a second one would go unnoticed if the
    // names weren't counted first.
    const auto count = std::count_if(sections.begin(), sections.end(),
                                     [t](const auto& section) { return section->Name == kTableNames[t]; });
    if (count > 1) {
      read.Fail(kTableNames[t], "", "is written twice");
      return std::nullopt;
    }
    const auto section = document.GetSection(kTableNames[t]);
    if (section && !ReadTable(*section, today, read, records.tables_[t].entries_, records.tables_[t].played_))
      return std::nullopt;
    // A file may hold up to 41 numbered games, more than the ten best and last thirty can cover,
    // so the rule Add follows is applied here too. It needs the order ReadTable has just made.
    records.tables_[t].Forget();
  }
  const auto& sections = document.Sections->_Sections;
  if (std::count_if(sections.begin(), sections.end(),
                    [](const auto& section) { return section->Name == kParSection; }) > 1) {
    read.Fail(kParSection, "", "is written twice");
    return std::nullopt;
  }
  if (const auto section = document.GetSection(kParSection);
      section && !ReadPars(*section, read, records.pars_))
    return std::nullopt;
  return records;
}
