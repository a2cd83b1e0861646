// Byte file streams: line reading, file types and injected write failures.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/platform.h"

namespace {

namespace fs = std::filesystem;

class Files : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "tessaly-files.XXXXXX").string();
    dir_ = mkdtemp(pattern.data());
  }
  void TearDown() override {
    platform::InjectWriteFailure("");
    fs::remove_all(dir_);
  }
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  void WriteRaw(const std::string& name, const std::string& bytes) const {
    std::ofstream(Path(name), std::ios::binary) << bytes;
  }
  std::vector<std::string> Lines(const std::string& name) const {
    std::vector<std::string> lines;
    const Stream stream = ReadStream(Path(name));
    while (!Eof(stream)) lines.push_back(ReadLine(stream));
    CloseStream(stream);
    return lines;
  }
  fs::path dir_;
};

TEST_F(Files, ReadLineEndsAtLineFeedOrZeroAndDropsCarriageReturns) {
  struct Case {
    std::string bytes;
    std::vector<std::string> lines;
  };
  const std::vector<Case> cases = {
      {"a\nb\n", {"a", "b"}},
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\rb\n", {"ab"}},
      {std::string("a\0b", 3), {"a", "b"}},
      {"last without end", {"last without end"}},
      {"\n\n", {"", ""}},
      {"\xe9t\xe9\n", {"\xe9t\xe9"}},
      {"", {}},
  };
  for (const auto& c : cases) {
    WriteRaw("f", c.bytes);
    EXPECT_EQ(Lines("f"), c.lines) << "bytes: " << c.bytes;
  }
}

TEST_F(Files, FileTypeTellsNothingFileAndDirectory) {
  WriteRaw("f", "x");
  EXPECT_EQ(FileType(Path("f")), FILETYPE_FILE);
  EXPECT_EQ(FileType(dir_.string()), FILETYPE_DIR);
  EXPECT_EQ(FileType(Path("none")), FILETYPE_NONE);
  EXPECT_EQ(FileType(""), FILETYPE_NONE);
  EXPECT_FALSE(ReadStream(dir_.string()));
  EXPECT_FALSE(WriteStream(dir_.string()));
}

TEST_F(Files, WritesOneBytePerCharacterAndReportsSuccess) {
  const Stream out = WriteStream(Path("w"));
  ASSERT_TRUE(out);
  EXPECT_TRUE(WriteString(out, std::string("a\r\n\0\xff", 5)));
  EXPECT_TRUE(FlushStream(out));
  EXPECT_TRUE(CloseStream(out));
  std::ifstream in(Path("w"), std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(bytes, std::string("a\r\n\0\xff", 5));
}

TEST_F(Files, AnInjectedFailureMakesWritesFlushesAndRenamesFail) {
  platform::InjectWriteFailure("broken");
  const Stream out = WriteStream(Path("broken.tmp"));
  ASSERT_TRUE(out);
  EXPECT_FALSE(WriteString(out, "data"));
  EXPECT_FALSE(FlushStream(out));
  EXPECT_FALSE(CloseStream(out));
  WriteRaw("fine", "x");
  EXPECT_FALSE(RenameFile(Path("fine"), Path("broken")));
  platform::InjectWriteFailure("");
  EXPECT_TRUE(RenameFile(Path("fine"), Path("ok")));
  EXPECT_EQ(FileType(Path("ok")), FILETYPE_FILE);
}

TEST_F(Files, ReplacingAFileKeepsItsPermissionsAndALinkToIt) {
  WriteRaw("real", "old");
  fs::permissions(Path("real"), fs::perms::owner_read | fs::perms::owner_write);
  fs::create_symlink(Path("real"), Path("link"));
  WriteRaw("link.tmp", "new");
  ASSERT_TRUE(RenameFile(Path("link.tmp"), Path("link")));
  EXPECT_TRUE(fs::is_symlink(Path("link"))) << "the link was replaced by a file";
  std::ifstream in(Path("real"), std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()), "new");
  EXPECT_EQ(fs::status(Path("real")).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
}

}  // namespace
