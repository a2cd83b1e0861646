// INI documents (sections of sorted string keys bound to a file), their text format and text helpers.
//
// Strings hold one byte per character (Latin-1). The file format, as written: for every section
// "[Name]" CRLF, then "key=value" CRLF for each key in ascending byte order, then an empty line (CRLF).
// As read: comments after an unquoted ";" and surrounding white space are dropped, "[...]" opens a
// section, "key = value" lines fill the current one, and a key line outside any section ends the reading.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// Orders keys by byte value, so bytes of 0x80 and above sort after ASCII whatever the sign of `char`.
struct TByteLess {
  bool operator()(const std::string& a, const std::string& b) const;
};

using TIniValues = std::map<std::string, std::string, TByteLess>;

// One section: a name and its keys.
class TIniSection {
 public:
  // Name as written between the brackets.
  std::string Name;
  TIniValues Values;

  // Inserts or replaces the value of key.
  int SetValue(const std::string& key, const std::string& value);
  // The value of key, or the empty string when absent.
  std::string GetValue(const std::string& key) const;
  int DeleteValue(const std::string& key);
  // The section as written to the file: header, sorted keys, empty line, all CRLF-ended.
  std::string GetSectionText() const;
  // Appends GetSectionText() to out (saves a copy when a whole document is written).
  void AppendSectionText(std::string& out) const;

  static std::shared_ptr<TIniSection> Create(const std::string& name);
};

// The sections of one document in the order they were added; names may repeat, lookups take the first.
class TSectionList {
 public:
  std::vector<std::shared_ptr<TIniSection>> _Sections;

  // The first section of that name, or null.
  std::shared_ptr<TIniSection> GetSection(const std::string& name) const;
  // Appends a new section, even when one of that name exists already.
  std::shared_ptr<TIniSection> AddSection(const std::string& name);
  // Removes the first section of that name: 1 when one was removed, 0 when there was none.
  int RemoveSection(const std::string& name);

  static std::shared_ptr<TSectionList> Create();
};

// An INI document bound to a file name.
class TLumoIni {
 public:
  // Files larger than this are not INI documents: Load refuses them rather than fill the memory.
  static constexpr std::uintmax_t kMaxFileBytes = 16u << 20;

  std::string Filename;
  // Flags for callers; no operation here changes them.
  int32_t Loaded = 0;
  int32_t Saved = 0;
  std::shared_ptr<TSectionList> Sections;
  // The largest file Load reads; a caller whose files are small sets a lower limit.
  std::uintmax_t MaxFileBytes = kMaxFileBytes;
  // True when the last Load found something at Filename that it would not or could not read: a file over
  // the limit, an unreadable file, or something that is not a regular file (a FIFO, a device, a socket, a
  // link loop), which is never opened.
  bool LastLoadRefused = false;
  // True when the last Save meant to write the file and could not; the old file is then untouched.
  bool LastSaveFailed = false;

  // Adds the file's sections and keys to the document. Always 0; a missing file or a directory changes
  // nothing, a refused one (see LastLoadRefused) is reported on stderr in one line and changes nothing.
  int Load();
  // Writes the document when no file exists, or when overwrite is 1 and a regular file does, through
  // SaveFileSafely: the new text is swapped in whole, links stay, and a file the user may not write is left
  // as it is. A failure is told on stderr in one line and in LastSaveFailed. A directory or anything else
  // that is not a regular file is never written. Always 0.
  int Save(int overwrite);
  std::shared_ptr<TIniSection> AddSection(const std::string& name);
  std::shared_ptr<TIniSection> GetSection(const std::string& name) const;
  // Sets a value in the first section of that name; does nothing when there is none.
  int SetSectionValue(const std::string& section, const std::string& key, const std::string& value);
  int DeleteSectionValue(const std::string& section, const std::string& key);
  // The value in the first section of that name; the empty string when the section or key is absent.
  std::string GetSectionValue(const std::string& section, const std::string& key) const;
  // The whole document as written to the file.
  std::string GetIniText() const;

  // A new, empty document; the file is not read.
  static std::shared_ptr<TLumoIni> Create(const std::string& filename);
};

// The value of section/key; when the section is missing (it is appended) or the value is missing or empty,
// the default is stored in the document first.
std::string IniLoadDef(const std::shared_ptr<TLumoIni>& ini, const std::string& section,
                       const std::string& key, const std::string& def);

// A file line without its comment (from the first ";" outside double quotes) and surrounding white space.
// A line whose quotes stay open, with no ";" outside quotes before them, gives the empty string.
std::string cleanVal(const std::string& line);

// Splits text at separator characters outside `quote` characters and trims each piece; quotes stay in the
// pieces. The k-th split uses the k-th character of separators (a single character is used for every
// split). Text after the last split is lost when it ends inside quotes; the empty text gives one piece.
std::vector<std::string> SmartSplit(const std::string& text, const std::string& separators,
                                    const std::string& quote);

// The text without leading and trailing characters of code 32 or less.
std::string Trim(const std::string& text);

// Splits the trimmed text at every occurrence of the one-character separator, pieces untrimmed; a trailing
// separator gives an empty last piece. None when separator is empty (a longer one never matches).
std::optional<std::vector<std::string>> SplitString(const std::string& text, const std::string& separator);

// The game's text-to-integer conversion: leading white space (codes 32 and below), an optional sign, then
// decimal digits, or "%" and binary digits, or "$" and hex digits, up to the first other character. Text
// without digits gives 0; values beyond 32 bits saturate at INT32_MIN / INT32_MAX.
int32_t TextToInt(const std::string& text);

// A number as the game writes it: an optional sign and decimal digits, nothing else, within 32 bits. Any
// other text (empty, "abc", "12abc", "1e3", " 5", too large) is no number at all.
std::optional<int32_t> ParseStrictInt(const std::string& text);

// A float in the %#.9g format: 9 significant digits, the point and trailing zeros kept ("20.0000000").
std::string FloatToText(float value);
