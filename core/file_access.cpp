#include "core/file_access.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <random>

#include "core/message_text.h"

namespace kelvora {

namespace {

// Closes a descriptor on every path out of a function.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;

  int get() const { return fd_; }
  // Closes now and answers whether the close succeeded (errno says why not).
  bool Close() {
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
  }

 private:
  int fd_;
};

// While alive, a write beyond the file-size limit fails with EFBIG instead
// of the signal ending the program.
class IgnoreFileSizeSignal {
 public:
  IgnoreFileSizeSignal() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    active_ = ::sigaction(SIGXFSZ, &ignore, &saved_) == 0;
  }
  ~IgnoreFileSizeSignal() {
    if (active_) ::sigaction(SIGXFSZ, &saved_, nullptr);
  }
  IgnoreFileSizeSignal(const IgnoreFileSizeSignal&) = delete;
  IgnoreFileSizeSignal& operator=(const IgnoreFileSizeSignal&) = delete;

 private:
  struct sigaction saved_ {};
  bool active_ = false;
};

Status CannotRead(const std::string& path, int error) {
  return Status::Error("Cannot read " + Quoted(path) + ": " + SystemReason(error) + ".");
}

Status CannotWrite(const std::string& path, const std::string& reason) {
  return Status::Error("Cannot write " + Quoted(path) + ": " + reason + ".");
}

// The folder part of a name: "." for a bare name, "/" for one in the root.
std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const std::size_t chunk = std::min<std::size_t>(bytes.size(), 1 << 20);
    const ssize_t written = ::write(fd, bytes.data(), chunk);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (written == 0) {
      errno = EIO;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

// Whether `folder` lies in /proc, where the links of /dev/stdout and
// /dev/fd/N stand for open descriptors rather than for names.
bool InProc(const std::string& folder) {
  char* real = ::realpath(folder.c_str(), nullptr);
  if (real == nullptr) return false;
  const std::string canonical(real);
  std::free(real);
  return canonical == "/proc" || canonical.rfind("/proc/", 0) == 0;
}

// Where a save goes: the file that `path` finally names.
struct Target {
  std::string name;      // the name to create or replace
  bool in_place = false;  // write into the existing object itself
  bool exists = false;
  struct stat status {};
};

Status FindTarget(const std::string& path, Target& target) {
  if (path.empty()) return CannotWrite(path, "the name is empty");
  if (path.back() == '/') return CannotWrite(path, "the name ends in a folder separator");
  struct stat followed {};
  if (::stat(path.c_str(), &followed) == 0) {
    if (S_ISDIR(followed.st_mode)) return CannotWrite(path, "it is a folder");
    target.exists = true;
    target.status = followed;
    if (!S_ISREG(followed.st_mode)) {
      target.name = path;
      target.in_place = true;
      return Status::Ok();
    }
  } else if (errno != ENOENT) {
    return CannotWrite(path, SystemReason(errno));
  }

  // Follow the chain of links by hand, so that a link that names nothing yet
  // still leads to the file to create.
  std::string name = path;
  for (int hops = 0;; ++hops) {
    struct stat own {};
    if (::lstat(name.c_str(), &own) != 0) {
      if (errno != ENOENT) return CannotWrite(path, SystemReason(errno));
      break;
    }
    if (!S_ISLNK(own.st_mode)) break;
    if (hops >= 40) return CannotWrite(path, SystemReason(ELOOP));
    if (InProc(FolderOf(name))) {
      target.name = path;
      target.in_place = true;
      return Status::Ok();
    }
    std::string link(PATH_MAX, '\0');
    const ssize_t length = ::readlink(name.c_str(), link.data(), link.size());
    if (length < 0) return CannotWrite(path, SystemReason(errno));
    if (static_cast<std::size_t>(length) >= link.size()) {
      return CannotWrite(path, SystemReason(ENAMETOOLONG));
    }
    link.resize(static_cast<std::size_t>(length));
    name = link.front() == '/' ? link : FolderOf(name) + "/" + link;
  }
  target.name = name;
  if (target.exists) {
    // The name reached must be the file that `path` opens; anything else
    // (a link rewritten meanwhile) is written where it stands.
    struct stat own {};
    if (::lstat(name.c_str(), &own) != 0 || own.st_dev != target.status.st_dev ||
        own.st_ino != target.status.st_ino) {
      target.name = path;
      target.in_place = true;
    }
  } else if (!name.empty() && name.back() == '/') {
    return CannotWrite(path, "the link names a folder that does not exist");
  }
  return Status::Ok();
}

Status WriteInPlace(const std::string& path, const Target& target, std::string_view bytes) {
  const bool pipe = S_ISFIFO(target.status.st_mode);
  int flags = O_WRONLY | O_NOCTTY | O_CLOEXEC;
  if (pipe) flags |= O_NONBLOCK;  // a pipe nobody reads would wait for ever
  if (S_ISREG(target.status.st_mode)) flags |= O_TRUNC;
  Descriptor file(::open(path.c_str(), flags));
  if (file.get() < 0) {
    if (pipe && errno == ENXIO) return CannotWrite(path, "nothing reads from the pipe");
    return CannotWrite(path, SystemReason(errno));
  }
  if (pipe) {
    const int now = ::fcntl(file.get(), F_GETFL);
    if (now < 0 || ::fcntl(file.get(), F_SETFL, now & ~O_NONBLOCK) != 0) {
      return CannotWrite(path, SystemReason(errno));
    }
  }
  if (!WriteAll(file.get(), bytes)) return CannotWrite(path, SystemReason(errno));
  if (!file.Close()) return CannotWrite(path, SystemReason(errno));
  return Status::Ok();
}

// A new name ".kv" and six letters or digits in `folder`, created empty.
int CreateTemporary(const std::string& folder, std::string& name) {
  static const char kLetters[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  std::random_device device;
  std::uniform_int_distribution<int> pick(0, static_cast<int>(sizeof kLetters) - 2);
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string leaf = ".kv";
    for (int k = 0; k < 6; ++k) leaf += kLetters[pick(device)];
    name = folder == "/" ? "/" + leaf : folder + "/" + leaf;
    // 0666 less the umask, as every new file gets.
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

Status ReplaceRegularFile(const std::string& path, const Target& target, std::string_view bytes) {
  if (target.exists) {
    if ((target.status.st_mode & 0222) == 0) return CannotWrite(path, "the file is read-only");
    if (::faccessat(AT_FDCWD, target.name.c_str(), W_OK, AT_EACCESS) != 0) {
      return CannotWrite(path, SystemReason(errno));
    }
  }
  const std::string folder = FolderOf(target.name);
  std::string temporary;
  Descriptor file(CreateTemporary(folder, temporary));
  if (file.get() < 0) {
    const int error = errno;
    if (error == ENOENT) {
      return CannotWrite(path, "the folder " + Quoted(folder) + " does not exist");
    }
    return CannotWrite(path, "no new file can be made in the folder " + Quoted(folder) + ": " +
                                 SystemReason(error));
  }
  // Whatever fails below removes the temporary file and keeps the reason of
  // the call that failed.
  auto fail = [&](const std::string& reason) {
    ::unlink(temporary.c_str());
    return CannotWrite(path, reason);
  };
  if (target.exists) {
    const struct stat& old = target.status;
    // An owner other than ours takes root; failing that, the file is ours.
    if (::fchown(file.get(), old.st_uid, old.st_gid) != 0) {
      [[maybe_unused]] const int ignored = ::fchown(file.get(), static_cast<uid_t>(-1), old.st_gid);
    }
    if (::fchmod(file.get(), old.st_mode & 07777) != 0) return fail(SystemReason(errno));
  }
  if (!WriteAll(file.get(), bytes)) return fail(SystemReason(errno));
  if (::fsync(file.get()) != 0 && errno != EINVAL) return fail(SystemReason(errno));
  if (!file.Close()) return fail(SystemReason(errno));
  if (::rename(temporary.c_str(), target.name.c_str()) != 0) {
    const int error = errno;
    ::unlink(temporary.c_str());
    return Status::Error("Cannot replace " + Quoted(path) + ": " + SystemReason(error) + ".");
  }
  // Make the rename itself durable where the folder can be synced.
  const int directory = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (directory >= 0) {
    ::fsync(directory);
    ::close(directory);
  }
  return Status::Ok();
}

}  // namespace

Status ReadFileStart(const std::string& path, std::size_t limit, std::string& contents,
                     bool& longer) {
  contents.clear();
  longer = false;
  if (path.empty()) return Status::Error("Cannot read '': the name is empty.");
  Descriptor file(::open(path.c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC));
  if (file.get() < 0) return CannotRead(path, errno);
  struct stat status {};
  if (::fstat(file.get(), &status) != 0) return CannotRead(path, errno);
  if (S_ISDIR(status.st_mode)) return CannotRead(path, EISDIR);
  // One byte past the limit tells whether the file is longer.
  const std::size_t wanted = limit + 1;
  if (S_ISREG(status.st_mode) && status.st_size >= 0) {
    contents.reserve(std::min<std::size_t>(wanted, static_cast<std::size_t>(status.st_size)));
  }
  std::size_t have = 0;
  while (have < wanted) {
    const std::size_t chunk = std::min<std::size_t>(wanted - have, 1 << 20);
    contents.resize(have + chunk);
    const ssize_t got = ::read(file.get(), contents.data() + have, chunk);
    if (got < 0) {
      if (errno == EINTR) continue;
      const int error = errno;
      contents.clear();
      return CannotRead(path, error);
    }
    if (got == 0) break;
    have += static_cast<std::size_t>(got);
  }
  contents.resize(have);
  if (have > limit) {
    longer = true;
    contents.resize(limit);
  }
  return Status::Ok();
}

Status WriteFileSafely(const std::string& path, std::string_view bytes) {
  const IgnoreFileSizeSignal ignore_file_size_signal;
  Target target;
  if (Status status = FindTarget(path, target); !status) return status;
  if (target.in_place) return WriteInPlace(path, target, bytes);
  return ReplaceRegularFile(path, target, bytes);
}

}  // namespace kelvora
