#pragma once

#include <string_view>
#include <vector>

#include "platform/os/files.h"
#include "platform/os/status.h"

namespace orvek::os {

/// The one folder that the programs write to: `Result`, their working folder, with `Config`, `plc`,
/// `Projects` and `Tuk` beside it.
class Installation {
 public:
  /// The user's: $ORVEK_HOME, or else ~/.local/share/orvek.
  static Result<Installation> Open();

  /// Creates the home if need be and brings it up to date with the shipped files. A file that has
  /// been edited since it was installed stays as it is.
  static Result<Installation> Open(const Path& home, const Path& shipped);

  const Path& Home() const { return home_; }
  Path WorkingFolder() const { return home_ / "Result"; }

  /// Where a name such as "..\\config\\PRODUCTLIST.inf" lies, whether or not it exists. Names are
  /// case-blind, start at the working folder and cannot lead out of the home.
  Path Resolve(std::string_view name) const;

  /// The files that match a name with * and ? in its last part, sorted.
  std::vector<Path> Find(std::string_view pattern) const;

  /// The device of COM`number`: the link `ports/COMn` of the home if there is one, else the PC's
  /// own.
  Path PortDevice(int number) const;

 private:
  explicit Installation(Path home) : home_(std::move(home)) {}

  Path home_;
};

/// Places in the package that the running program belongs to.
Path ShippedFolder();
Path HelpFolder();
Path ProgramPath(std::string_view name);

}  // namespace orvek::os
