/*
 * Finds the folders that the programs work with and maps the names they use, written with
 * backslashes and in any case, to real paths. Opening creates the folders, installs the shipped
 * files and only then fixes the home's canonical path, on which later lookups rest. Find builds on
 * Resolve, and both search folders through SortedEntries, so their results don't depend on the
 * order in which the file system lists entries.
 */
#include "platform/os/installation.h"

#include <fnmatch.h>

#include <algorithm>
#include <cstdlib>

#include <QDir>

#include "platform/os/shipped_files.h"
#include "platform/os/text.h"

namespace orvek::os {
namespace {

namespace fs = std::filesystem;

constexpr const char* kFolders[] = {"Result", "Config", "plc", "Projects", "Tuk/Object", "ports"};

// The package is two levels above the executable: /opt/x/bin/tool gives /opt/x.
Path PackageFolder() {
  std::error_code error;
  return fs::read_symlink("/proc/self/exe", error).parent_path().parent_path();
}

// A folder that can't be opened yields an empty list, not an exception.
std::vector<Path> SortedEntries(const Path& folder) {
  std::error_code error;
  std::vector<Path> entries(fs::directory_iterator(folder, error), fs::directory_iterator());
  std::ranges::sort(entries);
  return entries;
}

// The exact spelling wins, then the first entry in sorted order that differs only in case. Without
// either the name stays as given, so that a file yet to be created has a path.
Path EntryNamed(const Path& folder, std::string_view name) {
  std::error_code error;
  if (fs::exists(folder / name, error)) return folder / name;
  for (const Path& entry : SortedEntries(folder)) {
    if (EqualsIgnoringCase(entry.filename().native(), name)) return entry;
  }
  return folder / name;
}

}  // namespace

Result<Installation> Installation::Open() {
  const char* home = std::getenv("ORVEK_HOME");
  // A variable that is set but empty counts as not set.
  if (home != nullptr && *home != '\0') return Open(home, ShippedFolder());
  return Open(Path(QDir::homePath().toStdString()) / ".local/share/orvek", ShippedFolder());
}

Result<Installation> Installation::Open(const Path& home, const Path& shipped) {
  for (const char* folder : kFolders) ORVEK_TRY(MakeFolder(home / folder));
  ORVEK_TRY(InstallShippedFiles(shipped, home));
  std::error_code error;
  // Comes last because canonical needs a folder that exists.
  return Installation(fs::canonical(home, error));
}

Path Installation::Resolve(std::string_view name) const {
  const std::string slashed = ReplaceAll(name.substr(0, name.find('\0')), "\\", "/");
  Path path = WorkingFolder();
  // Starting in Result, "..\config\a.inf" goes up to the home, down to Config, which matches
  // without regard to case, and on to a.inf. Empty parts are dropped, so a leading slash doesn't
  // lead to the root, and ".." at the home stays there.
  for (const std::string_view part : Split(slashed, '/')) {
    if (part == "..") {
      if (path != home_) path = path.parent_path();
    } else if (!part.empty() && part != ".") {
      path = EntryNamed(path, part);
    }
  }
  return path;
}

// Only the last part works as a pattern; the folders before it are resolved as plain names.
std::vector<Path> Installation::Find(std::string_view pattern) const {
  const Path resolved = Resolve(pattern);
  std::vector<Path> files = SortedEntries(resolved.parent_path());
  std::erase_if(files, [&](const Path& file) {
    return ::fnmatch(resolved.filename().c_str(), file.filename().c_str(), FNM_CASEFOLD) != 0 ||
           !FileExists(file);
  });
  return files;
}

Path Installation::PortDevice(int number) const {
  const Path link = home_ / "ports" / Format("COM%d", number);
  std::error_code error;
  // COM ports count from 1 and ttyS devices from 0, so COM3 is /dev/ttyS2.
  return fs::is_symlink(link, error) ? link : Path(Format("/dev/ttyS%d", number - 1));
}

Path ShippedFolder() { return PackageFolder() / "share/orvek"; }

Path HelpFolder() { return PackageFolder() / "share/help"; }

Path ProgramPath(std::string_view name) { return PackageFolder() / "bin" / name; }

}  // namespace orvek::os
