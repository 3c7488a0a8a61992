// The cross toolchain that builds the units' firmware and ladder images, and the commands the build
// gives it. Every command is an argument list: no shell or batch file sees a file name.
#pragma once

#include <string>
#include <vector>

#include "platform/os/process.h"
#include "platform/os/status.h"

namespace orvek::build {

/// How a source is compiled: with calls that reach anywhere, and with each function and datum in a
/// section of its own, which a link that drops what nothing reaches can then leave out.
struct CompileOptions {
  bool longCalls = false;
  bool ownSections = false;
};

struct Toolchain {
  Path compiler = "arm-none-eabi-gcc";
  Path linker = "arm-none-eabi-ld";
  Path copier = "arm-none-eabi-objcopy";
  /// Where the C, maths and compiler-support libraries for the panels' processor lie.
  std::vector<Path> libraryFolders;

  /// Asks the compiler where its libraries are. Refuses, naming it, a compiler that is missing.
  static Result<Toolchain> Find();

  /// Compiles a C or assembler source of the folder; the object has the source's base name unless
  /// it is given.
  os::Command Compile(const Path& folder, const std::string& source, CompileOptions options = {},
                      std::string object = "") const;
  /// Links the objects by the script, with the libraries, and leaves a map of the link. With
  /// `dropUnreached`, the sections that nothing reaches from the script's entry are left out.
  os::Command Link(const Path& folder, const std::string& script, const std::string& map,
                   const std::vector<std::string>& objects, bool dropUnreached = false) const;
  /// Turns a linked image into the raw binary that the panel's flash takes.
  os::Command CopyToBinary(const Path& folder, const std::string& image,
                           const std::string& binary) const;
};

/// The object that the compile of a source makes: "Cntr.c" gives "Cntr.o".
std::string ObjectOf(const std::string& source);

}  // namespace orvek::build
