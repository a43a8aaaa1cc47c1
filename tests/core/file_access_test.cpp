/*
 * Checks the bounded reads of ReadFileStart and the writes of WriteFileSafely against real files,
 * links, pipes and descriptors in a TemporaryFolder. Tables pair a path with the contents, mode or
 * part of an error message it must give, and a loop runs the rows in order. Writing to a regular
 * file by name must put a new file in its place, while a pipe and an open descriptor must be
 * written in place. Leftovers then looks for stray names, such as a temporary file not removed.
 * Permission bits and the umask are changed in mid-test and put back before the test ends.
 */
#include "core/file_access.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <string>

#include "tests/core/test_files.h"

namespace kelvora {
namespace {

namespace fs = std::filesystem;
using testing::ReadBytes;
using testing::TemporaryFolder;
using testing::WriteBytes;

// The effective user decides, since that is what the kernel checks. Root passes the permission
// bits of folders, so the tables expect success there instead of "permission denied".
bool Root() { return ::geteuid() == 0; }

// Uses lstat, so a symbolic link reports itself and not its target; the link test needs this to
// see that a link is still a link. If lstat fails, the expectation is recorded and the zeroed
// status gives mode 0.
mode_t ModeOf(const std::string& path) {
  struct stat status {};
  EXPECT_EQ(::lstat(path.c_str(), &status), 0) << path;
  return status.st_mode;
}

// Every name left in the folder, other than those expected.
std::vector<std::string> Leftovers(const TemporaryFolder& folder,
                                   const std::vector<std::string>& expected) {
  // Looks at the top level only: files inside subfolders go unseen, and an expected name that is
  // missing is not reported. The order of the result is that of the directory, which does not
  // matter when it is compared with an empty list.
  std::vector<std::string> left;
  for (const auto& entry : fs::directory_iterator(folder.path())) {
    const std::string name = entry.path().filename().string();
    if (std::find(expected.begin(), expected.end(), name) == expected.end()) left.push_back(name);
  }
  return left;
}

TEST(FileAccessTest, ReadsRefuseBadNamesWithTheRealReason) {
  TemporaryFolder folder;
  WriteBytes(folder.File("plain"), "x");
  fs::create_directory(folder.File("locked"));
  WriteBytes(folder.File("locked/inside"), "x");
  // The first argument is the text stored in the link, resolved from the folder that holds the
  // link, so the two links point at each other and never reach a file.
  fs::create_symlink("loop-b", folder.File("loop-a"));
  fs::create_symlink("loop-a", folder.File("loop-b"));
  const struct {
    const char* name;
    std::string path;
    std::string message;
  } cases[] = {
      {"missing", folder.File("missing.mdf"),
       "Cannot read '" + folder.File("missing.mdf") + "': no such file."},
      {"a folder", folder.path().string(), "it is a folder"},
      {"through a file", folder.File("plain/x"), "a part of the name is not a folder"},
      {"a link loop", folder.File("loop-a"), "too many symbolic links"},
      {"empty", "", "Cannot read '': the name is empty."},
      {"too long", folder.File(std::string(300, 'n')), "the name is too long"},
      {"a line end in the name", folder.File("a\nb"), "a\\x0Ab': no such file"},
      // Root reads through any folder; others are told why they cannot.
      {"a folder without search permission", folder.File("locked/inside"),
       Root() ? "" : "permission denied"},
  };
  // Mode 0600 leaves out the search bit, so the owner can list the folder but not reach "inside".
  // The file has to be written before this line, and the bits are put back after the loop.
  ASSERT_EQ(::chmod(folder.File("locked").c_str(), 0600), 0);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Both results start with values a careless failure would leave alone; the check below then
    // shows that a refused read empties the contents.
    std::string contents = "old";
    bool longer = true;
    const Status status = ReadFileStart(c.path, 100, contents, longer);
    // An empty message marks a row that must succeed, which happens here for root alone.
    if (c.message.empty()) {
      EXPECT_TRUE(status) << status.message();
      continue;
    }
    ASSERT_FALSE(status);
    EXPECT_NE(status.message().find(c.message), std::string::npos) << status.message();
    EXPECT_EQ(contents, "");
  }
  ::chmod(folder.File("locked").c_str(), 0700);
}

// Ten bytes with a limit of 10 must come back whole with longer false, so filling the limit is not
// enough to report more. With a limit of 4 the result is "0123" and longer is true; a limit of 0
// still has to notice that the file is not empty. /dev/zero never ends, so that row would not
// return if the limit did not stop the read.
TEST(FileAccessTest, ReadsTakeAtMostTheLimit) {
  TemporaryFolder folder;
  WriteBytes(folder.File("ten"), "0123456789");
  const struct {
    std::string path;
    std::size_t limit;
    std::string contents;
    bool longer;
  } cases[] = {
      {folder.File("ten"), 10, "0123456789", false},
      {folder.File("ten"), 11, "0123456789", false},
      {folder.File("ten"), 4, "0123", true},
      {folder.File("ten"), 0, "", true},
      {"/dev/zero", 3, std::string(3, '\0'), true},
      {"/dev/null", 3, "", false},
  };
  for (const auto& c : cases) {
    std::string contents;
    bool longer = false;
    ASSERT_TRUE(ReadFileStart(c.path, c.limit, contents, longer)) << c.path;
    EXPECT_EQ(contents, c.contents) << c.path << " " << c.limit;
    EXPECT_EQ(longer, c.longer) << c.path << " " << c.limit;
  }
}

TEST(FileAccessTest, WritesFollowLinksToTheFileTheyName) {
  TemporaryFolder folder;
  fs::create_directory(folder.File("sub"));
  WriteBytes(folder.File("real"), "old");
  WriteBytes(folder.File("sub/deep"), "old");
  fs::create_symlink("real", folder.File("relative"));
  fs::create_symlink(folder.File("real"), folder.File("absolute"));
  fs::create_symlink("relative", folder.File("chain"));
  fs::create_symlink("sub/deep", folder.File("into-folder"));
  // The target does not exist yet: the write has to create sub/new and leave the link pointing at
  // it.
  fs::create_symlink("sub/new", folder.File("dangling"));
  const struct {
    const char* link;
    const char* target;
  } cases[] = {
      {"relative", "real"},        {"absolute", "real"},  {"chain", "real"},
      {"into-folder", "sub/deep"}, {"dangling", "sub/new"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.link);
    // Three of the links lead to "real", so the bytes name the link; equal bytes would let a write
    // that did nothing pass on the second and third.
    const std::string bytes = std::string("through ") + c.link;
    ASSERT_TRUE(WriteFileSafely(folder.File(c.link), bytes));
    // A write that replaced the name it was given would turn the link into a regular file and fail
    // here.
    EXPECT_TRUE(S_ISLNK(ModeOf(folder.File(c.link))));
    EXPECT_TRUE(S_ISREG(ModeOf(folder.File(c.target))));
    EXPECT_EQ(ReadBytes(folder.File(c.target)), bytes);
  }
  EXPECT_EQ(Leftovers(folder, {"sub", "real", "relative", "absolute", "chain", "into-folder",
                               "dangling"}),
            std::vector<std::string>());
  EXPECT_EQ(ReadBytes(folder.File("sub/deep")), "through into-folder");
}

TEST(FileAccessTest, APipeIsWrittenInPlace) {
  TemporaryFolder folder;
  const std::string pipe = folder.File("pipe");
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  // Nobody reads: refused at once rather than waiting.
  const Status unread = WriteFileSafely(pipe, "lost");
  ASSERT_FALSE(unread);
  EXPECT_NE(unread.message().find("nothing reads from the pipe"), std::string::npos)
      << unread.message();

  // Opening with O_NONBLOCK returns without waiting for a writer. One thread plays both ends, so
  // the reader must be open before the write, and the 16 bytes wait in the pipe's buffer until the
  // read below.
  const int reader = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  ASSERT_TRUE(WriteFileSafely(pipe, "through the pipe"));
  char buffer[64] = {};
  const ssize_t got = ::read(reader, buffer, sizeof buffer);
  ::close(reader);
  // A failed read gives -1, which would become a huge length when cast; it counts as 0 bytes
  // instead.
  EXPECT_EQ(std::string(buffer, static_cast<std::size_t>(std::max<ssize_t>(got, 0))),
            "through the pipe");
  EXPECT_TRUE(S_ISFIFO(ModeOf(pipe)));
  EXPECT_EQ(Leftovers(folder, {"pipe"}), std::vector<std::string>());
}

TEST(FileAccessTest, ANameForAnOpenDescriptorIsWrittenInPlace) {
  // /dev/fd/N (and /dev/stdout, which is /dev/fd/1) stands for what the
  // descriptor has open: a regular file behind it keeps its inode.
  TemporaryFolder folder;
  const std::string file = folder.File("behind");
  WriteBytes(file, "old contents");
  // Opened without O_TRUNC, so the 12 old bytes are still there. Writing "new" over them without
  // cutting the file would leave "new contents".
  const int fd = ::open(file.c_str(), O_WRONLY);
  ASSERT_GE(fd, 0);
  struct stat before {};
  ASSERT_EQ(::fstat(fd, &before), 0);
  const Status status = WriteFileSafely("/dev/fd/" + std::to_string(fd), "new");
  struct stat after {};
  // Kept in a variable so that the descriptor is closed before an ASSERT can leave the test.
  const bool listed = ::stat(file.c_str(), &after) == 0;
  ::close(fd);
  ASSERT_TRUE(status) << status.message();
  ASSERT_TRUE(listed);
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(ReadBytes(file), "new");
  EXPECT_EQ(Leftovers(folder, {"behind"}), std::vector<std::string>());
}

// A new file gets 0666 less the umask: 022 gives 0644, 077 gives 0600. An existing file keeps its
// own bits even where the umask would remove them, as 0640 under 077 would become 0600.
TEST(FileAccessTest, ReplacedFilesKeepTheirModeAndNewOnesFollowTheUmask) {
  TemporaryFolder folder;
  const struct {
    const char* name;
    int existing_mode;  // -1: no file yet
    mode_t umask_bits;
    mode_t expected;
  } cases[] = {
      {"private", 0600, 022, 0600},
      {"group", 0640, 077, 0640},
      {"everyone", 0666, 077, 0666},
      {"new, umask 022", -1, 022, 0644},
      {"new, umask 077", -1, 077, 0600},
      {"new, umask 002", -1, 002, 0664},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = folder.File(c.name);
    if (c.existing_mode >= 0) {
      WriteBytes(path, "old");
      // chmod ignores the umask, so the file has exactly the mode of the row whatever the umask
      // was at its creation.
      ASSERT_EQ(::chmod(path.c_str(), static_cast<mode_t>(c.existing_mode)), 0);
    }
    // The umask belongs to the whole process, so it is put back straight after the write, before
    // the assertions.
    const mode_t saved = ::umask(c.umask_bits);
    const Status status = WriteFileSafely(path, "new");
    ::umask(saved);
    ASSERT_TRUE(status) << status.message();
    EXPECT_EQ(ReadBytes(path), "new");
    EXPECT_EQ(ModeOf(path) & 07777, c.expected);
  }
}

TEST(FileAccessTest, WritesRefuseBadNamesAndLeaveWhatWasThere) {
  TemporaryFolder folder;
  WriteBytes(folder.File("read-only"), "old");
  // The folder itself stays writable, so the file system would allow a replacement under this
  // name. The refusal must come from looking at the file's own mode, and it is expected for root
  // too.
  ASSERT_EQ(::chmod(folder.File("read-only").c_str(), 0444), 0);
  fs::create_directory(folder.File("locked"));
  WriteBytes(folder.File("locked/inside"), "old");
  fs::create_symlink("read-only", folder.File("link-to-read-only"));
  const struct {
    const char* name;
    std::string path;
    std::string message;
  } cases[] = {
      {"empty", "", "Cannot write '': the name is empty."},
      {"a folder", folder.path().string(), "it is a folder"},
      {"a trailing separator", folder.File("new/"), "the name ends in a folder separator"},
      {"a missing folder", folder.File("gone/m.mdf"),
       "the folder '" + folder.File("gone") + "' does not exist"},
      {"through a file", folder.File("read-only/m.mdf"), "a part of the name is not a folder"},
      {"a read-only file", folder.File("read-only"), "the file is read-only"},
      {"a link to a read-only file", folder.File("link-to-read-only"), "the file is read-only"},
      {"too long", folder.File(std::string(256, 'n')), "the name is too long"},
      // Root writes into any folder; others are told why they cannot.
      {"a folder without write permission", folder.File("locked/inside"),
       Root() ? "" : "permission denied"},
  };
  // Mode 0500 allows listing and reaching "inside" but no new names in the folder.
  ASSERT_EQ(::chmod(folder.File("locked").c_str(), 0500), 0);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Status status = WriteFileSafely(c.path, "new");
    if (c.message.empty()) {
      EXPECT_TRUE(status) << status.message();
      continue;
    }
    ASSERT_FALSE(status);
    EXPECT_NE(status.message().find(c.message), std::string::npos) << status.message();
  }
  ::chmod(folder.File("locked").c_str(), 0700);
  EXPECT_EQ(ReadBytes(folder.File("read-only")), "old");
  // Root's write to this file succeeded and left "new", so the old contents are checked for other
  // users only.
  if (!Root()) {
    EXPECT_EQ(ReadBytes(folder.File("locked/inside")), "old");
  }
  EXPECT_EQ(Leftovers(folder, {"read-only", "locked", "link-to-read-only"}),
            std::vector<std::string>());
}

TEST(FileAccessTest, NamesUpToTheLongestAFolderTakesCanBeWritten) {
  TemporaryFolder folder;
  const long longest = ::pathconf(folder.path().c_str(), _PC_NAME_MAX);
  ASSERT_GT(longest, 8);
  // A temporary name made by adding a suffix to the full name would be longer than the folder
  // takes at these lengths. The check above also stops the test if pathconf gives -1.
  for (const long length : {longest - 8, longest - 1, longest}) {
    const std::string path = folder.File(std::string(static_cast<std::size_t>(length), 'n'));
    const Status status = WriteFileSafely(path, "long");
    ASSERT_TRUE(status) << length << ": " << status.message();
    EXPECT_EQ(ReadBytes(path), "long");
  }
}

// The other name still leads to the old file, which shows that the write replaced the name instead
// of changing the shared contents.
TEST(FileAccessTest, AHardLinkKeepsTheOldContents) {
  TemporaryFolder folder;
  WriteBytes(folder.File("file"), "old");
  fs::create_hard_link(folder.File("file"), folder.File("hard"));
  ASSERT_TRUE(WriteFileSafely(folder.File("file"), "new"));
  EXPECT_EQ(ReadBytes(folder.File("file")), "new");
  EXPECT_EQ(ReadBytes(folder.File("hard")), "old");
}

}  // namespace
}  // namespace kelvora
