// TIniFieldReader: reads the fields of a document that must be whole and valid (a kept game, a record of
// results) one by one, keeping the first fault as the reason the document is refused.
#pragma once

#include <cstdint>
#include <string>

class TLumoIni;

class TIniFieldReader {
 public:
  // Faults are written into why, which must start empty.
  TIniFieldReader(const TLumoIni& document, std::string& why) : document_(document), why_(why) {}

  // A value that may be absent (empty then).
  std::string Optional(const std::string& section, const std::string& key) const;
  // A value that must be there. False once any read has failed.
  bool Text(const std::string& section, const std::string& key, std::string& out);
  // A whole number from least to most, written as ParseStrictInt takes it (more digits than 32 bits hold are
  // out of range).
  bool Number(const std::string& section, const std::string& key, int64_t least, int64_t most, int32_t& out);
  // Keeps the fault as "[section] key what" ("[section] what" without a key) unless one was found before;
  // false.
  bool Fail(const std::string& section, const std::string& key, const std::string& what);

 private:
  const TLumoIni& document_;
  std::string& why_;
};
