// INI documents: sections, the reader and the safe writer, and the text helpers they use.
#include "ini/ini.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <limits>
#include <system_error>
#include <unordered_map>

#include "platform/platform.h"

namespace {

constexpr char kLineEnd[] = "\r\n";
constexpr char kQuote[] = "\"";

// The cast matters where char is signed: a Latin-1 byte of 0x80 or above would be negative there
// and count as blank.
bool IsBlank(char c) { return static_cast<unsigned char>(c) <= 32; }

// A quote string that is not exactly one character long matches nothing, which turns quoting off
// for the whole split.
bool IsQuote(char c, const std::string& quote) { return quote.size() == 1 && c == quote[0]; }

// SmartSplit that stops as soon as `limit` pieces are made (0: no limit). The pieces it returns are the
// first pieces of the full split, so callers needing one or two pieces of a long line do no more work.
std::vector<std::string> SplitPieces(const std::string& text, const std::string& separators,
                                     const std::string& quote, size_t limit) {
  std::vector<std::string> pieces(1);
  size_t separator = 0;  // index in separators of the character the next split uses
  bool inQuotes = false;
  std::string buffer;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // The quote character flips the state and is still added to the buffer, so a quoted value
    // keeps its quotes. A separator met while the state is on is added as ordinary text.
    if (IsQuote(c, quote)) inQuotes = !inQuotes;
    const bool atSeparator = separator < separators.size() && c == separators[separator];
    if (!atSeparator || inQuotes) buffer.push_back(c);
    const bool atLast = i + 1 == text.size();
    // The last character closes a piece even when it is no separator. Inside open quotes it closes
    // nothing, so the buffered text is left out of the result.
    if ((atSeparator || atLast) && !inQuotes) {
      pieces.back() = Trim(buffer);
      buffer.clear();
      // The vector always holds at least one piece, so a limit of 0 never matches and the split
      // runs to the end.
      if (pieces.size() == limit) return pieces;
      pieces.emplace_back();
      // With several separators each one serves a single split, and once they are used up the rest
      // of the text is one piece. With ":=" the text "a:b=c=d" gives "a", "b" and "c=d". A lone
      // separator stays at index 0 and is used again and again.
      if (separators.size() > 1 && separator < separators.size()) ++separator;
    }
  }
  // Every split opens the next piece; the last one opened holds nothing.
  if (pieces.size() > 1) pieces.pop_back();
  return pieces;
}

// The value of one digit in the base, or -1 when c is not such a digit.
int DigitValue(char c, int base) {
  int value = -1;
  if (c >= '0' && c <= '9') value = c - '0';
  if (c >= 'a' && c <= 'f') value = c - 'a' + 10;
  if (c >= 'A' && c <= 'F') value = c - 'A' + 10;
  // A digit too large for the base is refused here, so "2" ends a binary number just as "x" would.
  return value < base ? value : -1;
}

void ReportFileProblem(const std::string& what) { std::cerr << "tessaly: " << what << '\n'; }

// Builds the document from file lines. Keys go into the first section of the current name; an index of
// those first sections keeps that lookup constant-time, so a file of many sections loads in linear time.
class TIniReader {
 public:
  explicit TIniReader(TSectionList& sections) : sections_(sections) {
    // The document may hold sections before the file is read. emplace keeps the entry already
    // there, so a repeated name stays bound to its first section, the same one GetSection finds.
    for (const auto& section : sections_._Sections) firstByName_.emplace(section->Name, section.get());
  }

  // Takes one raw line; false when the line ends the reading.
  bool TakeLine(const std::string& raw) {
    // Blank lines and lines with only a comment come back empty and are skipped, even before the
    // first section.
    const std::string line = cleanVal(raw);
    if (line.empty()) return true;
    if (line.front() == '[' && line.back() == ']' && line.size() >= 2) {
      OpenSection(line.substr(1, line.size() - 2));
      return true;
    }
    // A "[]" header also leaves the current name empty, so a key line after it ends the reading
    // too.
    if (current_.empty()) return false;
    StoreKeyLine(line);
    return true;
  }

 private:
  void OpenSection(std::string name) {
    const auto section = sections_.AddSection(name);
    // A second "[A]" is appended to the list but does not replace the index entry: its keys join
    // the first "[A]" and the new section stays empty. The raw pointer stays good as the list
    // grows, because the list moves its shared pointers and not the sections.
    firstByName_.emplace(name, section.get());
    current_ = std::move(name);
  }

  void StoreKeyLine(const std::string& line) {
    // Two pieces are enough, so the value runs to the next "=" outside quotes: k="a=b" stores
    // "a=b" with its quotes. A line without "=" becomes a key with an empty value, and a repeated
    // key takes the later value.
    auto pieces = SplitPieces(line, "=", kQuote, 2);
    const std::string value = pieces.size() > 1 ? std::move(pieces[1]) : std::string();
    // OpenSection indexes each name before making it current, so at() finds an entry here.
    firstByName_.at(current_)->SetValue(pieces[0], value);
  }

  TSectionList& sections_;
  std::unordered_map<std::string, TIniSection*> firstByName_;
  // Empty until a named section is opened; TakeLine relies on that to spot a key line outside any
  // section.
  std::string current_;
};

}  // namespace

bool TByteLess::operator()(const std::string& a, const std::string& b) const {
  const size_t common = std::min(a.size(), b.size());
  const int order = common == 0 ? 0 : std::memcmp(a.data(), b.data(), common);  // memcmp: unsigned bytes
  // When the shared bytes are equal the shorter key comes first, so "ab" sorts before "abc".
  return order < 0 || (order == 0 && a.size() < b.size());
}

// ---------------------------------------------------------------------------------------------------------
// TIniSection

int TIniSection::SetValue(const std::string& key, const std::string& value) {
  Values.insert_or_assign(key, value);
  return 0;
}

std::string TIniSection::GetValue(const std::string& key) const {
  const auto found = Values.find(key);
  return found == Values.end() ? std::string() : found->second;
}

int TIniSection::DeleteValue(const std::string& key) {
  Values.erase(key);
  return 0;
}

std::string TIniSection::GetSectionText() const {
  std::string text;
  AppendSectionText(text);
  return text;
}

void TIniSection::AppendSectionText(std::string& out) const {
  out.append("[").append(Name).append("]").append(kLineEnd);
  for (const auto& [key, value] : Values) out.append(key).append("=").append(value).append(kLineEnd);
  out.append(kLineEnd);
}

std::shared_ptr<TIniSection> TIniSection::Create(const std::string& name) {
  auto section = std::make_shared<TIniSection>();
  section->Name = name;
  return section;
}

// ---------------------------------------------------------------------------------------------------------
// TSectionList

std::shared_ptr<TIniSection> TSectionList::GetSection(const std::string& name) const {
  // A linear search from the front, which is what makes the first of several equal names win in
  // every lookup by name.
  const auto found = std::find_if(_Sections.begin(), _Sections.end(),
                                  [&name](const auto& section) { return section->Name == name; });
  return found == _Sections.end() ? nullptr : *found;
}

std::shared_ptr<TIniSection> TSectionList::AddSection(const std::string& name) {
  return _Sections.emplace_back(TIniSection::Create(name));
}

int TSectionList::RemoveSection(const std::string& name) {
  const auto found = std::find_if(_Sections.begin(), _Sections.end(),
                                  [&name](const auto& section) { return section->Name == name; });
  if (found == _Sections.end()) return 0;
  // Only the first match goes. If another section has the same name, lookups find that one from
  // now on.
  _Sections.erase(found);
  return 1;
}

std::shared_ptr<TSectionList> TSectionList::Create() { return std::make_shared<TSectionList>(); }

// ---------------------------------------------------------------------------------------------------------
// TLumoIni

int TLumoIni::Load() {
  LastLoadRefused = false;
  const int kind = FileKind(Filename);
  if (kind == FILETYPE_OTHER) {
    // Opening a FIFO or a device could block the program, or consume what another program sends.
    LastLoadRefused = true;
    ReportFileProblem("leaving " + Filename + " alone: it is not a regular file");
    return 0;
  }
  // A missing file or a directory is no refusal: LastLoadRefused stays false, and a caller can
  // tell this from a file that was turned down.
  if (kind != FILETYPE_FILE) return 0;
  std::error_code error;
  // The error_code form does not throw. If the size cannot be told, the limit is passed over and
  // opening the stream decides.
  const std::uintmax_t size = std::filesystem::file_size(Filename, error);
  if (!error && size > MaxFileBytes) {
    LastLoadRefused = true;
    ReportFileProblem("ignoring " + Filename + ": larger than " + std::to_string(MaxFileBytes) + " bytes");
    return 0;
  }
  const Stream stream = ReadStream(Filename);
  if (!stream) {
    LastLoadRefused = true;
    ReportFileProblem("cannot read " + Filename);
    return 0;
  }
  // The reader fills the document directly, so keys already in it are overwritten by the file's,
  // and whatever was read before a line that ends the reading stays.
  TIniReader reader(*Sections);
  while (!Eof(stream) && reader.TakeLine(ReadLine(stream))) {
  }
  CloseStream(stream);
  return 0;
}

int TLumoIni::Save(int overwrite) {
  LastSaveFailed = false;
  const int kind = FileKind(Filename);
  if (kind == FILETYPE_DIR || kind == FILETYPE_OTHER) {
    // Save(1) was asked to replace the file and cannot; Save(0) only writes where nothing exists.
    if (overwrite == 1) {
      LastSaveFailed = true;
      ReportFileProblem("cannot save " + Filename + ": " +
                        (kind == FILETYPE_DIR ? "it is a directory" : "it is not a regular file"));
    }
    return 0;
  }
  // An existing file without overwrite is left alone and is not counted as a failed save.
  if (kind == FILETYPE_FILE && overwrite != 1) return 0;
  // The whole text is built in memory before the file is touched. An empty answer means success;
  // anything else is the reason to report.
  const std::string problem = SaveFileSafely(Filename, GetIniText());
  if (!problem.empty()) {
    LastSaveFailed = true;
    ReportFileProblem("cannot save " + Filename + ": " + problem);
  }
  return 0;
}

std::shared_ptr<TIniSection> TLumoIni::AddSection(const std::string& name) {
  return Sections->AddSection(name);
}

std::shared_ptr<TIniSection> TLumoIni::GetSection(const std::string& name) const {
  return Sections->GetSection(name);
}

int TLumoIni::SetSectionValue(const std::string& section, const std::string& key, const std::string& value) {
  if (const auto found = GetSection(section)) found->SetValue(key, value);
  return 0;
}

int TLumoIni::DeleteSectionValue(const std::string& section, const std::string& key) {
  if (const auto found = GetSection(section)) found->DeleteValue(key);
  return 0;
}

std::string TLumoIni::GetSectionValue(const std::string& section, const std::string& key) const {
  const auto found = GetSection(section);
  return found ? found->GetValue(key) : std::string();
}

std::string TLumoIni::GetIniText() const {
  std::string text;
  for (const auto& section : Sections->_Sections) section->AppendSectionText(text);
  return text;
}

std::shared_ptr<TLumoIni> TLumoIni::Create(const std::string& filename) {
  auto ini = std::make_shared<TLumoIni>();
  ini->Filename = filename;
  // Sections is null until it is set, and the lookups, GetIniText and Load use it unchecked, so a
  // document made in another way must set it first.
  ini->Sections = TSectionList::Create();
  return ini;
}

// ---------------------------------------------------------------------------------------------------------
// Free functions

std::string IniLoadDef(const std::shared_ptr<TLumoIni>& ini, const std::string& section,
                       const std::string& key, const std::string& def) {
  if (!ini) return def;
  // The section has to be added first, because SetSectionValue does nothing when there is none.
  if (!ini->GetSection(section)) {
    ini->AddSection(section);
    ini->SetSectionValue(section, key, def);
  } else if (ini->GetSectionValue(section, key).empty()) {
    ini->SetSectionValue(section, key, def);
  }
  return ini->GetSectionValue(section, key);
}

std::string cleanVal(const std::string& line) {
  if (line.empty()) return std::string();
  // A split always gives at least one piece, so front() is valid even for a line of blanks. The
  // text a=1 ; note gives a=1.
  return SplitPieces(Trim(line), ";", kQuote, 1).front();
}

std::vector<std::string> SmartSplit(const std::string& text, const std::string& separators,
                                    const std::string& quote) {
  return SplitPieces(text, separators, quote, 0);
}

std::string Trim(const std::string& text) {
  const auto first = std::find_if_not(text.begin(), text.end(), IsBlank);
  // The backward search stops at first, so a text of blanks alone gives an empty range and not a
  // reversed one.
  const auto last = std::find_if_not(text.rbegin(), std::make_reverse_iterator(first), IsBlank).base();
  return std::string(first, last);
}

std::optional<std::vector<std::string>> SplitString(const std::string& text, const std::string& separator) {
  if (separator.empty()) return std::nullopt;
  const std::string trimmed = Trim(text);
  std::vector<std::string> pieces;
  size_t start = 0;
  if (separator.size() == 1) {
    for (size_t i = 0; i < trimmed.size(); ++i) {
      if (trimmed[i] != separator[0]) continue;
      pieces.push_back(trimmed.substr(start, i - start));
      start = i + 1;
    }
  }
  // What follows the last separator, or the whole trimmed text when none matched: "a,,b" gives
  // "a", "" and "b".
  pieces.push_back(trimmed.substr(start));
  return pieces;
}

int32_t TextToInt(const std::string& text) {
  size_t i = 0;
  while (i < text.size() && IsBlank(text[i])) ++i;
  bool negative = false;
  // The sign is stepped over whether it is "+" or "-", and it comes before the base mark: "-$ff"
  // is -255.
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  int base = 10;
  if (i < text.size() && text[i] == '%') {
    base = 2;
    ++i;
  } else if (i < text.size() && text[i] == '$') {
    base = 16;
    ++i;
  }
  // The magnitude stops growing one past INT32_MAX: enough for INT32_MIN, and it cannot overflow.
  constexpr int64_t kCeiling = int64_t{std::numeric_limits<int32_t>::max()} + 1;
  int64_t magnitude = 0;
  for (; i < text.size(); ++i) {
    const int digit = DigitValue(text[i], base);
    if (digit < 0) break;
    // Clamping after every digit keeps the product small: at most 2^31 times 16 plus 15, far
    // within 64 bits however long the text is.
    magnitude = std::min(magnitude * base + digit, kCeiling);
  }
  // Only the negative side may use the extra one: "-2147483648" stays exact, while "2147483648"
  // becomes 2147483647.
  const int64_t value = negative ? -magnitude : std::min(magnitude, kCeiling - 1);
  return static_cast<int32_t>(value);
}

std::string FloatToText(float value) {
  char text[48];
  // Nine significant digits are enough to read the same float back: 0.1f is written as
  // 0.100000001. The longest result is far shorter than the buffer.
  std::snprintf(text, sizeof text, "%#.9g", static_cast<double>(value));
  return text;
}

std::optional<int32_t> ParseStrictInt(const std::string& text) {
  const char* first = text.data();
  const char* const last = text.data() + text.size();
  // from_chars takes a leading "-" but not a "+"; a "+" must still be followed by a digit.
  if (first != last && *first == '+') {
    ++first;
    // Without this check "+-5" would pass, since from_chars would take the "-" that follows the
    // skipped "+".
    if (first == last || *first < '0' || *first > '9') return std::nullopt;
  }
  int32_t value = 0;
  const auto [end, error] = std::from_chars(first, last, value);
  // Both tests are needed: "12abc" converts without an error but stops before the end, while a
  // value beyond 32 bits is consumed whole and reported as an error.
  if (error != std::errc() || end != last) return std::nullopt;
  return value;
}
