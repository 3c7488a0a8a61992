#pragma once

#include <string_view>

#include "platform/os/files.h"
#include "platform/os/installation.h"

namespace orvek::test {

Path SourceFolder();
Path BuildFolder();

/// Where a test leaves a picture for a person to look at: build/pictures/NAME.png.
Path PicturePath(std::string_view name);

/// A new, empty folder that is removed with this object. Its name holds a blank, and the number
/// of the process that made it, by which the check finds those that killed runs left.
class TemporaryFolder {
 public:
  TemporaryFolder();
  TemporaryFolder(const TemporaryFolder&) = delete;
  ~TemporaryFolder();

  const Path& Get() const { return path_; }
  Path operator/(const Path& name) const { return path_ / name; }

 private:
  Path path_;
};

/// A fresh installation with the shipped files. It is $ORVEK_HOME for the programs a test starts.
class TemporaryHome : private TemporaryFolder, public os::Installation {
 public:
  TemporaryHome();

  /// These take the installation's names, such as "..\\plc\\0009_001.PLC", and fail the test if
  /// they cannot do their work.
  void Write(std::string_view name, std::string_view contents) const;
  void Write(std::string_view name, ByteView contents) const { Write(name, AsText(contents)); }
  std::string Read(std::string_view name) const;
  void Remove(std::string_view name) const;

  bool Has(std::string_view name) const { return os::FileExists(Resolve(name)); }
};

}  // namespace orvek::test
