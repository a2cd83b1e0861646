// Tests of INI documents: reading and writing byte for byte, saving safely, and the text helpers.
#include "ini/ini.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/testing/faults.h"
#include "support/scratch_dir.h"

using namespace std::string_literals;

namespace {

// Loads the bytes as a file and returns the document.
std::shared_ptr<TLumoIni> LoadBytes(const std::string& bytes, const std::string& name = "doc.ini") {
  // The bytes pass through a real file in the working directory, so opening and size checks run as
  // well as parsing. A second call with the same name replaces the file, but documents loaded
  // before keep what they hold.
  WriteBytes(name, bytes);
  auto ini = TLumoIni::Create(name);
  ini->Load();
  return ini;
}

// A test name made of the case's description: letters and digits kept, the rest turned into "_".
template <typename Case>
std::string CaseName(const ::testing::TestParamInfo<Case>& test) {
  // gtest wants parameter names unique and made of letters, digits and underscores, so two
  // descriptions that differ only in punctuation would clash. "quoted value keeps ; and =" becomes
  // "quoted_value_keeps___and__".
  std::string name = test.param.what;
  for (char& c : name) {
    // std::isalnum is undefined for a negative value, which a plain char above 0x7f can be; hence
    // the cast.
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  }
  return name;
}

class IniFileTest : public ::testing::Test {
 protected:
  // Nothing but doc.ini is in the directory: no temporary was left behind.
  static void ExpectOnlyTheDocument() {
    // An empty directory passes too, as happens when a save that must not write leaves nothing at
    // the path.
    for (const auto& entry : std::filesystem::directory_iterator(".")) {
      EXPECT_EQ(entry.path().filename(), "doc.ini") << "left behind";
    }
  }

  // gtest builds a new fixture object for each test, so no test shares this directory object with
  // another.
  ScratchDir dir_;
};

struct ReadCase {
  const char* what;
  std::string file;
  std::string written;  // GetIniText() of the document read from `file`
};

class IniReadTest : public IniFileTest, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(IniReadTest, ReadsAndWritesBackExactly) {
  const auto ini = LoadBytes(GetParam().file);
  EXPECT_EQ(ini->GetIniText(), GetParam().written);
}

// Each row pins one rule of the reader through the text written back. The writer ends lines with
// \r\n, puts a blank line after each section, sorts keys by byte and writes "=" even without a
// value. So "k=\nj\n" returns as "j=" then "k=", and "k=a=b" splits into k, a and b, of which only
// the first two are kept. A key line with no named section open ends the reading, so what follows
// it is lost, while an unclosed quote costs only its own line.
INSTANTIATE_TEST_SUITE_P(
    Lines, IniReadTest,
    ::testing::Values(
        ReadCase{"indented key with spaces and a comment", "[S]\r\n  Height = 500 ; window size\r\n",
                 "[S]\r\nHeight=500\r\n\r\n"},
        ReadCase{"quoted value keeps ; and =", "[S]\nTitle=\"a;b=c\"\n", "[S]\r\nTitle=\"a;b=c\"\r\n\r\n"},
        ReadCase{"pieces after the value are dropped", "[S]\nk=a=b\n", "[S]\r\nk=a\r\n\r\n"},
        ReadCase{"no value", "[S]\nk=\nj\n", "[S]\r\nj=\r\nk=\r\n\r\n"},
        ReadCase{"empty key", "[S]\n=v\n", "[S]\r\n=v\r\n\r\n"},
        ReadCase{"comments, blank and white lines skipped", "[S]\n; note\n\n \t \nk=1\n",
                 "[S]\r\nk=1\r\n\r\n"},
        ReadCase{"last line without a line end", "[S]\nk=1", "[S]\r\nk=1\r\n\r\n"},
        ReadCase{"unclosed quote skips the line", "[S]\nk=\"abc\nj=2\n", "[S]\r\nj=2\r\n\r\n"},
        ReadCase{"unquoted ; cuts the value", "[S]\nk=a;b\n", "[S]\r\nk=a\r\n\r\n"},
        ReadCase{"key line before any header stops", "k=1\n[S]\nj=2\n", ""},
        ReadCase{"key line after an empty header stops", "[A]\nx=1\n[]\ny=2\n[B]\n",
                 "[A]\r\nx=1\r\n\r\n[]\r\n\r\n"},
        ReadCase{"repeated header: keys go to the first", "[A]\nx=1\n[A]\ny=2\n",
                 "[A]\r\nx=1\r\ny=2\r\n\r\n[A]\r\n\r\n"},
        ReadCase{"repeated key keeps the later value", "[S]\nk=1\nk=2\n", "[S]\r\nk=2\r\n\r\n"},
        ReadCase{"keys in byte order", "[S]\nb=1\nB=2\na=3\nab=4\n",
                 "[S]\r\nB=2\r\na=3\r\nab=4\r\nb=1\r\n\r\n"},
        ReadCase{"high bytes sort after ASCII", "[S]\n\xe9=1\nz=2\n\x7f=3\n",
                 "[S]\r\nz=2\r\n\x7f=3\r\n\xe9=1\r\n\r\n"},
        ReadCase{"header without ] is a key line", "[A]\n[B\n", "[A]\r\n[B=\r\n\r\n"},
        ReadCase{"header name is not trimmed", "[ A ]\n", "[ A ]\r\n\r\n"},
        ReadCase{"a zero byte ends a line", "[S]\nx=1\0y=2\n"s, "[S]\r\nx=1\r\ny=2\r\n\r\n"},
        ReadCase{"carriage returns dropped anywhere", "[S]\r\nk=a\rb\r\n", "[S]\r\nk=ab\r\n\r\n"},
        ReadCase{"empty section", "[A]\n[B]\nk=1\n", "[A]\r\n\r\n[B]\r\nk=1\r\n\r\n"}),
    CaseName<ReadCase>);

TEST_F(IniFileTest, CrLfAndLfFilesReadTheSame) {
  const auto lf = LoadBytes("[Display]\nHeight=500\n\n[Game]\nMoves=35\n", "lf.ini");
  const auto crlf = LoadBytes("[Display]\r\nHeight=500\r\n\r\n[Game]\r\nMoves=35\r\n", "crlf.ini");
  EXPECT_EQ(lf->GetIniText(), crlf->GetIniText());
}

TEST_F(IniFileTest, LoadAddsToWhatTheDocumentHolds) {
  WriteBytes("doc.ini", "[A]\nx=1\n[B]\ny=2\n");
  auto ini = TLumoIni::Create("doc.ini");
  // This B stands in the document before the file is read. Load appends the file's A and B behind
  // it, but y=2 goes to the first section named B, which is this one. The file's own B therefore
  // stays empty at the end, and z keeps its value.
  ini->AddSection("B")->SetValue("z", "0");
  ini->Load();
  EXPECT_EQ(ini->GetIniText(), "[B]\r\ny=2\r\nz=0\r\n\r\n[A]\r\nx=1\r\n\r\n[B]\r\n\r\n");
}

// Read, write, read again: the second document writes the same bytes as the first.
TEST_F(IniFileTest, RoundTripKeepsTheBytes) {
  const std::vector<std::string> documents = {
      "",
      "[Display]\r\nFadeDuration=20\r\nGlass=1\r\nHeight=500\r\n\r\n[Game]\r\nHeight=5\r\nMoves=35\r\nSkips="
      "3\r\n"
      "Time limit=25000\r\nWidth=5\r\n\r\n",
      "; header comment\n[A]\nx = 1 ; one\n\"q;=\" = \"v;=\"\n[A]\ny=2\n[]\n",
      "[ spaced name ]\n=empty key\nk\n[B]\nk=a=b=c\n[C]\n\xe9\xff=\xfe\n",
      "[S]\nk=\"open\nj=a\"b;c\"d\n[x]]\n[[y]\n",
      "[S]\nTitle=\"a;b=c\"\nlong=" + std::string(100000, 'x') + "\n",
  };
  for (const auto& document : documents) {
    const auto first = LoadBytes(document, "first.ini");
    // Save writes to Filename, so changing it sends the document to a new path and leaves
    // first.ini as it was.
    first->Filename = "second.ini";
    first->Save(0);
    ASSERT_FALSE(first->LastSaveFailed);
    // The comparison is with GetIniText and not with the input, since most of these documents are
    // not in the form the writer produces.
    EXPECT_EQ(ReadBytes("second.ini"), first->GetIniText());
    const auto second = LoadBytes(ReadBytes("second.ini"), "second.ini");
    EXPECT_EQ(second->GetIniText(), first->GetIniText()) << document.substr(0, 80);
    // Save(0) does not replace an existing file, so the next round needs the path free again.
    std::filesystem::remove("second.ini");
  }
}

TEST_F(IniFileTest, HostileFilesLoadWithoutHarm) {
  std::string binary;
  // 37 is odd, so the low byte takes all 256 values before it repeats; 4096 bytes hold each value
  // 16 times, the same on each run.
  for (int i = 0; i < 4096; ++i) binary.push_back(static_cast<char>((i * 37) & 0xff));
  const std::vector<std::string> files = {
      binary,
      "[S]\n" + std::string(1 << 20, '"') + "\nk=1\n",    // a megabyte of quotes on one line
      "[S]\nk=" + std::string(1 << 20, ';') + "\nj=2\n",  // a megabyte of comment separators
      "[S]\n" + std::string(1 << 20, '=') + "\n",         // a megabyte of empty pieces
      "[S]\n" + std::string(1 << 20, '\0') + "k=1\n",     // a megabyte of empty lines
  };
  for (const auto& file : files) {
    const auto ini = LoadBytes(file);
    const std::string text = ini->GetIniText();
    // Whatever was made of the odd input, its written form must be stable: reading that text and
    // writing it again changes nothing.
    EXPECT_EQ(LoadBytes(text)->GetIniText(), text);
  }
  // The quotes on the line before do not swallow this key; quoting ends with its line.
  EXPECT_EQ(LoadBytes(files[1])->GetSectionValue("S", "k"), "1");
  // Cutting at the first ";" leaves "k=", a key with an empty value, and the next line is still
  // read. j comes first because keys are sorted.
  EXPECT_EQ(LoadBytes(files[2])->GetIniText(), "[S]\r\nj=2\r\nk=\r\n\r\n");
}

// Many distinct sections, each with a key: every key must find its section without a search of the
// whole list, or this file takes minutes instead of a fraction of a second.
TEST_F(IniFileTest, ManySectionsLoadInLinearTime) {
  std::string file;
  constexpr int kSections = 200000;
  for (int i = 0; i < kSections; ++i) file += "[s" + std::to_string(i) + "]\nk=" + std::to_string(i) + "\n";
  const auto ini = LoadBytes(file);
  // The count shows that no two sections were merged or dropped.
  ASSERT_EQ(ini->Sections->_Sections.size(), size_t{kSections});
  // The last section is the one a search from the front would reach last; its k must be "199999".
  EXPECT_EQ(ini->Sections->_Sections.back()->GetValue("k"), std::to_string(kSections - 1));
}

TEST_F(IniFileTest, OversizedFileIsRefused) {
  WriteBytes("big.ini", "[S]\nk=1\n");
  // resize_file pads with zero bytes to one byte past the limit, so the test need not build the
  // whole content in memory. The valid lines at the start would show up in the document if any
  // part were parsed.
  std::filesystem::resize_file("big.ini", TLumoIni::kMaxFileBytes + 1);
  auto ini = TLumoIni::Create("big.ini");
  ::testing::internal::CaptureStderr();
  ini->Load();
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("big.ini"), std::string::npos);
  EXPECT_EQ(ini->GetIniText(), "");
  EXPECT_TRUE(ini->LastLoadRefused);
}

// Each row: what is at the path, and whether Load refuses it (one line on stderr) or finds nothing there.
TEST_F(IniFileTest, LoadRefusesWhatItMustNotReadAndIgnoresWhatIsNotThere) {
  struct Case {
    const char* name;
    bool refused;
  };
  std::filesystem::create_directory("dir.ini");
  ASSERT_EQ(::mkfifo("fifo.ini", 0644), 0);  // opening it to read would block until a writer came
  // A link to itself can't be resolved, so opening it is an error and not a missing file.
  std::filesystem::create_symlink("loop.ini", "loop.ini");
  // The first argument is the target: dangling.ini points at absent.ini, which is never created.
  std::filesystem::create_symlink("absent.ini", "dangling.ini");
  WriteBytes("limit.ini", "[S]\nk=1\n");  // 8 bytes
  WriteBytes("over.ini", "[S]\nk=12\n");  // 9 bytes
  // A directory and a link to nothing count as no file, silently. The FIFO, the looping link and
  // the device are refused, and the last two rows stand on either side of the size limit.
  const Case cases[] = {{"absent.ini", false}, {"dir.ini", false}, {"dangling.ini", false},
                        {"fifo.ini", true},    {"loop.ini", true}, {"/dev/null", true},
                        {"limit.ini", false},  {"over.ini", true}};
  for (const auto& c : cases) {
    auto ini = TLumoIni::Create(c.name);
    // The limit belongs to the document, so the test can lower it to 8: limit.ini fits exactly and
    // over.ini is one byte too long.
    ini->MaxFileBytes = 8;
    ::testing::internal::CaptureStderr();
    ini->Load();
    const std::string message = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(ini->LastLoadRefused, c.refused) << c.name;
    EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), c.refused ? 1 : 0)
        << c.name << ": " << message;
    // Only limit.ini yields a section; over.ini must not leave the part that would have fitted.
    EXPECT_EQ(ini->Sections->_Sections.size(), std::string(c.name) == "limit.ini" ? 1u : 0u) << c.name;
  }
}

// ---------------------------------------------------------------------------------------------------------
// Saving

struct SaveCase {
  const char* what;
  int existing;  // FileKind at the path before saving
  // Passed to Save. In the rows below only 1 replaces an existing file; 0 and 2 both keep it.
  int overwrite;
  bool writes;
};

class IniSaveTest : public IniFileTest, public ::testing::WithParamInterface<SaveCase> {};

TEST_P(IniSaveTest, WritesOnlyWhenAllowed) {
  const SaveCase& c = GetParam();
  if (c.existing == FILETYPE_FILE) WriteBytes("doc.ini", "old");
  if (c.existing == FILETYPE_DIR) std::filesystem::create_directory("doc.ini");
  if (c.existing == FILETYPE_OTHER) {
    ASSERT_EQ(::mkfifo("doc.ini", 0644), 0);
  }
  auto ini = TLumoIni::Create("doc.ini");
  ini->AddSection("S")->SetValue("k", "v");
  ::testing::internal::CaptureStderr();
  // Save returns 0 in each of these cases, written or not, so the outcome has to be read from the
  // disk. Its stderr is captured to keep the test output quiet.
  EXPECT_EQ(ini->Save(c.overwrite), 0);
  ::testing::internal::GetCapturedStderr();

  if (c.writes) {
    EXPECT_EQ(ReadBytes("doc.ini"), "[S]\r\nk=v\r\n\r\n");
  } else if (c.existing == FILETYPE_FILE) {
    EXPECT_EQ(ReadBytes("doc.ini"), "old");
  } else {
    // Only the kind is checked here, since reading a FIFO with no writer would block.
    EXPECT_EQ(FileKind("doc.ini"), c.existing);
  }
  ExpectOnlyTheDocument();
}

INSTANTIATE_TEST_SUITE_P(Rules, IniSaveTest,
                         ::testing::Values(SaveCase{"new file, overwrite 0", FILETYPE_NONE, 0, true},
                                           SaveCase{"new file, overwrite 1", FILETYPE_NONE, 1, true},
                                           SaveCase{"existing file, overwrite 0", FILETYPE_FILE, 0, false},
                                           SaveCase{"existing file, overwrite 1", FILETYPE_FILE, 1, true},
                                           SaveCase{"existing file, overwrite 2", FILETYPE_FILE, 2, false},
                                           SaveCase{"directory, overwrite 0", FILETYPE_DIR, 0, false},
                                           SaveCase{"directory, overwrite 1", FILETYPE_DIR, 1, false},
                                           SaveCase{"FIFO, overwrite 0", FILETYPE_OTHER, 0, false},
                                           SaveCase{"FIFO, overwrite 1", FILETYPE_OTHER, 1, false}),
                         CaseName<SaveCase>);

TEST_F(IniFileTest, FailedWriteKeepsTheOldFile) {
  WriteBytes("doc.ini", "[S]\r\nk=old\r\n\r\n");
  // This writes the same bytes back to doc.ini, so the old content is still on disk when the save
  // fails.
  auto ini = LoadBytes(ReadBytes("doc.ini"));
  ini->SetSectionValue("S", "k", "new");
  platform::InjectWriteFailure("doc.ini");
  ::testing::internal::CaptureStderr();
  ini->Save(1);
  const std::string message = ::testing::internal::GetCapturedStderr();
  platform::InjectWriteFailure("");

  EXPECT_TRUE(ini->LastSaveFailed);
  EXPECT_EQ(ReadBytes("doc.ini"), "[S]\r\nk=old\r\n\r\n");
  ExpectOnlyTheDocument();
  EXPECT_NE(message.find("doc.ini"), std::string::npos);
  // The only line end must be the last character. An empty message would pass this line, because
  // find gives npos and size() - 1 wraps to the same value; the check above rules that out.
  EXPECT_EQ(message.find('\n'), message.size() - 1) << "one line";

  // The document still holds k=new after the failed save, so nothing needs to be set again.
  ini->Save(1);  // the fault is gone: the next save succeeds
  EXPECT_FALSE(ini->LastSaveFailed);
  EXPECT_EQ(ReadBytes("doc.ini"), "[S]\r\nk=new\r\n\r\n");
}

TEST_F(IniFileTest, SectionTextFormat) {
  auto ini = TLumoIni::Create("doc.ini");
  ini->AddSection("Empty");
  auto s = ini->AddSection("S");
  // The quotes are part of the value: they are stored and written as given. The key a is set after
  // k but written before it, as keys are sorted.
  s->SetValue("k", "\"quoted ; kept\"");
  s->SetValue("a", "");
  EXPECT_EQ(ini->GetSection("Empty")->GetSectionText(), "[Empty]\r\n\r\n");
  EXPECT_EQ(ini->GetIniText(), "[Empty]\r\n\r\n[S]\r\na=\r\nk=\"quoted ; kept\"\r\n\r\n");
}

// ---------------------------------------------------------------------------------------------------------
// Document operations

TEST(IniDocument, ValuesGoOnlyIntoExistingSectionsAndTheFirstOfAName) {
  auto ini = TLumoIni::Create("doc.ini");
  // Setting a value in a section that does not exist is dropped without creating the section.
  ini->SetSectionValue("A", "k", "1");
  EXPECT_EQ(ini->GetSection("A"), nullptr);
  EXPECT_EQ(ini->GetSectionValue("A", "k"), "");

  const auto first = ini->AddSection("A");
  // AddSection makes a new section even when the name is taken; lookups by name then find the
  // earlier one.
  const auto second = ini->AddSection("A");
  ini->SetSectionValue("A", "k", "1");
  EXPECT_EQ(first->GetValue("k"), "1");
  EXPECT_TRUE(second->Values.empty());
  ini->DeleteSectionValue("A", "k");
  EXPECT_TRUE(first->Values.empty());

  // One call removes one section, the first of that name, and returns how many went. The second A
  // then becomes the one that lookups find.
  EXPECT_EQ(ini->Sections->RemoveSection("A"), 1);
  EXPECT_EQ(ini->GetSection("A"), second);
  EXPECT_EQ(ini->Sections->RemoveSection("A"), 1);
  EXPECT_EQ(ini->Sections->RemoveSection("A"), 0);
}

TEST(IniDocument, IniLoadDefStoresDefaultsForMissingOrEmptyValues) {
  auto ini = TLumoIni::Create("doc.ini");
  EXPECT_EQ(IniLoadDef(ini, "Game", "Moves", "35"), "35");
  EXPECT_EQ(ini->GetIniText(), "[Game]\r\nMoves=35\r\n\r\n");

  // A value that is present but empty counts as missing, so the default replaces it in the
  // document too.
  ini->SetSectionValue("Game", "Skips", "");
  EXPECT_EQ(IniLoadDef(ini, "Game", "Skips", "3"), "3");
  EXPECT_EQ(ini->GetSectionValue("Game", "Skips"), "3");

  ini->SetSectionValue("Game", "Moves", "50");
  EXPECT_EQ(IniLoadDef(ini, "Game", "Moves", "35"), "50");
  EXPECT_EQ(ini->Sections->_Sections.size(), 1u);
}

TEST(IniDocument, KeysCompareByUnsignedByte) {
  const TByteLess less;
  // As a signed char 0x80 would be -128 and sort before "z" (122); as an unsigned byte it is 128
  // and sorts after.
  EXPECT_TRUE(less("z", "\x80"));
  EXPECT_TRUE(less("a", "ab"));
  EXPECT_TRUE(less("B", "a"));
  EXPECT_FALSE(less("\xff", "\x7f"));
  // Equal keys must compare false both ways, or a sorted container could not recognise them as the
  // same key.
  EXPECT_FALSE(less("a", "a"));
  EXPECT_TRUE(less("", "\x01"));
}

// ---------------------------------------------------------------------------------------------------------
// Text helpers

TEST(IniText, SmartSplit) {
  using Pieces = std::vector<std::string>;
  // An empty piece between separators is kept, but the one after a final separator is dropped, as
  // the next line shows.
  EXPECT_EQ(SmartSplit("a,b,,c", ",", "\""), (Pieces{"a", "b", "", "c"}));
  EXPECT_EQ(SmartSplit("a,b,", ",", "\""), (Pieces{"a", "b"}));
  EXPECT_EQ(SmartSplit("", ",", "\""), (Pieces{""}));
  EXPECT_EQ(SmartSplit(" a , \"b,c\" ", ",", "\""), (Pieces{"a", "\"b,c\""}));
  EXPECT_EQ(SmartSplit("k=\"abc", "=", "\""), (Pieces{"k"}));  // text ending inside quotes is lost
  // The separators are used up in turn: the first split is at "=", the second at ";", and then
  // none is left, so "c=d" stays whole.
  EXPECT_EQ(SmartSplit("a=b;c=d", "=;", "\""), (Pieces{"a", "b", "c=d"}));  // one character per split
}

TEST(IniText, CleanVal) {
  EXPECT_EQ(cleanVal(""), "");
  EXPECT_EQ(cleanVal("  Height = 500 ; window size"), "Height = 500");
  EXPECT_EQ(cleanVal("; comment"), "");
  EXPECT_EQ(cleanVal("k=\"a;b\" ; c"), "k=\"a;b\"");
  EXPECT_EQ(cleanVal("k=\"abc"), "");
  // The quote opens after the ";", in the part already cut off, so it does not make the line
  // unclosed as in the case above.
  EXPECT_EQ(cleanVal("k=1 ; \"open"), "k=1");
}

TEST(IniText, TrimDropsControlCharactersAndSpaces) {
  EXPECT_EQ(Trim(" \t\r\n\x01x y\x1f "), "x y");
  // 0xa0 is negative as a signed char and would pass for something below a space, so the
  // comparison has to be unsigned.
  EXPECT_EQ(Trim("\xa0x\xa0"), "\xa0x\xa0");  // Latin-1 no-break space is a character, not blank
  EXPECT_EQ(Trim("   "), "");
}

TEST(IniText, SplitString) {
  using Pieces = std::vector<std::string>;
  // The whole text is trimmed but not its pieces, so "b " keeps its space. Unlike SmartSplit, a
  // final separator leaves an empty last piece.
  EXPECT_EQ(SplitString("  a,b ,c  ", ","), (Pieces{"a", "b ", "c"}));
  EXPECT_EQ(SplitString("a,", ","), (Pieces{"a", ""}));
  EXPECT_EQ(SplitString("a,,b", ",,"), (Pieces{"a,,b"}));
  EXPECT_EQ(SplitString("", ","), (Pieces{""}));
  // An empty separator gives no result at all, which differs from the single empty piece for an
  // empty text.
  EXPECT_FALSE(SplitString("a,b", "").has_value());
}

TEST(IniText, TextToInt) {
  const struct {
    const char* text;
    // One sign may come first, then "%" for binary or "$" for hexadecimal; reading stops at the
    // first character that is no digit of that base. So "-%11" is -3, "%2" is 0 and "+-5" is 0.
    // Numbers out of range stop at the nearest int32_t limit instead of wrapping.
    int32_t value;
  } cases[] = {
      {"500", 500},
      {"  \t-35x", -35},
      {"+7", 7},
      {"24.0000000", 24},
      {"abc", 0},
      {"", 0},
      {"-", 0},
      {"+-5", 0},
      {"%101", 5},
      {"-%11", -3},
      {"$ff", 255},
      {"$7FFFFFFF", 2147483647},
      {"$", 0},
      {"%2", 0},
      {"2147483647", 2147483647},
      {"2147483648", 2147483647},
      {"-2147483648", -2147483647 - 1},
      {"-2147483649", -2147483647 - 1},
      {"12345678901234567890", 2147483647},
      {"$FFFFFFFFFFFFFFFFFFFF", 2147483647},
      {"-99999999999999999999", -2147483647 - 1},
  };
  for (const auto& c : cases) EXPECT_EQ(TextToInt(c.text), c.value) << c.text;
}

TEST(IniText, FloatToText) {
  // The text has nine digits in all, counting a leading zero: 20 gets seven decimals, 100 gets six
  // and 0 gets eight.
  EXPECT_EQ(FloatToText(20.0f), "20.0000000");
  EXPECT_EQ(FloatToText(24.0f), "24.0000000");
  EXPECT_EQ(FloatToText(0.0f), "0.00000000");
  EXPECT_EQ(FloatToText(100.0f), "100.000000");
  EXPECT_EQ(FloatToText(600.0f), "600.000000");
}

}  // namespace
