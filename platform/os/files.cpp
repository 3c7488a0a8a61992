/*
 * Reads files whole into memory and replaces them by way of a temporary file, turning the system's
 * errors into refusals that carry the path the caller gave. Text reads and copies go through
 * ReadFile, and every write ends in the ReplaceFile that takes bytes. That one settles the real
 * target first, then writes, flushes and renames, in this order.
 */
#include "platform/os/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <system_error>

#include "platform/os/text.h"

namespace orvek::os {
namespace {

// Owns one open file and closes it on every way out of a function. It can't be copied, since two
// owners would close the same number twice.
class Descriptor {
 public:
  // The mode counts only where O_CREAT is among the flags, and the process's umask cuts it down.
  // O_CLOEXEC keeps the file from passing to programs started meanwhile.
  Descriptor(const Path& path, int flags) : fd_(::open(path.c_str(), flags | O_CLOEXEC, 0666)) {}
  Descriptor(const Descriptor&) = delete;
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }

  bool IsOpen() const { return fd_ >= 0; }
  int Get() const { return fd_; }

 private:
  int fd_;
};

Refusal FileFailure(const char* verb, const Path& path, int error) {
  return Failure(Format("Can not %s %s: %s.", verb, path.c_str(),
                        std::generic_category().message(error).c_str()));
}

bool WriteAll(int fd, ByteView bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written == 0 || (written < 0 && errno != EINTR)) return false;
    // A write may take only part of the bytes, so the loop goes on with the rest; an interrupted
    // call took none and is simply repeated.
    if (written > 0) bytes = bytes.subspan(written);
  }
  return true;
}

/// Makes a rename last over a power cut. Not every file system can, and the file is whole either
/// way.
void FlushFolder(const Path& folder) {
  const Descriptor descriptor(folder, O_RDONLY | O_DIRECTORY);
  if (descriptor.IsOpen()) ::fdatasync(descriptor.Get());
}

/// The system's reason why the file at `path` may not be replaced, or 0. A file without write
/// permission is refused even where the user could write it anyway, as root can.
int WhyNotWritable(const Path& path, const struct stat& status) {
  if (S_ISDIR(status.st_mode)) return EISDIR;
  if (!S_ISREG(status.st_mode)) return EACCES;
  if (::access(path.c_str(), W_OK) != 0) return errno;
  // The access check passes for root even on a file of mode 0444, so the write bits are looked at
  // as well.
  return (status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 ? EACCES : 0;
}

}  // namespace

bool FileExists(const Path& path) {
  std::error_code error;
  return std::filesystem::is_regular_file(path, error);
}

Result<Bytes> ReadFile(const Path& path) {
  const Descriptor file(path, O_RDONLY);
  if (!file.IsOpen()) return FileFailure("read", path, errno);

  Bytes contents;
  std::uint8_t chunk[1 << 16];
  // A count of 0 is the end of the file. The size is not asked beforehand, so files that report
  // none can be read too.
  while (const ssize_t count = ::read(file.Get(), chunk, sizeof chunk)) {
    if (count < 0 && errno != EINTR) return FileFailure("read", path, errno);
    if (count > 0) contents.insert(contents.end(), chunk, chunk + count);
  }
  return contents;
}

Result<std::string> ReadTextFile(const Path& path) {
  const Result<Bytes> contents = ReadFile(path);
  ORVEK_TRY(contents);
  return std::string(AsText(*contents));
}

Status ReplaceFile(const Path& path, ByteView contents) {
  std::error_code error;
  // Links are resolved here because a rename onto a link would replace the link itself and leave
  // the file behind it unchanged.
  const Path target = std::filesystem::weakly_canonical(path, error);
  if (error) return FileFailure("write", path, error.value());

  struct stat old {};
  const bool exists = ::stat(target.c_str(), &old) == 0;
  if (exists) {
    if (const int refused = WhyNotWritable(target, old)) return FileFailure("write", path, refused);
  }

  // In the target's own folder, since a rename can't cross file systems. The thread's number keeps
  // the names of threads writing at the same time apart.
  const Path beside = target.parent_path() / Format(".orvek-%d.tmp", ::gettid());
  ::unlink(beside.c_str());
  const Descriptor file(beside, O_WRONLY | O_CREAT | O_EXCL);
  if (!file.IsOpen()) return FileFailure("write", path, errno);
  // The umask has already narrowed the new file's mode, so the old file's bits are set outright.
  if (exists) ::fchmod(file.Get(), old.st_mode);

  // The contents must be on the disk before the rename makes them visible; otherwise a power cut
  // could leave the new name on an incomplete file.
  if (!WriteAll(file.Get(), contents) || ::fsync(file.Get()) != 0 ||
      std::rename(beside.c_str(), target.c_str()) != 0) {
    // Kept now, since the unlink may overwrite errno.
    const int reason = errno;
    ::unlink(beside.c_str());
    return FileFailure("write", path, reason);
  }
  FlushFolder(target.parent_path());
  return {};
}

Status ReplaceFile(const Path& path, std::string_view contents) {
  return ReplaceFile(path, AsBytes(contents));
}

// The copy takes over the contents only: an existing target keeps its own permissions.
Status CopyFile(const Path& from, const Path& to) {
  const Result<Bytes> contents = ReadFile(from);
  ORVEK_TRY(contents);
  return ReplaceFile(to, *contents);
}

Status RemoveFile(const Path& path) {
  if (::unlink(path.c_str()) != 0 && errno != ENOENT) return FileFailure("delete", path, errno);
  return {};
}

Status MakeFolder(const Path& path) {
  std::error_code error;
  std::filesystem::create_directories(path, error);
  if (error) return FileFailure("create", path, error.value());
  return {};
}

}  // namespace orvek::os
