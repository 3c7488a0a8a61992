/*
 * Builds the argument lists for compiling, linking and converting ARM firmware, and finds the
 * library folders that a link needs. Find runs the compiler twice and keeps the two folders it
 * reports; Link later turns them into -L options, so a Toolchain made without Find links without
 * any library path. Compile, Link and CopyToBinary start no process: they return commands for the
 * caller to run, each with its working folder set.
 */
#include "studio/build/toolchain.h"

#include "platform/os/text.h"

namespace orvek::build {
namespace {

// Generated sources call library functions they do not declare, keep tentative definitions of one
// variable in several files, and read registers through pointers of other types.
const std::vector<std::string> kCompileFlags = {
    "-mcpu=arm7tdmi",       "-marm",    "-Os",     "-Qn", "-std=gnu11", "-fcommon",
    "-fno-strict-aliasing", "-include", "stdlib.h"};

// The question goes with the same -mcpu and -marm as the compiles, because the compiler picks
// among its library variants by these flags.
Result<Path> AskCompiler(const Toolchain& toolchain, const std::string& question) {
  const auto outcome = os::RunProgram(
      {.program = toolchain.compiler, .arguments = {"-mcpu=arm7tdmi", "-marm", question}});
  if (!outcome || outcome->exitCode != 0) {
    return Failure(os::Format("The ARM compiler %s is not installed, so no firmware can be built.",
                              toolchain.compiler.c_str()));
  }
  // The answer is the path of a file followed by a line end; trimmed, its parent is the folder to
  // search.
  return Path(std::string(os::Trim(outcome->output))).parent_path();
}

}  // namespace

Result<Toolchain> Toolchain::Find() {
  Toolchain toolchain;
  const auto libc = AskCompiler(toolchain, "-print-file-name=libc.a");
  if (!libc) return libc.Why();
  const auto libgcc = AskCompiler(toolchain, "-print-libgcc-file-name");
  if (!libgcc) return libgcc.Why();
  toolchain.libraryFolders = {*libc, *libgcc};
  return toolchain;
}

os::Command Toolchain::Compile(const Path& folder, const std::string& source,
                               CompileOptions options, std::string object) const {
  if (object.empty()) object = ObjectOf(source);
  os::Command command{.program = compiler, .arguments = kCompileFlags, .workingFolder = folder};
  if (options.longCalls) command.arguments.push_back("-mlong-calls");
  if (options.ownSections) {
    command.arguments.insert(command.arguments.end(), {"-ffunction-sections", "-fdata-sections"});
  }
  command.arguments.insert(command.arguments.end(), {"-c", source, "-o", object});
  return command;
}

os::Command Toolchain::Link(const Path& folder, const std::string& script, const std::string& map,
                            const std::vector<std::string>& objects, bool dropUnreached) const {
  os::Command command{.program = linker,
                      .arguments = {"-cref", "-Map", map, "-S", "-T", script},
                      .workingFolder = folder};
  if (dropUnreached) command.arguments.push_back("--gc-sections");
  // The linker reads archives in order and takes only what is still unresolved, so the objects
  // come before the libraries, and -lgcc comes last to serve the helpers that libm and libc call.
  command.arguments.insert(command.arguments.end(), objects.begin(), objects.end());
  for (const Path& library : libraryFolders) command.arguments.push_back("-L" + library.string());
  command.arguments.insert(command.arguments.end(), {"-lm", "-lc", "-lgcc"});
  return command;
}

os::Command Toolchain::CopyToBinary(const Path& folder, const std::string& image,
                                    const std::string& binary) const {
  return {.program = copier, .arguments = {"-O", "binary", image, binary}, .workingFolder = folder};
}

std::string ObjectOf(const std::string& source) {
  // Only the last extension changes and a folder stays: "src/Cntr.c" gives "src/Cntr.o".
  return Path(source).replace_extension(".o").string();
}

}  // namespace orvek::build
