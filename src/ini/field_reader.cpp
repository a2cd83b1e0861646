// The reader of documents that must be whole and valid: the first fault found is the reason.
#include "ini/field_reader.h"

#include "ini/ini.h"

std::string TIniFieldReader::Optional(const std::string& section, const std::string& key) const {
  return document_.GetSectionValue(section, key);
}

bool TIniFieldReader::Text(const std::string& section, const std::string& key, std::string& out) {
  if (!why_.empty()) return false;
  out = document_.GetSectionValue(section, key);
  if (out.empty()) return Fail(section, key, "is missing");
  return true;
}

bool TIniFieldReader::Number(const std::string& section, const std::string& key, int64_t least, int64_t most,
                             int32_t& out) {
  std::string text;
  if (!Text(section, key, text)) return false;
  const auto value = ParseStrictInt(text);
  // Digits too many for 32 bits are a number still, only far out of range.
  if (!value &&
      text.find_first_not_of("0123456789", text[0] == '-' || text[0] == '+' ? 1 : 0) == std::string::npos &&
      text.size() > 1)
    return Fail(section, key, "is out of range");
  if (!value) return Fail(section, key, "is not a number");
  if (*value < least || *value > most) return Fail(section, key, "is out of range");
  out = *value;
  return true;
}

bool TIniFieldReader::Fail(const std::string& section, const std::string& key, const std::string& what) {
  if (why_.empty()) why_ = "[" + section + "]" + (key.empty() ? "" : " " + key) + " " + what;
  return false;
}
