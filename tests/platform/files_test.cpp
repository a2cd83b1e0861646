// Byte file streams: line reading, file types, injected write failures, safe saving and its lock.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/testing/faults.h"

namespace {

namespace fs = std::filesystem;

// Gives each test a directory of its own under the system's temporary directory. Injected faults
// are not kept in the fixture and would outlast a test, so they are taken back along with the
// directory.
class Files : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the name it picks over the six X's in place, so it needs a named, writable
    // string, and dir_ is built from the result.
    std::string pattern = (fs::temp_directory_path() / "tessaly-files.XXXXXX").string();
    dir_ = mkdtemp(pattern.data());
  }
  // Runs after a failed ASSERT too, so a test that stops half-way does not leave its faults to the
  // next one.
  void TearDown() override {
    platform::InjectWriteFailure("");
    platform::InjectDenial(platform::Denial::kNewFile, "");
    platform::InjectDenial(platform::Denial::kWrite, "");
    fs::remove_all(dir_);
  }
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  // The temporary stream is closed at the end of the statement, so the bytes are on file before
  // the caller goes on. They are written by length: zeros inside them are kept.
  void WriteRaw(const std::string& name, const std::string& bytes) const {
    std::ofstream(Path(name), std::ios::binary) << bytes;
  }
  // Eof is asked before each line, so it has to be true right after a final line feed: "a\nb\n"
  // gives two lines and not a third, empty one, and an empty file gives none.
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
  // The row with a zero byte passes its length, 3, as a string built from the bare literal would
  // end after "a".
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
  // On Linux fopen opens a directory for reading without complaint, and only the reads fail, so a
  // stream has to turn it down by its type.
  EXPECT_FALSE(ReadStream(dir_.string()));
  EXPECT_FALSE(WriteStream(dir_.string()));
}

TEST_F(Files, WritesOneBytePerCharacterAndReportsSuccess) {
  const Stream out = WriteStream(Path("w"));
  ASSERT_TRUE(out);
  // Five bytes: a, carriage return, line feed, zero and 0xff. No line end is translated, the zero
  // does not end the string, and 0xff stays one byte.
  EXPECT_TRUE(WriteString(out, std::string("a\r\n\0\xff", 5)));
  EXPECT_TRUE(FlushStream(out));
  EXPECT_TRUE(CloseStream(out));
  std::ifstream in(Path("w"), std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(bytes, std::string("a\r\n\0\xff", 5));
}

TEST_F(Files, AnInjectedFailureMakesWritesFlushesAndRenamesFail) {
  // The text is matched within paths: it hits both "broken.tmp", written below, and "broken", the
  // target of the rename. Opening still succeeds; the failure shows from the first write on.
  platform::InjectWriteFailure("broken");
  const Stream out = WriteStream(Path("broken.tmp"));
  ASSERT_TRUE(out);
  EXPECT_FALSE(WriteString(out, "data"));
  EXPECT_FALSE(FlushStream(out));
  EXPECT_FALSE(CloseStream(out));
  WriteRaw("fine", "x");
  EXPECT_FALSE(RenameFile(Path("fine"), Path("broken")));
  platform::InjectWriteFailure("");
  // This also shows that the failed rename left its source where it was.
  EXPECT_TRUE(RenameFile(Path("fine"), Path("ok")));
  EXPECT_EQ(FileType(Path("ok")), FILETYPE_FILE);
}

TEST_F(Files, ReplacingAFileKeepsItsPermissionsAndALinkToIt) {
  WriteRaw("real", "old");
  // Owner only, which differs from what a new file gets under a usual umask, so a swap that does
  // not copy the permissions is noticed.
  fs::permissions(Path("real"), fs::perms::owner_read | fs::perms::owner_write);
  fs::create_symlink(Path("real"), Path("link"));
  WriteRaw("link.tmp", "new");
  // A bare rename would put the new file in the link's place. The link has to be followed first
  // and the file it names replaced.
  ASSERT_TRUE(RenameFile(Path("link.tmp"), Path("link")));
  EXPECT_TRUE(fs::is_symlink(Path("link"))) << "the link was replaced by a file";
  std::ifstream in(Path("real"), std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()), "new");
  EXPECT_EQ(fs::status(Path("real")).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
}

// Names in the directory besides the given ones: temporaries left behind.
std::vector<std::string> Leftovers(const fs::path& dir, const std::vector<std::string>& expected) {
  // Looks at one level only, so a subdirectory needs a call of its own. An expected name that is
  // absent is not reported.
  std::vector<std::string> left;
  for (const auto& entry : fs::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    if (std::find(expected.begin(), expected.end(), name) == expected.end()) left.push_back(name);
  }
  return left;
}

// A file that can't be opened reads as empty, the same as an empty file.
std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST_F(Files, FileKindTellsSpecialFilesAndLoopsFromNothing) {
  WriteRaw("f", "x");
  ASSERT_EQ(::mkfifo(Path("fifo").c_str(), 0644), 0);
  // A relative target is looked up from the link's own directory, so the bare name means the file
  // beside it.
  fs::create_symlink("f", Path("link"));
  fs::create_symlink("absent", Path("dangling"));
  fs::create_symlink("loop", Path("loop"));
  EXPECT_EQ(FileKind(Path("f")), FILETYPE_FILE);
  EXPECT_EQ(FileKind(Path("link")), FILETYPE_FILE);
  EXPECT_EQ(FileKind(dir_.string()), FILETYPE_DIR);
  EXPECT_EQ(FileKind(Path("none")), FILETYPE_NONE);
  // A link to nothing counts as nothing, while a loop counts as something else: a save can create
  // the first one's target but has nowhere to go with the second.
  EXPECT_EQ(FileKind(Path("dangling")), FILETYPE_NONE);
  EXPECT_EQ(FileKind(Path("fifo")), FILETYPE_OTHER);
  EXPECT_EQ(FileKind("/dev/null"), FILETYPE_OTHER);
  EXPECT_EQ(FileKind(Path("loop")), FILETYPE_OTHER);
  // Opening a FIFO to read waits for a writer, and there is none here: the test would hang rather
  // than fail.
  EXPECT_FALSE(ReadStream(Path("fifo"))) << "a FIFO is never opened";
}

// Each row: what is at "cfg" (and beside it) before saving, whether the save succeeds, and what is there
// afterwards. Every row also checks that no temporary is left behind.
struct SafeSaveCase {
  const char* what;
  std::function<void()> setUp;
  bool saves;
  std::function<void()> check;
};

TEST_F(Files, SaveFileSafelyDecisions) {
  const SafeSaveCase cases[] = {
      {"a new file", [&] {}, true, [&] { EXPECT_EQ(Slurp(Path("cfg")), "new"); }},
      {"a file kept with its permissions",
       [&] {
         WriteRaw("cfg", "old");
         fs::permissions(Path("cfg"), fs::perms::owner_read | fs::perms::owner_write);
       },
       true,
       [&] {
         EXPECT_EQ(Slurp(Path("cfg")), "new");
         EXPECT_EQ(fs::status(Path("cfg")).permissions() & fs::perms::all,
                   fs::perms::owner_read | fs::perms::owner_write);
       }},
      {"a link into a subdirectory",
       [&] {
         fs::create_directory(Path("sub"));
         WriteRaw("sub/real", "old");
         fs::create_symlink("sub/real", Path("cfg"));
       },
       true,
       [&] {
         EXPECT_TRUE(fs::is_symlink(Path("cfg")));
         EXPECT_EQ(Slurp(Path("sub/real")), "new");
         // The temporary belongs beside the real file, in "sub", where the check after every row
         // does not look.
         EXPECT_TRUE(Leftovers(Path("sub"), {"real"}).empty());
       }},
      {"a dangling link", [&] { fs::create_symlink("real", Path("cfg")); }, true,
       [&] {
         EXPECT_TRUE(fs::is_symlink(Path("cfg")));
         EXPECT_EQ(Slurp(Path("real")), "new");
       }},
      {"planted temporaries: a link to another file and a directory",
       [&] {
         WriteRaw("cfg", "old");
         WriteRaw("victim", "victim");
         // A save that opened "cfg.tmp" without care would write through this link into "victim".
         fs::create_symlink("victim", Path("cfg.tmp"));
         fs::create_directory(Path("cfg.tmp2"));
       },
       true,
       [&] {
         EXPECT_EQ(Slurp(Path("cfg")), "new");
         EXPECT_FALSE(fs::is_symlink(Path("cfg")));
         EXPECT_EQ(Slurp(Path("victim")), "victim");
         EXPECT_TRUE(fs::is_symlink(Path("cfg.tmp")));
       }},
      {"a read-only file in a writable directory",
       [&] {
         WriteRaw("cfg", "old");
         // Replacing a file by rename needs write permission on the directory only, so the save
         // has to ask about the file itself. The denial is injected because permission bits do not
         // hold root back.
         platform::InjectDenial(platform::Denial::kWrite, "cfg");
       },
       false, [&] { EXPECT_EQ(Slurp(Path("cfg")), "old"); }},
      {"a writable file in a directory that forbids new files: written in place",
       [&] {
         // Longer than the new text: written over without being cut, it would read "new and
         // longer".
         WriteRaw("cfg", "old and longer");
         platform::InjectDenial(platform::Denial::kNewFile, "cfg");
       },
       true, [&] { EXPECT_EQ(Slurp(Path("cfg")), "new"); }},
      {"no file in a directory that forbids new files",
       [&] { platform::InjectDenial(platform::Denial::kNewFile, "cfg"); }, false,
       [&] { EXPECT_FALSE(fs::exists(Path("cfg"))); }},
      {"a full disk",
       [&] {
         WriteRaw("cfg", "old");
         platform::InjectWriteFailure("cfg");
       },
       false, [&] { EXPECT_EQ(Slurp(Path("cfg")), "old"); }},
      {"a FIFO", [&] { ASSERT_EQ(::mkfifo(Path("cfg").c_str(), 0644), 0); }, false,
       [&] { EXPECT_TRUE(fs::is_fifo(Path("cfg"))); }},
      {"a link loop", [&] { fs::create_symlink("cfg", Path("cfg")); }, false,
       [&] { EXPECT_EQ(fs::read_symlink(Path("cfg")), "cfg"); }},
      {"a directory", [&] { fs::create_directory(Path("cfg")); }, false,
       [&] { EXPECT_TRUE(fs::is_empty(Path("cfg"))); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Rows share the name "cfg", so each starts from an empty directory.
    fs::remove_all(dir_);
    fs::create_directory(dir_);
    c.setUp();
    std::vector<std::string> before;
    // Listed after the set-up, so planted files such as "cfg.tmp" are not taken for leftovers.
    // "cfg" and "real" are added because the save itself may create them.
    for (const auto& entry : fs::directory_iterator(dir_)) before.push_back(entry.path().filename().string());
    before.push_back("cfg");
    before.push_back("real");

    const std::string problem = SaveFileSafely(Path("cfg"), "new");
    // An empty result means saved; otherwise it is the message to show.
    EXPECT_EQ(problem.empty(), c.saves) << problem;
    platform::InjectWriteFailure("");
    platform::InjectDenial(platform::Denial::kNewFile, "");
    platform::InjectDenial(platform::Denial::kWrite, "");
    c.check();
    EXPECT_EQ(Leftovers(dir_, before), std::vector<std::string>{});
  }
}

TEST_F(Files, WritingInPlaceKeepsTheFileItself) {
  WriteRaw("cfg", "old");
  // A file swapped in by rename would bring another inode number, while one written in place keeps
  // its own.
  const auto inode = [this] {
    struct stat st {};
    ::stat(Path("cfg").c_str(), &st);
    return st.st_ino;
  };
  const auto before = inode();
  platform::InjectDenial(platform::Denial::kNewFile, "cfg");
  EXPECT_EQ(SaveFileSafely(Path("cfg"), "new"), "");
  EXPECT_EQ(inode(), before);
  // A full disk part-way through an in-place write is told, not hidden.
  platform::InjectWriteFailure("cfg");
  // New files are still denied here, so this save too is written in place.
  EXPECT_NE(SaveFileSafely(Path("cfg"), "newer"), "");
}

// The swap must stay on one file system: the new file goes beside the file the link names.
TEST_F(Files, ALinkIntoAnotherFileSystemIsSavedThrough) {
  const fs::path shm = "/dev/shm";
  struct stat here {
  }, there{};
  // Equal device numbers mean one file system. A rename between two fails, which is what this test
  // needs to provoke.
  if (::stat(dir_.c_str(), &here) != 0 || ::stat(shm.c_str(), &there) != 0 || here.st_dev == there.st_dev) {
    GTEST_SKIP() << "no second file system to link into";
  }
  std::string pattern = (shm / "tessaly-files.XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const fs::path other = pattern;
  std::ofstream(other / "real", std::ios::binary) << "old";
  fs::create_symlink(other / "real", Path("cfg"));
  EXPECT_EQ(SaveFileSafely(Path("cfg"), "new"), "");
  EXPECT_TRUE(fs::is_symlink(Path("cfg")));
  EXPECT_EQ(Slurp((other / "real").string()), "new");
  EXPECT_EQ(Leftovers(other, {"real"}), std::vector<std::string>{});
  // This directory lies outside dir_, so TearDown does not reach it.
  fs::remove_all(other);
}

// A second process holds the lock for a while and writes a mark before letting go: the lock taken here
// must wait for it. The lock leaves nothing in the directory.
TEST_F(Files, DirectoryLockMakesProcessesTakeTurns) {
  // The child sends its byte once it has tried for the lock. Without that the parent could get
  // there first, and the test would show nothing.
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // _exit runs no destructors, so the lock lasts until the process ends, after the mark is
    // written. It also keeps the child out of TearDown, which would delete the directory both
    // processes use.
    TDirectoryLock lock(Path("cfg"));
    const char byte = lock.Held() ? 'y' : 'n';
    if (::write(ready[1], &byte, 1) != 1) ::_exit(1);
    ::usleep(300000);
    // The temporary stream closes here; a named one would lose its buffered byte at _exit.
    std::ofstream(Path("mark")) << "x";
    ::_exit(0);
  }
  char byte = 0;
  ASSERT_EQ(::read(ready[0], &byte, 1), 1);
  EXPECT_EQ(byte, 'y');
  {
    // Waits here for about the 0.3 seconds the child sleeps. The mark is written under the child's
    // lock, so finding it proves the wait.
    TDirectoryLock lock(Path("cfg"));
    EXPECT_TRUE(lock.Held());
    EXPECT_TRUE(fs::exists(Path("mark"))) << "the lock was taken while another process held it";
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  ::close(ready[0]);
  ::close(ready[1]);
  EXPECT_EQ(Leftovers(dir_, {"mark"}), std::vector<std::string>{});
}

}  // namespace
